#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stagedata/nrbf/ByteSink.h"
#include "stagedata/nrbf/Graph.h"

namespace nrbf {

inline constexpr std::size_t kDefaultMaxStreamBytes = 64u * 1024 * 1024;

struct WriteOptions {
    // The one library every non-system class is filed under.
    std::string library = std::string(kGameLibrary);
    // How deep value-type objects may nest inside each other.
    int maxDepth = 64;
    // The most bytes an encoding may take. A stream of a few bytes may declare
    // a huge array of nulls that, laid out as .NET lays it out, would take
    // gigabytes: such a graph is refused (WriteError) before the bytes are
    // allocated. Callers re-encoding files set it to the largest file of that
    // kind any of our readers takes.
    std::size_t maxBytes = kDefaultMaxStreamBytes;
};

// Encodes a graph exactly as the .NET writer lays it out: reference-type
// objects written once, at top level, breadth first in the order of their
// first reference; value-type objects inline (but boxed, and so referenced,
// where the declared type is Object); strings inline where first used; a
// class record's metadata written once and repeated as ClassWithId; null runs
// of one-dimensional arrays collapsed, every empty item of a rectangular or
// jagged array its own ObjectNull. Ids follow .NET's counter, which advances on every id lookup
// while writing a reference except a repeat of the one just before (so a
// second reference to an object leaves a gap), and gives value-type objects
// the negated next value. Throws
// WriteError for a graph it cannot encode, before returning any bytes.
class Writer {
public:
    explicit Writer(WriteOptions options = {});

    // Encodes the graph from its root; call once.
    std::vector<std::uint8_t> write(const Graph& graph);

private:
    // Where a value sits, for messages: spelled out only when one is thrown.
    struct Place {
        const ClassObject* object = nullptr;
        std::string_view member{};
        const ArrayObject* array = nullptr;
        std::int32_t index = 0;
        std::string text() const;
    };

    void writeTopLevel(const Object& object, std::int32_t id);
    void writeClass(const ClassObject& object, std::int32_t id, int depth);
    std::vector<std::uint8_t> classMetadata(const ClassLayout& layout);
    // The class record already written for this metadata, found by layout
    // first (objects of one class share theirs), by content otherwise.
    std::pair<const std::vector<std::uint8_t>*, std::int32_t> classRecord(const ClassLayout& layout, std::int32_t id,
                                                                          bool& isNew);
    void writeTypeInfo(ByteSink& sink, const TypeInfo& type);
    void writeArray(const ArrayObject& array, std::int32_t id, int depth);
    void writeBinaryArrayHeader(const ArrayObject& array, std::int32_t id);
    void writeRawItems(const ArrayObject& array);
    void writeItems(const ArrayObject& array, bool collapseNullRuns, int depth);
    void writeNulls(std::int32_t count, bool collapse);
    void writeValue(const TypeInfo& declared, const Value& value, const Place& where, int depth);
    void writeObjectValue(const TypeInfo& declared, const Object& object, const Place& where, int depth);
    void writePrimitive(const Primitive& value);
    void ensureLibrary();
    bool needsLibrary(const ClassObject& object) const;
    // .NET's id lookup: a fresh id for a new object, the known one otherwise.
    std::int32_t lookUpId(const void* key, bool& isNew);
    std::int32_t valueTypeId() { return -(nextId_++); }
    std::int32_t referenceId(const Object& object);

    WriteOptions options_;
    ByteSink out_;
    std::int32_t nextId_ = 1;
    const void* previousKey_ = nullptr;
    std::int32_t previousId_ = 0;
    std::optional<std::int32_t> libraryId_;
    std::unordered_map<const void*, std::int32_t> ids_;
    std::deque<const Object*> queue_;
    std::map<std::vector<std::uint8_t>, std::int32_t> classRecords_;
    std::unordered_map<const ClassLayout*, std::map<std::vector<std::uint8_t>, std::int32_t>::const_iterator>
        recordsByLayout_;
};

// Encodes one graph; throws WriteError.
std::vector<std::uint8_t> write(const Graph& graph, const WriteOptions& options = {});

}  // namespace nrbf
