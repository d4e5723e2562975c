/*
 * Serialises a stage's records in one forward pass over a single growing buffer. The entry point
 * estimates the size, takes the root class from the variant's index and runs a StreamWriter, which
 * emits the header, library, root, board, camera, cells and finally the ray arrays. One counter
 * hands out ids as references are written, so each later pass has to emit its objects in the order
 * in which the earlier pass referenced them. The board pass leaves the flattened cells and their
 * first id behind, and the cell pass leaves the array ids. The class table and the buffer are
 * spent after one stream, so each stream needs a new StreamWriter.
 */
#include "stagedata/StageFileWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

#include "stagedata/StageFileLayout.h"
#include "stagedata/nrbf/Utf8.h"

namespace {

using namespace stagefile_layout;

// Appends to one buffer, sized up front and grown (rarely) by doubling.
class Out {
public:
    // The vector is sized, not merely reserved, so the put methods can store by index; used_ marks
    // where the written part ends.
    explicit Out(size_t expected) : bytes_(expected) {}

    // Room for `count` more bytes; every record asks before it writes.
    void Room(size_t count) {
        // Growth covers a single request larger than double: with 100 bytes, 90 used and 30
        // wanted, the size becomes max(200, 120) = 200.
        if (bytes_.size() - used_ < count) bytes_.resize(std::max(bytes_.size() * 2, used_ + count));
    }
    // There is no bounds check here or in the other put methods; they rely on an earlier Room
    // call.
    void U8(uint8_t value) { bytes_[used_++] = value; }
    void I32(int32_t value) {
        // Shifting the unsigned value gives little-endian bytes on any host, and negative ids work
        // too: -1 becomes FF FF FF FF.
        const auto v = static_cast<uint32_t>(value);
        uint8_t* p = bytes_.data() + used_;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = static_cast<uint8_t>(v >> 24);
        used_ += 4;
    }
    void Single(float value) {
        // Copying the bits keeps every float exactly, negative zero and NaN payloads included.
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        I32(static_cast<int32_t>(bits));
    }
    void Boolean(bool value) { U8(value ? 1 : 0); }
    void Nulls(size_t count) {
        std::memset(bytes_.data() + used_, kObjectNull, count);
        used_ += count;
    }
    // A length-prefixed string; Room must cover StringBytes(text).
    void String(std::string_view text) {
        // The length goes out in 7-bit groups, lowest first, with the high bit set while more
        // follow. 300 gives AC 02: 300 & 0x7F is 0x2C, marked to AC, then 300 >> 7 is 2. The do
        // loop makes an empty string still write its one zero byte.
        auto length = static_cast<uint32_t>(text.size());
        do {
            const auto group = static_cast<uint8_t>(length & 0x7F);
            length >>= 7;
            U8(length ? group | 0x80 : group);
        } while (length);
        std::memcpy(bytes_.data() + used_, text.data(), text.size());
        used_ += text.size();
    }
    // A 32-bit length needs at most five 7-bit groups, hence the 5.
    static size_t StringBytes(std::string_view text) { return text.size() + 5; }

    size_t size() const { return used_; }
    // Trims the unused tail and gives the buffer away. used_ is not reset, so nothing may be
    // appended afterwards.
    std::vector<uint8_t> Take() {
        bytes_.resize(used_);
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
    size_t used_ = 0;
};

// The oldest format calls its board GridInfo.
template <class Handler>
const auto& BoardOf(const Handler& handler) {
    if constexpr (requires { handler.GridInfo; })
        return handler.GridInfo;
    else
        return handler.SavedGridInfo;
}

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;

// The most bytes one record of each kind takes, its class record aside (the
// first object of each class carries it; kClassRecords covers them all).
constexpr size_t kEnumValueBytes = 13;     // ClassWithId, id, metadata id, value
constexpr size_t kReferenceBytes = 5;
constexpr size_t kArrayHeaderBytes = 40;   // BinaryArray .. element class and library
// This comes to 9 + 52 + 2 + 10 = 73 bytes: the cell's ClassWithId, four enumeration values, two
// booleans and two array references.
constexpr size_t kCellBytes = 9 + 4 * kEnumValueBytes + 2 + 2 * kReferenceBytes;
constexpr size_t kRayArraysBytes = 2 * (kArrayHeaderBytes + 4 * kEnumValueBytes);
constexpr size_t kClassRecords = 2048;     // every class record of a stream, the library name aside

// Writes one stream. Ids follow .NET's one counter: root 1, library 2, then
// each reference-type object the next value when it is first referenced and
// each nested enumeration value the negated next value when it is written.
class StreamWriter {
public:
    // library_ is only a view, so the caller's string has to outlive Write.
    StreamWriter(std::string_view library, size_t expected) : library_(library), out_(expected) {}

