#include "stagedata/nrbf/Writer.h"

#include <bit>

#include "stagedata/nrbf/Errors.h"
#include "stagedata/nrbf/RecordType.h"

namespace nrbf {

namespace {

void put(ByteSink& sink, RecordType type) { sink.u8(static_cast<std::uint8_t>(type)); }

void checkPrimitiveCode(PrimitiveType type) {
    if (!isValuePrimitiveCode(static_cast<std::uint8_t>(type)))
        throw WriteError("invalid primitive type " + std::to_string(static_cast<int>(type)));
}

bool allowsBoxedPrimitive(const TypeInfo& declared) {
    return declared.binaryType == BinaryType::Object || declared.binaryType == BinaryType::SystemClass;
}

}  // namespace

Writer::Writer(WriteOptions options) : options_(std::move(options)), out_(options_.maxBytes) {}

std::vector<std::uint8_t> write(const Graph& graph, const WriteOptions& options) {
    return Writer(options).write(graph);
}

std::vector<std::uint8_t> Writer::write(const Graph& graph) {
    const Object* root = graph.root();
    if (!root) throw WriteError("the graph has no root object");
    put(out_, RecordType::SerializedStreamHeader);
    out_.i32(referenceId(*root));
    out_.i32(-1);
    out_.i32(1);
    out_.i32(0);
    while (!queue_.empty()) {
        const Object* next = queue_.front();
        queue_.pop_front();
        writeTopLevel(*next, ids_.at(next));
    }
    put(out_, RecordType::MessageEnd);
    return out_.take();
}

void Writer::writeTopLevel(const Object& object, std::int32_t id) {
    switch (object.kind()) {
    case ObjectKind::Class: writeClass(static_cast<const ClassObject&>(object), id, 0); break;
    case ObjectKind::Array: writeArray(static_cast<const ArrayObject&>(object), id, 0); break;
    case ObjectKind::String:
        put(out_, RecordType::BinaryObjectString);
        out_.i32(id);
        out_.string(static_cast<const StringObject&>(object).text());
        break;
    }
}

// --- libraries and ids -----------------------------------------------------

std::int32_t Writer::lookUpId(const void* key, bool& isNew) {
    isNew = false;
    if (key == previousKey_) return previousId_;
    const auto [it, inserted] = ids_.try_emplace(key, nextId_++);
    isNew = inserted;
    previousKey_ = key;
    previousId_ = it->second;
    return it->second;
}

std::int32_t Writer::referenceId(const Object& object) {
    bool isNew = false;
    const std::int32_t id = lookUpId(&object, isNew);
    if (isNew) queue_.push_back(&object);
    return id;
}

// .NET files the library before the first record whose class, declared
// member classes or member values' classes live in it.
bool Writer::needsLibrary(const ClassObject& object) const {
    const ClassLayout& layout = object.layout();
    if (!layout.isSystemClass()) return true;
    for (std::size_t i = 0; i < layout.members().size(); ++i) {
        if (layout.members()[i].type.binaryType == BinaryType::Class) return true;
        const Object* value = object.valueAt(i).object();
        if (const auto* c = dynamic_cast<const ClassObject*>(value); c && !c->layout().isSystemClass())
            return true;
        if (const auto* a = dynamic_cast<const ArrayObject*>(value);
            a && a->elementType().binaryType == BinaryType::Class)
            return true;
    }
    return false;
}

void Writer::ensureLibrary() {
    if (libraryId_) return;
    bool isNew = false;
    libraryId_ = lookUpId(&libraryId_, isNew);
    put(out_, RecordType::BinaryLibrary);
    out_.i32(*libraryId_);
    out_.string(options_.library);
}

// --- classes -------------------------------------------------------------

void Writer::writeClass(const ClassObject& object, std::int32_t id, int depth) {
    if (depth > options_.maxDepth)
        throw WriteError("value-type objects nest deeper than " + std::to_string(options_.maxDepth) +
                         " levels in class " + object.name() + " (a cycle?)");
    const ClassLayout& layout = object.layout();
    if (needsLibrary(object)) ensureLibrary();
    bool isNew = false;
    const auto [metadata, recordId] = classRecord(layout, id, isNew);
    if (isNew) {
        put(out_, layout.isSystemClass() ? RecordType::SystemClassWithMembersAndTypes
                                         : RecordType::ClassWithMembersAndTypes);
        out_.i32(id);
        out_.append(*metadata);
    } else {
        put(out_, RecordType::ClassWithId);
        out_.i32(id);
        out_.i32(recordId);
    }
    const auto& members = layout.members();
    for (std::size_t i = 0; i < members.size(); ++i)
        writeValue(members[i].type, object.valueAt(i), Place{.object = &object, .member = members[i].name}, depth);
}

std::pair<const std::vector<std::uint8_t>*, std::int32_t> Writer::classRecord(const ClassLayout& layout,
                                                                               std::int32_t id, bool& isNew) {
    // A layout's metadata never changes during one write: the library id in
    // it is fixed once written, and it is written before any class needing it.
    if (const auto known = recordsByLayout_.find(&layout); known != recordsByLayout_.end()) {
        isNew = false;
        return {&known->second->first, known->second->second};
    }
    const auto [record, inserted] = classRecords_.try_emplace(classMetadata(layout), id);
    recordsByLayout_.emplace(&layout, record);
    isNew = inserted;
    return {&record->first, record->second};
}

std::string Writer::Place::text() const {
    return object ? object->where(member) : array ? array->where(index) : std::string("value");
}

// The part of a class record after its id; equal metadata means ClassWithId.
std::vector<std::uint8_t> Writer::classMetadata(const ClassLayout& layout) {
    ByteSink sink;
    sink.string(layout.name());
    sink.i32(static_cast<std::int32_t>(layout.members().size()));
    for (const MemberInfo& member : layout.members()) sink.string(member.name);
    for (const MemberInfo& member : layout.members())
        sink.u8(static_cast<std::uint8_t>(member.type.binaryType));
    for (const MemberInfo& member : layout.members()) writeTypeInfo(sink, member.type);
    if (!layout.isSystemClass()) sink.i32(*libraryId_);
    return sink.take();
}

void Writer::writeTypeInfo(ByteSink& sink, const TypeInfo& type) {
    switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        checkPrimitiveCode(type.primitive);
        sink.u8(static_cast<std::uint8_t>(type.primitive));
        break;
    case BinaryType::SystemClass: sink.string(type.className); break;
    case BinaryType::Class:
        sink.string(type.className);
        sink.i32(*libraryId_);
        break;
    case BinaryType::String:
    case BinaryType::Object:
    case BinaryType::ObjectArray:
    case BinaryType::StringArray: break;
    default: throw WriteError("invalid member type " + std::to_string(static_cast<int>(type.binaryType)));
    }
}

