#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "stagedata/nrbf/ByteCursor.h"
#include "stagedata/nrbf/Graph.h"
#include "stagedata/nrbf/Primitive.h"

namespace nrbf {

using ClassNameSet = std::set<std::string, std::less<>>;

struct ReadOptions {
    // The class names a stream may use: class records, declared member
    // classes and array element classes ("eUnitColor", "eUnitColor[]", ...).
    // Null allows any name.
    const ClassNameSet* allowedClasses = nullptr;
    // How deep objects written inline may nest.
    int maxDepth = 64;
};

// Decodes one stream into a Graph, or throws FormatError. Every count is
// checked against the bytes left before anything is sized from it, nesting
// is bounded, and every id and reference is checked once all records are in.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes, ReadOptions options = {});

    // Reads the whole stream; call once.
    Graph read();

private:
    struct PendingReference {
        Object* owner;       // the class object or array holding the reference
        std::size_t slot;    // member index, or entry position in the array
        std::int32_t id;
        const TypeInfo* declared;
        std::size_t offset;
    };

    void readHeader();
    void readRecordsUntilEnd();
    void readLibrary(std::size_t at);
    Object& readObjectRecord(std::uint8_t type, std::size_t at, int depth);

    ClassObject& readClassWithTypes(std::size_t at, bool isSystemClass, int depth);
    ClassObject& readClassWithId(std::size_t at, int depth);
    std::vector<MemberInfo> readMemberInfos(const std::string& className, std::size_t at);
    TypeInfo readTypeInfo(BinaryType type, std::size_t at);
    BinaryType readBinaryType(std::size_t at);
    ClassObject& readClassValues(std::shared_ptr<const ClassLayout> layout, std::int32_t id,
                                 std::size_t at, int depth);

    StringObject& readString(std::size_t at);
    ArrayObject& readBinaryArray(std::size_t at, int depth);
    ArrayObject& readArraySinglePrimitive(std::size_t at);
    ArrayObject& readArraySingle(std::size_t at, TypeInfo elementType, int depth);
    std::int32_t readArrayLength(std::size_t at);
    ArrayObject& addArray(std::int32_t id, std::size_t at, ArrayKind kind,
                          std::vector<std::int32_t> lengths, TypeInfo elementType,
                          std::vector<std::int32_t> lowerBounds);
    void readItems(ArrayObject& array, int depth);
    std::int32_t readNullRun(std::uint8_t type, std::size_t at, std::int32_t itemsLeft);

    Value readValue(const TypeInfo& declared, Object& owner, std::size_t slot, int depth);
    Value readValueRecord(std::uint8_t type, std::size_t at, const TypeInfo& declared, Object& owner,
                          std::size_t slot, int depth);
    Primitive readPrimitive(PrimitiveType type);
    PrimitiveType readPrimitiveType(std::size_t at);

    std::int32_t readObjectId(std::size_t at);
    void registerObject(std::int32_t id, Object& object, std::size_t at);
    const std::string& libraryName(std::int32_t id, std::size_t at) const;
    void checkAllowed(const std::string& className, std::size_t at) const;
    void checkKind(const TypeInfo& declared, const Object& object, std::size_t at) const;
    void checkBudget(std::int64_t needed, std::string_view what, std::size_t at) const;
    void resolveReferences();
    [[noreturn]] void failRecord(std::uint8_t type, std::size_t at, std::string_view where) const;
    [[noreturn]] void fail(const std::string& message, std::size_t at) const;

    ByteCursor cursor_;
    ReadOptions options_;
    Graph graph_;
    std::int32_t rootId_ = 0;
    std::unordered_map<std::int32_t, Object*> objects_;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> layouts_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::vector<PendingReference> pending_;
};

// Reads one stream; throws FormatError.
Graph read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

}  // namespace nrbf
