#include "stagedata/nrbf/Reader.h"

#include <bit>
#include <limits>
#include <unordered_set>

#include "stagedata/nrbf/Errors.h"
#include "stagedata/nrbf/RecordType.h"

namespace nrbf {

namespace {

constexpr std::int64_t kMaxItems = std::numeric_limits<std::int32_t>::max();

bool isObjectRecord(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: return true;
    default: return false;
    }
}

// The fewest bytes one raw value of the type can take.
std::int64_t minimumWidth(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 1;
    }
}

}  // namespace

Reader::Reader(std::span<const std::uint8_t> bytes, ReadOptions options)
    : cursor_(bytes), options_(options) {}

Graph read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    return Reader(bytes, options).read();
}

Graph Reader::read() {
    readHeader();
    readRecordsUntilEnd();
    if (!cursor_.atEnd()) fail("unexpected bytes after MessageEnd", cursor_.offset());
    resolveReferences();
    const auto root = objects_.find(rootId_);
    if (root == objects_.end())
        fail("the root object #" + std::to_string(rootId_) + " is missing", 0);
    graph_.setRoot(*root->second);
    return std::move(graph_);
}

void Reader::fail(const std::string& message, std::size_t at) const { cursor_.fail(message, at); }

void Reader::failRecord(std::uint8_t type, std::size_t at, std::string_view where) const {
    switch (static_cast<RecordType>(type)) {
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembers:
        fail(std::string(recordTypeName(type)) + " records carry no member types and are not supported",
             at);
    case RecordType::MethodCall:
    case RecordType::MethodReturn:
        fail("remoting record " + std::string(recordTypeName(type)) + " is not supported", at);
    default: break;
    }
    const std::string name(recordTypeName(type));
    if (name == "unknown") fail("unknown record type " + std::to_string(type), at);
    fail("unexpected " + name + " record " + std::string(where), at);
}

// --- framing -------------------------------------------------------------

void Reader::readHeader() {
    if (cursor_.u8("record type") != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
        fail("the stream does not start with a SerializationHeader record", 0);
    rootId_ = cursor_.i32("root id");
    cursor_.i32("header id");
    const std::int32_t major = cursor_.i32("major version");
    const std::int32_t minor = cursor_.i32("minor version");
    if (major != 1 || minor != 0)
        fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), 0);
    if (rootId_ <= 0) fail("the root id " + std::to_string(rootId_) + " is not positive", 0);
}

void Reader::readRecordsUntilEnd() {
    for (;;) {
        const std::size_t at = cursor_.offset();
        const std::uint8_t type = cursor_.u8("record type");
        if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) return;
        if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            readLibrary(at);
        } else if (isObjectRecord(type)) {
            readObjectRecord(type, at, 0);
        } else {
            failRecord(type, at, "at top level");
        }
    }
}

void Reader::readLibrary(std::size_t at) {
    const std::int32_t id = cursor_.i32("library id");
    if (id <= 0) fail("library id " + std::to_string(id) + " is not positive", at);
    std::string name = cursor_.string("library name");
    if (name.empty()) fail("library " + std::to_string(id) + " has an empty name", at);
    if (!libraries_.emplace(id, std::move(name)).second)
        fail("duplicate library id " + std::to_string(id), at);
}

Object& Reader::readObjectRecord(std::uint8_t type, std::size_t at, int depth) {
    if (depth > options_.maxDepth)
        fail("objects nested deeper than " + std::to_string(options_.maxDepth) + " levels", at);
    switch (static_cast<RecordType>(type)) {
    case RecordType::ClassWithId: return readClassWithId(at, depth);
    case RecordType::SystemClassWithMembersAndTypes: return readClassWithTypes(at, true, depth);
    case RecordType::ClassWithMembersAndTypes: return readClassWithTypes(at, false, depth);
    case RecordType::BinaryObjectString: return readString(at);
    case RecordType::BinaryArray: return readBinaryArray(at, depth);
    case RecordType::ArraySinglePrimitive: return readArraySinglePrimitive(at);
    case RecordType::ArraySingleObject: return readArraySingle(at, TypeInfo::ofObject(), depth);
    case RecordType::ArraySingleString: return readArraySingle(at, TypeInfo::ofString(), depth);
    default: failRecord(type, at, "in place of an object");
    }
}

