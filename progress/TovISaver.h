#pragma once
// TovISaver: where the player's progress persists. Two back-ends exist —
// TovSaver_Prefs (a cleared flag per stage and the resume stage in the
// engine's preferences) and TovSaver_SteamCloud (the complete records in the
// save file "gamedata.tvs") — both working on the stage manager's one shared
// record array. TovStageManager is the only caller.
//
// To add a back-end: derive, implement the seven operations (keep their
// order: it is the order of the dispatch table), report read and write
// failures by throwing TovSaveError, and choose it in
// TovStageManager::Initialize.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "progress/TovStageInfo.h"

// Saved progress that could not be read or written. The message says what
// and why; the stage manager logs it and carries on with the progress in memory.
class TovSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TovISaver {
public:
    virtual ~TovISaver() = default;

    // Takes the shared record array (kept by reference, never copied).
    virtual void Initialize(TovStageInfoArray& stageInfoAll) = 0;
    virtual bool IsDataExist() = 0;
    virtual void MakeDataFirstTime() = 0;
    virtual void SaveAllData(int lastStageIndex) = 0;
    virtual void SaveLastStageIndex(int index) = 0;
    // Fills the shared array and returns the resume stage through the argument.
    // Throws TovSaveError when saved progress exists but cannot be read; the
    // array is then untouched.
    virtual void LoadStageInfoAll(int& lastStageIndex) = 0;
    virtual void SaveStageInfo(int stageIndex, bool isClear, int lastStageIndex) = 0;

    // After a failed load: moves the unreadable saved progress aside (never
    // deletes it) and returns where it went; nothing when there is nothing to
    // move. Throws TovSaveError when it is there but cannot be moved.
    virtual std::optional<std::filesystem::path> SetDataAside() { return std::nullopt; }
};