    template <class Handler>
    std::vector<uint8_t> Write(const Handler& handler, Known rootClass) {
        out_.Room(64 + Out::StringBytes(library_));
        out_.U8(kHeader);
        out_.I32(kRootId);
        out_.I32(-1);
        out_.I32(1);
        out_.I32(0);
        // Ids 1 and 2 are taken by the root and the library, so the first referenced object gets
        // 3.
        next_ = kLibraryId + 1;
        out_.U8(kBinaryLibrary);
        out_.I32(kLibraryId);
        out_.String(library_);

        const auto& board = BoardOf(handler);
        ClassRecord(rootClass, kRootId);
        // A missing board takes no id; its 0 makes Reference write a null member instead.
        const int32_t boardId = board ? next_++ : 0;
        Reference(boardId);
        int32_t cameraId = 0;
        if constexpr (requires { handler.CameraInfo; }) Reference(cameraId = next_++);

        // Objects follow breadth first, in the order they were referenced. Without a board, cells_
        // stays empty and the cell and ray array passes write nothing.
        if (board) WriteBoard(*board, CellOf(rootClass), boardId);
        if constexpr (requires { handler.CameraInfo; }) WriteCamera(handler.CameraInfo, cameraId);
        WriteCells(CellOf(rootClass));
        WriteRayArrays();
        out_.Room(1);
        out_.U8(kMessageEnd);
        return out_.Take();
    }

    size_t size() const { return out_.size(); }

private:
    void Reference(int32_t id) {
        out_.Room(kReferenceBytes);
        if (id == 0) {
            out_.U8(kObjectNull);
            return;
        }
        out_.U8(kMemberReference);
        out_.I32(id);
    }

    // The class record of the first object of a class, ClassWithId naming
    // it for every later one.
    void ClassRecord(Known cls, int32_t id) {
        // 0 can mean "not written yet" because no object has that id. The stored id may be
        // negative: if the first value of an enumeration got -7, every later one names -7 as its
        // metadata.
        int32_t& first = firstOfClass_[static_cast<size_t>(cls)];
        if (first != 0) {
            out_.Room(9);
            out_.U8(kClassWithId);
            out_.I32(id);
            out_.I32(first);
            return;
        }
        first = id;
        const ClassOutline& outline = OutlineOf(cls);
        size_t bytes = 16 + Out::StringBytes(outline.name);
        for (const MemberOutline& member : outline.members)
            bytes += Out::StringBytes(member.name) + 6 + Out::StringBytes(member.className);
        out_.Room(bytes);
        out_.U8(kClassWithMembersAndTypes);
        out_.I32(id);
        out_.String(outline.name);
        out_.I32(static_cast<int32_t>(outline.members.size()));
        // Names, types and extra type details are three separate columns in the record, so the
        // members are walked three times instead of once.
        for (const MemberOutline& member : outline.members) out_.String(member.name);
        for (const MemberOutline& member : outline.members) out_.U8(member.binaryType);
        for (const MemberOutline& member : outline.members) {
            if (member.binaryType == kTypePrimitive) {
                out_.U8(member.primitive);
            } else {
                out_.String(member.className);
                out_.I32(kLibraryId);
            }
        }
        out_.I32(kLibraryId);
    }