// --- class records -------------------------------------------------------

ClassObject& Reader::readClassWithTypes(std::size_t at, bool isSystemClass, int depth) {
    const std::int32_t id = readObjectId(at);
    std::string name = cursor_.string("class name");
    checkAllowed(name, at);
    std::vector<MemberInfo> members = readMemberInfos(name, at);
    std::string library = isSystemClass ? std::string() : libraryName(cursor_.i32("library id"), at);
    auto layout = std::make_shared<const ClassLayout>(std::move(name), std::move(library),
                                                      std::move(members));
    layouts_[id] = layout;
    return readClassValues(std::move(layout), id, at, depth);
}

std::vector<MemberInfo> Reader::readMemberInfos(const std::string& className, std::size_t at) {
    const std::int32_t count = cursor_.i32("member count");
    if (count < 0) fail("negative member count " + std::to_string(count), at);
    // Each member needs at least a name length byte and a type byte.
    checkBudget(std::int64_t{count} * 2, "the members of class " + shown(className), at);
    std::vector<MemberInfo> members;
    for (std::int32_t i = 0; i < count; ++i) members.push_back({cursor_.string("member name"), {}});
    std::unordered_set<std::string_view> names;
    for (const MemberInfo& member : members)
        if (!names.insert(member.name).second)
            fail("class " + shown(className) + " declares member " + quoted(member.name) + " twice", at);
    std::vector<BinaryType> types;
    types.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) types.push_back(readBinaryType(at));
    for (std::size_t i = 0; i < members.size(); ++i) members[i].type = readTypeInfo(types[i], at);
    return members;
}

BinaryType Reader::readBinaryType(std::size_t at) {
    const std::uint8_t code = cursor_.u8("member type");
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
        fail("unknown member type " + std::to_string(code), at);
    return static_cast<BinaryType>(code);
}

TypeInfo Reader::readTypeInfo(BinaryType type, std::size_t at) {
    switch (type) {
    case BinaryType::Primitive: return TypeInfo::ofPrimitive(readPrimitiveType(at));
    case BinaryType::PrimitiveArray: return TypeInfo::ofPrimitiveArray(readPrimitiveType(at));
    case BinaryType::SystemClass: {
        std::string name = cursor_.string("class name");
        checkAllowed(name, at);
        return TypeInfo::ofSystemClass(std::move(name));
    }
    case BinaryType::Class: {
        std::string name = cursor_.string("class name");
        checkAllowed(name, at);
        const std::string& library = libraryName(cursor_.i32("library id"), at);
        return TypeInfo::ofClass(std::move(name), library);
    }
    case BinaryType::String: return TypeInfo::ofString();
    case BinaryType::Object: return TypeInfo::ofObject();
    case BinaryType::ObjectArray: return TypeInfo::ofObjectArray();
    case BinaryType::StringArray: return TypeInfo::ofStringArray();
    }
    return TypeInfo::ofObject();
}

ClassObject& Reader::readClassWithId(std::size_t at, int depth) {
    const std::int32_t id = readObjectId(at);
    const std::int32_t metadataId = cursor_.i32("metadata id");
    const auto layout = layouts_.find(metadataId);
    if (layout == layouts_.end())
        fail("ClassWithId refers to #" + std::to_string(metadataId) +
                 ", which is no earlier class record",
             at);
    return readClassValues(layout->second, id, at, depth);
}

