// The old colour numbering and the batch rewrite of stage files from it.
#include <gtest/gtest.h>

#include "tests/stagedata/StageBoardFixture.h"

using namespace stagetest;
using namespace testboard;
using C = eUnitColor;

namespace {

class LegacyColors : public StageBoard {};

TEST_F(LegacyColors, OldNumbersMapToTheCurrentColours) {
    struct Case {
        int old;
        eUnitColor now;
        const char* error;  // the logged line, or nullptr
    } cases[] = {
        {0, C::None, nullptr},         {1, C::None, "Wrong color\n"},   {2, C::Red, nullptr},
        {3, C::Green, nullptr},        {4, C::Blue, nullptr},           {5, C::Yellow, nullptr},
        {6, C::Emerald, nullptr},      {7, C::Magenta, nullptr},        {8, C::Lime, nullptr},
        {9, C::Orange, nullptr},       {10, C::None, "Wrong color\n"},  {11, C::None, "Wrong color\n"},
        {12, C::Transparent, nullptr}, {13, C::None, "Wrong color\n13"}, {-1, C::None, "Wrong color\n-1"},
        {INT32_MIN, C::None, "Wrong color\n-2147483648"},
    };
    for (const Case& c : cases) {
        host.ClearLog();
        EXPECT_EQ(TovGrid::ConvertColor_OldToNew(c.old), c.now) << c.old;
        if (c.error) {
            ASSERT_EQ(host.logLines().size(), 1u) << c.old;
            EXPECT_EQ(host.logLines()[0], c.error) << c.old;
        } else {
            EXPECT_TRUE(host.logLines().empty()) << c.old;
        }
    }
}

TEST_F(LegacyColors, ConvertingTheBoardRewritesOnlyTheDescriptions) {
    TovUnit* spread = Create(0, 0, Spread(static_cast<C>(4)));  // old Blue
    TovUnit* target = Create(3, 2, Target(static_cast<C>(9)));  // old Orange
    TovUnit* odd = Create(9, 9, Target(static_cast<C>(1)));     // no colour in the old numbering
    grid->ConvertColors();
    EXPECT_EQ(spread->UnitInfo.UnitColor, C::Blue);
    EXPECT_EQ(target->UnitInfo.UnitColor, C::Orange);
    EXPECT_EQ(odd->UnitInfo.UnitColor, C::None);
    EXPECT_TRUE(host.LogContains("Wrong color\n"));
}

// Stages 1 and 2 exist in the old numbering, stage 3 is missing: the batch
// converts the first two in place, each keeping its own camera, and stops.
TEST_F(LegacyColors, TheBatchRewritesStageFilesInPlaceUntilOneFails) {
    host.engine().application().streamingAssetsPath = dir.string();
    for (int stage = 1; stage <= 2; ++stage) {
        factory->RemoveAllUnit();
        Create(stage, 0, Spread(static_cast<C>(2)));  // old Red
        Create(0, stage, Target(static_cast<C>(5)));  // old Yellow
        TovDataHandler_V3().SaveToFile(TovFileManager::GetStageFilePath(stage), *grid,
                                       StageCamera(static_cast<float>(stage)));
    }
    TovDataHandler_V3 handler;
    EXPECT_THROW(TovLegacyColors::ConvertStageFiles_OldToNew(1, 3, handler, *grid, *camera, *factory), TovFileError);
    EXPECT_TRUE(host.LogContains("LoadStage()\nPlatform : "));
    EXPECT_TRUE(host.LogContains("LoadStage() - file path :\n" + TovFileManager::GetStageFilePath(3)));

    for (int stage = 1; stage <= 2; ++stage) {
        const auto stored =
            StageRecords::DecodeAs<TovDataHandler_V3>(ReadBytes(TovFileManager::GetStageFilePath(stage)));
        ASSERT_EQ(stored.SavedGridInfo->CellCount(), 2u) << stage;
        EXPECT_EQ(stored.SavedGridInfo->Get(stage, 0)->UnitColor, C::Red) << stage;
        EXPECT_EQ(stored.SavedGridInfo->Get(0, stage)->UnitColor, C::Yellow) << stage;
        TovCameraInfo view;
        stored.CameraInfo.CopyTo(view);
        ExpectSameView(view, StageCamera(static_cast<float>(stage)));
    }
}

}  // namespace
