// edit IN|--new NxN OUT --ops "OPS": edits a stage the way an author does in
// the level editor. The stage is opened by the editor itself in a headless
// main scene in editor mode (or the editor starts on an empty board), and
// every operation becomes pointer clicks and drags at the screen points of
// the cells (through the editor's own ray casts), clicks on the palette,
// the colour picker and the command bar, typing into the size fields and
// the editor's keyboard shortcuts, frame by frame. OUT is written by the
// editor's save, and only when every operation ran.
//
// OPS is a ';'- or line-separated list (EditOps below). Prints
// {"ops", "units", "history", "undoIndex"}.
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/GameSettings.h"
#include "content/Content.h"
#include "content/EditorDriver.h"
#include "content/SoundBank.h"
#include "editor/TovInput_Create.h"
#include "editor/TovInput_Select.h"
#include "editor/TovTopUI.h"
#include "editor/TovUIBottomStatus.h"
#include "editor/TovUIColorPick.h"
#include "editor/TovUIUnitSelect.h"
#include "editor/TovUIUnitSelectInfo.h"
#include "grid/TovGrid.h"
#include "input/TovUserInput.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UiRoot.h"
#include "platform/UiTextField.h"
#include "platform/UiToggle.h"
#include "platform/headless/HeadlessHost.h"
#include "stagedata/StageRecords.h"
#include "tools/bloomlight_stage/Command.h"
#include "tools/bloomlight_stage/PlayFolder.h"
#include "tools/bloomlight_stage/RulesStage.h"
#include "tools/bloomlight_stage/StageInput.h"
#include "tools/bloomlight_stage/StageJson.h"
#include "ui/SceneNames.h"
#include "ui/TovUIScreenButton.h"
#include "json/Json.h"
#include "units/TovUnit.h"
#include "units/TovUnitManager.h"