ClassObject& Reader::readClassValues(std::shared_ptr<const ClassLayout> layout, std::int32_t id,
                                     std::size_t at, int depth) {
    // Every member value takes at least one byte.
    checkBudget(static_cast<std::int64_t>(layout->members().size()),
                "the values of class " + shown(layout->name()), at);
    auto& object = static_cast<ClassObject&>(
        graph_.adopt(std::make_unique<ClassObject>(std::move(layout), id < 0)));
    object.setOffset(at);
    registerObject(id, object, at);
    const auto& members = object.layout().members();
    for (std::size_t i = 0; i < members.size(); ++i)
        object.setValueAt(i, readValue(members[i].type, object, i, depth));
    return object;
}

// --- strings and arrays --------------------------------------------------

StringObject& Reader::readString(std::size_t at) {
    const std::int32_t id = readObjectId(at);
    auto& object = graph_.addString(cursor_.string("string value"));
    object.setOffset(at);
    registerObject(id, object, at);
    return object;
}

std::int32_t Reader::readArrayLength(std::size_t at) {
    const std::int32_t length = cursor_.i32("array length");
    if (length < 0) fail("negative array length " + std::to_string(length), at);
    return length;
}

ArrayObject& Reader::addArray(std::int32_t id, std::size_t at, ArrayKind kind,
                              std::vector<std::int32_t> lengths, TypeInfo elementType,
                              std::vector<std::int32_t> lowerBounds) {
    auto& array = graph_.addArray(kind, std::move(lengths), std::move(elementType), std::move(lowerBounds));
    array.setOffset(at);
    registerObject(id, array, at);
    return array;
}

ArrayObject& Reader::readBinaryArray(std::size_t at, int depth) {
    const std::int32_t id = readObjectId(at);
    const std::uint8_t kindCode = cursor_.u8("array kind");
    if (kindCode > static_cast<std::uint8_t>(ArrayKind::RectangularOffset))
        fail("unknown array kind " + std::to_string(kindCode), at);
    const auto kind = static_cast<ArrayKind>(kindCode);
    const std::int32_t rank = cursor_.i32("array rank");
    if (rank < 1 || !rankAllowed(kind, static_cast<std::size_t>(rank)))
        fail("array rank " + std::to_string(rank) + " does not fit array kind " +
                 std::to_string(kindCode),
             at);
    std::vector<std::int32_t> lengths;
    std::int64_t items = 1;
    for (std::int32_t d = 0; d < rank; ++d) {
        lengths.push_back(readArrayLength(at));
        items *= lengths.back();
        if (items > kMaxItems) fail("array dimensions multiply to more than 2^31 - 1 items", at);
    }
    std::vector<std::int32_t> lowerBounds(lengths.size(), 0);
    if (hasLowerBounds(kind)) {
        for (std::size_t d = 0; d < lengths.size(); ++d) {
            lowerBounds[d] = cursor_.i32("array lower bound");
            if (std::int64_t{lowerBounds[d]} + lengths[d] > kMaxItems + 1)
                fail("array upper bound overflows", at);
        }
    }
    TypeInfo elementType = readTypeInfo(readBinaryType(at), at);
    if (elementType.binaryType == BinaryType::Primitive)
        checkBudget(items * minimumWidth(elementType.primitive), "array items", at);
    ArrayObject& array = addArray(id, at, kind, std::move(lengths), std::move(elementType),
                                  std::move(lowerBounds));
    readItems(array, depth);
    return array;
}

ArrayObject& Reader::readArraySinglePrimitive(std::size_t at) {
    const std::int32_t id = readObjectId(at);
    const std::int32_t length = readArrayLength(at);
    const PrimitiveType type = readPrimitiveType(at);
    checkBudget(std::int64_t{length} * minimumWidth(type), "array items", at);
    ArrayObject& array = addArray(id, at, ArrayKind::Single, {length}, TypeInfo::ofPrimitive(type), {});
    for (std::int32_t i = 0; i < length; ++i) array.append(i, readPrimitive(type));
    return array;
}

