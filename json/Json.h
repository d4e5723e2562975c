#pragma once
// json/: the one JSON model of the stage tool and the tests: a reader that
// is strict (RFC 8259, no duplicate keys, bounded nesting, valid UTF-8,
// errors by line and column) and a writer with one stable layout, so tool
// output can be compared byte for byte.
// May include: nothing outside this folder (the standard library only).
//
// Numbers keep the text they were read from: an int32 or a 32-bit float
// converts from that text directly, with no detour through double that could
// round a float twice. Objects keep their keys in insertion order.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace json {

// Malformed JSON text, or a well-formed value of the wrong shape. The message
// names the place: "line 3, column 7" for text, a path such as
// "cells[2].UnitColor" for shape errors.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Value {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Value() = default;
    static Value Null() { return Value(); }
    static Value Bool(bool b);
    // `text` must already be a JSON number (the reader and the helpers below make sure).
    static Value NumberText(std::string text);
    static Value Int(int64_t n);
    // Shortest text that reads back to the same 32-bit value; NaN and the
    // infinities, which JSON has no number for, become the strings "NaN",
    // "Infinity" and "-Infinity".
    static Value Float(float f);
    static Value String(std::string s);
    static Value Array();
    static Value Object();

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool boolValue() const { return bool_; }
    // The number's text, or the string's content.
    const std::string& text() const { return text_; }

    // Array items, or an object's values (in key order).
    const std::vector<Value>& items() const { return items_; }
    std::vector<Value>& items() { return items_; }
    // An object's keys, parallel to items().
    const std::vector<std::string>& keys() const { return keys_; }

    // Appends to an array; returns the new item.
    Value& push(Value v);
    // Appends a key to an object (replaces the value if the key exists);
    // returns the stored value.
    Value& set(std::string_view key, Value v);
    // Appends a key to an object without looking for it first: for callers
    // that know it is new (the reader checks with a set, so a huge object
    // does not cost quadratic time).
    Value& append(std::string key, Value v);
    // nullptr when the object has no such key (or this is not an object).
    const Value* find(std::string_view key) const;

    // Where the reader found the value (1-based), 0 for built values.
    int line = 0;
    int column = 0;

private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    std::string text_;
    std::vector<std::string> keys_;
    std::vector<Value> items_;
};

// How deep arrays and objects may nest in read text.
inline constexpr int kMaxDepth = 64;

// Reads exactly one JSON value (surrounding white space allowed); throws Error.
Value Parse(std::string_view text);

// Writes `v` with two-space indentation; an array or object that holds no
// object inside it stays on one line ({"x": 1, "y": [2, 3]}). No trailing newline.
std::string Write(const Value& v);

// Text from the document as a message shows it: whole when short, else its
// first bytes and its length, so a huge value never makes a huge message.
// Quoted adds the quotes: "abc" or "abcdef…" (15728640 bytes).
std::string Shown(std::string_view text);
std::string Quoted(std::string_view text);

// The value's kind in messages: "a string", "an array", ...
std::string_view KindName(Value::Kind kind);

// --- typed reads for shape checks; `path` names the value in messages ----

bool ToBool(const Value& v, std::string_view path);
// An integer number within int32 (no fraction or exponent).
int32_t ToInt32(const Value& v, std::string_view path);
// A number that rounds to a finite 32-bit float, or "NaN", "Infinity", "-Infinity".
float ToFloat(const Value& v, std::string_view path);
const std::string& ToString(const Value& v, std::string_view path);
const Value& ExpectArray(const Value& v, std::string_view path);
const Value& ExpectObject(const Value& v, std::string_view path);

}  // namespace json
