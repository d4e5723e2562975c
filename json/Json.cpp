/*
 * Turns JSON text into a tree of Value nodes, writes such a tree back as text, and reads nodes as
 * C++ types. Parse runs a recursive-descent Parser over the text with one cursor that moves
 * forward only; the first error throws, so no partial tree comes out. Write recurses over the same
 * tree and appends to one string. Numbers stay text throughout and are converted only by the typed
 * reads at the end, which report a wrong shape with the line and column the parser stored in the
 * node.
 */
#include "json/Json.h"

#include <charconv>
#include <limits>
#include <system_error>
#include <unordered_set>

#include "json/FloatText.h"

namespace json {

// ---------------------------------------------------------------- building

Value Value::Bool(bool b) {
    Value v;
    v.kind_ = Kind::Bool;
    v.bool_ = b;
    return v;
}

Value Value::NumberText(std::string text) {
    Value v;
    v.kind_ = Kind::Number;
    v.text_ = std::move(text);
    return v;
}

// to_string gives an optional minus and digits without leading zeros, which is already valid JSON
// number text.
Value Value::Int(int64_t n) { return NumberText(std::to_string(n)); }

Value Value::Float(float f) {
    std::string text = FloatToText(f);
    // Only the three non-finite names match, so a NaN becomes the string "NaN" while 0.5 stays a
    // number. ToFloat accepts both forms, which closes the round trip.
    if (SpecialFloatName(text)) return String(std::move(text));
    return NumberText(std::move(text));
}

Value Value::String(std::string s) {
    Value v;
    v.kind_ = Kind::String;
    v.text_ = std::move(s);
    return v;
}

Value Value::Array() {
    Value v;
    v.kind_ = Kind::Array;
    return v;
}

Value Value::Object() {
    Value v;
    v.kind_ = Kind::Object;
    return v;
}

// Meant for arrays: on an object it would add an item without a key and break the index pairing of
// keys_ and items_. The returned reference points into the vector, so a later push may leave it
// dangling.
Value& Value::push(Value v) {
    items_.push_back(std::move(v));
    return items_.back();
}

Value& Value::set(std::string_view key, Value v) {
    // A replaced value keeps the position of its key: setting a to 1, b to 2 and then a to 3 is
    // written as {"a": 3, "b": 2}. The scan is linear in the number of keys.
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return items_[i] = std::move(v);
    keys_.emplace_back(key);
    items_.push_back(std::move(v));
    return items_.back();
}

// Both vectors grow together, so index i means the same member in each. A key appended twice would
// be written twice, while find would return only the first.
Value& Value::append(std::string key, Value v) {
    keys_.push_back(std::move(key));
    items_.push_back(std::move(v));
    return items_.back();
}

// A key that holds JSON null gives a pointer to a Null value, so callers can tell it from a
// missing key. The pointer is good until items_ next grows or is replaced.
const Value* Value::find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

namespace {
constexpr size_t kShownBytes = 48;

// At most kShownBytes, cut back to the start of a UTF-8 sequence.
std::string_view ShownPrefix(std::string_view text) {
    // text[48] is the first byte left out. If it is a continuation byte, the cut would split a
    // character, so end moves back to the lead byte: a three-byte character at bytes 47 to 49
    // gives end 47. Callers must pass more than kShownBytes bytes, or text[end] would lie past the
    // end.
    size_t end = kShownBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}
}  // namespace

// The count is the length of the whole text, not of the part left out.
std::string Shown(std::string_view text) {
    if (text.size() <= kShownBytes) return std::string(text);
    return std::string(ShownPrefix(text)) + "\u2026 (" + std::to_string(text.size()) + " bytes)";
}

// The ellipsis goes inside the quotes and the byte count outside, so the count cannot be taken for
// content.
std::string Quoted(std::string_view text) {
    if (text.size() <= kShownBytes) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(ShownPrefix(text)) + "\u2026\" (" + std::to_string(text.size()) + " bytes)";
}

// The article is part of the name so that it fits straight after "not" in a message. The switch
// has no default, which lets compilers warn when a new Kind is not handled.
std::string_view KindName(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::Null: return "null";
        case Value::Kind::Bool: return "a boolean";
        case Value::Kind::Number: return "a number";
        case Value::Kind::String: return "a string";
        case Value::Kind::Array: return "an array";
        case Value::Kind::Object: return "an object";
    }
    return "a value";
}

