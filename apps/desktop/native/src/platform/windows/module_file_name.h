#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace tomiza::platform::windows {

// Paths longer than MAX_PATH exist; GetModuleFileNameW then truncates and answers the buffer's
// size. This calls `fill` (with that contract) with a buffer that doubles until the whole name
// fits, up to the system's limit of 32,767 units. Nullopt when `fill` fails or the limit is passed.
std::optional<std::wstring> read_growing(const std::function<DWORD(wchar_t* buffer, DWORD size)>& fill);

// The full path of a module of this process (nullptr: the executable).
std::optional<std::wstring> module_file_name(HMODULE module);

}  // namespace tomiza::platform::windows
