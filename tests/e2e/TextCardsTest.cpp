// The text over the board, as the real game draws it under Xvfb: every card
// (the clear's card and its invitation in the gold light, the first stage's
// explanation, the problem cards of a damaged stage and of a missing stage
// folder) reads at a contrast of at least 4.5 : 1 against its own card, at
// two window sizes. The card's place comes from the HUD's real layout on a
// headless twin; the contrast from the screenshot's pixels.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/UiRoot.h"
#include "tests/app/GameFlowFixture.h"
#include "tests/e2e/GameRunner.h"

namespace {

namespace fs = std::filesystem;

// WCAG relative luminance of an sRGB pixel.
float Luminance(const unsigned char* p) {
    auto linear = [](unsigned char c) {
        const float v = c / 255.f;
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(p[0]) + 0.7152f * linear(p[1]) + 0.0722f * linear(p[2]);
}

float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

struct CardReading {
    float text = 0, card = 0;  // luminances
    int textPixels = 0;        // pixels that stand out from the card at 4.5 : 1
};

// The card is what most of its pixels show (its lighter half, where it has
// a sheen), the text its brightest pixels.
CardReading ReadCard(const e2e::Image& image, const platform::Rect& rect) {
    // Kept off the rounded corners and the edge.
    const int inset = static_cast<int>(std::ceil(rect.height * 0.18f));
    const int x0 = std::max(0, static_cast<int>(rect.x) + inset), x1 = std::min(image.width, static_cast<int>(rect.xMax()) - inset);
    const int y0 = std::max(0, static_cast<int>(rect.y) + 2), y1 = std::min(image.height, static_cast<int>(rect.yMax()) - 2);
    std::vector<float> all;
    CardReading reading;
    const int mid = (y0 + y1) / 2;
    for (int half = 0; half < 2; ++half) {
        std::array<int, 128> histogram{};
        for (int y = half ? mid : y0; y < (half ? y1 : mid); ++y)
            for (int x = x0; x < x1; ++x) {
                const float l = Luminance(image.At(x, y));
                all.push_back(l);
                ++histogram[std::min(127, static_cast<int>(l * 128))];
            }
        const int mode = static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
        reading.card = std::max(reading.card, (mode + 0.5f) / 128);
    }
    if (all.empty()) return reading;
    std::sort(all.begin(), all.end());
    reading.text = all[static_cast<size_t>(static_cast<double>(all.size() - 1) * 0.995)];
    for (float l : all) reading.textPixels += Contrast(l, reading.card) >= 4.5f;
    return reading;
}

struct CardCase {
    const char* name;
    int width, height;
};

std::string CaseName(const ::testing::TestParamInfo<CardCase>& info) {
    return std::string(info.param.name) + "_" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class TextCards : public ::testing::TestWithParam<CardCase> {
protected:
    void SetUp() override {
        if (!e2e::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        scratch = e2e::ArtefactFolder();
        fs::remove_all(scratch / "data");
        fs::remove(scratch / "prefs");
        fs::create_directories(scratch / "data" / "StreamingAssets");
    }
    // The game at the case's window size; the screenshot after `frames`.
    e2e::Image Shoot(const std::string& args, int frames, const std::string& file) {
        const CardCase& c = GetParam();
        const fs::path shot = scratch / file;
        const int status = e2e::RunGame(args + " --prefs " + (scratch / "prefs").string() + " --frames " +
                                        std::to_string(frames) + " --window " + std::to_string(c.width) + "x" +
                                        std::to_string(c.height) + " --screenshot " + shot.string());
        EXPECT_EQ(status, 0) << ReadLog();
        return e2e::LoadPng(shot);
    }
    std::string ReadLog() const {
        std::ifstream in(e2e::LastRunLog());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Where the HUD lays out a card at the case's size, on a headless twin.
    platform::Rect CardRect(const std::string& card) {
        const CardCase& c = GetParam();
        platform::HeadlessHost host(c.width, c.height);
        GameSettings settings;
        content::RegisterContent(host.engine(), settings);
        EXPECT_TRUE(host.engine().LoadSceneNow("MainScene"));
        TovUIInGame* ui = TovUIInGame::Instance;
        TovUIElement* element = nullptr;
        if (card == "ClearCard") element = ui->ClearCard.get();
        if (card == "ExplanationCard") element = ui->StageNotes->ExplanationCard.get();
        if (card == "ProblemCard") element = ui->StageNotes->ProblemCard.get();
        if (card == "NextStageCard")
            if (auto* object = ui->TouchToNextStage->FindChild("NextStageCard")) element = object->GetComponent<TovUIScreenLabel>();
        EXPECT_NE(element, nullptr) << card;
        if (!element || !element->widget()) return {};
        host.engine().ui().SetScreenSize(c.width, c.height);
        return host.engine().ui().ScreenRectOf(*element->widget());
    }
    void ExpectLegible(const e2e::Image& image, const std::string& card) {
        ASSERT_EQ(image.width, GetParam().width) << ReadLog();
        const platform::Rect rect = CardRect(card);
        const CardReading r = ReadCard(image, rect);
        const float ratio = Contrast(r.text, r.card);
        ::testing::Test::RecordProperty(card + "_contrast", std::to_string(ratio));
        std::printf("[ measure  ] %s contrast = %.2f : 1\n", card.c_str(), ratio);
        EXPECT_GE(ratio, 4.5f) << card << ": text " << r.text << " on card " << r.card;
        EXPECT_GT(r.textPixels, static_cast<int>(rect.height * 2)) << card << " shows no text";
    }

    fs::path scratch;
};

TEST_P(TextCards, EveryCardReadsOnItsBackground) {
    const std::string which = GetParam().name;
    const fs::path data = scratch / "data";
    if (which == "Clear") {
        // A stage that is cleared as it loads: the gold light, the clear card
        // and the invitation come by themselves.
        // (Stage 2 waits after it, or the clear of the last stage would lead to the ending.)
        gameflow::WriteStage(data / "StreamingAssets" / "Stage_1.tvp", gameflow::stages::CompleteOnLoad());
        gameflow::WriteStage(data / "StreamingAssets" / "Stage_2.tvp", gameflow::stages::Playground());
        const e2e::Image image = Shoot("--no-intro --data " + data.string(), 100, "clear.png");
        ExpectLegible(image, "ClearCard");
        ExpectLegible(image, "NextStageCard");
    } else if (which == "Explanation") {
        fs::copy_file(fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets" / "Stage_1.tvp",
                      data / "StreamingAssets" / "Stage_1.tvp");
        ExpectLegible(Shoot("--no-intro --data " + data.string(), 40, "explanation.png"), "ExplanationCard");
    } else if (which == "DamagedStage") {
        std::ofstream(data / "StreamingAssets" / "Stage_1.tvp", std::ios::binary) << "not a stage";
        const e2e::Image image = Shoot("--no-intro --data " + data.string(), 40, "damaged-stage.png");
        ExpectLegible(image, "ProblemCard");
        EXPECT_NE(ReadLog().find("LoadStage() : stage 1 could not be read"), std::string::npos) << "the log line stays";
    } else {
        // No stage folder at all; the player's progress waits for it untouched.
        fs::remove_all(data / "StreamingAssets");
        const fs::path prefs = scratch / "prefs";
        ASSERT_TRUE(platform::WriteFileAtomically(
            prefs, platform::Preferences::Serialize({{"IsStageDataExist", 1}, {"Stage_3_IsClear", 1}, {"LastStageIndex", 4}})));
        std::ifstream before(prefs, std::ios::binary);
        const std::string kept{std::istreambuf_iterator<char>(before), std::istreambuf_iterator<char>()};
        ExpectLegible(Shoot("--no-intro --data " + data.string(), 40, "missing-data.png"), "ProblemCard");
        std::ifstream after(prefs, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), std::istreambuf_iterator<char>()), kept)
            << "the progress changed while the stages were missing";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TextCards,
                         ::testing::Values(CardCase{"Clear", 1280, 720}, CardCase{"Clear", 800, 600},
                                           CardCase{"Explanation", 1280, 720}, CardCase{"Explanation", 800, 600},
                                           CardCase{"DamagedStage", 1280, 720}, CardCase{"DamagedStage", 800, 600},
                                           CardCase{"MissingData", 1280, 720}, CardCase{"MissingData", 800, 600}),
                         CaseName);

}  // namespace
#endif