// ---------------------------------------------------------------- reading

namespace {

// Holds a view, not a copy, so the text must outlive the parser; the values it builds own their
// strings. An instance reads one document, since nothing resets the cursor.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Value ParseDocument() {
        SkipSpace();
        Value v = ParseValue(0);
        SkipSpace();
        // Catches a second value or stray characters, as in "1 2", which ParseValue alone would
        // leave unread.
        if (pos_ != text_.size()) Fail("unexpected text after the JSON value");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { FailAt(what, pos_); }

    [[noreturn]] void FailAt(const std::string& what, size_t at) const {
        int line = 1;
        int column = 1;
        for (size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
                ++column;  // count characters, not UTF-8 continuation bytes
            }
        }
        throw Error("JSON line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what);
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end matches no character the grammar looks for, so callers can compare
    // without a bounds check. A real NUL byte looks the same, so code that must tell the two apart
    // asks AtEnd.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++pos_;
    }

    void Expect(char c) {
        if (Peek() != c) Fail(std::string("expected '") + c + "'");
        ++pos_;
    }

    // Moves the running line and column of value starts up to `to`.
    void Advance(size_t to) {
        // markPos_ only moves forward, so all calls together scan the text once; counting from the
        // start for each value would take quadratic time. This relies on value starts arriving in
        // rising order, which holds because a container is marked before its contents.
        for (; markPos_ < to; ++markPos_) {
            if (text_[markPos_] == '\n') {
                ++line_;
                column_ = 1;
            } else if ((static_cast<unsigned char>(text_[markPos_]) & 0xC0) != 0x80) {
                ++column_;
            }
        }
    }

