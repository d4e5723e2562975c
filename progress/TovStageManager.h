#pragma once
// Progress: the stage records and their save back-ends.
//
// TovStageManager owns the record of every stage (cleared or not, shortest,
// longest and latest time and move count), the stage at which play resumes
// and the highest stage cleared. It chooses the save back-end for the
// platform (the save file on Steam, the engine's preferences elsewhere),
// loads or creates the progress at start-up, persists each clear and each
// stage start, and answers the two gates of the menu's stage arrows.
//
// It lives on the game manager's object, which calls Initialize when it is
// created. StageInfoAll is shared, not copied, with the back-end and the world
// map: loads and resets replace whole elements, so a holder of one record
// fetches it from the array again afterwards. A recorded clear is reported
// through CheckStageClearAchievements, which the scene wires.
// May include: platform/, stagedata/, app/BuildPlatform.h.
//
// No operation throws: a save that cannot be read or written is logged as an
// error and play carries on with the progress in memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "progress/TovISaver.h"
#include "progress/TovStageInfo.h"

class TovStageManager : public platform::Component {
public:
    static inline int32_t LastStageIndex = 1;  // stage to resume at; outlives a scene reload
    TovStageInfoArray StageInfoAll;            // index = stage number; element 0 a placeholder
    int32_t StageIndexMax = 0;
    std::unique_ptr<TovISaver> DataSaver;
    int32_t MaxClearStageIndex = 0;  // highest cleared stage number; 0 when none

    // Called after every recorded clear with MaxClearStageIndex; the scene
    // wires it to the achievements (StageClear, exact match only, on the
    // platforms that report achievements).
    std::function<void(int32_t maxClearStageIndex)> CheckStageClearAchievements;

    // Builds the records and loads or creates the saved progress. Saved
    // progress that cannot be read is moved aside and play starts afresh.
    void Initialize(int stageIndexMax);
    // Records one clear (the clear sequence: stage, true, seconds, moves) and persists it.
    void SaveStageInfo(int stageIndex, bool isClear, float timesToClear, int movesToClear);
    // Persists one record; updates MaxClearStageIndex and the achievements.
    void SaveStageInfo(const TovStageInfo& stageInfo);
    // Every stage start: the stage to resume at next launch.
    void SaveLastStageIndex(int index);
    // The record of a stage, or null (with an error line) for a bad number.
    std::shared_ptr<TovStageInfo> GetStageInfo(int stageIndex);
    // Gates of the menu's arrows; false (with an error line) for a bad number.
    bool CanMoveNext(int nowStageIndex);
    bool CanMovePrev(int nowStageIndex);

    void LoadStageInfoAll();
    void CreateData_AtFirstTime();
    void GameClearAll_Debug();
    void SaveStageInfoAll_ToFile();
    void LoadStageInfoAll_FromFile();
    void DumpStageInfoAll();

private:
    // 1 .. StageIndexMax; element 0 is a placeholder no stage logic consults.
    bool IsStageNumber(int stageIndex) const;
    // Runs one back-end operation; a failure is logged, not thrown.
    bool TrySave(const std::function<void()>& operation);
    // Loads through the back-end; on an unreadable save, logs it, moves it
    // aside and answers false with the records untouched.
    bool TryLoad(const std::string& whatFollows);
    void FillFreshRecords(bool isClear);

    // Set when unreadable saved progress could not be moved aside: it is not
    // written over.
    bool m_SavingBlocked = false;
};
