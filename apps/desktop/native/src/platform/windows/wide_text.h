#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/windows/text_encoding.h"

// wchar_t is a UTF-16 unit on Windows; these adapters let the system's wide strings use the
// portable conversions.
namespace tomiza::platform::windows {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring to_wide(std::string_view text) {
    const std::u16string converted = utf8_to_utf16(text);
    return std::wstring(converted.begin(), converted.end());
}

inline std::string from_wide(std::wstring_view text) {
    return utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

inline bool is_valid_wide(std::wstring_view text) {
    return is_valid_utf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// The system's own description of an error code, without its trailing line break.
std::string system_error_text(DWORD code);

}  // namespace tomiza::platform::windows
