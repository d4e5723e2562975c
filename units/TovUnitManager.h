#pragma once
// The unit factory: the one place where units come into being and leave.
// It instantiates the template "PreFab/Units/" + kind name, numbers the new
// unit, keeps the live list and a count per kind, and destroys units.
//
// A new unit's colour never comes from the description passed in: it comes
// from the per-kind colour-to-create table, which is process-wide (it
// outlives scene loads) and is set by the stage loaders and the editor's
// colour picker right before they create units.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "units/TovUnit.h"
#include "units/TovUnitCountInfo.h"
#include "units/UnitTypes.h"

class TovUnitManager : public platform::Component {
public:
    static inline TovUnitManager* Instance = nullptr;

    int32_t m_UnitUniqueIndexCount = 0;  // next serial number; never lowered
    TovUnitCountInfo m_UnitCountInfo;
    bool m_IsUnitCountDataNeedToRefresh = true;
    bool m_IsShow_UnitCountData = true;
    std::vector<platform::Ref<TovUnit>> m_UnitList;  // creation order
    static inline std::map<eUnitType, eUnitColor> m_UnitColorToCreate;

    // The kind the editor is about to place, for the one-argument
    // SetUnitColor (the colour picker's callback). The editor's placement
    // input installs it; without it that call only logs a warning.
    static inline std::function<eUnitType()> CurrentCreateUnitType;

    void Awake() override;
    void OnDestroy() override;

    // A complete unit of unitInfo.UnitType, coloured from the table; nullptr
    // when the kind has no usable template (already logged).
    TovUnit* CreateUnit_ByType(const TovUnitInfo& unitInfo);
    // Instantiates "PreFab/Units/" + unitName and registers it.
    TovUnit* CreateUnit(const std::string& unitName);
    void RemoveUnit(TovUnit* unit);
    void RemoveAllUnit();
    const std::vector<platform::Ref<TovUnit>>& GetUnitList() const { return m_UnitList; }

    static void SetUnitColor(eUnitColor color);
    static void SetUnitColor(eUnitColor color, eUnitType type);
    static eUnitColor GetUnitSelectedColor(eUnitType unitType);

    int32_t GetUnitCount(eUnitType type) const;
    static std::string ConvertUnitTypeToShortString(eUnitType type);
    std::string MakeUnitCountData(eUnitType type) const;
    std::string GetUnitCountData() const;

    static constexpr const char* kTemplateFolder = "PreFab/Units/";

private:
    void ChangeCount(eUnitType type, int delta);
};