    Value ParseValue(int depth) {
        if (AtEnd()) Fail("unexpected end of the text");
        const size_t start = pos_;
        Advance(start);
        // Kept in locals because parsing a container's contents moves line_ and column_ on. They
        // are stored in v only after the switch, since the assignments there replace the whole
        // value.
        const int line = line_;
        const int column = column_;
        Value v;
        switch (Peek()) {
            case '{': v = ParseObject(depth + 1); break;
            case '[': v = ParseArray(depth + 1); break;
            case '"': v = Value::String(ParseString()); break;
            case 't':
                ParseWord("true");
                v = Value::Bool(true);
                break;
            case 'f':
                ParseWord("false");
                v = Value::Bool(false);
                break;
            // v is already Null by default, so only the spelling needs checking.
            case 'n': ParseWord("null"); break;
            default:
                // A lone '-' is let through so that ParseNumber can give the more exact "expected
                // digits". Forms such as "+1" and ".5" fail here.
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) {
                    v = ParseNumber();
                    break;
                }
                Fail("expected a JSON value");
        }
        v.line = line;
        v.column = column;
        return v;
    }

    // Only the prefix is compared: "truex" passes as true, and the caller then fails on the x.
    // Near the end of the text substr returns fewer characters, which simply do not match.
    void ParseWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) Fail("expected a JSON value");
        pos_ += word.size();
    }

    Value ParseObject(int depth) {
        // The outermost container has depth 1, so 64 levels pass and the 65th fails. The limit
        // bounds the recursion here and, for parsed trees, in HoldsObject and WriteValue.
        if (depth > kMaxDepth) Fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        Expect('{');
        Value object = Value::Object();
        std::unordered_set<std::string> seen;
        SkipSpace();
        if (Peek() == '}') {
            ++pos_;
            return object;
        }
        for (;;) {
            SkipSpace();
            const size_t keyAt = pos_;
            if (Peek() != '"') Fail("expected a key in double quotes");
            std::string key = ParseString();
            if (!seen.insert(key).second) FailAt("duplicate key " + Quoted(key), keyAt);
            SkipSpace();
            Expect(':');
            SkipSpace();
            Value item = ParseValue(depth);
            object.append(std::move(key), std::move(item));
            SkipSpace();
            // After a comma the loop insists on another key, so {"a": 1,} is refused. That is also
            // why the empty object is handled before the loop.
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == '}') {
                ++pos_;
                return object;
            }
            Fail("expected ',' or '}'");
        }
    }

    Value ParseArray(int depth) {
        if (depth > kMaxDepth) Fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        Expect('[');
        Value array = Value::Array();
        SkipSpace();
        if (Peek() == ']') {
            ++pos_;
            return array;
        }
        for (;;) {
            SkipSpace();
            // In "[1,]" this call meets the ']' and fails, so a trailing comma is refused without
            // a check of its own.
            array.push(ParseValue(depth));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == ']') {
                ++pos_;
                return array;
            }
            Fail("expected ',' or ']'");
        }
    }

    // JSON number grammar: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    Value ParseNumber() {
        const size_t start = pos_;
        // Consumes a run of digits and returns its length; zero means the grammar's required digit
        // is missing.
        auto digits = [this] {
            const size_t from = pos_;
            while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++pos_;
            return pos_ - from;
        };
        if (Peek() == '-') ++pos_;
        // A leading zero must stand alone: "0.5" and "0e1" go on, while "01" fails.
        if (Peek() == '0') {
            ++pos_;
            if (Peek() >= '0' && Peek() <= '9') Fail("a number may not have leading zeros");
        } else if (digits() == 0) {
            Fail("expected digits");
        }
        if (Peek() == '.') {
            ++pos_;
            if (digits() == 0) Fail("expected digits after the decimal point");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (digits() == 0) Fail("expected digits in the exponent");
        }
        // The spelling is kept, so 1.50 is written back as 1.50. Size is not checked here: 1e999
        // parses and fails only when ToFloat asks for it.
        return Value::NumberText(std::string(text_.substr(start, pos_ - start)));
    }

    unsigned ParseHex4() {
        // One check up front covers all four reads below. pos_ must already be past the 'u'.
        if (pos_ + 4 > text_.size()) Fail("incomplete \\u escape");
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<unsigned>(c - 'A' + 10);
            else
                Fail("bad hexadecimal digit in a \\u escape");
        }
        return code;
    }

    // Expects a code point up to 0x10FFFF that is not a surrogate, which ParseString makes sure
    // of. For example 0xE9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3
    // A9.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // One UTF-8 sequence starting at pos_, checked (no overlongs, no surrogates).
    void CopyUtf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(text_[pos_]);
        int length = 0;
        unsigned code = 0;
        // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass 0x10FFFF,
        // so they fall through to the error along with stray continuation bytes. The masks keep
        // the lead's payload bits.
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, code = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, code = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, code = lead & 0x07;
        else
            Fail("invalid UTF-8 in a string");
        if (pos_ + static_cast<size_t>(length) > text_.size()) Fail("invalid UTF-8 in a string");
        for (int i = 1; i < length; ++i) {
            const auto c = static_cast<unsigned char>(text_[pos_ + static_cast<size_t>(i)]);
            if ((c & 0xC0) != 0x80) Fail("invalid UTF-8 in a string");
            code = (code << 6) | (c & 0x3F);
        }
        // The smallest code point that needs this length; anything lower is an overlong form. E0
        // 80 80 decodes to 0, below 0x800, and is refused, as are ED A0 80 (surrogate D800) and F4
        // 90 80 80 (0x110000).
        const unsigned minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) Fail("invalid UTF-8 in a string");
        // The source bytes are copied as they are; code served only for the checks. pos_ moves
        // last, so the errors above point at the lead byte.
        out.append(text_.substr(pos_, static_cast<size_t>(length)));
        pos_ += static_cast<size_t>(length);
    }

    std::string ParseString() {
        Expect('"');
        std::string out;
        for (;;) {
            if (AtEnd()) Fail("unterminated string");
            const char c = Peek();
            if (c == '"') {
                ++pos_;
                return out;
            }
            // The cast matters where char is signed: bytes from 0x80 up would be negative and be
            // mistaken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string (escape it)");
            if (c == '\\') {
                ++pos_;
                if (AtEnd()) Fail("unterminated string");
                const char e = text_[pos_++];
                switch (e) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case 'u': {
                        unsigned code = ParseHex4();
                        if (code >= 0xD800 && code <= 0xDBFF) {
                            if (text_.substr(pos_, 2) != "\\u") Fail("unpaired surrogate in a \\u escape");
                            pos_ += 2;
                            const unsigned low = ParseHex4();
                            if (low < 0xDC00 || low > 0xDFFF) Fail("unpaired surrogate in a \\u escape");
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        } else if (code >= 0xDC00 && code <= 0xDFFF) {
                            Fail("unpaired surrogate in a \\u escape");
                        }
                        AppendUtf8(out, code);
                        break;
                    }
                    default: Fail(std::string("unknown escape '\\") + e + "'");
                }
                continue;
            }
            if (static_cast<unsigned char>(c) >= 0x80) {
                CopyUtf8(out);
                continue;
            }
            out += c;
            ++pos_;
        }
    }

    std::string_view text_;
    // Next unread byte. It stays at or below text_.size(), which the substr calls need, as they
    // throw for a start beyond the end.
    size_t pos_ = 0;
    // Running position of value starts, for Value::line/column.
    size_t markPos_ = 0;
    // These belong to markPos_, not to pos_, and lag behind the cursor while a value is being
    // read.
    int line_ = 1;
    int column_ = 1;
};

