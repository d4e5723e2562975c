#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "platform/Files.h"

namespace platform {
namespace web_storage {

std::optional<std::string> Load(const std::string& key)
{
    char* text = reinterpret_cast<char*>(EM_ASM_INT({
        var value = null;
        try { value = window.localStorage.getItem(UTF8ToString($0)); } catch (e) {}
        return value === null ? 0 : allocateUTF8(value);
    }, key.c_str()));
    if (!text) return std::nullopt;
    std::string value(text);
    std::free(text);
    return value;
}

bool Save(const std::string& key, const std::string& text)
{
    return EM_ASM_INT({
        try {
            window.localStorage.setItem(UTF8ToString($0), UTF8ToString($1));
            return 1;
        } catch (e) {
            return 0;
        }
    }, key.c_str(), text.c_str()) != 0;
}

}  // namespace web_storage

PreferencesMirror::PreferencesMirror(std::filesystem::path file, std::string key)
    : m_file(std::move(file)), m_key(std::move(key)) {}

void PreferencesMirror::Restore()
{
    std::error_code ec;
    if (auto text = web_storage::Load(m_key)) {
        std::filesystem::create_directories(m_file.parent_path(), ec);
        WriteFileAtomically(m_file, *text);
        m_stored = *text;
    }
    m_seenWrites = CompletedAtomicWrites();
}

void PreferencesMirror::Sync()
{
    // Any completed write may be the preferences; the file's bytes decide.
    const uint64_t writes = CompletedAtomicWrites();
    if (writes == m_seenWrites) return;
    m_seenWrites = writes;
    auto bytes = ReadFileBytes(m_file);
    if (!bytes) return;
    std::string text(bytes->begin(), bytes->end());
    if (text == m_stored) return;
    m_stored = std::move(text);
    if (!web_storage::Save(m_key, m_stored) && !m_warned) {
        m_warned = true;
        std::fprintf(stderr, "bloomlight: the browser does not keep this site's data; progress lasts until the page closes\n");
    }
}

std::string WebDeviceIdentifier()
{
    const std::string key = "bloomlight/device";
    if (auto stored = web_storage::Load(key); stored && !stored->empty()) return *stored;
    std::random_device random;  // the browser's crypto.getRandomValues
    std::ostringstream hex;
    hex << std::hex << random() << random();
    web_storage::Save(key, hex.str());
    return hex.str();
}

}  // namespace platform
