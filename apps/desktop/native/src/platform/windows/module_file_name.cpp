/*
 * Reads a module's path through a fill callback with a buffer that starts at MAX_PATH units and
 * doubles, capped at 32768.
 */
#include "platform/windows/module_file_name.h"

#include <algorithm>

namespace tomiza::platform::windows {

std::optional<std::wstring> read_growing(const std::function<DWORD(wchar_t* buffer, DWORD size)>& fill) {
    constexpr std::size_t limit = 32768;
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::nullopt;
        // A length equal to the buffer size means the name was cut short; e.g. 260 units in a
        // 260-unit buffer retries with 520.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        if (buffer.size() >= limit) return std::nullopt;
        buffer.resize(std::min(buffer.size() * 2, limit));
    }
}

std::optional<std::wstring> module_file_name(HMODULE module) {
    return read_growing([module](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(module, buffer, size); });
}

}  // namespace tomiza::platform::windows
