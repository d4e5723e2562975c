/*
 * Turns a stage's JSON text and its move list into plain structs that the tests can lay out,
 * compare or replay. ReadStage drives the reading: file text, then JSON, then ReadCell for each
 * record and ReadCamera, giving up at the first fault. ParseMoves does the same for the solution
 * text, and ShippedStageNumbers supplies the numbers from which tests build the file names.
 * Nothing is shared between calls; the caller owns the error string and should read it only after
 * a failed result.
 */
#pragma once
// Reads the shipped stage sources (data/stages/src/Stage_N.json and its
// Stage_N.moves) for the stage tests, with the game's one JSON reader
// (json/Json.h): the cell records by their field names, the camera record,
// and the move list.
// Anything unexpected is reported as an error text, never guessed at.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "json/Json.h"
#include "rules/TovMove.h"
#include "units/TovPoint2D.h"
#include "units/TovUnitInfo.h"
#include "units/UnitTypes.h"

namespace stagesource {

using Json = json::Value;

// One JSON document, or nothing with the reader's message (line and column).
inline std::optional<Json> ParseJson(const std::string& text, std::string& error) {
    // The JSON reader reports faults by throwing json::Error. Turning that into an empty optional
    // here lets the tests print the message with their own assertions.
    try {
        return json::Parse(text);
    } catch (const json::Error& e) {
        error = e.what();
        return std::nullopt;
    }
}

// A number member's value (0 when it is not a number).
inline double Number(const Json& v) { return v.isNumber() ? std::strtod(v.text().c_str(), nullptr) : 0; }

inline std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Only a file that cannot be opened gives nothing; an empty file gives an empty string. No
    // error text is set, so the caller has to word the failure.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Finds a value by asking nameOf for the name of each number from 0 to count - 1, so the names are
// not listed a second time here. Passing kUnitTypeCount + 1 therefore tries 0 up to and including
// kUnitTypeCount. When no name matches, out keeps its old value.
template <class E>
bool EnumByName(const std::string& name, const char* (*nameOf)(E), int count, E& out) {
    for (int v = 0; v < count; ++v)
        if (name == nameOf(static_cast<E>(v))) {
            out = static_cast<E>(v);
            return true;
        }
    return false;
}

struct Cell {
    int x = 0, y = 0;
    TovUnitInfo info;
};

// The defaults are an unturned camera at the origin. They do not survive in a stage that ReadStage
// returns, because ReadCamera insists on each of these members.
struct Camera {
    float Pos[3] = {0, 0, 0};
    float RotW = 1, RotX = 0, RotY = 0, RotZ = 0;
    bool IsOrthographic = false;
    float OrthographicSize = 3;
};

struct Stage {
    int sizeX = 0, sizeY = 0;
    std::vector<Cell> cells;
    Camera camera;
};

// One cell record; members left out keep a new record's defaults.
inline bool ReadCell(const Json& c, Cell& cell, std::string& error) {
    // The comma operator stores the message and then yields false, so one statement both reports
    // and leaves. The other readers here use the same form.
    if (!c.isObject()) return error = "a cell is not an object", false;
    const Json* x = c.find("x");
    const Json* y = c.find("y");
    if (!x || !y || !x->isNumber() || !y->isNumber())
        return error = "a cell without x and y", false;
    cell.x = static_cast<int>(Number(*x));
    cell.y = static_cast<int>(Number(*y));
    // Position is read before the other members so that later errors can name the cell, whatever
    // order the record is written in.
    const std::string at = " in cell " + std::to_string(cell.x) + "," + std::to_string(cell.y);
    // keys() and items() run in parallel, item m belonging to key m. Walking over the members,
    // instead of looking up the expected ones, is what lets a misspelt name be caught as unknown.
    for (size_t m = 0; m < c.keys().size(); ++m) {
        const std::string& key = c.keys()[m];
        const Json& v = c.items()[m];
        // Tells whether the value could be read, not what it was. The boolean branch ends in ",
        // true" for this reason: "IsMovable": false is a valid value and must not count as an
        // error.
        bool ok = true;
        if (key == "x" || key == "y") continue;
        if (key == "UnitType")
            ok = v.isString() &&
                 EnumByName(v.text(), UnitTypeName, kUnitTypeCount + 1, cell.info.UnitType);
        else if (key == "UnitColor")
            ok = v.isString() &&
                 EnumByName(v.text(), UnitColorName, kUnitColorCount + 1, cell.info.UnitColor);
        else if (key == "UnitDirection")
            ok = v.isString() && EnumByName(v.text(), UnitDirectionName, 8, cell.info.UnitDirection);
        else if (key == "IsMovable" || key == "IsRotatable")
            ok = v.isBool() && ((key == "IsMovable" ? cell.info.IsMovable : cell.info.IsRotatable) = v.boolValue(), true);
        else if (key == "BlendType")
            ok = v.isString() && EnumByName(v.text(), BlendTypeName, 5, cell.info.BlendType);
        else if (key == "RayDirs" || key == "MultipleColors") {
            // Both arrays need exactly four entries, since the index carries meaning: colour k
            // goes with ray k. The loop stops at the first name that is not known.
            ok = v.isArray() && v.items().size() == 4;
            for (size_t k = 0; ok && k < 4; ++k) {
                const Json& item = v.items()[k];
                ok = item.isString() &&
                     (key == "RayDirs" ? EnumByName(item.text(), UnitDirectionName, 8, cell.info.RayDirs[k])
                                       : EnumByName(item.text(), UnitColorName, kUnitColorCount + 1,
                                                    cell.info.MultipleColors[k]));
            }
        } else
            return error = "unknown member " + key + at, false;
        if (!ok) return error = "bad value of " + key + at, false;
    }
    return true;
}

inline bool ReadCamera(const Json& c, Camera& camera, std::string& error) {
    static const char* const kMembers[] = {"CameraMode", "PosX", "PosY", "PosZ", "RotW",
                                           "RotX", "RotY", "RotZ", "IsOrthographic", "OrthographicSize"};
    if (!c.isObject()) return error = "camera is not an object", false;
    // Checking that all members are present comes first, because the code below uses the results
    // of find() without testing for null. CameraMode has to be there too, though its value is not
    // kept.
    for (const char* name : kMembers)
        if (!c.find(name)) return error = std::string("camera lacks ") + name, false;
    auto number = [&](const char* name, float& out) {
        const Json* v = c.find(name);
        if (!v->isNumber()) return false;
        out = static_cast<float>(Number(*v));
        return true;
    };
    const Json* ortho = c.find("IsOrthographic");
    if (!number("PosX", camera.Pos[0]) || !number("PosY", camera.Pos[1]) || !number("PosZ", camera.Pos[2]) ||
        !number("RotW", camera.RotW) || !number("RotX", camera.RotX) || !number("RotY", camera.RotY) ||
        !number("RotZ", camera.RotZ) || !number("OrthographicSize", camera.OrthographicSize) ||
        !ortho->isBool())
        return error = "camera member of the wrong type", false;
    camera.IsOrthographic = ortho->boolValue();
    return true;
}

inline std::optional<Stage> ReadStage(const std::filesystem::path& file, std::string& error) {
    auto text = ReadText(file);
    if (!text) return error = "cannot read " + file.string(), std::nullopt;
    auto doc = ParseJson(*text, error);
    if (!doc) return std::nullopt;
    const Json* format = doc->find("format");
    // The format is checked before anything else in the document, so a stage in another format is
    // reported as such and not as some missing member.
    if (!format || format->text() != "TovDataHandler_V3") return error = "format is not TovDataHandler_V3", std::nullopt;
    Stage stage;
    const Json* size = doc->find("size");
    if (!size || size->items().size() != 2) return error = "size is not [x, y]", std::nullopt;
    stage.sizeX = static_cast<int>(Number(size->items()[0]));
    stage.sizeY = static_cast<int>(Number(size->items()[1]));
    const Json* cells = doc->find("cells");
    if (!cells || !cells->isArray()) return error = "no cells", std::nullopt;
    for (const Json& c : cells->items()) {
        Cell cell;
        // One bad cell rejects the whole stage. Good ones are kept in file order, which the board
        // test relies on when it checks that cells come row by row.
        if (!ReadCell(c, cell, error)) return std::nullopt;
        stage.cells.push_back(cell);
    }
    const Json* camera = doc->find("camera");
    if (!camera) return error = "no camera", std::nullopt;
    if (!ReadCamera(*camera, stage.camera, error)) return std::nullopt;
    return stage;
}

// The recorded solutions use the game's one move grammar (rules/TovMove.h).
struct Move {
    // A turn uses only a; a swap exchanges the blocks at a and b. The text is kept for failure
    // messages and for writing a shortened solution.
    bool isSwap = false;
    TovPoint2D a, b;
    std::string text;
};

inline std::optional<std::vector<Move>> ParseMoves(const std::string& moves, std::string& error) {
    // The qualified name matters: this function has the same name, and it only copies the game's
    // parsed moves into the simpler struct above.
    const auto parsed = rules::ParseMoves(moves, error);
    if (!parsed) return std::nullopt;
    std::vector<Move> out;
    for (const TovWrittenMove& written : *parsed)
        out.push_back({written.move.IsSwap(), written.move.A, written.move.B, written.text});
    return out;
}

// Stage_1, Stage_2, ... in the source folder, without gaps.
inline std::vector<int> ShippedStageNumbers(const std::filesystem::path& srcDir) {
    std::vector<int> numbers;
    // Counting stops at the first missing file: with stages 1, 2 and 4 the result is 1, 2. A
    // missing folder gives an empty list. Numbers come out in rising order, so 10 follows 9 as it
    // would not in a sorted directory listing.
    for (int n = 1; std::filesystem::exists(srcDir / ("Stage_" + std::to_string(n) + ".json")); ++n)
        numbers.push_back(n);
    return numbers;
}

}  // namespace stagesource