namespace stagetool {
namespace {

namespace fs = std::filesystem;
using platform::KeyCode;
using platform::Vector2;

// ---------------------------------------------------------------- the operations

enum class OpName {
    Kind, Color, Flags, Rays, RayColors, Size, Mode, Click, Drag, Delete, Cut, Copy, Paste, Turn, Undo, Redo, Shift,
    Zoom, Camera
};

struct OpWord {
    const char* word;
    OpName name;
    const char* grammar;
};

const OpWord kOps[] = {
    {"kind", OpName::Kind, "kind KIND [FACING]"},
    {"color", OpName::Color, "color COLOR"},
    {"flags", OpName::Flags, "flags [movable] [rotatable]"},
    {"rays", OpName::Rays, "rays D1,D2,D3,D4"},
    {"raycolors", OpName::RayColors, "raycolors C1,C2,C3,C4"},
    {"size", OpName::Size, "size N or size W,H"},
    {"mode", OpName::Mode, "mode create|select"},
    {"click", OpName::Click, "click X,Y"},
    {"drag", OpName::Drag, "drag X1,Y1 X2,Y2"},
    {"delete", OpName::Delete, "delete"},
    {"cut", OpName::Cut, "cut"},
    {"copy", OpName::Copy, "copy"},
    {"paste", OpName::Paste, "paste X,Y"},
    {"turn", OpName::Turn, "turn"},
    {"undo", OpName::Undo, "undo"},
    {"redo", OpName::Redo, "redo"},
    {"shift", OpName::Shift, "shift left|right|up|down"},
    {"zoom", OpName::Zoom, "zoom in|out"},
    {"camera", OpName::Camera, "camera"},
};

// The palette's ray toggles: slot k shoots this way when on.
constexpr std::array<eUnitDirection, 4> kRaySlotDirections = {eUnitDirection::Top, eUnitDirection::Left,
                                                              eUnitDirection::Right, eUnitDirection::Bottom};
// The size fields take up to three digits.
constexpr int kMaxBlockSide = 999;

// One parsed operation. ParseOp fills only the fields its name uses and the rest keep these
// defaults, so a field has meaning only together with name.
struct Op {
    OpName name{};
    std::string text;  // as written, trimmed, for messages
    std::string where;  // "op N 'TEXT'"
    eUnitType kind = eUnitType::None;
    std::optional<eUnitDirection> facing;
    eUnitColor color = eUnitColor::None;
    bool movable = false, rotatable = false;
    std::array<eUnitDirection, 4> rays{};
    std::array<eUnitColor, 4> rayColors{};
    int sizeX = 1, sizeY = 1;
    bool selectMode = false;
    bool zoomIn = false;
    TovPoint2D a{}, b{};
    eUnitDirection shift = eUnitDirection::None;
};

std::string Trim(const std::string& s) {
    size_t i = 0, j = s.size();
    while (i < j && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    while (j > i && std::isspace(static_cast<unsigned char>(s[j - 1]))) --j;
    return s.substr(i, j - i);
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Empty pieces are kept: "1,,2" gives "1", "" and "2", and an empty string gives one empty piece.
// The result therefore has at least one element, which lets the size operation read parts[0]
// unchecked.
std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == separator) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// The whole string must be one decimal int. "", " 3", "+3", "3x" and a number too big for int all
// give nullopt, while "-3" gives -3, so callers check the range themselves.
std::optional<int> ParseInt(const std::string& s) {
    int value = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
    return value;
}

std::string CellText(TovPoint2D p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

class OpParser {
public:
    OpParser(Op& op) : op_(op) {}

    // Throws UsageError, so a mistake in OPS ends with the wrong-arguments exit status, unlike the
    // ToolError that Author throws when the editor will not do something.
    [[noreturn]] void Bad(const std::string& why) const { throw UsageError(op_.where + ": " + why); }

    // Takes any pair of ints, negative ones too, since the board is not known while parsing;
    // Author's CheckOnBoard refuses cells outside it.
    TovPoint2D Cell(const std::string& word) const {
        const auto parts = Split(word, ',');
        if (parts.size() == 2)
            if (const auto x = ParseInt(parts[0]), y = ParseInt(parts[1]); x && y) return {*x, *y};
        Bad("expected a cell X,Y, not " + json::Quoted(word));
    }

    // The enumeration parsers of the stage JSON, so names are the same everywhere.
    template <typename Parse>
    auto Named(const std::string& word, const char* what, Parse parse) const {
        // A json::Error let through would exit as bad input; turning it into Bad names the
        // operation and makes it a usage error.
        try {
            return parse(json::Value::String(word), what);
        } catch (const json::Error& e) {
            Bad(e.what());
        }
    }
    eUnitType Kind(const std::string& w) const { return Named(w, "KIND", UnitTypeFromJson); }
    eUnitColor Color(const std::string& w) const { return Named(w, "COLOR", UnitColorFromJson); }
    eUnitDirection Direction(const std::string& w) const { return Named(w, "direction", UnitDirectionFromJson); }

    // words still holds the operation's own word, so min and max count what follows it: "drag 1,1
    // 2,2" has three words and satisfies 2 to 2. It must not be empty, or size() - 1 would wrap
    // round.
    void Expect(const std::vector<std::string>& words, size_t min, size_t max, const char* grammar) const {
        if (words.size() - 1 < min || words.size() - 1 > max) Bad(std::string("expected \"") + grammar + "\"");
    }

private:
    Op& op_;
};

// text must hold at least one word, because w[0] is read unchecked; ParseOps guarantees this by
// trimming and skipping empty entries. index counts from 0 and the message from 1.
Op ParseOp(const std::string& text, size_t index) {
    Op op;
    op.text = text;
    op.where = "op " + std::to_string(index + 1) + " '" + json::Shown(text) + "'";
    const OpParser p(op);
    const std::vector<std::string> w = Words(text);
    const OpWord* found = nullptr;
    for (const OpWord& candidate : kOps)
        if (w[0] == candidate.word) found = &candidate;
    if (!found) {
        std::string names;
        for (const OpWord& candidate : kOps) names += (names.empty() ? "" : ", ") + std::string(candidate.word);
        p.Bad("unknown operation (one of " + names + ")");
    }
    op.name = found->name;
    const char* g = found->grammar;
    switch (op.name) {
        case OpName::Kind:
            p.Expect(w, 1, 2, g);
            op.kind = p.Kind(w[1]);
            if (w.size() == 3) op.facing = p.Direction(w[2]);
            break;
        case OpName::Color:
            p.Expect(w, 1, 1, g);
            op.color = p.Color(w[1]);
            break;
        case OpName::Flags:
            p.Expect(w, 0, 2, g);
            for (size_t i = 1; i < w.size(); ++i) {
                // An unknown word also binds to movable, just to give the reference a target, and
                // the test below refuses it. A repeated word finds its flag already true and is
                // refused too. With no words both flags stay false, so a bare "flags" switches
                // both off.
                bool& flag = w[i] == "movable" ? op.movable : w[i] == "rotatable" ? op.rotatable : op.movable;
                if ((w[i] != "movable" && w[i] != "rotatable") || flag)
                    p.Bad("expected \"flags [movable] [rotatable]\", each once");
                flag = true;
            }
            break;
        case OpName::Rays: {
            p.Expect(w, 1, 1, g);
            const auto parts = Split(w[1], ',');
            if (parts.size() != 4) p.Bad("expected four directions D1,D2,D3,D4");
            for (size_t k = 0; k < 4; ++k) {
                // Each position has one fixed direction, so the list is really four on/off
                // switches: position 1 takes Top or None, and Left there is refused although it is
                // a valid direction. Author's Rays relies on this when it compares the editor's
                // ray directions with the list.
                op.rays[k] = p.Direction(parts[k]);
                if (op.rays[k] != eUnitDirection::None && op.rays[k] != kRaySlotDirections[k])
                    p.Bad("ray " + std::to_string(k + 1) + " is " + UnitDirectionName(kRaySlotDirections[k]) +
                          " or None (the palette's ray toggles), not " + UnitDirectionName(op.rays[k]));
            }
            break;
        }
        case OpName::RayColors: {
            p.Expect(w, 1, 1, g);
            const auto parts = Split(w[1], ',');
            if (parts.size() != 4) p.Bad("expected four colours C1,C2,C3,C4");
            for (size_t k = 0; k < 4; ++k) op.rayColors[k] = p.Color(parts[k]);
            break;
        }
        case OpName::Size: {
            p.Expect(w, 1, 1, g);
            const auto parts = Split(w[1], ',');
            // One number serves for both sides: "3" gives 3 by 3 and "3,2" gives 3 by 2. With
            // three or more parts x is empty, y copies it, and the test below refuses the text.
            std::optional<int> x = parts.size() <= 2 ? ParseInt(parts[0]) : std::nullopt;
            std::optional<int> y = parts.size() == 2 ? ParseInt(parts[1]) : x;
            if (!x || !y || *x < 1 || *y < 1 || *x > kMaxBlockSide || *y > kMaxBlockSide)
                p.Bad("the block size is a whole number from 1 to " + std::to_string(kMaxBlockSide) +
                      " (or W,H), not " + json::Quoted(w[1]));
            op.sizeX = *x;
            op.sizeY = *y;
            break;
        }
        case OpName::Mode:
            p.Expect(w, 1, 1, g);
            if (w[1] != "create" && w[1] != "select") p.Bad("expected \"mode create\" or \"mode select\"");
            op.selectMode = w[1] == "select";
            break;
        case OpName::Zoom:
            p.Expect(w, 1, 1, g);
            if (w[1] != "in" && w[1] != "out") p.Bad("expected \"zoom in\" or \"zoom out\"");
            op.zoomIn = w[1] == "in";
            break;
        case OpName::Click:
        case OpName::Paste:
            p.Expect(w, 1, 1, g);
            op.a = p.Cell(w[1]);
            break;
        case OpName::Drag:
            p.Expect(w, 2, 2, g);
            op.a = p.Cell(w[1]);
            op.b = p.Cell(w[2]);
            break;
        case OpName::Shift: {
            p.Expect(w, 1, 1, g);
            const std::pair<const char*, eUnitDirection> ways[] = {{"left", eUnitDirection::Left},
                                                                   {"right", eUnitDirection::Right},
                                                                   {"up", eUnitDirection::Top},
                                                                   {"down", eUnitDirection::Bottom}};
            for (const auto& [word, direction] : ways)
                if (w[1] == word) op.shift = direction;
            if (op.shift == eUnitDirection::None) p.Bad("expected \"shift left|right|up|down\"");
            break;
        }
        default:
            p.Expect(w, 0, 0, g);
    }
    return op;
}

// Parses the whole list before anything runs, so a mistake in the last operation stops the command
// before the editor is started. Empty entries are skipped without being counted: "undo;;redo"
// holds op 1 and op 2.
std::vector<Op> ParseOps(const std::string& text) {
    std::vector<Op> ops;
    std::string normalised = text;
    for (char& c : normalised)
        if (c == '\n') c = ';';
    for (const std::string& entry : Split(normalised, ';')) {
        const std::string trimmed = Trim(entry);
        if (!trimmed.empty()) ops.push_back(ParseOp(trimmed, ops.size()));
    }
    if (ops.empty()) throw UsageError("--ops holds no operation");
    return ops;
}

// ---------------------------------------------------------------- the editor

// The main scene of a headless host in editor mode.
class EditorScene {
public:
    // The asset path, the platform and the settings are set first, because the content is
    // registered with them and the main scene is loaded after that.
    EditorScene(const fs::path& streamingAssets, int boardSide) {
        platform::Engine& e = host.engine();
        e.application().streamingAssetsPath = streamingAssets.string();
        e.application().runtimePlatform = platform::RuntimePlatform::LinuxPlayer;
        // No sound device here: the sounds stay unsynthesised.
        content::UseSilentSounds();
        GameSettings settings;
        settings.ExecuteMode = eExecMode::Editor;
        settings.Platform = ePlatform::NonSteamPC;
        settings.StageIndexMax = 1;
        settings.GridSize = boardSide;
        content::RegisterContent(e, settings);
        if (!e.LoadSceneNow(scenes::kMainScene)) throw ToolError("the editor's main scene could not be built");
        // Nobody reads the status bar here: its solver does not search each board edited.
        if (auto* status = e.FindObjectOfType<TovUIBottomStatus>()) status->SetEnabled(false);
        // A first frame runs before the driver is made, and missing() is checked before any
        // operation, so an incomplete scene stops here and not halfway through the edits.
        host.Step();
        driver.emplace(e);
        if (!driver->missing().empty()) throw ToolError("the editor's scene lacks " + driver->missing());
        // The pointer starts away from the board and the panels.
        host.MoveMouse(1, 1);
        host.Step();
    }

    // driver is built on host's engine and declared after it, so it is destroyed first. It is
    // optional because it can only be made once the constructor has loaded the scene.
    platform::HeadlessHost host;
    std::optional<content::EditorDriver> driver;
};

// Carries out parsed operations one by one through the driver's pointer and keys, reading the
// editor's own state to choose each gesture and, where a method compares afterwards, to see that
// it took effect. Refuse throws, which ends RunEdit before its save, so OUT is not written after a
// refused operation. The state kept from one operation to the next is the palette button last
// chosen and whether the colour picker was opened by it.
class Author {
public:
    explicit Author(content::EditorDriver& driver) : d_(driver) {}

    void Perform(const Op& op) {
        where_ = op.where;
        switch (op.name) {
            case OpName::Kind: Kind(op); break;
            case OpName::Color: Color(op.color); break;
            case OpName::Flags: Flags(op.movable, op.rotatable); break;
            case OpName::Rays: Rays(op.rays); break;
            case OpName::RayColors: RayColors(op.rayColors); break;
            case OpName::Size: Size(op.sizeX, op.sizeY); break;
            case OpName::Mode: Mode(op.selectMode); break;
            case OpName::Click: Click(op.a); break;
            case OpName::Drag: Drag(op.a, op.b); break;
            case OpName::Delete: SelectionKey(KeyCode::Delete, "delete"); break;
            case OpName::Cut: SelectionKey(KeyCode::X, "cut"); break;
            case OpName::Copy: SelectionKey(KeyCode::C, "copy"); break;
            case OpName::Paste: Paste(op.a); break;
            case OpName::Turn: SelectionKey(KeyCode::R, "turn"); break;
            case OpName::Undo: Undo(); break;
            case OpName::Redo: Redo(); break;
            case OpName::Shift: Shift(op.shift); break;
            case OpName::Zoom: Button(op.zoomIn ? "ZoomIn" : "ZoomOut"); break;
            case OpName::Camera: Button("SetInGameCamera"); break;
        }
    }

private:
    [[noreturn]] void Refuse(const std::string& why) const { throw ToolError(where_ + ": " + why); }

    // A reference to the editor's live settings for the next block, not a copy: after a click the
    // same call shows what the editor took.
    TovUnitInfo& Next() const { return TovInput_Create::NowCreateUnitInfo; }
    eInputMode Mode() const { return d_.input->NowInputMode; }

    void Button(const std::string& name) {
        if (!d_.ClickWidget(name)) Refuse("the editor's " + name + " button cannot be clicked");
    }
    // A click flips the toggle, so it is clicked only when its state differs from the wanted one;
    // otherwise a second "flags movable" would switch the flag off. The last test catches a click
    // that reached the toggle without changing it.
    void Toggle(const platform::Ref<platform::UiToggle>& toggle, bool on, const std::string& what) {
        if (!toggle) Refuse("the palette has no " + what + " toggle");
        if (toggle->isOn() != on && !d_.ClickWidget(*toggle)) Refuse("the palette's " + what + " toggle cannot be clicked");
        if (toggle->isOn() != on) Refuse("the palette's " + what + " toggle did not change");
    }

    // The palette button that stands for `kind` (facing `facing` among its variations).
    platform::GameObject* PaletteButton(eUnitType kind, std::optional<eUnitDirection> facing,
                                        platform::GameObject** opener) const {
        // Without a facing the first button of the kind wins. With one, only buttons lying in that
        // button's variation rows are searched, by comparing their parent with the row, and opener
        // is set to the button whose right click shows the row. In the other cases opener keeps
        // the caller's value, so callers start it at nullptr.
        for (auto& button : d_.palette->m_Buttons) {
            auto* info = button ? button->GetComponent<TovUIUnitSelectInfo>() : nullptr;
            if (!info || info->UnitInfo.UnitType != kind) continue;
            if (!facing) return button.get();
            for (auto& variationRow : info->m_Variations)
                if (variationRow)
                    for (auto& other : d_.palette->m_Buttons) {
                        auto* v = other ? other->GetComponent<TovUIUnitSelectInfo>() : nullptr;
                        if (v && other->parent() == variationRow.get() && v->UnitInfo.UnitDirection == *facing) {
                            *opener = button.get();
                            return other.get();
                        }
                    }
        }
        return nullptr;
    }

    bool ClickObject(platform::GameObject& object, int button = 0) {
        auto* screenButton = object.GetComponent<TovUIScreenButton>();
        platform::UiWidget* widget = screenButton ? screenButton->widget() : nullptr;
        return widget && d_.ClickWidget(*widget, button);
    }

    // A left click on the chosen palette button; a variation's row is opened
    // first by a right click on the button it belongs to (`opener`).
    void ChooseButton(platform::GameObject& button, platform::GameObject* opener) {
        if (opener && !ClickObject(*opener, 1))
            Refuse("the palette's " + opener->name + " button cannot be right-clicked");
        if (opener) d_.Step();  // the row shows, and takes its place, in the next frame
        if (!ClickObject(button)) Refuse("the palette's " + button.name + " button cannot be clicked");
        chosen_ = &button;
        chosenOpener_ = opener;
        pickerForKind_ = d_.picker->IsOpen();
    }

    // Looks the button up, clicks it, then compares the editor's type and facing with the request.
    // The facing can be compared only after the click, because the editor may answer with the one
    // the last block was turned to.
    void Kind(const Op& op) {
        platform::GameObject* opener = nullptr;
        platform::GameObject* button = PaletteButton(op.kind, op.facing, &opener);
        if (!button)
            Refuse(std::string("the palette has no ") + UnitTypeName(op.kind) + " button" +
                   (op.facing ? std::string(" facing ") + UnitDirectionName(*op.facing) : ""));
        ChooseButton(*button, opener);
        if (Next().UnitType != op.kind) Refuse("the editor did not take the kind");
        if (op.facing && Next().UnitDirection != *op.facing)
            Refuse(std::string("the editor places ") + UnitTypeName(op.kind) + " facing " +
                   UnitDirectionName(Next().UnitDirection) + ", the way the last one was turned");
    }

    void Color(eUnitColor color) {
        const eUnitType kind = Next().UnitType;
        if (!TovUIUnitSelect::CanColorSelect(kind)) Refuse(std::string(UnitTypeName(kind)) + " blocks take no colour");
        if (!d_.picker->IsOpen() || !pickerForKind_) {
            // The picker opens for a kind when its button is chosen; choosing
            // it again resets the flags to the button's, so they are set back.
            const bool movable = Next().IsMovable, rotatable = Next().IsRotatable;
            platform::GameObject* opener = nullptr;
            // Without an earlier kind operation chosen_ is null, and the button is looked up from
            // the editor's current kind. No facing is asked for then, so opener stays null.
            platform::GameObject* button = chosen_ ? chosen_ : PaletteButton(kind, std::nullopt, &opener);
            if (!button) Refuse(std::string("the palette has no ") + UnitTypeName(kind) + " button");
            ChooseButton(*button, chosen_ ? chosenOpener_ : opener);
            // Next() is a live reference that the click may have rewritten, which is why the two
            // flags were copied into locals before ChooseButton.
            Flags(movable, rotatable);
            if (!d_.picker->IsOpen()) Refuse("the colour picker did not open");
        }
        // In "kind ColorRay; color Red; color Blue" the first color picks at once if choosing the
        // kind opened the picker. That Pick clears pickerForKind_, so the second color chooses the
        // palette button again before it picks.
        Pick(color);
        if (TovUnitManager::GetUnitSelectedColor(kind) != color) Refuse("the picker did not take the colour");
    }

    // The widget's name is "Pick" followed by the colour's name, so a colour without a button of
    // its own, such as None, is refused here.
    void Pick(eUnitColor color) {
        if (!d_.ClickWidget(std::string("Pick") + UnitColorName(color)))
            Refuse(std::string("the colour picker has no ") + UnitColorName(color));
        // One choice of a button is good for one pick: whatever the picker shows next, Color must
        // not assume it still belongs to the kind.
        pickerForKind_ = false;
    }

    // Sets both toggles to the given state, so "flags movable" also switches rotatable off.
    void Flags(bool movable, bool rotatable) {
        Toggle(d_.palette->MovableCheck, movable, "movable");
        Toggle(d_.palette->RotatableCheck, rotatable, "rotatable");
        if (Next().IsMovable != movable || Next().IsRotatable != rotatable) Refuse("the editor did not take the flags");
    }

    void Rays(const std::array<eUnitDirection, 4>& rays) {
        const platform::Ref<platform::UiToggle> toggles[] = {d_.palette->RayDir1Check, d_.palette->RayDir2Check,
                                                             d_.palette->RayDir3Check, d_.palette->RayDir4Check};
        for (size_t k = 0; k < 4; ++k)
            Toggle(toggles[k], rays[k] != eUnitDirection::None, "ray " + std::to_string(k + 1));
        if (Next().RayDirs != rays) Refuse("the editor did not take the ray directions");
    }

    void RayColors(const std::array<eUnitColor, 4>& colors) {
        for (size_t k = 0; k < 4; ++k) {
            // A slot that already has its colour is left alone, which is the one way None can be
            // asked for. With the slots at Red, None, None, None, asking for Red, Blue, None, None
            // opens the picker for slot 2 alone.
            if (Next().MultipleColors[k] == colors[k]) continue;
            const std::string slot = "ray colour " + std::to_string(k + 1);
            if (colors[k] == eUnitColor::None) Refuse(slot + " cannot go back to None: the picker has no None");
            Button("RayColor" + std::to_string(k + 1));
            pickerForKind_ = false;
            Pick(colors[k]);
            if (Next().MultipleColors[k] != colors[k]) Refuse("the editor did not take " + slot);
        }
    }

    // Types the number into a size field and submits it, as the author does.
    void TypeInto(platform::UiTextField& field, int value) {
        if (!d_.ClickWidget(field)) Refuse("the block size field cannot be clicked");
        d_.TapKey(KeyCode::End);
        for (size_t i = 0; i < field.text.size() + 1; ++i) d_.TapKey(KeyCode::Backspace);
        d_.Type(std::to_string(value));
        d_.TapKey(KeyCode::Return);
        d_.Step();  // the field's submission runs after its frame
        if (field.text != std::to_string(value)) Refuse("the block size field did not take " + std::to_string(value));
    }

    void Size(int x, int y) {
        if (!d_.bar->m_CreateSizeX || !d_.bar->m_CreateSizeY) Refuse("the command bar has no block size fields");
        TypeInto(*d_.bar->m_CreateSizeX, x);
        TypeInto(*d_.bar->m_CreateSizeY, y);
        if (d_.create->m_SizeX != x || d_.create->m_SizeY != y) Refuse("the editor did not take the block size");
    }

    void Mode(bool selectMode) {
        Button(selectMode ? "SelectMode" : "CreateMode");
        if (Mode() != (selectMode ? eInputMode::eSelectUnit : eInputMode::eCreateUnit))
            Refuse("the editor did not change its mode");
    }

    void CheckOnBoard(TovPoint2D cell) const {
        if (!d_.grid->CheckMainGridRange(cell))
            Refuse("cell " + CellText(cell) + " is outside the " + std::to_string(d_.grid->GridSizeX) + " x " +
                   std::to_string(d_.grid->GridSizeY) + " board");
    }

    // The picker and the variation rows lie over the board: the author closes them first.
    void ClearTheBoard() {
        if (d_.picker->IsOpen()) Button("PickClose");
        pickerForKind_ = false;
    }

    Vector2 FloorPoint(TovPoint2D cell) {
        CheckOnBoard(cell);
        const auto p = d_.FloorPoint(cell);
        if (!p) Refuse("cell " + CellText(cell) + " does not show clear of the editor's panels");
        return *p;
    }

    // Where a select-mode click lands for the cell: its unit's body, or its floor when empty.
    Vector2 SelectPoint(TovPoint2D cell) {
        CheckOnBoard(cell);
        TovUnit* unit = d_.grid->GetUnit(cell);
        if (!unit) return FloorPoint(cell);
        const auto p = d_.UnitPoint(*unit);
        if (!p) Refuse("the block at " + CellText(cell) + " does not show clear of the editor's panels");
        return *p;
    }

    // Sorted by y and then x, whatever order the selection was made in: cells (2,0), (0,1), (1,0)
    // come back as (1,0), (2,0), (0,1). DragRectangle collects its expected cells in that same
    // order, so the two vectors can be compared directly. Empty references in the list are
    // skipped.
    std::vector<TovPoint2D> SelectedCells() const {
        std::vector<TovPoint2D> cells;
        for (const auto& unit : d_.select->m_NowSelectedObjects)
            if (unit) cells.push_back(unit->PosInGrid);
        std::sort(cells.begin(), cells.end(), [](TovPoint2D p, TovPoint2D q) {
            return p.y != q.y ? p.y < q.y : p.x < q.x;
        });
        return cells;
    }

    // The mode decides what a click means. In create mode it places a block and the cell must then
    // hold the chosen type; colour, flags and facing are not compared. In select mode the
    // selection must afterwards be just this cell's block, or nothing for an empty cell.
    void Click(TovPoint2D cell) {
        ClearTheBoard();
        if (Mode() == eInputMode::eCreateUnit) {
            d_.Click(FloorPoint(cell));
            TovUnit* unit = d_.grid->GetUnit(cell);
            if (!unit || unit->UnitInfo.UnitType != Next().UnitType)
                Refuse("the editor placed nothing at " + CellText(cell));
            return;
        }
        RequireSelectMode("click");
        TovUnit* unit = d_.grid->GetUnit(cell);
        d_.Click(SelectPoint(cell));
        if (unit && SelectedCells() != std::vector<TovPoint2D>{cell})
            Refuse("the editor did not select the block at " + CellText(cell));
        // On an empty cell the click clears the selection, unless a block in front takes it.
        if (!unit && AnySelected()) Refuse("a block in front of the empty cell " + CellText(cell) + " took the click");
    }

    // The cells of a straight line, each cell once (the pointer visits each for a frame).
    static std::vector<TovPoint2D> Line(TovPoint2D a, TovPoint2D b) {
        std::vector<TovPoint2D> cells;
        // Bresenham's line with dy kept negative, so one error term serves all directions. From
        // (0,0) to (3,1): dx = 3, dy = -1, error = 2, and the cells are (0,0), (1,0), (2,1),
        // (3,1). When a equals b the loop stops after one cell.
        const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
        const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int error = dx + dy;
        for (TovPoint2D p = a;;) {
            cells.push_back(p);
            if (p.x == b.x && p.y == b.y) break;
            // Doubled and fixed before the two tests, because the first one changes error. Both
            // may pass in one round, which makes a diagonal step.
            const int e2 = 2 * error;
            if (e2 >= dy) error += dy, p.x += sx;
            if (e2 <= dx) error += dx, p.y += sy;
        }
        return cells;
    }

    void Drag(TovPoint2D a, TovPoint2D b) {
        ClearTheBoard();
        // DragRectangle does no range check of its own and looks up a unit at every cell between
        // the corners, so the check belongs here.
        CheckOnBoard(a);
        CheckOnBoard(b);
        if (Mode() == eInputMode::eCreateUnit) {
            // Painting: the button held down along the line, one cell a frame.
            const std::vector<TovPoint2D> cells = Line(a, b);
            // All points are worked out before the press, so a cell hidden by a panel refuses the
            // drag before anything is painted.
            std::vector<Vector2> points;
            for (TovPoint2D cell : cells) points.push_back(FloorPoint(cell));
            d_.Press(points.front());
            for (size_t i = 1; i < points.size(); ++i) d_.MoveTo(points[i]);
            d_.Release(points.back());
            return;
        }
        RequireSelectMode("drag");
        DragRectangle(a, b);
    }

    // A rectangle on the screen round the centres of the cells' units, short
    // of every centre outside the cells; the editor selects what it holds.
    void DragRectangle(TovPoint2D a, TovPoint2D b) {
        const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        auto centre = [&](TovPoint2D cell) {
            TovUnit* unit = d_.grid->GetUnit(cell);
            return unit ? d_.UnitCentrePixel(*unit) : d_.CellPixel(cell);
        };
        // The bounds start inside out, so the first centre sets all four; the rectangle has at
        // least one cell.
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        std::vector<TovPoint2D> inside;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vector2 p = centre({x, y});
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                if (d_.grid->GetUnit({x, y})) inside.push_back({x, y});
            }
        // Half the smallest gap to a centre outside the rectangle, on either axis.
        float gap = 1e30f;
        for (int y = 0; y < d_.grid->GridSizeY; ++y)
            for (int x = 0; x < d_.grid->GridSizeX; ++x) {
                if (x >= x0 && x <= x1 && y >= y0 && y <= y1) continue;
                const Vector2 p = centre({x, y});
                // Each value is positive when the centre lies beyond the bounds on that axis, and
                // the larger one is the padding at which the rectangle would reach it. With bounds
                // 100 to 200 by 100 to 150, a centre at (230, 140) gives outX = 30 and outY = -10,
                // so out = 30.
                const float outX = std::max(minX - p.x, p.x - maxX), outY = std::max(minY - p.y, p.y - maxY);
                const float out = std::max(outX, outY);
                // At 0 or below the centre already lies within the bounds and no padding could
                // leave it out; the comparison after the drag decides whether that matters.
                if (out > 0) gap = std::min(gap, out);
            }
        // A gap of 30 gives 15 pixels of padding. With no cell outside, gap is still 1e30 and the
        // limit of 40 applies; a gap of 3 gives 1.5, raised to 2 so the corners stay clear of the
        // centres.
        const float pad = std::clamp(gap * 0.5f, 2.f, 40.f);
        const Vector2 from{minX - pad, minY - pad}, to{maxX + pad, maxY + pad};
        if (!d_.IsClearOfPanels(from) || !d_.IsClearOfPanels(to))
            Refuse("the rectangle round " + CellText(a) + " and " + CellText(b) +
                   " does not show clear of the editor's panels");
        d_.Press(from);
        d_.MoveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
        d_.MoveTo(to);
        d_.Release(to);
        // The proof that the gesture worked: a slanted view can bring in a block from outside the
        // cells, and that refuses the operation. If the cells hold no blocks, the selection must
        // be empty as well.
        if (SelectedCells() != inside)
            Refuse("the rectangle the editor drew on the screen holds other blocks than the cells from " + CellText(a) +
                   " to " + CellText(b) + " (the view is slanted there)");
    }

    void RequireSelectMode(const char* what) const {
        if (Mode() != eInputMode::eSelectUnit) Refuse(std::string(what) + " acts in select mode only (mode select)");
    }
    // The list can hold empty references, so its size alone does not tell whether something is
    // selected.
    bool AnySelected() const {
        for (const auto& unit : d_.select->m_NowSelectedObjects)
            if (unit) return true;
        return false;
    }

    // Delete, cut, copy and turn work on the selection, through their keys.
    void SelectionKey(KeyCode key, const char* what) {
        // Both conditions are checked before the key, so an operation with nothing to act on is
        // refused instead of passing silently. The effect of the key itself is not read back.
        RequireSelectMode(what);
        if (!AnySelected()) Refuse(std::string("nothing is selected to ") + what);
        d_.TapKey(key);
    }

    void Paste(TovPoint2D cell) {
        RequireSelectMode("paste");
        CheckOnBoard(cell);
        if (!d_.select->m_SelectedMainGridInfo) Refuse("the clipboard is empty: cut or copy first");
        // The editor pastes only while the copied selection lives (a cut's paste drops it).
        if (!AnySelected()) Refuse("nothing is selected: the editor pastes only while a selection exists");
        ClearTheBoard();
        // The pointer has to be on the cell before the key, as V carries no position: the editor
        // uses its cursor, which the next line compares with the cell.
        d_.MoveTo(FloorPoint(cell));
        if (d_.select->m_CursorPos != cell) Refuse("the editor's cursor did not come to " + CellText(cell));
        d_.TapKey(KeyCode::V);
    }

    void Undo() {
        // Below 1 there is no earlier state to go back to. One chord must move m_NowPos by exactly
        // one: from 3 to 2 here, and from 2 to 3 in Redo.
        if (d_.bar->m_UndoMultiSystem->m_NowPos < 1) Refuse("nothing to undo");
        const int32_t before = d_.bar->m_UndoMultiSystem->m_NowPos;
        d_.Chord(KeyCode::LeftControl, KeyCode::Z);
        if (d_.bar->m_UndoMultiSystem->m_NowPos != before - 1) Refuse("the editor did not undo");
    }

    void Redo() {
        if (d_.bar->m_UndoMultiSystem->IsNowPosLast()) Refuse("nothing to redo");
        const int32_t before = d_.bar->m_UndoMultiSystem->m_NowPos;
        d_.Chord(KeyCode::LeftControl, KeyCode::Y);
        if (d_.bar->m_UndoMultiSystem->m_NowPos != before + 1) Refuse("the editor did not redo");
    }

    void Shift(eUnitDirection way) {
        Button(way == eUnitDirection::Left    ? "ShiftLeft"
               : way == eUnitDirection::Right ? "ShiftRight"
               : way == eUnitDirection::Top   ? "ShiftUp"
                                              : "ShiftDown");
    }

    // Not owned: the driver, and the scene behind it, must outlive the Author.
    content::EditorDriver& d_;
    std::string where_;
    platform::GameObject* chosen_ = nullptr;     // the palette button last chosen
    platform::GameObject* chosenOpener_ = nullptr;  // the button whose row holds it, for a variation
    bool pickerForKind_ = false;                 // the picker is open for the chosen kind
};

// ---------------------------------------------------------------- the command

struct Arguments {
    // ParseArguments sets exactly one of input and newSide: a stage to open, or the side of an
    // empty board.
    std::optional<std::string> input;
    std::optional<int> newSide;
    std::string output;
    std::string ops;
};

// "7x7" gives 7 if that is within the limit. Two different sides are refused with a message of
// their own, while "7" or "7x" already fails the first test.
int ParseSide(const std::string& text) {
    const auto parts = Split(text, 'x');
    const auto w = parts.size() == 2 ? ParseInt(parts[0]) : std::nullopt;
    const auto h = parts.size() == 2 ? ParseInt(parts[1]) : std::nullopt;
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxImportBoardSide || *h > kMaxImportBoardSide)
        throw UsageError("--new takes WxH, each side from 1 to " + std::to_string(kMaxImportBoardSide) + ", not " +
                         json::Quoted(text));
    if (*w != *h) throw UsageError("the editor's board is square: --new " + json::Shown(text) + " has two sides");
    return *w;
}

// Takes --ops and --new out wherever they stand and writes what is left back to invocation.args,
// so ExpectArgs sees file names only and refuses any other option. That includes "--new=7x7", as
// only --ops has a form with '='.
Arguments ParseArguments(Invocation& invocation) {
    Arguments a;
    std::optional<std::string> ops;
    std::vector<std::string> rest;
    const auto& args = invocation.args;
    for (size_t i = 0; i < args.size(); ++i) {
        // Moves i on to the value, so the main loop does not see it again and a value starting
        // with '-' is accepted.
        auto value = [&](const char* flag) {
            if (i + 1 >= args.size()) throw UsageError(std::string(flag) + " needs a value");
            return args[++i];
        };
        if (args[i] == "--ops") {
            if (ops) throw UsageError("--ops given twice");
            ops = value("--ops");
        } else if (args[i].rfind("--ops=", 0) == 0) {
            if (ops) throw UsageError("--ops given twice");
            ops = args[i].substr(6);
        } else if (args[i] == "--new") {
            if (a.newSide) throw UsageError("--new given twice");
            a.newSide = ParseSide(value("--new"));
        } else {
            rest.push_back(args[i]);
        }
    }
    invocation.args = rest;
    // With --new only OUT is left; otherwise IN and OUT. The indexing below depends on this count.
    ExpectArgs(invocation, a.newSide ? 1 : 2, a.newSide ? 1 : 2);
    if (!ops) throw UsageError("missing --ops \"OPS\"");
    a.ops = *ops;
    if (!a.newSide) a.input = invocation.args[0];
    a.output = invocation.args.back();
    const std::string extension = TovTopUI::kStageExtension;
    // The name must be longer than the extension, which also keeps the subtraction below from
    // wrapping. Case counts in the comparison.
    if (a.output.size() <= extension.size() ||
        a.output.compare(a.output.size() - extension.size(), extension.size(), extension) != 0)
        throw UsageError("OUT must be a stage file name ending in " + extension + ", not " + json::Quoted(a.output));
    return a;
}

// Opens IN with the editor's own load: a copy of it in the scene's private folder.
void OpenInEditor(const std::string& path, const PlayFolder& folder, TovTopUI& bar) {
    // The tool's own reader runs first to learn the format, because the editor has a separate load
    // for each of the two it opens; other formats are refused here.
    const LoadedStage loaded = LoadStage(path);
    const bool current = std::holds_alternative<TovDataHandler_V3>(loaded.stage);
    if (!current && !std::holds_alternative<TovDataHandler_V2>(loaded.stage))
        throw ToolError(path + ": the editor opens TovDataHandler_V3 and TovDataHandler_V2 stages; this one is " +
                        std::string(StageRecords::RootClassName(loaded.stage)));
    folder.WriteStage(StageRecords::Encode(loaded.stage));
    const std::string copy = (folder.path() / "Stage_1.tvp").string();
    // The editor's load reports failure through this text, so an old message left in it would look
    // like a failure of this load.
    bar.LastFileError.clear();
    if (current)
        bar.OnLoadBrowserClosed(copy);
    else
        bar.OnLoadOldBrowserClosed(copy);
    if (!bar.LastFileError.empty()) throw ToolError(path + ": the editor could not open it: " + bar.LastFileError);
}

int CountUnits(const TovGrid& grid) {
    int n = 0;
    for (int y = 0; y < grid.GridSizeY; ++y)
        for (int x = 0; x < grid.GridSizeX; ++x) n += grid.GetUnit({x, y}) != nullptr;
    return n;
}

// Arguments and operations are both parsed before the scene is built, so usage errors cost no
// start-up. Any throw from opening or performing leaves before the save at the end, and OUT stays
// as it was.
int RunEdit(Invocation& invocation) {
    const Arguments args = ParseArguments(invocation);
    const std::vector<Op> ops = ParseOps(args.ops);

    // Declared before scene, so the folder outlives the scene that was given its path.
    PlayFolder folder;
    EditorScene scene(folder.path(), args.newSide.value_or(kGameBoardSize));
    content::EditorDriver& driver = *scene.driver;
    if (args.input) OpenInEditor(*args.input, folder, *driver.bar);

    Author author(driver);
    for (const Op& op : ops) author.Perform(op);

    driver.bar->LastFileError.clear();
    driver.bar->OnSaveBrowserClosed(args.output);
    if (!driver.bar->LastFileError.empty()) throw ToolError(driver.bar->LastFileError);

    json::Value result = json::Value::Object();
    result.set("ops", json::Value::Int(static_cast<int64_t>(ops.size())));
    result.set("units", json::Value::Int(CountUnits(*driver.grid)));
    result.set("history", json::Value::Int(static_cast<int64_t>(driver.bar->m_UndoMultiSystem->m_History.size())));
    result.set("undoIndex", json::Value::Int(driver.bar->m_UndoMultiSystem->m_NowPos));
    // RunTool holds this text back until the command has returned, so it is printed only after the
    // save succeeded.
    invocation.out << json::Write(result) << "\n";
    return kExitOk;
}

}  // namespace

// RunTool finds the command by the first string; the next two make up the help text, and RunEdit
// is what it calls.
Command EditCommand() {
    return {"edit", "edit IN|--new NxN OUT.tvp --ops \"OPS\"",
            "edit the stage in the level editor: OPS (\"kind ColorRay; color Red; click 2,3; ...\") become the "
            "author's clicks, keys and typing; OUT is the editor's save",
            RunEdit};
}

}  // namespace stagetool
