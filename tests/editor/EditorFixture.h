#pragma once
// The real main scene in editor mode on the headless back-end, worked by the
// shared editor driver (content/EditorDriver.h): the pointer goes in as
// screen pixels, exactly as the desktop back-end feeds it, and the editor's
// handlers ray-cast from there.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSettings.h"
#include "app/TovProcess.h"
#include "content/Content.h"
#include "content/EditorDriver.h"
#include "editor/TovFileBrowser.h"
#include "editor/TovInput_Create.h"
#include "editor/TovInput_Select.h"
#include "editor/TovTopUI.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "input/TovUserInput.h"
#include "platform/Camera.h"
#include "platform/headless/HeadlessHost.h"
#include "units/TovUnitManager.h"

namespace editortest {

namespace fs = std::filesystem;
using platform::Vector2;
using platform::Vector3;

// A unit to put on the board before a test acts.
struct Placed {
    int x, y;
    eUnitType type = eUnitType::ColorSpread;
    eUnitColor color = eUnitColor::Red;
    bool movable = false;
    bool rotatable = false;
    eUnitDirection direction = eUnitDirection::None;
};

class Editor : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        scratch = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "Editor" / name;
        fs::remove_all(scratch);
        fs::create_directories(scratch / "StreamingAssets");
        host.engine().application().streamingAssetsPath = (scratch / "StreamingAssets").string();
        // The statics of placement live for the whole run: every test starts from the same ones.
        TovInput_Create::NowCreateUnitInfo = TovUnitInfo{};
        TovInput_Create::m_UnitDirectionSaved.clear();
        GameSettings settings;
        settings.ExecuteMode = eExecMode::Editor;
        settings.StageIndexMax = 1;
        content::RegisterContent(host.engine(), settings);
        ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
        host.Step();
        driver = std::make_unique<content::EditorDriver>(host.engine());
        ASSERT_EQ(driver->missing(), "");
        grid = driver->grid;
        input = driver->input;
        create = driver->create;
        select = driver->select;
        bar = driver->bar;
        browser = host.engine().FindObjectOfType<TovFileBrowser>();
        ASSERT_NE(browser, nullptr);
        ASSERT_EQ(input->NowInputMode, eInputMode::eCreateUnit);
        camera = driver->camera;
        host.MoveMouse(5, 5);  // off the board
        host.Step();
        host.ClearLog();
    }

    // The pixel (origin bottom-left) where the cell's floor shows, or with
    // `height` a point that high above the cell's centre.
    Vector2 CellPixel(TovPoint2D cell, float height = 0) const { return driver->CellPixel(cell, height); }
    // The pixel where a unit's projected centre (its object's position) lies.
    Vector2 UnitCentrePixel(const TovUnit& unit) const { return driver->UnitCentrePixel(unit); }

    void Press(Vector2 p) { driver->Press(p); }
    void MoveTo(Vector2 p) { driver->MoveTo(p); }
    void Release(Vector2 p) { driver->Release(p); }
    void ClickCell(TovPoint2D cell) { host.Click(CellPixel(cell).x, CellPixel(cell).y); }
    // A click on the unit's visible body (its selectable box).
    void ClickUnit(TovPoint2D cell) {
        const Vector2 p = CellPixel(cell, 0.3f);
        host.Click(p.x, p.y);
    }
    // Pointer over a cell for a frame: the cursor cell follows it.
    void Hover(TovPoint2D cell) { MoveTo(CellPixel(cell)); }

    TovUnit* Put(const Placed& p) {
        TovUnitManager::SetUnitColor(p.color, p.type);
        TovUnitInfo info;
        info.UnitType = p.type;
        info.IsMovable = p.movable;
        info.IsRotatable = p.rotatable;
        info.UnitDirection = p.direction;
        return grid->PickingPlane->CreateUnitToGrid({p.x, p.y}, info);
    }
    TovUnit* At(int x, int y) const { return grid->GetMainGridData({x, y}); }
    size_t LiveUnits() const { return TovUnitManager::Instance->GetUnitList().size(); }
    std::vector<TovPoint2D> OccupiedCells() const {
        std::vector<TovPoint2D> cells;
        for (int y = 0; y < grid->GridSizeY; ++y)
            for (int x = 0; x < grid->GridSizeX; ++x)
                if (At(x, y)) cells.push_back({x, y});
        return cells;
    }
    std::vector<eUnitColor> LayerColours() const {
        std::vector<eUnitColor> colours;
        for (int y = 0; y < grid->GridSizeY; ++y)
            for (int x = 0; x < grid->GridSizeX; ++x) colours.push_back(grid->BlendingSystem->GetColor({x, y}));
        return colours;
    }
    size_t HistoryCount() const { return bar->m_UndoMultiSystem->m_History.size(); }
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : host.logLines()) n += line.find(text) != std::string::npos;
        return n;
    }

    platform::HeadlessHost host;
    std::unique_ptr<content::EditorDriver> driver;
    fs::path scratch;
    TovGrid* grid = nullptr;
    TovUserInput* input = nullptr;
    TovInput_Create* create = nullptr;
    TovInput_Select* select = nullptr;
    TovTopUI* bar = nullptr;
    TovFileBrowser* browser = nullptr;
    platform::Camera* camera = nullptr;
};

}  // namespace editortest