// ---------------------------------------------------------------- writing

void WriteString(std::string& out, const std::string& s) {
    static const char* const kHex = "0123456789abcdef";
    out += '"';
    for (const char c : s) {
        // Unsigned, so that UTF-8 bytes fail the test below 0x20 and go out unchanged, and so that
        // both kHex indexes stay within 0 to 15.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Looks below v, not at v itself. An object counts at once, even an empty one, and only arrays are
// searched deeper, so [[{}]] gives true and [[1]] false.
bool HoldsObject(const Value& v) {
    for (const Value& item : v.items())
        if (item.isObject() || (item.isArray() && HoldsObject(item))) return true;
    return false;
}

// indent is the level of v itself. The caller has already written the padding and any key before
// it, and adds whatever follows.
void WriteValue(std::string& out, const Value& v, int indent, bool inline_) {
    switch (v.kind()) {
        case Value::Kind::Null: out += "null"; return;
        case Value::Kind::Bool: out += v.boolValue() ? "true" : "false"; return;
        case Value::Kind::Number: out += v.text(); return;
        case Value::Kind::String: WriteString(out, v.text()); return;
        case Value::Kind::Array:
        case Value::Kind::Object: break;
    }
    const bool isObject = v.isObject();
    const char open = isObject ? '{' : '[';
    const char close = isObject ? '}' : ']';
    if (v.items().empty()) {
        out += open;
        out += close;
        return;
    }
    // Inside a one-line parent the answer is already known, so the subtree is not searched again.
    // {"a": [1, 2]} stays on one line, while {"a": {}} takes three because its value is an object.
    const bool oneLine = inline_ || !HoldsObject(v);
    const std::string pad(static_cast<size_t>(indent + 1) * 2, ' ');
    out += open;
    for (size_t i = 0; i < v.items().size(); ++i) {
        // The space is left out before a line break so that no line ends in white space.
        if (i > 0) out += oneLine ? ", " : ",";
        if (!oneLine) {
            out += '\n';
            out += pad;
        }
        if (isObject) {
            WriteString(out, v.keys()[i]);
            out += ": ";
        }
        WriteValue(out, v.items()[i], indent + 1, oneLine);
    }
    if (!oneLine) {
        out += '\n';
        // The closing bracket lines up with the line the container began on, one level less than
        // its items.
        out.append(static_cast<size_t>(indent) * 2, ' ');
    }
    out += close;
}

std::string Describe(std::string_view path) { return path.empty() ? std::string("the value") : std::string(path); }

[[noreturn]] void FailShape(const Value& v, std::string_view path, const std::string& what) {
    std::string message = Describe(path) + " " + what;
    if (v.line > 0) message += " (JSON line " + std::to_string(v.line) + ", column " + std::to_string(v.column) + ")";
    throw Error(message);
}

}  // namespace

// The view has to stay valid only during the call, since the returned tree owns its text.
Value Parse(std::string_view text) { return Parser(text).ParseDocument(); }

std::string Write(const Value& v) {
    std::string out;
    WriteValue(out, v, 0, false);
    return out;
}

// ---------------------------------------------------------------- typed reads

bool ToBool(const Value& v, std::string_view path) {
    if (!v.isBool()) FailShape(v, path, "must be true or false, not " + std::string(KindName(v.kind())));
    return v.boolValue();
}

int32_t ToInt32(const Value& v, std::string_view path) {
    if (!v.isNumber()) FailShape(v, path, "must be an integer, not " + std::string(KindName(v.kind())));
    const std::string& text = v.text();
    // Read as 64 bits so that a value just outside int32, such as 2147483648, still parses and is
    // caught by the range test. Longer numbers fail in from_chars and end at the same range
    // message.
    int64_t n = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), n);
    if (result.ec == std::errc() && result.ptr == text.data() + text.size() &&
        n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(n);
    // Tells the two failures apart. "1.0" and "1e2" stop from_chars early and are refused as
    // non-integers even though their values are whole; what remains is too large or too small.
    if (text.find_first_of(".eE") != std::string::npos) FailShape(v, path, "must be an integer, not " + Shown(text));
    FailShape(v, path, "is out of the 32-bit integer range: " + Shown(text));
}