    template <class E>
    void EnumValue(Known cls, E value) {
        // The value consumes a number of the shared counter, so enumeration ids and object ids
        // never have the same magnitude. The value itself follows whichever form of class record
        // was written.
        ClassRecord(cls, -(next_++));
        out_.Room(4);
        out_.I32(static_cast<int32_t>(value));
    }

    // The board's items, the last index fastest: every empty cell its own
    // ObjectNull, every filled one a reference to its record.
    template <class Cell>
    void WriteBoard(const TovStageBoard<Cell>& board, Known cellClass, int32_t id) {
        out_.Room(kArrayHeaderBytes);
        out_.U8(kBinaryArray);
        out_.I32(id);
        out_.U8(kArrayRectangular);
        out_.I32(2);
        out_.I32(board.SizeX());
        out_.I32(board.SizeY());
        out_.U8(kTypeClass);
        out_.String(OutlineOf(cellClass).name);
        out_.I32(kLibraryId);

        // Cells() runs y outer; the file runs x outer.
        const auto placed = board.Cells();
        order_.clear();
        order_.reserve(placed.size());
        for (const auto& cell : placed)
            order_.push_back({cell.x * board.SizeY() + cell.y, static_cast<uint32_t>(&cell - placed.data())});
        std::sort(order_.begin(), order_.end());
        cells_.clear();
        cells_.reserve(order_.size());
        // Nothing else draws from the counter in the loop below, so the cells get consecutive ids
        // and WriteCells needs only the first.
        firstCellId_ = next_;
        int32_t nextIndex = 0;
        const auto total = static_cast<int64_t>(board.SizeX()) * board.SizeY();
        for (const auto& [index, at] : order_) {
            // The gap since the last filled item is written as nulls. For six items with 1 and 4
            // filled: one null, a reference, two nulls, a reference, and one trailing null after
            // the loop.
            out_.Room(static_cast<size_t>(index - nextIndex) + kReferenceBytes);
            out_.Nulls(static_cast<size_t>(index - nextIndex));
            Reference(next_++);
            nextIndex = index + 1;
            cells_.push_back(Record(placed[at].cell));
        }
        out_.Room(static_cast<size_t>(total - nextIndex));
        out_.Nulls(static_cast<size_t>(total - nextIndex));
    }

    // A cell's fields, whatever its format (the first one has no rays).
    struct Fields {
        int32_t unitType, unitColor, unitDirection, blendType;
        bool isMovable, isRotatable;
        std::array<int32_t, 4> rayDirs, multipleColors;
    };
    template <class Cell>
    static Fields Record(const Cell& cell) {
        // Zeroed first, because a cell without rays leaves the last three fields unset; WriteCells
        // stops before them for that format.
        Fields f{};
        f.unitType = static_cast<int32_t>(cell.UnitType);
        f.unitColor = static_cast<int32_t>(cell.UnitColor);
        f.unitDirection = static_cast<int32_t>(cell.UnitDirection);
        f.isMovable = cell.IsMovable;
        f.isRotatable = cell.IsRotatable;
        if constexpr (requires { cell.RayDirs; }) {
            f.blendType = static_cast<int32_t>(cell.BlendType);
            for (size_t i = 0; i < 4; ++i) {
                f.rayDirs[i] = static_cast<int32_t>(cell.RayDirs[i]);
                f.multipleColors[i] = static_cast<int32_t>(cell.MultipleColors[i]);
            }
        }
        return f;
    }

    void WriteCamera(const TovCameraInfo_ToSave& camera, int32_t id) {
        ClassRecord(Known::Camera, id);
        EnumValue(Known::CameraMode, camera.CameraMode);
        out_.Room(8 * 4 + 1);
        for (float value : {camera.PosX, camera.PosY, camera.PosZ, camera.RotW, camera.RotX, camera.RotY, camera.RotZ})
            out_.Single(value);
        out_.Boolean(camera.IsOrthographic);
        out_.Single(camera.OrthographicSize);
    }

