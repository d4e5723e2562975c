#pragma once
// Reads the shipped stage sources (data/stages/src/Stage_N.json and its
// Stage_N.moves) for the stage tests: a small strict JSON reader, the cell
// records by their field names, the camera record, and the move list.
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

#include "rules/TovMove.h"
#include "units/TovPoint2D.h"
#include "units/TovUnitInfo.h"
#include "units/UnitTypes.h"

namespace stagesource {

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    // A named struct, not std::pair: a pair may not hold the still incomplete Json.
    struct Member;
    std::vector<Member> members;  // in file order

    const Json* Find(const std::string& name) const;
};

struct Json::Member {
    std::string key;
    Json value;
};

inline const Json* Json::Find(const std::string& name) const {
    for (const auto& [key, value] : members)
        if (key == name) return &value;
    return nullptr;
}

class JsonReader {
public:
    explicit JsonReader(std::string text) : s_(std::move(text)) {}

    std::optional<Json> Parse(std::string& error) {
        Json value;
        if (!Value(value, 0) || (Space(), i_ != s_.size())) {
            error = error_.empty() ? "trailing characters at offset " + std::to_string(i_) : error_;
            return std::nullopt;
        }
        return value;
    }

private:
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what + " at offset " + std::to_string(i_);
        return false;
    }
    void Space() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    bool Eat(char c) {
        Space();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool Word(const char* word) {
        const std::string w(word);
        if (s_.compare(i_, w.size(), w) != 0) return false;
        i_ += w.size();
        return true;
    }
    bool String(std::string& out) {
        if (!Eat('"')) return Fail("expected a string");
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c == '\\') {
                if (i_ >= s_.size()) break;
                char e = s_[i_++];
                switch (e) {
                    case 'n': out += '\n'; break;
                    case 't': out += '\t'; break;
                    case '"': case '\\': case '/': out += e; break;
                    default: return Fail("unsupported escape");
                }
            } else {
                out += c;
            }
        }
        if (i_ >= s_.size()) return Fail("unterminated string");
        ++i_;
        return true;
    }
    bool Value(Json& v, int depth) {
        if (depth > 32) return Fail("nesting too deep");
        Space();
        if (i_ >= s_.size()) return Fail("unexpected end");
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            v.kind = Json::Kind::Object;
            if (Eat('}')) return true;
            do {
                std::string key;
                Space();
                if (!String(key) || !Eat(':')) return Fail("expected a member");
                Json member;
                if (!Value(member, depth + 1)) return false;
                v.members.push_back({std::move(key), std::move(member)});
            } while (Eat(','));
            return Eat('}') || Fail("expected }");
        }
        if (c == '[') {
            ++i_;
            v.kind = Json::Kind::Array;
            if (Eat(']')) return true;
            do {
                Json item;
                if (!Value(item, depth + 1)) return false;
                v.items.push_back(std::move(item));
            } while (Eat(','));
            return Eat(']') || Fail("expected ]");
        }
        if (c == '"') {
            v.kind = Json::Kind::String;
            return String(v.text);
        }
        if (Word("true") || Word("false")) {
            v.kind = Json::Kind::Bool;
            v.boolean = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';
            return true;
        }
        if (Word("null")) return true;
        char* end = nullptr;
        v.number = std::strtod(s_.c_str() + i_, &end);
        if (end == s_.c_str() + i_) return Fail("unexpected character");
        v.kind = Json::Kind::Number;
        i_ = static_cast<size_t>(end - s_.c_str());
        return true;
    }

    std::string s_;
    size_t i_ = 0;
    std::string error_;
};

