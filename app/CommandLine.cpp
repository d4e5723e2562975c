#include "app/CommandLine.h"

#include <charconv>

namespace {

bool ParseInt(const std::string& text, long& value, long min, long max) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && value >= min && value <= max;
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!ParseInt(text.substr(0, x), w, 64, 16384) || !ParseInt(text.substr(x + 1), h, 64, 16384)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::optional<ePlatform> ParsePlatform(const std::string& name) {
    for (int value = 0; value <= static_cast<int>(ePlatform::NonGoogleAndroid); ++value) {
        auto platform = static_cast<ePlatform>(value);
        if (name == PlatformName(platform)) return platform;
    }
    return std::nullopt;
}

// An argument as the usage error quotes it: whole when short, else its first
// bytes and its length, so a huge argument never makes a huge message.
std::string Quoted(const std::string& text) {
    constexpr size_t kShown = 48;
    if (text.size() <= kShown) return "'" + text + "'";
    size_t end = kShown;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return "'" + text.substr(0, end) + "\u2026' (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

std::string UsageText() {
    return "Usage: bloomlight [options]\n"
           "  --editor            start in the level editor\n"
           "  --dev               development build: on-screen log and developer keys\n"
           "  --platform NAME     store platform: GooglePlay, iOS, Web_Kongregate, Steam,\n"
           "                      NonSteamPC (default), NonGoogleAndroid\n"
           "  --data DIR          folder holding StreamingAssets (default: data beside the program,\n"
           "                      or ../share/games/bloomlight from its folder when installed)\n"
           "  --prefs FILE        preferences file (default: $XDG_CONFIG_HOME/bloomlight/prefs)\n"
           "  --stage FILE        play this one stage file; progress is kept in memory only\n"
           "  --window WxH        window size in pixels (default: as last left, else 1280x720)\n"
           "  --fullscreen        start full screen\n"
           "  --frames N          quit after N frames\n"
           "  --screenshot FILE   write the last frame as a PNG\n"
           "  --showcase          show every unit kind on one board instead of the game\n"
           "  --no-intro          start in play, without the logo and the title (tests)\n"
           "  --log               write the game's log to the console (tests, diagnosis)\n"
           "  --icon              draw the program's icon (one flower in bloom) instead of the game\n"
           "  --help              show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    LaunchOptions options;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--editor") {
            options.settings.ExecuteMode = eExecMode::Editor;
        } else if (arg == "--dev") {
            options.settings.IsDevBuild = true;
        } else if (arg == "--showcase") {
            options.showcase = true;
        } else if (arg == "--no-intro") {
            options.noIntro = true;
        } else if (arg == "--log") {
            options.echoLog = true;
        } else if (arg == "--icon") {
            options.icon = true;
        } else if (arg == "--fullscreen") {
            options.fullScreen = true;
        } else if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
        } else if (arg == "--platform") {
            if (!value(text)) return fail("--platform needs a name");
            auto platform = ParsePlatform(text);
            if (!platform) return fail("unknown platform " + Quoted(text));
            options.settings.Platform = *platform;
        } else if (arg == "--data") {
            if (!value(options.dataDir) || options.dataDir.empty()) return fail("--data needs a folder");
        } else if (arg == "--prefs") {
            if (!value(options.prefsFile) || options.prefsFile.empty()) return fail("--prefs needs a file");
        } else if (arg == "--stage") {
            if (!value(options.stageFile) || options.stageFile.empty()) return fail("--stage needs a stage file");
        } else if (arg == "--window") {
            if (!value(text) || !ParseWindowSize(text, options.windowWidth, options.windowHeight))
                return fail("--window needs a size such as 1280x720 (64 to 16384 pixels each way)");
            options.windowSizeGiven = true;
        } else if (arg == "--frames") {
            if (!value(text) || !ParseInt(text, options.frames, 1, 1000000000))
                return fail("--frames needs a positive number");
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotPath) || options.screenshotPath.empty())
                return fail("--screenshot needs a file name");
        } else {
            return fail("unknown option " + Quoted(arg));
        }
    }
    if (!options.stageFile.empty() && options.settings.ExecuteMode == eExecMode::Editor)
        return fail("--stage plays a stage; open it in the editor with the editor's Load instead of --editor");
    return ParseResult{options, {}};
}