    void WriteCells(Known cellClass) {
        const bool hasRays = cellClass != Known::CellV1;
        int32_t id = firstCellId_;
        for (const Fields& cell : cells_) {
            // Counts up from the first cell id in the same order as the board's references, so
            // each record meets its own reference.
            ClassRecord(cellClass, id++);
            EnumValue(Known::UnitType, cell.unitType);
            EnumValue(Known::UnitColor, cell.unitColor);
            EnumValue(Known::UnitDirection, cell.unitDirection);
            out_.Room(2);
            out_.Boolean(cell.isMovable);
            out_.Boolean(cell.isRotatable);
            if (!hasRays) continue;
            EnumValue(Known::BlendType, cell.blendType);
            // Array ids are drawn here, between the enumeration ids. In a stage with a camera and
            // one cell: board 3, camera 4, cell 5, camera mode -6, the cell's four values -7 to
            // -10, then these arrays 11 and 12.
            const int32_t dirs = next_++;
            Reference(dirs);
            const int32_t colors = next_++;
            Reference(colors);
            rayArrays_.push_back({dirs, colors});
        }
    }

    void RayArray(int32_t id, Known element, const std::array<int32_t, 4>& values) {
        out_.Room(kArrayHeaderBytes);
        out_.U8(kBinaryArray);
        out_.I32(id);
        out_.U8(kArraySingle);
        out_.I32(1);
        out_.I32(4);
        out_.U8(kTypeClass);
        out_.String(OutlineOf(element).name);
        out_.I32(kLibraryId);
        for (int32_t value : values) EnumValue(element, value);
    }

    void WriteRayArrays() {
        // Either every cell added a pair of ids or none did, so index i means the same cell in
        // both vectors.
        for (size_t i = 0; i < rayArrays_.size(); ++i) {
            RayArray(rayArrays_[i].first, Known::UnitDirection, cells_[i].rayDirs);
            RayArray(rayArrays_[i].second, Known::UnitColor, cells_[i].multipleColors);
        }
    }

    std::string_view library_;
    Out out_;
    int32_t next_ = 1;
    std::array<int32_t, static_cast<size_t>(Known::Count)> firstOfClass_{};
    std::vector<std::pair<int32_t, uint32_t>> order_;  // (item index, position in Cells())
    std::vector<Fields> cells_;                         // in file order
    int32_t firstCellId_ = 0;
    std::vector<std::pair<int32_t, int32_t>> rayArrays_;  // ids, in file order
};

template <class Handler>
size_t ExpectedBytes(const Handler& handler, std::string_view library, size_t& lowest) {
    const auto& board = BoardOf(handler);
    const size_t items = board ? static_cast<size_t>(board->SizeX()) * static_cast<size_t>(board->SizeY()) : 0;
    const size_t cells = board ? board->CellCount() : 0;
    lowest = items;  // every item takes a byte at least
    return kClassRecords + library.size() + items + cells * (kCellBytes + kRayArraysBytes);
}

}  // namespace

std::optional<std::vector<uint8_t>> StageFileWriter::Write(const TovStageObject& stage, std::string_view library) {
    if (!nrbf::isValidUtf8(library) || library.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return std::visit(
        [&](const auto& handler) -> std::optional<std::vector<uint8_t>> {
            size_t lowest = 0;
            const size_t expected = ExpectedBytes(handler, library, lowest);
            // Refuses a huge board before any buffer is allocated. The class record allowance is
            // generous, so a file just under the limit may be declined too; nullopt then leaves
            // the decision to the generic writer.
            if (lowest + kClassRecords + library.size() > kMaxStageFileBytes) return std::nullopt;
            // TovStageObject lists the roots in Known's order.
            static_assert(std::variant_size_v<TovStageObject> == 4);
            // The assertion only fixes the number of formats; their order in the variant and in
            // Known has to be kept equal by hand.
            const Known root = static_cast<Known>(stage.index());
            // The estimate can exceed the real size, so it is capped; the buffer may still grow
            // past the cap, which is why the finished size is checked as well.
            std::vector<uint8_t> bytes = StreamWriter(library, std::min(expected, kMaxStageFileBytes)).Write(handler, root);
            if (bytes.size() > kMaxStageFileBytes) return std::nullopt;
            return bytes;
        },
        stage);
}
