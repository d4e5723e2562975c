/*
 * Turns a FILE argument into a stage in two steps: the bytes are read under a size limit, then
 * their first characters choose between the binary decoder and the JSON parser. LoadStage joins
 * the steps and puts the path before any error message. The other two functions therefore report
 * reasons without a file name.
 */
#include "tools/bloomlight_stage/StageInput.h"

#include <exception>
#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>

#include "platform/Files.h"
#include "tools/bloomlight_stage/Command.h"
#include "json/Json.h"
#include "tools/bloomlight_stage/StageJson.h"

namespace stagetool {

std::vector<uint8_t> ReadInputFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) throw ToolError("no such file");
    if (std::filesystem::is_directory(status)) throw ToolError("is a directory, not a file");
    // Devices and pipes could stream without end: only plain files are read.
    if (!std::filesystem::is_regular_file(status)) throw ToolError("is not a regular file");
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxInputBytes)
        throw ToolError(std::to_string(size) + " bytes is more than any stage (limit " +
                        std::to_string(kMaxInputBytes) + ")");
    std::string error;
    // The limit is passed again because the size query may have failed, or the file may have grown
    // since.
    auto bytes = platform::ReadFileBytes(path, &error, kMaxInputBytes);
    if (!bytes) throw ToolError("cannot read it" + (error.empty() ? std::string() : ": " + error));
    return std::move(*bytes);
}

LoadedStage DecodeStage(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) throw ToolError("the file is empty");
    if (bytes[0] == 0x00) return {StageRecords::Decode(bytes), InputKind::StageFile};
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t first = text.find_first_not_of(" \t\r\n");
    // Leading whitespace is skipped only for this test; the parser gets the whole text, so its
    // positions match the file.
    if (first != std::string_view::npos && text[first] == '{')
        return {StageFromJson(json::Parse(text)), InputKind::Json};
    throw ToolError("neither a stage file (NRBF stream) nor stage JSON");
}

LoadedStage LoadStage(const std::string& path) {
    try {
        return DecodeStage(ReadInputFile(path));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw ToolError(path + ": " + e.what());
    }
}

}  // namespace stagetool
