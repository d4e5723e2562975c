#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace nrbf {

enum class ObjectKind { Class, Array, String };

// A node of an object graph. `offset` is where a reader found its record, so
// later checks can point at the bytes at fault.
class Object {
public:
    explicit Object(ObjectKind kind) : kind_(kind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind kind() const { return kind_; }
    std::optional<std::size_t> offset() const { return offset_; }
    void setOffset(std::size_t offset) { offset_ = offset; }

private:
    ObjectKind kind_;
    std::optional<std::size_t> offset_;
};

class StringObject : public Object {
public:
    explicit StringObject(std::string text) : Object(ObjectKind::String), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// " (record at byte N)" when the offset is known, else "".
std::string atRecord(const Object& object);

}  // namespace nrbf
