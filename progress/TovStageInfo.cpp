#include "progress/TovStageInfo.h"

void TovStageInfo::UpdateRecord(int32_t stageIndex, bool isClear, float timesToClear, int32_t movesToClear) {
    Index = stageIndex;
    IsClear = isClear;
    TimesToClearMin = TimesToClearMin < timesToClear ? TimesToClearMin : timesToClear;
    TimesToClearMax = TimesToClearMax > timesToClear ? TimesToClearMax : timesToClear;
    TimesToClearAve = timesToClear;
    MovesToClearMin = MovesToClearMin < movesToClear ? MovesToClearMin : movesToClear;
    MovesToClearMax = MovesToClearMax > movesToClear ? MovesToClearMax : movesToClear;
    MovesToClearAve = movesToClear;
}
