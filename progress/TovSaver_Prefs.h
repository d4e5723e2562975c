#pragma once
// TovSaver_Prefs: progress in the engine's integer preferences — the keys
// "IsStageDataExist", "Stage_" + n + "_IsClear" and "LastStageIndex". Times
// and move counts are not stored: they live only in memory while the game runs.
#include "progress/TovISaver.h"

namespace platform {
class Log;
class Preferences;
}  // namespace platform

class TovSaver_Prefs : public TovISaver {
public:
    TovSaver_Prefs(platform::Preferences& prefs, platform::Log& log) : m_prefs(prefs), m_log(log) {}

    TovStageInfoArray* StageInfoAll = nullptr;  // the stage manager's array

    void Initialize(TovStageInfoArray& stageInfoAll) override;
    bool IsDataExist() override;
    void MakeDataFirstTime() override;
    void SaveAllData(int lastStageIndex) override;
    void SaveLastStageIndex(int index) override;
    void LoadStageInfoAll(int& lastStageIndex) override;
    void SaveStageInfo(int stageIndex, bool isClear, int lastStageIndex) override;

    static std::string StageKey(int stageIndex);  // "Stage_" + n + "_IsClear"

private:
    void Flush();

    platform::Preferences& m_prefs;
    platform::Log& m_log;
};
