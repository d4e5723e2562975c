#include "stagedata/nrbf/ArrayObject.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "stagedata/nrbf/Errors.h"

namespace nrbf {

bool rankAllowed(ArrayKind kind, std::size_t rank) {
    return isRectangular(kind) ? rank >= 1 && rank <= kMaxRank : rank == 1;
}

ArrayObject::ArrayObject(ArrayKind kind, std::vector<std::int32_t> lengths, TypeInfo elementType,
                         std::vector<std::int32_t> lowerBounds)
    : Object(ObjectKind::Array),
      kind_(kind),
      lengths_(std::move(lengths)),
      lowerBounds_(std::move(lowerBounds)),
      elementType_(std::move(elementType)) {
    if (!rankAllowed(kind_, lengths_.size()))
        throw std::invalid_argument("array rank " + std::to_string(lengths_.size()) +
                                    " does not fit its kind");
    if (lowerBounds_.empty()) lowerBounds_.assign(lengths_.size(), 0);
    if (lowerBounds_.size() != lengths_.size())
        throw std::invalid_argument("array needs one lower bound per dimension");
    if (!hasLowerBounds(kind_) && std::any_of(lowerBounds_.begin(), lowerBounds_.end(),
                                              [](std::int32_t b) { return b != 0; }))
        throw std::invalid_argument("only offset arrays have lower bounds");
    std::int64_t total = 1;
    for (std::size_t d = 0; d < lengths_.size(); ++d) {
        if (lengths_[d] < 0) throw std::invalid_argument("array length is negative");
        if (static_cast<std::int64_t>(lowerBounds_[d]) + lengths_[d] >
            std::numeric_limits<std::int32_t>::max() + std::int64_t{1})
            throw std::invalid_argument("array upper bound overflows");
        total *= lengths_[d];
        if (total > std::numeric_limits<std::int32_t>::max())
            throw std::invalid_argument("array has more than 2^31 - 1 items");
    }
    size_ = static_cast<std::int32_t>(total);
}

const Value& ArrayObject::at(std::int32_t index) const {
    static const Value null;
    if (index < 0 || index >= size_) throw std::out_of_range("array index out of range");
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), index,
                                     [](const Entry& e, std::int32_t i) { return e.index < i; });
    return (it != entries_.end() && it->index == index) ? it->value : null;
}

const Value& ArrayObject::at(std::int32_t x, std::int32_t y) const { return at(flatIndex(x, y)); }

void ArrayObject::set(std::int32_t index, Value value) {
    if (index < 0 || index >= size_) throw std::out_of_range("array index out of range");
    auto it = std::lower_bound(entries_.begin(), entries_.end(), index,
                               [](const Entry& e, std::int32_t i) { return e.index < i; });
    const bool present = it != entries_.end() && it->index == index;
    if (value.isNull()) {
        if (present) entries_.erase(it);
    } else if (present) {
        it->value = std::move(value);
    } else {
        entries_.insert(it, Entry{index, std::move(value)});
    }
}

void ArrayObject::set(std::int32_t x, std::int32_t y, Value value) {
    set(flatIndex(x, y), std::move(value));
}

std::size_t ArrayObject::append(std::int32_t index, Value value) {
    if (index < 0 || index >= size_ || (!entries_.empty() && entries_.back().index >= index))
        throw std::out_of_range("array items must be appended in index order");
    entries_.push_back(Entry{index, std::move(value)});
    return entries_.size() - 1;
}

std::int32_t ArrayObject::flatIndex(std::int32_t x, std::int32_t y) const {
    if (lengths_.size() != 2) throw std::out_of_range("array is not two-dimensional");
    if (x < 0 || x >= lengths_[0] || y < 0 || y >= lengths_[1])
        throw std::out_of_range("array index out of range");
    return x * lengths_[1] + y;
}

std::string ArrayObject::where(std::int32_t index) const {
    return shown(elementType_.displayName()) + "[] item " + std::to_string(index) + atRecord(*this);
}

}  // namespace nrbf
