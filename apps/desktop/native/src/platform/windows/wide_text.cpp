/*
 * Turns a system error code into the system's message, with trailing line breaks and spaces
 * removed, or into "system error N" when the system has no text for that code.
 */
#include "platform/windows/wide_text.h"

namespace tomiza::platform::windows {

std::string system_error_text(DWORD code) {
    wchar_t* buffer = nullptr;
    // Language 0 lets the system choose the message language.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (length > 0 && buffer != nullptr) text.assign(buffer, length);
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    if (text.empty()) return "system error " + std::to_string(code);
    return from_wide(text);
}

}  // namespace tomiza::platform::windows
