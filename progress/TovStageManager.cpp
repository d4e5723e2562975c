#include "progress/TovStageManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/BuildPlatform.h"
#include "platform/Engine.h"
#include "progress/TovSaver_Prefs.h"
#include "progress/TovSaver_SteamCloud.h"

void TovStageManager::Initialize(int stageIndexMax) {
    StageIndexMax = std::max(0, stageIndexMax);
    MaxClearStageIndex = 0;
    m_SavingBlocked = false;

    // Each stage's record carries its own number from the start, so a save
    // shorter than the game leaves records that still name their stage.
    StageInfoAll.assign(static_cast<size_t>(StageIndexMax) + 1, nullptr);
    for (size_t i = 0; i < StageInfoAll.size(); ++i) {
        StageInfoAll[i] = std::make_shared<TovStageInfo>();
        if (i > 0) StageInfoAll[i]->Index = static_cast<int32_t>(i);
    }

    if (TovBuildPlatform::Current == ePlatform::Steam)
        DataSaver = std::make_unique<TovSaver_SteamCloud>(engine().log());
    else
        DataSaver = std::make_unique<TovSaver_Prefs>(engine().prefs(), engine().log());
    DataSaver->Initialize(StageInfoAll);

    if (!DataSaver->IsDataExist() || !TryLoad("starting with fresh progress")) CreateData_AtFirstTime();

    for (int32_t i = 1; i <= StageIndexMax; ++i)
        if (StageInfoAll[i]->IsClear) MaxClearStageIndex = StageInfoAll[i]->Index;
}

bool TovStageManager::IsStageNumber(int stageIndex) const {
    return stageIndex >= 1 && static_cast<size_t>(stageIndex) < StageInfoAll.size();
}

void TovStageManager::SaveStageInfo(int stageIndex, bool isClear, float timesToClear, int movesToClear) {
    // Element 0 is a placeholder: no clear is ever recorded there.
    if (!IsStageNumber(stageIndex)) {
        engine().log().Error("Wrong stage number : " + std::to_string(stageIndex));
        return;
    }
    StageInfoAll[stageIndex]->UpdateRecord(stageIndex, isClear, timesToClear, movesToClear);
    SaveStageInfo(*StageInfoAll[stageIndex]);
}

void TovStageManager::SaveStageInfo(const TovStageInfo& stageInfo) {
    if (!IsStageNumber(stageInfo.Index)) {
        engine().log().Error("Wrong stage number : " + std::to_string(stageInfo.Index));
        return;
    }
    TrySave([&] { DataSaver->SaveStageInfo(stageInfo.Index, stageInfo.IsClear, LastStageIndex); });
    if (!stageInfo.IsClear) return;
    MaxClearStageIndex = std::max(MaxClearStageIndex, stageInfo.Index);
    if (CheckStageClearAchievements) CheckStageClearAchievements(MaxClearStageIndex);
}

void TovStageManager::SaveLastStageIndex(int index) {
    LastStageIndex = index;
    TrySave([&] { DataSaver->SaveLastStageIndex(index); });
}

std::shared_ptr<TovStageInfo> TovStageManager::GetStageInfo(int stageIndex) {
    if (!IsStageNumber(stageIndex)) {
        engine().log().Error("Wrong stage number : " + std::to_string(stageIndex));
        return nullptr;
    }
    return StageInfoAll[stageIndex];
}

bool TovStageManager::CanMoveNext(int nowStageIndex) {
    if (!IsStageNumber(nowStageIndex)) {
        engine().log().Error("nowStageIndex is wrong\n");
        return false;
    }
    return StageInfoAll[nowStageIndex]->IsClear;
}

// Back only onto a cleared stage; stage 1 looks at the last stage.
bool TovStageManager::CanMovePrev(int nowStageIndex) {
    if (!IsStageNumber(nowStageIndex)) {
        engine().log().Error("nowStageIndex is wrong\n");
        return false;
    }
    const size_t prev = nowStageIndex == 1 ? StageInfoAll.size() - 1 : static_cast<size_t>(nowStageIndex) - 1;
    return StageInfoAll[prev]->IsClear;
}

void TovStageManager::LoadStageInfoAll() { TryLoad("keeping the progress in memory"); }

void TovStageManager::CreateData_AtFirstTime() {
    TrySave([&] { DataSaver->MakeDataFirstTime(); });
    FillFreshRecords(false);
    LastStageIndex = 1;
    TrySave([&] { DataSaver->SaveAllData(1); });
}

void TovStageManager::GameClearAll_Debug() {
    TrySave([&] { DataSaver->MakeDataFirstTime(); });
    FillFreshRecords(true);
    TrySave([&] { DataSaver->SaveAllData(LastStageIndex); });
}

void TovStageManager::SaveStageInfoAll_ToFile() {
    TrySave([&] { DataSaver->SaveAllData(LastStageIndex); });
}

void TovStageManager::LoadStageInfoAll_FromFile() { LoadStageInfoAll(); }

void TovStageManager::DumpStageInfoAll() {
    platform::Log& log = engine().log();
    log.Info("LastStageIndex : " + std::to_string(LastStageIndex));
    for (size_t i = 1; i < StageInfoAll.size(); ++i)
        log.Info("Stage_" + std::to_string(i) + " - IsClear : " + (StageInfoAll[i]->IsClear ? "True" : "False"));
}

// New record objects, never edits: holders of old ones keep what they had.
void TovStageManager::FillFreshRecords(bool isClear) {
    for (size_t i = 1; i < StageInfoAll.size(); ++i) {
        auto record = std::make_shared<TovStageInfo>();
        record->Index = static_cast<int32_t>(i);
        record->IsClear = isClear;
        StageInfoAll[i] = std::move(record);
    }
}

bool TovStageManager::TrySave(const std::function<void()>& operation) {
    if (!DataSaver) {
        engine().log().Error("The progress could not be saved: the stage records are not initialised");
        return false;
    }
    if (m_SavingBlocked) {
        engine().log().Error("The progress is not saved this session: the unreadable save could not be moved aside");
        return false;
    }
    try {
        operation();
        return true;
    } catch (const std::exception& e) {
        engine().log().Error(std::string("The progress could not be saved: ") + e.what());
        return false;
    }
}

bool TovStageManager::TryLoad(const std::string& whatFollows) {
    if (!DataSaver) {
        engine().log().Error("The progress could not be loaded: the stage records are not initialised");
        return false;
    }
    try {
        DataSaver->LoadStageInfoAll(LastStageIndex);
        return true;
    } catch (const std::exception& e) {
        std::string kept;
        try {
            auto aside = DataSaver->SetDataAside();
            kept = aside ? "kept as " + aside->string() : "nothing was moved";
        } catch (const std::exception& moveError) {
            // Never write over saved progress that could not be kept elsewhere.
            m_SavingBlocked = true;
            kept = std::string(moveError.what()) + ", so nothing is saved this session";
        }
        engine().log().Error(std::string("The saved progress could not be read (") + e.what() + "); " + kept +
                             "; " + whatFollows);
        return false;
    }
}
