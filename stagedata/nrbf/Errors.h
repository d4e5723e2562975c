#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nrbf {

// A name or text from the stream as a message shows it: whole when short,
// else its first bytes and its length ("TovDat…" (15728640 bytes)), so that a
// huge value never makes a huge message. `quoted` adds the quotes.
std::string shown(std::string_view text);
std::string quoted(std::string_view text);

// A stream that is not a well-formed object graph, or a graph that does not
// have the shape its reader asked for. The message names what was wrong and,
// where known, the byte offset of the record at fault.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message);
    FormatError(const std::string& message, std::size_t offset);

    std::optional<std::size_t> offset() const { return offset_; }

private:
    std::optional<std::size_t> offset_;
};

// A graph the writer cannot encode (a value that contradicts its declared
// type, a value-type cycle, an invalid string ...). Nothing is written.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace nrbf
