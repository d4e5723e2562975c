#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "stagedata/nrbf/Object.h"
#include "stagedata/nrbf/TypeInfo.h"
#include "stagedata/nrbf/Value.h"

namespace nrbf {

// An array of any shape. Items are addressed by their flat index, the last
// dimension varying fastest ([0,0], [0,1], ...). Only non-null items are
// stored, so a stream that declares a huge array of nulls costs nothing.
class ArrayObject : public Object {
public:
    struct Entry {
        std::int32_t index;
        Value value;
    };

    // Throws std::invalid_argument for a rank the kind does not allow, a
    // negative length, or more than 2^31 - 1 items in all.
    ArrayObject(ArrayKind kind, std::vector<std::int32_t> lengths, TypeInfo elementType,
                std::vector<std::int32_t> lowerBounds = {});

    ArrayKind kind() const { return kind_; }
    std::size_t rank() const { return lengths_.size(); }
    const std::vector<std::int32_t>& lengths() const { return lengths_; }
    // One per dimension; zeros unless the kind has lower bounds.
    const std::vector<std::int32_t>& lowerBounds() const { return lowerBounds_; }
    const TypeInfo& elementType() const { return elementType_; }
    std::int32_t size() const { return size_; }

    // Null for an empty item; throws std::out_of_range outside the array.
    const Value& at(std::int32_t index) const;
    // [x, y] of a rank-2 array, both counted from 0.
    const Value& at(std::int32_t x, std::int32_t y) const;
    void set(std::int32_t index, Value value);
    void set(std::int32_t x, std::int32_t y, Value value);

    // The non-null items in index order.
    std::span<const Entry> entries() const { return entries_; }
    // Appends an item after every stored one (readers fill arrays in order)
    // and returns its position among the entries.
    std::size_t append(std::int32_t index, Value value);
    void replaceEntry(std::size_t position, Value value) { entries_.at(position).value = std::move(value); }

    // "eUnitColor[] item 3 (record at byte 88)": names an item in messages.
    std::string where(std::int32_t index) const;

private:
    std::int32_t flatIndex(std::int32_t x, std::int32_t y) const;

    ArrayKind kind_;
    std::vector<std::int32_t> lengths_;
    std::vector<std::int32_t> lowerBounds_;
    TypeInfo elementType_;
    std::int32_t size_ = 0;
    std::vector<Entry> entries_;
};

// Shapes a reader and a writer must agree on.
bool rankAllowed(ArrayKind kind, std::size_t rank);
inline constexpr std::size_t kMaxRank = 32;

}  // namespace nrbf