float ToFloat(const Value& v, std::string_view path) {
    if (v.isString()) {
        // Only the exact names pass; a quoted number such as "1.5" is refused.
        if (auto special = SpecialFloatName(v.text())) return *special;
        FailShape(v, path, "must be a number or \"NaN\", \"Infinity\", \"-Infinity\", not " + Quoted(v.text()));
    }
    if (!v.isNumber()) FailShape(v, path, "must be a number, not " + std::string(KindName(v.kind())));
    if (auto f = NumberTextToFloat(v.text())) return *f;
    // Since the text is already a valid JSON number, only its range can fail here, as with 1e39.
    FailShape(v, path, "is outside the range of a 32-bit float: " + Shown(v.text()));
}

// The reference points into v, so it must not be used after v is changed or destroyed.
const std::string& ToString(const Value& v, std::string_view path) {
    if (!v.isString()) FailShape(v, path, "must be a string, not " + std::string(KindName(v.kind())));
    return v.text();
}

// Hands back v itself, so a check can sit inside an expression such as ExpectArray(v,
// path).items(). A temporary passed in would be gone after that full expression.
const Value& ExpectArray(const Value& v, std::string_view path) {
    if (!v.isArray()) FailShape(v, path, "must be an array, not " + std::string(KindName(v.kind())));
    return v;
}

const Value& ExpectObject(const Value& v, std::string_view path) {
    if (!v.isObject()) FailShape(v, path, "must be an object, not " + std::string(KindName(v.kind())));
    return v;
}

}  // namespace json