// --- arrays --------------------------------------------------------------

void Writer::writeArray(const ArrayObject& array, std::int32_t id, int depth) {
    const TypeInfo& element = array.elementType();
    const bool single = array.kind() == ArrayKind::Single;
    if (single && element.binaryType == BinaryType::Primitive) {
        checkPrimitiveCode(element.primitive);
        put(out_, RecordType::ArraySinglePrimitive);
        out_.i32(id);
        out_.i32(array.size());
        out_.u8(static_cast<std::uint8_t>(element.primitive));
        writeRawItems(array);
    } else if (single && (element.binaryType == BinaryType::String ||
                          element.binaryType == BinaryType::Object)) {
        put(out_, element.binaryType == BinaryType::String ? RecordType::ArraySingleString
                                                           : RecordType::ArraySingleObject);
        out_.i32(id);
        out_.i32(array.size());
        writeItems(array, true, depth);
    } else {
        writeBinaryArrayHeader(array, id);
        // Only one-dimensional arrays of non-arrays collapse null runs.
        const bool collapse = array.kind() == ArrayKind::Single || array.kind() == ArrayKind::SingleOffset;
        if (element.binaryType == BinaryType::Primitive)
            writeRawItems(array);
        else
            writeItems(array, collapse, depth);
    }
}

void Writer::writeBinaryArrayHeader(const ArrayObject& array, std::int32_t id) {
    const TypeInfo& element = array.elementType();
    if (element.binaryType == BinaryType::Class) ensureLibrary();
    put(out_, RecordType::BinaryArray);
    out_.i32(id);
    out_.u8(static_cast<std::uint8_t>(array.kind()));
    out_.i32(static_cast<std::int32_t>(array.rank()));
    for (std::int32_t length : array.lengths()) out_.i32(length);
    if (hasLowerBounds(array.kind()))
        for (std::int32_t bound : array.lowerBounds()) out_.i32(bound);
    out_.u8(static_cast<std::uint8_t>(element.binaryType));
    writeTypeInfo(out_, element);
}

void Writer::writeRawItems(const ArrayObject& array) {
    const auto entries = array.entries();
    std::int32_t expected = 0;
    for (const ArrayObject::Entry& entry : entries) {
        const Primitive* value = entry.value.primitive();
        if (entry.index != expected || !value)
            throw WriteError(array.where(expected) + ": a primitive array item must be set");
        if (primitiveTypeOf(*value) != array.elementType().primitive)
            throw WriteError(array.where(entry.index) + ": expected " +
                             std::string(primitiveName(array.elementType().primitive)) + ", found " +
                             entry.value.describe());
        writePrimitive(*value);
        ++expected;
    }
    if (expected != array.size())
        throw WriteError(array.where(expected) + ": a primitive array item must be set");
}

