#include "stagedata/nrbf/Dump.h"

#include <bit>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace nrbf {

namespace {

std::string hex(std::uint64_t value, int digits) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return buffer;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b <= 0x7E && c != '"' && c != '\\') {
            out += c;
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", b);
            out += buffer;
        }
    }
    return out + "\"";
}

std::string primitiveText(const Primitive& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return v ? "bool true" : "bool false";
            else if constexpr (std::is_same_v<T, std::uint8_t>) return "byte " + std::to_string(v);
            else if constexpr (std::is_same_v<T, char32_t>) {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "char U+%04X", static_cast<unsigned>(v));
                return buffer;
            } else if constexpr (std::is_same_v<T, Decimal>) return "decimal " + v.text;
            else if constexpr (std::is_same_v<T, double>) return "double " + hex(std::bit_cast<std::uint64_t>(v), 16);
            else if constexpr (std::is_same_v<T, std::int16_t>) return "int16 " + std::to_string(v);
            else if constexpr (std::is_same_v<T, std::int32_t>) return "int32 " + std::to_string(v);
            else if constexpr (std::is_same_v<T, std::int64_t>) return "int64 " + std::to_string(v);
            else if constexpr (std::is_same_v<T, std::int8_t>) return "sbyte " + std::to_string(v);
            else if constexpr (std::is_same_v<T, float>) return "single " + hex(std::bit_cast<std::uint32_t>(v), 8);
            else if constexpr (std::is_same_v<T, TimeSpan>) return "timespan " + std::to_string(v.ticks);
            else if constexpr (std::is_same_v<T, DateTime>) return "datetime " + hex(v.raw, 16);
            else if constexpr (std::is_same_v<T, std::uint16_t>) return "uint16 " + std::to_string(v);
            else if constexpr (std::is_same_v<T, std::uint32_t>) return "uint32 " + std::to_string(v);
            else return "uint64 " + std::to_string(v);
        },
        value);
}

std::string dimensions(const ArrayObject& array) {
    std::string out = "[";
    bool offset = false;
    for (std::int32_t bound : array.lowerBounds()) offset = offset || bound != 0;
    for (std::size_t d = 0; d < array.rank(); ++d) {
        if (d) out += ",";
        if (offset) out += std::to_string(array.lowerBounds()[d]) + ":";
        out += std::to_string(array.lengths()[d]);
    }
    return out + "]";
}

class Dumper {
public:
    std::string run(const Object& root) {
        number(root);
        while (!queue_.empty()) {
            const Object* next = queue_.front();
            queue_.pop_front();
            dumpObject(*next);
        }
        return out_;
    }

private:
    static constexpr int kMaxDepth = 64;

    std::string number(const Object& object) {
        const auto [it, isNew] = numbers_.try_emplace(&object, static_cast<int>(numbers_.size()) + 1);
        if (isNew) queue_.push_back(&object);
        return "#" + std::to_string(it->second);
    }

    void dumpObject(const Object& object) {
        out_ += "#" + std::to_string(numbers_.at(&object)) + " ";
        if (const auto* c = dynamic_cast<const ClassObject*>(&object)) {
            out_ += c->name() + "\n";
            for (std::size_t i = 0; i < c->values().size(); ++i)
                out_ += "  " + c->layout().members()[i].name + " = " +
                        valueText(c->layout().members()[i].type, c->valueAt(i), 0) + "\n";
        } else if (const auto* a = dynamic_cast<const ArrayObject*>(&object)) {
            out_ += "array " + a->elementType().displayName() + dimensions(*a) + "\n";
            for (std::int32_t i = 0; i < a->size(); ++i)
                out_ += "  [" + std::to_string(i) + "] = " + valueText(a->elementType(), a->at(i), 0) + "\n";
        } else {
            out_ += "string " + quoted(static_cast<const StringObject&>(object).text()) + "\n";
        }
    }

    // A value type where Object is declared is a box, shown like any object.
    std::string valueText(const TypeInfo& declared, const Value& value, int depth) {
        if (value.isNull()) return "null";
        if (const Primitive* p = value.primitive()) return primitiveText(*p);
        const Object& object = *value.object();
        if (const auto* s = dynamic_cast<const StringObject*>(&object)) return quoted(s->text());
        const auto* c = dynamic_cast<const ClassObject*>(&object);
        if (!c || !c->isValueType() || declared.binaryType == BinaryType::Object) return number(object);
        if (depth > kMaxDepth) throw std::runtime_error("value-type objects nest too deep to dump");
        std::string text = c->name() + "{";
        for (std::size_t i = 0; i < c->values().size(); ++i) {
            if (i) text += ", ";
            const MemberInfo& member = c->layout().members()[i];
            text += member.name + " = " + valueText(member.type, c->valueAt(i), depth + 1);
        }
        return text + "}";
    }

    std::string out_;
    std::unordered_map<const Object*, int> numbers_;
    std::deque<const Object*> queue_;
};

}  // namespace

std::string dump(const Graph& graph) {
    if (!graph.root()) return "empty\n";
    return Dumper().run(*graph.root());
}

}  // namespace nrbf