ArrayObject& Reader::readArraySingle(std::size_t at, TypeInfo elementType, int depth) {
    const std::int32_t id = readObjectId(at);
    const std::int32_t length = readArrayLength(at);
    ArrayObject& array = addArray(id, at, ArrayKind::Single, {length}, std::move(elementType), {});
    readItems(array, depth);
    return array;
}

void Reader::readItems(ArrayObject& array, int depth) {
    const TypeInfo& element = array.elementType();
    if (element.binaryType == BinaryType::Primitive) {
        for (std::int32_t i = 0; i < array.size(); ++i) array.append(i, readPrimitive(element.primitive));
        return;
    }
    std::int32_t index = 0;
    while (index < array.size()) {
        const std::size_t at = cursor_.offset();
        const std::uint8_t type = cursor_.u8("array item");
        switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary: readLibrary(at); continue;
        case RecordType::ObjectNull: ++index; continue;
        case RecordType::ObjectNullMultiple:
        case RecordType::ObjectNullMultiple256:
            index += readNullRun(type, at, array.size() - index);
            continue;
        default: break;
        }
        // A reference is stored as a placeholder and patched once all records are in.
        const std::size_t position = array.entries().size();
        Value value = readValueRecord(type, at, element, array, position, depth);
        array.append(index++, std::move(value));
    }
}

std::int32_t Reader::readNullRun(std::uint8_t type, std::size_t at, std::int32_t itemsLeft) {
    const std::int32_t count = type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)
                                   ? cursor_.u8("null count")
                                   : cursor_.i32("null count");
    if (count <= 0) fail("null run of " + std::to_string(count) + " items", at);
    if (count > itemsLeft)
        fail("null run of " + std::to_string(count) + " items overruns the " +
                 std::to_string(itemsLeft) + " items left in the array",
             at);
    return count;
}

// --- values --------------------------------------------------------------

Value Reader::readValue(const TypeInfo& declared, Object& owner, std::size_t slot, int depth) {
    if (declared.binaryType == BinaryType::Primitive) return readPrimitive(declared.primitive);
    for (;;) {
        const std::size_t at = cursor_.offset();
        const std::uint8_t type = cursor_.u8("member value");
        if (type != static_cast<std::uint8_t>(RecordType::BinaryLibrary))
            return readValueRecord(type, at, declared, owner, slot, depth);
        readLibrary(at);
    }
}

Value Reader::readValueRecord(std::uint8_t type, std::size_t at, const TypeInfo& declared,
                              Object& owner, std::size_t slot, int depth) {
    switch (static_cast<RecordType>(type)) {
    case RecordType::ObjectNull: return Value();
    case RecordType::MemberReference: {
        const std::int32_t id = cursor_.i32("reference id");
        if (id <= 0) fail("reference to id " + std::to_string(id) + ", which is not positive", at);
        pending_.push_back({&owner, slot, id, &declared, at});
        return Value();
    }
    case RecordType::MemberPrimitiveTyped:
        if (declared.binaryType != BinaryType::Object && declared.binaryType != BinaryType::SystemClass)
            fail("boxed primitive found where " + declared.displayName() + " is declared", at);
        return readPrimitive(readPrimitiveType(at));
    default: break;
    }
    if (!isObjectRecord(type)) failRecord(type, at, "as a value");
    Object& object = readObjectRecord(type, at, depth + 1);
    checkKind(declared, object, at);
    return Value(object);
}

PrimitiveType Reader::readPrimitiveType(std::size_t at) {
    const std::uint8_t code = cursor_.u8("primitive type");
    if (!isValuePrimitiveCode(code)) fail("invalid primitive type " + std::to_string(code), at);
    return static_cast<PrimitiveType>(code);
}