void Writer::writeItems(const ArrayObject& array, bool collapseNullRuns, int depth) {
    std::int32_t next = 0;
    for (const ArrayObject::Entry& entry : array.entries()) {
        if (entry.value.isNull()) continue;
        writeNulls(entry.index - next, collapseNullRuns);
        writeValue(array.elementType(), entry.value, Place{.array = &array, .index = entry.index}, depth);
        next = entry.index + 1;
    }
    writeNulls(array.size() - next, collapseNullRuns);
}

void Writer::writeNulls(std::int32_t count, bool collapse) {
    if (count == 0) return;
    if (!collapse || count == 1) {
        out_.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) put(out_, RecordType::ObjectNull);
    } else if (count < 256) {
        put(out_, RecordType::ObjectNullMultiple256);
        out_.u8(static_cast<std::uint8_t>(count));
    } else {
        put(out_, RecordType::ObjectNullMultiple);
        out_.i32(count);
    }
}

// --- values --------------------------------------------------------------

void Writer::writeValue(const TypeInfo& declared, const Value& value, const Place& where, int depth) {
    const Primitive* primitive = value.primitive();
    if (declared.binaryType == BinaryType::Primitive) {
        if (!primitive || primitiveTypeOf(*primitive) != declared.primitive)
            throw WriteError(where.text() + ": expected " + std::string(primitiveName(declared.primitive)) +
                             ", found " + value.describe());
        writePrimitive(*primitive);
    } else if (value.isNull()) {
        put(out_, RecordType::ObjectNull);
    } else if (primitive) {
        if (!allowsBoxedPrimitive(declared))
            throw WriteError(where.text() + ": primitive found where " + declared.displayName() + " is declared");
        put(out_, RecordType::MemberPrimitiveTyped);
        out_.u8(static_cast<std::uint8_t>(primitiveTypeOf(*primitive)));
        writePrimitive(*primitive);
    } else {
        writeObjectValue(declared, *value.object(), where, depth);
    }
}

void Writer::writeObjectValue(const TypeInfo& declared, const Object& object, const Place& where, int depth) {
    if (!fitsDeclaredType(declared, object))
        throw WriteError(where.text() + ": " + describe(object) + " found where " +
                         declared.displayName() + " is declared");
    // A value type is nested where it is declared as itself; where the
    // declared type is Object it is boxed, and a box is referenced.
    const auto* classObject = dynamic_cast<const ClassObject*>(&object);
    if (classObject && classObject->isValueType() && declared.binaryType != BinaryType::Object) {
        writeClass(*classObject, valueTypeId(), depth + 1);
        return;
    }
    if (object.kind() == ObjectKind::String) {
        bool isNew = false;
        const std::int32_t id = lookUpId(&object, isNew);
        if (isNew) {
            put(out_, RecordType::BinaryObjectString);
            out_.i32(id);
            out_.string(static_cast<const StringObject&>(object).text());
            return;
        }
        put(out_, RecordType::MemberReference);
        out_.i32(id);
        return;
    }
    put(out_, RecordType::MemberReference);
    out_.i32(referenceId(object));
}

void Writer::writePrimitive(const Primitive& value) {
    std::visit(
        [this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                out_.u8(v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, char32_t>) {
                out_.utf8Char(v);
            } else if constexpr (std::is_same_v<T, Decimal>) {
                if (!isDecimalText(v.text)) throw WriteError("invalid Decimal text " + quoted(v.text));
                out_.string(v.text);
            } else if constexpr (std::is_same_v<T, float>) {
                out_.unsignedLE(std::bit_cast<std::uint32_t>(v), 4);
            } else if constexpr (std::is_same_v<T, double>) {
                out_.unsignedLE(std::bit_cast<std::uint64_t>(v), 8);
            } else if constexpr (std::is_same_v<T, TimeSpan>) {
                out_.unsignedLE(static_cast<std::uint64_t>(v.ticks), 8);
            } else if constexpr (std::is_same_v<T, DateTime>) {
                if ((v.raw & 0x3FFFFFFFFFFFFFFFULL) > kDateTimeMaxTicks) throw WriteError("DateTime out of range");
                out_.unsignedLE(v.raw, 8);
            } else {
                out_.unsignedLE(static_cast<std::make_unsigned_t<T>>(v), sizeof(T));
            }
        },
        value);
}

}  // namespace nrbf
