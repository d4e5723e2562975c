#include "progress/TovSaver_Prefs.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace {
constexpr const char* kDataExistKey = "IsStageDataExist";
constexpr const char* kLastStageKey = "LastStageIndex";
}  // namespace

std::string TovSaver_Prefs::StageKey(int stageIndex) { return "Stage_" + std::to_string(stageIndex) + "_IsClear"; }

void TovSaver_Prefs::Initialize(TovStageInfoArray& stageInfoAll) {
    StageInfoAll = &stageInfoAll;
    // Another game running on the same preferences may have cleared a stage
    // meanwhile: a cleared stage stays cleared. Any other key (the resume
    // stage above all) takes the value of the game writing now, the newer one.
    m_prefs.SetMergeRule([](const std::string& key, int mine, int theirs) {
        const bool isStageFlag = key.rfind("Stage_", 0) == 0 && key.size() > 8 &&
                                 key.compare(key.size() - 8, 8, "_IsClear") == 0;
        return isStageFlag ? std::max(mine, theirs) : mine;
    });
}

bool TovSaver_Prefs::IsDataExist() { return m_prefs.HasKey(kDataExistKey); }

// No flush of its own: the SaveAllData that always follows flushes.
void TovSaver_Prefs::MakeDataFirstTime() { m_prefs.SetInt(kDataExistKey, 1); }

void TovSaver_Prefs::SaveAllData(int lastStageIndex) {
    for (size_t i = 1; i < StageInfoAll->size(); ++i)
        if (const auto& record = (*StageInfoAll)[i]) m_prefs.SetInt(StageKey(record->Index), record->IsClear ? 1 : 0);
    SaveLastStageIndex(lastStageIndex);
    Flush();
}

void TovSaver_Prefs::SaveLastStageIndex(int index) {
    m_prefs.SetInt(kLastStageKey, index);
    Flush();
}

// Only the flags are stored; the records keep their times and moves.
void TovSaver_Prefs::LoadStageInfoAll(int& lastStageIndex) {
    for (size_t n = 1; n < StageInfoAll->size(); ++n) {
        auto& record = (*StageInfoAll)[n];
        if (!record) record = std::make_shared<TovStageInfo>();
        record->Index = static_cast<int32_t>(n);
        record->IsClear = m_prefs.GetInt(StageKey(static_cast<int>(n)), 0) == 1;
    }
    lastStageIndex = m_prefs.GetInt(kLastStageKey, 1);
    // What was read stands even when the store cannot be written back.
    try {
        Flush();
    } catch (const TovSaveError& e) {
        m_log.Error(std::string("The progress could not be saved: ") + e.what());
    }
}

// The resume stage is not written here: every stage start saves it.
void TovSaver_Prefs::SaveStageInfo(int stageIndex, bool isClear, int /*lastStageIndex*/) {
    m_prefs.SetInt(StageKey(stageIndex), isClear ? 1 : 0);
    Flush();
}

void TovSaver_Prefs::Flush() {
    std::string error;
    if (!m_prefs.Flush(&error)) throw TovSaveError("the preferences could not be written: " + error);
}