inline std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    if (c.kind != Json::Kind::Object) return error = "a cell is not an object", false;
    const Json* x = c.Find("x");
    const Json* y = c.Find("y");
    if (!x || !y || x->kind != Json::Kind::Number || y->kind != Json::Kind::Number)
        return error = "a cell without x and y", false;
    cell.x = static_cast<int>(x->number);
    cell.y = static_cast<int>(y->number);
    const std::string at = " in cell " + std::to_string(cell.x) + "," + std::to_string(cell.y);
    for (const auto& [key, v] : c.members) {
        bool ok = true;
        if (key == "x" || key == "y") continue;
        if (key == "UnitType")
            ok = v.kind == Json::Kind::String &&
                 EnumByName(v.text, UnitTypeName, kUnitTypeCount + 1, cell.info.UnitType);
        else if (key == "UnitColor")
            ok = v.kind == Json::Kind::String &&
                 EnumByName(v.text, UnitColorName, kUnitColorCount + 1, cell.info.UnitColor);
        else if (key == "UnitDirection")
            ok = v.kind == Json::Kind::String && EnumByName(v.text, UnitDirectionName, 8, cell.info.UnitDirection);
        else if (key == "IsMovable" || key == "IsRotatable")
            ok = v.kind == Json::Kind::Bool && ((key == "IsMovable" ? cell.info.IsMovable : cell.info.IsRotatable) = v.boolean, true);
        else if (key == "BlendType")
            ok = v.kind == Json::Kind::String && EnumByName(v.text, BlendTypeName, 5, cell.info.BlendType);
        else if (key == "RayDirs" || key == "MultipleColors") {
            ok = v.kind == Json::Kind::Array && v.items.size() == 4;
            for (size_t k = 0; ok && k < 4; ++k) {
                const Json& item = v.items[k];
                ok = item.kind == Json::Kind::String &&
                     (key == "RayDirs" ? EnumByName(item.text, UnitDirectionName, 8, cell.info.RayDirs[k])
                                       : EnumByName(item.text, UnitColorName, kUnitColorCount + 1,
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
    if (c.kind != Json::Kind::Object) return error = "camera is not an object", false;
    for (const char* name : kMembers)
        if (!c.Find(name)) return error = std::string("camera lacks ") + name, false;
    auto number = [&](const char* name, float& out) {
        const Json* v = c.Find(name);
        if (v->kind != Json::Kind::Number) return false;
        out = static_cast<float>(v->number);
        return true;
    };
    const Json* ortho = c.Find("IsOrthographic");
    if (!number("PosX", camera.Pos[0]) || !number("PosY", camera.Pos[1]) || !number("PosZ", camera.Pos[2]) ||
        !number("RotW", camera.RotW) || !number("RotX", camera.RotX) || !number("RotY", camera.RotY) ||
        !number("RotZ", camera.RotZ) || !number("OrthographicSize", camera.OrthographicSize) ||
        ortho->kind != Json::Kind::Bool)
        return error = "camera member of the wrong type", false;
    camera.IsOrthographic = ortho->boolean;
    return true;
}

inline std::optional<Stage> ReadStage(const std::filesystem::path& file, std::string& error) {
    auto text = ReadText(file);
    if (!text) return error = "cannot read " + file.string(), std::nullopt;
    auto doc = JsonReader(*text).Parse(error);
    if (!doc) return std::nullopt;
    const Json* format = doc->Find("format");
    if (!format || format->text != "TovDataHandler_V3") return error = "format is not TovDataHandler_V3", std::nullopt;
    Stage stage;
    const Json* size = doc->Find("size");
    if (!size || size->items.size() != 2) return error = "size is not [x, y]", std::nullopt;
    stage.sizeX = static_cast<int>(size->items[0].number);
    stage.sizeY = static_cast<int>(size->items[1].number);
    const Json* cells = doc->Find("cells");
    if (!cells || cells->kind != Json::Kind::Array) return error = "no cells", std::nullopt;
    for (const Json& c : cells->items) {
        Cell cell;
        if (!ReadCell(c, cell, error)) return std::nullopt;
        stage.cells.push_back(cell);
    }
    const Json* camera = doc->Find("camera");
    if (!camera) return error = "no camera", std::nullopt;
    if (!ReadCamera(*camera, stage.camera, error)) return std::nullopt;
    return stage;
}

// The recorded solutions use the game's one move grammar (rules/TovMove.h).
struct Move {
    bool isSwap = false;
    TovPoint2D a, b;
    std::string text;
};

inline std::optional<std::vector<Move>> ParseMoves(const std::string& moves, std::string& error) {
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
    for (int n = 1; std::filesystem::exists(srcDir / ("Stage_" + std::to_string(n) + ".json")); ++n)
        numbers.push_back(n);
    return numbers;
}

}  // namespace stagesource
