/*
 * Parses the bytes of a stage file straight into a TovStageObject, accepting only the class
 * layouts of StageFileLayout.h. Parser first walks the records once, storing each object in a
 * vector for its kind and noting its id in slots_. Build then starts at the root id and follows
 * the references to fill the handler. Since a reference may point forward, none is resolved before
 * the message end is read. A departure from the known layout throws NotMine, which Read turns into
 * nullopt, so a failed parse gives no partial result.
 */
#include "stagedata/StageFileReader.h"

#include <array>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "stagedata/StageFileLayout.h"
#include "stagedata/nrbf/Utf8.h"

namespace {

using namespace stagefile_layout;

// Thrown (empty, so it costs nothing until thrown) wherever the bytes leave
// the layout this reader knows; Read then answers nullopt.
struct NotMine {};

// Lets the parsing code run straight on with no error returns: a failed check leaves the whole
// parse at once.
void Need(bool condition) {
    if (!condition) throw NotMine{};
}

// ------------------------------------------------------------ the bytes

class Cursor {
public:
    // The cursor borrows the bytes, and the views returned by String point into them, so the
    // caller's buffer must outlive both.
    explicit Cursor(std::span<const uint8_t> bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    size_t Remaining() const { return static_cast<size_t>(end_ - p_); }
    bool AtEnd() const { return p_ == end_; }

    uint8_t U8() {
        Need(p_ != end_);
        return *p_++;
    }
    int32_t I32() {
        Need(Remaining() >= 4);
        // The lowest byte comes first whatever the host's byte order: 2C 01 00 00 gives 300.
        uint32_t v = uint32_t{p_[0]} | uint32_t{p_[1]} << 8 | uint32_t{p_[2]} << 16 | uint32_t{p_[3]} << 24;
        p_ += 4;
        return static_cast<int32_t>(v);
    }
    float Single() {
        const auto bits = static_cast<uint32_t>(I32());
        float value;
        // memcpy carries the bit pattern over unchanged, without the undefined behaviour of
        // reading an integer through a float pointer.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    bool Boolean() {
        const uint8_t b = U8();
        Need(b <= 1);
        return b == 1;
    }
    void Expect(uint8_t byte) { Need(U8() == byte); }
    // Takes the next byte only when it is `byte`.
    bool Skip(uint8_t byte) {
        if (p_ == end_ || *p_ != byte) return false;
        ++p_;
        return true;
    }

    // A length-prefixed string, checked as the format's strings are.
    std::string_view String() {
        // The length comes in groups of seven bits, lowest first, and a set high bit means another
        // byte follows: AC 02 gives 44 + (2 << 7) = 300. The fifth byte may be at most 7, which
        // ends the loop there and keeps the length within 31 bits.
        uint32_t length = 0;
        for (int group = 0;; ++group) {
            Need(group < 5);
            const uint8_t b = U8();
            Need(group < 4 || b <= 0x07);
            length |= uint32_t{b & 0x7Fu} << (7 * group);
            if ((b & 0x80) == 0) break;
        }
        Need(length <= Remaining());
        const std::string_view text(reinterpret_cast<const char*>(p_), length);
        p_ += length;
        return text;
    }
    // A string that must be exactly `expected` (valid UTF-8 by being ours).
    void Name(std::string_view expected) { Need(String() == expected); }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// ------------------------------------------------------------ what is read

// A cell record of any format, its enumeration values still unchecked and
// its ray arrays as object ids (0 for null).
struct RawCell {
    Known cls = Known::Count;
    int32_t unitType = 0, unitColor = 0, unitDirection = 0, blendType = 0;
    bool isMovable = false, isRotatable = false;
    int32_t rayDirs = 0, multipleColors = 0;
};

// An array is a slice of one shared vector and needs no allocation of its own. An index is kept
// instead of a pointer because the vector moves its items as it grows.
struct RawArray {
    Known element;            // UnitDirection or UnitColor
    uint32_t first, count;    // in the item pool
};

// Only cells that hold a reference are counted, so count may be less than sizeX * sizeY; each item
// in the pool carries its own position.
struct RawBoard {
    Known cell;
    int32_t sizeX, sizeY;
    uint32_t first, count;    // filled items in the item pool
};

struct RawRoot {
    Known cls = Known::Count;
    int32_t board = 0, camera = 0;
};

enum class Kind : uint8_t { None, Root, Board, Camera, Cell, Array };

// kind tells which vector index belongs to. None means that no object has claimed the id, which is
// how Register finds duplicates and At finds references to nothing.
struct Slot {
    Kind kind = Kind::None;
    uint32_t index = 0;
};

// Lies outside the range of int32_t, so no enumeration value read from a file can equal it.
constexpr int64_t kNullItem = std::numeric_limits<int64_t>::min();
// These limits keep the linear searches over class records and libraries short. The 13 known
// classes fit easily, though a class described under several ids takes several places.
constexpr size_t kMaxClassRecords = 32;
constexpr size_t kMaxLibraries = 8;

class Parser {
public:
    explicit Parser(std::span<const uint8_t> bytes)
        : in_(bytes), maxId_(static_cast<int64_t>(bytes.size() / 4 + 8)) {}

    TovStageObject Parse() {
        // The header must come first, as it names the root that Build looks up. After it, records
        // are taken in file order until the message end, which must also be the last byte.
        ReadHeader();
        for (;;) {
            const uint8_t type = in_.U8();
            if (type == kMessageEnd) break;
            switch (type) {
            case kBinaryLibrary: ReadLibrary(); break;
            case kClassWithMembersAndTypes: ReadTopLevelClass(ReadFullClassRecord()); break;
            case kClassWithId: ReadTopLevelClass(ReadClassWithIdRecord()); break;
            case kBinaryArray: ReadArray(); break;
            default: throw NotMine{};
            }
        }
        Need(in_.AtEnd());
        return Build();
    }

private:
    // The id and class of an object record just read.
    struct Header {
        int32_t id;
        Known cls;
    };

    void ReadHeader() {
        in_.Expect(kHeader);
        rootId_ = in_.I32();
        in_.I32();  // header id
        // The operands of && run from left to right, so the major version (1) is read before the
        // minor one (0).
        Need(in_.I32() == 1 && in_.I32() == 0 && rootId_ > 0);
    }

    void ReadLibrary() {
        const int32_t id = in_.I32();
        const std::string_view name = in_.String();
        // The name is checked for form and then dropped. Only the id is kept, because classes and
        // arrays refer to a library by id.
        Need(id > 0 && !name.empty() && nrbf::isValidUtf8(name) && !IsLibrary(id));
        Need(libraries_.size() < kMaxLibraries);
        libraries_.push_back(id);
    }
    bool IsLibrary(int32_t id) const {
        for (int32_t known : libraries_)
            if (known == id) return true;
        return false;
    }
    // Searches the libraries read so far, so a library record has to come before the first class
    // or array that names it.
    void LibraryId() { Need(IsLibrary(in_.I32())); }

    // A ClassWithMembersAndTypes record up to its values: one of the game's
    // classes with exactly its members, member types and libraries.
    Header ReadFullClassRecord() {
        const int32_t id = in_.I32();
        // Negative ids pass at this point because nested enumeration values carry them; ReadEnum
        // and Register check the sign each of them needs.
        Need(id != 0);
        const std::string_view name = in_.String();
        Known cls = Known::Count;
        for (size_t i = 0; i < std::size(kClasses); ++i)
            if (kClasses[i].name == name) cls = static_cast<Known>(i);
        Need(cls != Known::Count);
        const auto members = OutlineOf(cls).members;
        Need(in_.I32() == static_cast<int32_t>(members.size()));
        // The record lists all names, then all type bytes, then the details of each type, hence
        // three walks over the members. A renamed, missing or reordered member fails one of the
        // comparisons.
        for (const MemberOutline& member : members) in_.Name(member.name);
        for (const MemberOutline& member : members) in_.Expect(member.binaryType);
        for (const MemberOutline& member : members) {
            if (member.binaryType == kTypePrimitive) {
                in_.Expect(member.primitive);
            } else {
                in_.Name(member.className);
                LibraryId();
            }
        }
        // The class's own library closes the description. The values follow it and are left for
        // the caller to read.
        LibraryId();
        Remember(id, cls);
        return {id, cls};
    }

    // The class a later ClassWithId may name by this record's id; a record
    // of a repeated (value-type) id replaces the earlier one, as it does for
    // every NRBF reader.
    void Remember(int32_t id, Known cls) {
        for (auto& [known, klass] : classRecords_)
            if (known == id) {
                klass = cls;
                return;
            }
        Need(classRecords_.size() < kMaxClassRecords);
        classRecords_.push_back({id, cls});
    }

    Header ReadClassWithIdRecord() {
        const int32_t id = in_.I32();
        Need(id != 0);
        // This short form has no description of its own: it names the id of an earlier record,
        // whose class it takes over. That record must already have been read.
        const int32_t metadata = in_.I32();
        for (const auto& [known, cls] : classRecords_)
            if (known == metadata) return {id, cls};
        throw NotMine{};
    }

    // An enumeration value nested in place: its own record, of a negative id.
    int32_t ReadEnum(Known expected) {
        // The first value of an enumeration may bring the full description and later ones may
        // refer back to it, so both forms are accepted. The class check below keeps a colour from
        // being read where a direction belongs.
        const uint8_t type = in_.U8();
        Header header{};
        if (type == kClassWithMembersAndTypes)
            header = ReadFullClassRecord();
        else if (type == kClassWithId)
            header = ReadClassWithIdRecord();
        else
            throw NotMine{};
        Need(header.id < 0 && header.cls == expected);
        return in_.I32();
    }

    // A member holding a reference: the id, or 0 for null.
    int32_t ReadReference() {
        const uint8_t type = in_.U8();
        if (type == kObjectNull) return 0;
        Need(type == kMemberReference);
        const int32_t id = in_.I32();
        // Requiring a positive id is what leaves 0 free to mean null.
        Need(id > 0);
        return id;
    }

    void Register(int32_t id, Kind kind, size_t index) {
        Need(id > 0 && id <= maxId_);
        const auto at = static_cast<size_t>(id);
        // Growing to at least double the size avoids a reallocation for each rising id: with 8
        // slots, id 8 resizes to max(9, 16) = 16.
        if (at >= slots_.size()) slots_.resize(std::max(at + 1, slots_.size() * 2));
        Need(slots_[at].kind == Kind::None);
        slots_[at] = {kind, static_cast<uint32_t>(index)};
    }

    void ReadTopLevelClass(Header header) {
        if (IsRoot(header.cls)) {
            RawRoot root;
            root.cls = header.cls;
            root.board = ReadReference();
            // For the other roots camera stays 0, and Build does not look at it.
            if (header.cls == Known::V3) root.camera = ReadReference();
            Register(header.id, Kind::Root, roots_.size());
            roots_.push_back(root);
        } else if (IsCell(header.cls)) {
            // The size is taken as the new cell's index before the cell is read. This holds
            // because ReadCell appends nothing to cells_.
            Register(header.id, Kind::Cell, cells_.size());
            cells_.push_back(ReadCell(header.cls));
        } else if (header.cls == Known::Camera) {
            Register(header.id, Kind::Camera, cameras_.size());
            cameras_.push_back(ReadCamera());
        } else {
            throw NotMine{};  // an enumeration value standing alone
        }
    }

    RawCell ReadCell(Known cls) {
        RawCell cell;
        cell.cls = cls;
        // The reads follow the order of kEightMembers, and the two must be changed together.
        cell.unitType = ReadEnum(Known::UnitType);
        cell.unitColor = ReadEnum(Known::UnitColor);
        cell.unitDirection = ReadEnum(Known::UnitDirection);
        cell.isMovable = in_.Boolean();
        cell.isRotatable = in_.Boolean();
        // A CellV1 record ends after five members; reading on would consume the bytes of the next
        // record.
        if (cls != Known::CellV1) {
            cell.blendType = ReadEnum(Known::BlendType);
            cell.rayDirs = ReadReference();
            cell.multipleColors = ReadReference();
        }
        return cell;
    }

    TovCameraInfo_ToSave ReadCamera() {
        TovCameraInfo_ToSave camera;
        // Kept as found (readers ignore it), so a rewrite does not change it.
        camera.CameraMode = static_cast<eCameraMode>(ReadEnum(Known::CameraMode));
        // The order is that of kCameraMembers: the position, then the rotation with W first.
        for (float* value : {&camera.PosX, &camera.PosY, &camera.PosZ, &camera.RotW, &camera.RotX, &camera.RotY,
                             &camera.RotZ})
            *value = in_.Single();
        camera.IsOrthographic = in_.Boolean();
        camera.OrthographicSize = in_.Single();
        return camera;
    }

    // A board (rectangular, rank 2, of a cell class) or a ray array (single,
    // rank 1, of eUnitDirection or eUnitColor).
    void ReadArray() {
        const int32_t id = in_.I32();
        const uint8_t kind = in_.U8();
        const int32_t rank = in_.I32();
        if (kind == kArrayRectangular && rank == 2) {
            const int32_t sizeX = in_.I32();
            const int32_t sizeY = in_.I32();
            // The product is taken in 64 bits, so 70000 by 70000 gives 4900000000 and is refused
            // instead of wrapping. The limit also lets each item's position fit in an int32_t.
            Need(sizeX >= 0 && sizeY >= 0 && int64_t{sizeX} * sizeY <= std::numeric_limits<int32_t>::max());
            in_.Expect(kTypeClass);
            const std::string_view name = in_.String();
            Known cell = Known::Count;
            for (Known k : {Known::CellV2, Known::CellV1, Known::CellV0})
                if (OutlineOf(k).name == name) cell = k;
            Need(cell != Known::Count);
            LibraryId();
            Register(id, Kind::Board, boards_.size());
            boards_.push_back(ReadBoardItems(cell, sizeX, sizeY));
        } else {
            Need(kind == kArraySingle && rank == 1);
            const int32_t length = in_.I32();
            // Every item takes at least 9 bytes.
            Need(length >= 0 && static_cast<size_t>(length) <= in_.Remaining() / 9);
            in_.Expect(kTypeClass);
            const std::string_view name = in_.String();
            Known element = Known::Count;
            for (Known k : {Known::UnitDirection, Known::UnitColor})
                if (OutlineOf(k).name == name) element = k;
            Need(element != Known::Count);
            LibraryId();
            Register(id, Kind::Array, arrays_.size());
            // The start of the slice is noted before its items are added. ReadEnum adds nothing to
            // arrayItems_, so the items of one array lie side by side.
            arrays_.push_back({element, static_cast<uint32_t>(arrayItems_.size()), static_cast<uint32_t>(length)});
            for (int32_t i = 0; i < length; ++i) {
                // A null item only matters if it is used; then the generic reader says so.
                arrayItems_.push_back(in_.Skip(kObjectNull) ? kNullItem : ReadEnum(element));
            }
        }
    }

    RawBoard ReadBoardItems(Known cell, int32_t sizeX, int32_t sizeY) {
        RawBoard board{cell, sizeX, sizeY, static_cast<uint32_t>(boardItems_.size()), 0};
        const int64_t total = int64_t{sizeX} * sizeY;
        int64_t index = 0;
        // Nulls only move the position on. For a 3 by 4 board, a run of 5 nulls, one reference and
        // a run of 6 nulls make up the 12 items, and boardItems_ gains a single pair, with
        // position 5.
        while (index < total) {
            const uint8_t type = in_.U8();
            if (type == kObjectNull) {
                ++index;
            } else if (type == kMemberReference) {
                const int32_t id = in_.I32();
                Need(id > 0);
                boardItems_.push_back({static_cast<int32_t>(index++), id});
            } else if (type == kObjectNullMultiple256 || type == kObjectNullMultiple) {
                const int32_t count = type == kObjectNullMultiple256 ? in_.U8() : in_.I32();
                // An empty run is refused, as is one longer than the items left, so index ends
                // exactly at total.
                Need(count > 0 && count <= total - index);
                index += count;
            } else {
                throw NotMine{};
            }
        }
        board.count = static_cast<uint32_t>(boardItems_.size() - board.first);
        return board;
    }

    // ---------------------------------------------------------- records

    const Slot& At(int32_t id, Kind kind) const {
        // Ids come from the file, so an index is handed out only after the id is known to exist
        // and to belong to the vector the caller will use.
        Need(id > 0 && static_cast<size_t>(id) < slots_.size() && slots_[static_cast<size_t>(id)].kind == kind);
        return slots_[static_cast<size_t>(id)];
    }

    static int32_t InRange(int32_t value, int32_t count) {
        Need(value >= 0 && value < count);
        return value;
    }

    const RawArray* ArrayOf(int32_t id, Known element) const {
        if (id == 0) return nullptr;
        const RawArray& array = arrays_[At(id, Kind::Array).index];
        // Both kinds of ray array share one vector, so the element class has to be checked before
        // the numbers are taken as directions or colours.
        Need(array.element == element);
        return &array;
    }

    int32_t Item(const RawArray& array, uint32_t i, int32_t count) const {
        // The caller must keep i below array.count; Rays compares the lengths before it asks for
        // items.
        const int64_t value = arrayItems_[array.first + i];
        Need(value != kNullItem);
        return InRange(static_cast<int32_t>(value), count);
    }

    template <class Record>
    void Scalars(const RawCell& raw, Record& record) const {
        record.UnitType = static_cast<eUnitType>(InRange(raw.unitType, kUnitTypeCount));
        record.UnitColor = static_cast<eUnitColor>(InRange(raw.unitColor, kUnitColorCount));
        record.UnitDirection = static_cast<eUnitDirection>(InRange(raw.unitDirection, kDirectionCount));
        record.IsMovable = raw.isMovable;
        record.IsRotatable = raw.isRotatable;
    }

    // The copy into a unit covers the first RayDirs.Length entries of both
    // arrays (at most the four a unit holds); the oldest format's record is
    // the unit's own description and needs four of each.
    template <class Record>
    void Rays(const RawCell& raw, Record& record, bool needsFour) const {
        record.BlendType = static_cast<eBlendType>(InRange(raw.blendType, kBlendTypeCount));
        const RawArray* dirs = ArrayOf(raw.rayDirs, Known::UnitDirection);
        const RawArray* colors = ArrayOf(raw.multipleColors, Known::UnitColor);
        Need(dirs != nullptr);
        // A null colour array counts as empty. That passes only when there are no directions
        // either, and then the loop does not run and colors is not dereferenced.
        const uint32_t colorCount = colors ? colors->count : 0;
        uint32_t used = dirs->count;
        if (needsFour) {
            // Longer arrays are accepted here: with six directions and four colours, the first
            // four of each are copied.
            Need(dirs->count >= 4 && colorCount >= 4);
            used = 4;
        } else {
            // Two directions with four colours copy two of each, while four directions with three
            // colours make the read fail.
            Need(dirs->count <= 4 && colorCount >= dirs->count);
        }
        for (uint32_t i = 0; i < used; ++i) {
            record.RayDirs[i] = static_cast<eUnitDirection>(Item(*dirs, i, kDirectionCount));
            record.MultipleColors[i] = static_cast<eUnitColor>(Item(*colors, i, kUnitColorCount));
        }
    }

    void Convert(const RawCell& raw, TovUnitInfo_ToSave_V2& record) const {
        Scalars(raw, record);
        Rays(raw, record, false);
    }
    // CellV1 stores neither a blend type nor rays, so those parts are not converted. Overloading
    // on the record type lets Board be written once for all formats.
    void Convert(const RawCell& raw, TovUnitInfo_ToSave& record) const { Scalars(raw, record); }
    void Convert(const RawCell& raw, TovUnitInfo& record) const {
        Scalars(raw, record);
        Rays(raw, record, true);
    }

    template <class Cell>
    TovStageBoard<Cell> Board(int32_t id, Known cellClass) const {
        Need(id != 0);
        const RawBoard& raw = boards_[At(id, Kind::Board).index];
        Need(raw.cell == cellClass);
        TovStageBoard<Cell> board(raw.sizeX, raw.sizeY);
        for (uint32_t i = 0; i < raw.count; ++i) {
            const auto [index, cellId] = boardItems_[raw.first + i];
            const RawCell& rawCell = cells_[At(cellId, Kind::Cell).index];
            Need(rawCell.cls == cellClass);
            // A cell named from several positions is converted anew for each, so the board holds
            // separate copies.
            Cell cell;
            Convert(rawCell, cell);
            // y runs fastest in the flat order: with sizeY 4, position 6 becomes x = 1, y = 2.
            // sizeY cannot be 0 here, because a board with a zero length has no items.
            board.Set(index / raw.sizeY, index % raw.sizeY, std::move(cell));
        }
        return board;
    }

    TovStageObject Build() const {
        // Only objects reached from the root are converted, so the enumeration values of an unused
        // cell or array are not range-checked.
        const RawRoot& root = roots_[At(rootId_, Kind::Root).index];
        const Known cell = CellOf(root.cls);
        switch (root.cls) {
        case Known::V3: {
            TovDataHandler_V3 handler;
            handler.SavedGridInfo = Board<TovUnitInfo_ToSave_V2>(root.board, cell);
            // A V3 file must have a camera; a null reference makes the read fail.
            Need(root.camera != 0);
            handler.CameraInfo = cameras_[At(root.camera, Kind::Camera).index];
            return handler;
        }
        case Known::V2: {
            TovDataHandler_V2 handler;
            handler.SavedGridInfo = Board<TovUnitInfo_ToSave_V2>(root.board, cell);
            return handler;
        }
        case Known::V1: {
            TovDataHandler handler;
            handler.SavedGridInfo = Board<TovUnitInfo_ToSave>(root.board, cell);
            return handler;
        }
        // Only V0 arrives here, since ReadTopLevelClass registers nothing but the four roots under
        // Kind::Root.
        default: {
            TovDataManager handler;
            handler.GridInfo = Board<TovUnitInfo>(root.board, cell);
            return handler;
        }
        }
    }

    static constexpr int32_t kDirectionCount = 8;  // None .. Check2
    static constexpr int32_t kBlendTypeCount = 5;  // Middle .. OilPaints

    Cursor in_;
    int64_t maxId_;  // no stream of this size holds more objects
    int32_t rootId_ = 0;
    std::vector<int32_t> libraries_;
    std::vector<std::pair<int32_t, Known>> classRecords_;
    // Entry 0 stays None, because Register accepts only positive ids.
    std::vector<Slot> slots_;  // by object id
    std::vector<RawRoot> roots_;
    std::vector<RawCell> cells_;
    std::vector<TovCameraInfo_ToSave> cameras_;
    std::vector<RawBoard> boards_;
    std::vector<std::pair<int32_t, int32_t>> boardItems_;  // (item index, cell id)
    std::vector<RawArray> arrays_;
    std::vector<int64_t> arrayItems_;
};

}  // namespace

std::optional<TovStageObject> StageFileReader::Read(std::span<const uint8_t> bytes) {
    try {
        return Parser(bytes).Parse();
    } catch (const NotMine&) {
        return std::nullopt;
    }
}
