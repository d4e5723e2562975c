#include "units/TovUnitManager.h"

#include <algorithm>

#include "platform/Engine.h"

void TovUnitManager::Awake() {
    Instance = this;
    // Kinds never given a colour get None; colours set earlier in the run stay.
    for (int kind = 0; kind < kUnitTypeCount; ++kind)
        m_UnitColorToCreate.try_emplace(static_cast<eUnitType>(kind), eUnitColor::None);
}

void TovUnitManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TovUnitManager::ChangeCount(eUnitType type, int delta) {
    if (int32_t* counter = m_UnitCountInfo.CounterOf(type)) *counter += delta;
}

TovUnit* TovUnitManager::CreateUnit_ByType(const TovUnitInfo& unitInfo) {
    const eUnitType type = unitInfo.UnitType;
    ChangeCount(type, +1);
    TovUnit* unit = CreateUnit(ConvertUnitTypeToShortString(type));
    if (!unit) {
        ChangeCount(type, -1);  // nothing was made: the counts keep matching the live units
        return nullptr;
    }
    unit->UniqueIndex = m_UnitUniqueIndexCount++;
    unit->UnitInfo.CopyFrom(unitInfo);
    const eUnitColor color = GetUnitSelectedColor(type);
    unit->SetMovable(unitInfo.IsMovable);
    unit->UnitInfo.UnitColor = color;
    unit->SetMaterial();
    unit->MakeUnitOutfit();
    return unit;
}

TovUnit* TovUnitManager::CreateUnit(const std::string& unitName) {
    platform::GameObject* object = engine().Instantiate(kTemplateFolder + unitName);
    if (!object) {
        engine().log().Error("PreFab is null!\nMayBe wrong prefab path");
        return nullptr;
    }
    TovUnit* unit = object->GetComponent<TovUnit>();
    if (!unit) {
        engine().log().Error("PreFab isn't TovUnit !\nMayBe wrong prefab");
        engine().Destroy(object);  // leave no stray object behind
        return nullptr;
    }
    m_UnitList.emplace_back(unit);
    m_IsUnitCountDataNeedToRefresh = true;
    return unit;
}

void TovUnitManager::RemoveUnit(TovUnit* unit) {
    if (!unit || !unit->IsAlive()) return;
    auto it = std::find_if(m_UnitList.begin(), m_UnitList.end(),
                           [unit](const platform::Ref<TovUnit>& entry) { return entry.get() == unit; });
    if (it == m_UnitList.end()) {
        engine().log().Warning("RemoveUnit : the unit wasn't made by the unit manager");
        return;
    }
    ChangeCount(unit->UnitInfo.UnitType, -1);
    m_UnitList.erase(it);
    engine().Destroy(&unit->gameObject());
    m_IsUnitCountDataNeedToRefresh = true;
}

void TovUnitManager::RemoveAllUnit() {
    engine().log().Info("Remove Count : " + std::to_string(m_UnitList.size()));
    // The objects first, then all of them in one call, which reads ahead
    // through their memory while it destroys.
    std::vector<platform::GameObject*> objects;
    objects.reserve(m_UnitList.size());
    for (size_t i = 0; i < m_UnitList.size(); ++i) {
        if (i + 8 < m_UnitList.size()) m_UnitList[i + 8].PrefetchToken();
        if (i + 4 < m_UnitList.size()) __builtin_prefetch(m_UnitList[i + 4].unchecked());
        TovUnit* unit = m_UnitList[i].get();
        if (!unit) continue;  // already gone with its object
        ChangeCount(unit->UnitInfo.UnitType, -1);
        objects.push_back(&unit->gameObject());
    }
    engine().Destroy(objects);
    m_UnitList.clear();
    m_IsUnitCountDataNeedToRefresh = true;
}

void TovUnitManager::SetUnitColor(eUnitColor color) {
    if (!CurrentCreateUnitType) {
        if (auto* engine = platform::Engine::Current())
            engine->log().Warning("SetUnitColor : no unit kind is being placed");
        return;
    }
    SetUnitColor(color, CurrentCreateUnitType());
}

void TovUnitManager::SetUnitColor(eUnitColor color, eUnitType type) { m_UnitColorToCreate[type] = color; }

eUnitColor TovUnitManager::GetUnitSelectedColor(eUnitType unitType) {
    auto it = m_UnitColorToCreate.find(unitType);
    return it == m_UnitColorToCreate.end() ? eUnitColor::None : it->second;
}

int32_t TovUnitManager::GetUnitCount(eUnitType type) const {
    const int32_t* counter = m_UnitCountInfo.CounterOf(type);
    return counter ? *counter : 0;
}

std::string TovUnitManager::ConvertUnitTypeToShortString(eUnitType type) {
    const char* name = UnitTypeName(type);
    return name ? name : std::to_string(static_cast<int32_t>(type));
}

std::string TovUnitManager::MakeUnitCountData(eUnitType type) const {
    return ConvertUnitTypeToShortString(type) + " : " + std::to_string(GetUnitCount(type));
}

std::string TovUnitManager::GetUnitCountData() const {
    std::string text;
    for (int kind = 1; kind <= 11; ++kind) {
        text += MakeUnitCountData(static_cast<eUnitType>(kind)) + "\t";
        if (kind == 10) text += "\n";
    }
    return text;
}
