/*
 * Reads ProductName and CurrentBuildNumber from the CurrentVersion registry key and hands both to
 * edition_name; a value that cannot be read arrives as nullopt.
 */
#include "platform/os_info.h"

#include <windows.h>

#include "platform/windows/edition_name.h"
#include "platform/windows/wide_text.h"

namespace tomiza::platform {
namespace {

std::optional<std::string> read_current_version(const wchar_t* value) {
    const wchar_t* key = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, value, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The first call only measures; one spare unit leaves room for a terminator, and wcsnlen below
    // cuts at the first null so no terminator is kept.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, value, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    text.resize(wcsnlen(text.c_str(), text.size()));
    return windows::from_wide(text);
}

}  // namespace

std::string os_display_name() {
    return windows::edition_name(read_current_version(L"ProductName"), read_current_version(L"CurrentBuildNumber"));
}

}  // namespace tomiza::platform