Primitive Reader::readPrimitive(PrimitiveType type) {
    const std::size_t at = cursor_.offset();
    const std::string_view what = primitiveName(type);
    switch (type) {
    case PrimitiveType::Boolean: {
        const std::uint8_t b = cursor_.u8(what);
        if (b > 1) fail("invalid Boolean byte " + std::to_string(b), at);
        return b == 1;
    }
    case PrimitiveType::Byte: return cursor_.u8(what);
    case PrimitiveType::Char: return cursor_.utf8Char(what);
    case PrimitiveType::Decimal: {
        Decimal d{cursor_.string(what)};
        if (!isDecimalText(d.text)) fail("invalid Decimal text " + quoted(d.text), at);
        return d;
    }
    case PrimitiveType::Double: return std::bit_cast<double>(cursor_.u64(what));
    case PrimitiveType::Int16: return static_cast<std::int16_t>(cursor_.unsignedLE(2, what));
    case PrimitiveType::Int32: return cursor_.i32(what);
    case PrimitiveType::Int64: return static_cast<std::int64_t>(cursor_.u64(what));
    case PrimitiveType::SByte: return static_cast<std::int8_t>(cursor_.u8(what));
    case PrimitiveType::Single:
        return std::bit_cast<float>(static_cast<std::uint32_t>(cursor_.unsignedLE(4, what)));
    case PrimitiveType::TimeSpan: return TimeSpan{static_cast<std::int64_t>(cursor_.u64(what))};
    case PrimitiveType::DateTime: {
        const DateTime value{cursor_.u64(what)};
        if ((value.raw & 0x3FFFFFFFFFFFFFFFULL) > kDateTimeMaxTicks) fail("DateTime out of range", at);
        return value;
    }
    case PrimitiveType::UInt16: return static_cast<std::uint16_t>(cursor_.unsignedLE(2, what));
    case PrimitiveType::UInt32: return static_cast<std::uint32_t>(cursor_.unsignedLE(4, what));
    case PrimitiveType::UInt64: return cursor_.u64(what);
    }
    fail("invalid primitive type", at);
}

// --- ids, names and checks -------------------------------------------------

std::int32_t Reader::readObjectId(std::size_t at) {
    const std::int32_t id = cursor_.i32("object id");
    if (id == 0) fail("object id 0 is invalid", at);
    return id;
}

void Reader::registerObject(std::int32_t id, Object& object, std::size_t at) {
    // Negative ids mark unreferenced value-type objects and may repeat.
    if (id > 0 && !objects_.emplace(id, &object).second)
        fail("duplicate object id " + std::to_string(id), at);
}

const std::string& Reader::libraryName(std::int32_t id, std::size_t at) const {
    const auto library = libraries_.find(id);
    if (library == libraries_.end())
        fail("library id " + std::to_string(id) + " has not been declared", at);
    return library->second;
}

void Reader::checkAllowed(const std::string& className, std::size_t at) const {
    if (options_.allowedClasses && !options_.allowedClasses->contains(className))
        fail("class " + quoted(className) + " is not expected in this stream", at);
}

void Reader::checkKind(const TypeInfo& declared, const Object& object, std::size_t at) const {
    if (!fitsDeclaredType(declared, object))
        fail(describe(object) + " found where " + declared.displayName() + " is declared", at);
}

void Reader::checkBudget(std::int64_t needed, std::string_view what, std::size_t at) const {
    if (needed > static_cast<std::int64_t>(cursor_.remaining()))
        fail("truncated stream: at least " + std::to_string(needed) + " bytes needed for " +
                 std::string(what) + ", " + std::to_string(cursor_.remaining()) + " left",
             at);
}

void Reader::resolveReferences() {
    for (const PendingReference& reference : pending_) {
        const auto target = objects_.find(reference.id);
        if (target == objects_.end())
            fail("reference to missing object #" + std::to_string(reference.id), reference.offset);
        checkKind(*reference.declared, *target->second, reference.offset);
        if (auto* owner = dynamic_cast<ClassObject*>(reference.owner))
            owner->setValueAt(reference.slot, Value(target->second));
        else
            static_cast<ArrayObject*>(reference.owner)->replaceEntry(reference.slot, Value(target->second));
    }
}

}  // namespace nrbf
