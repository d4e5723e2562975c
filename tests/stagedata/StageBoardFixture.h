#pragma once
// A headless board with a main camera and a scratch folder, for the stage
// handlers' tests: save what is on the board, load it back, compare.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "camera/TovCamera.h"
#include "platform/Files.h"
#include "stagedata/StageData.h"
#include "tests/units/PuzzleBoardFixture.h"

namespace stagetest {

namespace fs = std::filesystem;

struct PlacedUnit {
    int x, y;
    TovUnitInfo info;
    bool operator==(const PlacedUnit&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PlacedUnit& unit) {
    return out << "(" << unit.x << ", " << unit.y << ") " << UnitTypeName(unit.info.UnitType) << " "
               << static_cast<int>(unit.info.UnitColor);
}

class StageBoard : public testboard::PuzzleBoard {
protected:
    void SetUp() override {
        PuzzleBoard::SetUp();
        camera = CreateMainCameraObject(host.engine())->GetComponent<TovCamera>();
        ASSERT_NE(camera, nullptr);
        host.Step();
        std::string pattern = (fs::temp_directory_path() / "bloomlight-stage-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    TovPickingPlane& plane() { return *grid->PickingPlane; }
    std::string PathOf(const std::string& name) const { return (dir / name).string(); }

    // Every live unit on the board, y outer, x inner.
    std::vector<PlacedUnit> Units() const {
        std::vector<PlacedUnit> units;
        for (int y = 0; y < grid->GridSizeY; ++y)
            for (int x = 0; x < grid->GridSizeX; ++x)
                if (const TovUnit* unit = grid->GetMainGridData({x, y})) units.push_back({x, y, unit->UnitInfo});
        return units;
    }
    int LiveUnits() const { return factory->m_UnitCountInfo.GetUnitCountAll(); }

    std::vector<uint8_t> ReadBytes(const std::string& path) const { return *platform::ReadFileBytes(path); }
    void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
    }
    size_t CountLog(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : host.logLines()) n += line.find(text) != std::string::npos;
        return n;
    }

    TovCamera* camera = nullptr;
    fs::path dir;
};

inline TovCameraInfo StageCamera(float x = 4.5f) {
    return TovCameraInfo(eCameraMode::Top, {x, 12, -3.25f}, platform::Quaternion::Euler(50, 30, 0), true, 4.5f);
}

inline void ExpectSameView(const TovCameraInfo& actual, const TovCameraInfo& expected) {
    EXPECT_EQ(actual.Position, expected.Position);
    EXPECT_EQ(actual.Rotation, expected.Rotation);
    EXPECT_EQ(actual.IsOrthographic, expected.IsOrthographic);
    EXPECT_EQ(actual.OrthographicSize, expected.OrthographicSize);
}

}  // namespace stagetest
