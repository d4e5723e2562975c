#pragma once

// Helpers shared by the serializer's tests, the interop test and the fuzz
// seed writer: a byte builder for hand-made streams and graphs shaped like
// the game's stage and save files. No test framework here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stagedata/nrbf/Nrbf.h"

namespace nrbf_test {

using Bytes = std::vector<std::uint8_t>;

// Appends raw stream bytes; each call is one field of a record.
class StreamBuilder {
public:
    StreamBuilder& u8(std::uint8_t value);
    StreamBuilder& i32(std::int32_t value);
    StreamBuilder& u32(std::uint32_t value) { return i32(static_cast<std::int32_t>(value)); }
    StreamBuilder& f32(float value);
    StreamBuilder& str(std::string_view text);  // 7-bit length prefix + bytes
    StreamBuilder& raw(std::initializer_list<std::uint8_t> bytes);
    StreamBuilder& raw(const Bytes& bytes);

    StreamBuilder& header(std::int32_t rootId = 1);
    StreamBuilder& library(std::int32_t id, std::string_view name = nrbf::kGameLibrary);
    StreamBuilder& end() { return u8(11); }
    StreamBuilder& null() { return u8(10); }
    StreamBuilder& ref(std::int32_t id) { return u8(9).i32(id); }
    // A full enumeration record (value__ Int32) followed by its value.
    StreamBuilder& enumRecord(std::int32_t id, std::string_view name, std::int32_t value,
                              std::int32_t library = 2);
    StreamBuilder& enumWithId(std::int32_t id, std::int32_t metadataId, std::int32_t value);

    const Bytes& bytes() const { return bytes_; }
    operator Bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// Layouts of the game's file records, filed under `library`.
struct GameLayouts {
    explicit GameLayouts(const std::string& library = std::string(nrbf::kGameLibrary));

    std::string library;
    std::shared_ptr<const nrbf::ClassLayout> cell;       // TovUnit+TovUnitInfo_ToSave_V2
    std::shared_ptr<const nrbf::ClassLayout> camera;     // TovCameraInfo_ToSave
    std::shared_ptr<const nrbf::ClassLayout> stage;      // TovDataHandler_V3
    std::shared_ptr<const nrbf::ClassLayout> save;       // TovDataHandler_Save
    std::shared_ptr<const nrbf::ClassLayout> stageInfo;  // TovStageInfo
};

struct Cell {
    int x = 0, y = 0;
    int unitType = 2, unitColor = 1, unitDirection = 0;
    bool isMovable = false, isRotatable = false;
    int blendType = 0;
    std::vector<int> rayDirs = {0, 0, 0, 0};
    std::vector<int> multipleColors = {0, 0, 0, 0};
};

struct Camera {
    int cameraMode = 0;
    float pos[3] = {4.5f, 12.0f, -3.25f};
    float rot[4] = {0.9238795f, 0.3826834f, 0.0f, 0.0f};  // w, x, y, z
    bool isOrthographic = true;
    float orthographicSize = 3.0f;
};

struct StageRecord {
    int index = 1;
    bool isClear = false;
    float timesMin = 3.4028235e38f, timesMax = -3.4028235e38f, timesAve = -3.4028235e38f;
    int movesMin = 2147483647, movesMax = -2147483647 - 1, movesAve = -2147483647 - 1;
};

nrbf::Graph makeStage(const std::vector<Cell>& cells, const Camera& camera = {}, int sizeX = 10,
                      int sizeY = 10, const GameLayouts& layouts = GameLayouts());
nrbf::Graph makeSave(int lastStageIndex, const std::vector<std::optional<StageRecord>>& records,
                     const GameLayouts& layouts = GameLayouts());

// A V3 stage of a few hundred bytes that declares an empty side x side board,
// its cells one null run (a 2 x 2 stage with its lengths and nulls patched).
Bytes hugeEmptyBoardStage(std::int32_t side, const Camera& camera = {});

// Every class name the game's stage and save files use.
const nrbf::ClassNameSet& gameClassNames();

}  // namespace nrbf_test
