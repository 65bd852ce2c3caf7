#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace tomiza::platform::windows {

// Creates a new folder in `parent`, named `prefix` and a number, that only the current user may
// enter or change: its access list names the user alone and inherits nothing from the parent.
// The name is new: a folder already there is never taken over. Fails with the system's error text.
Result<std::filesystem::path> create_private_folder(const std::filesystem::path& parent, std::wstring_view prefix);

}  // namespace tomiza::platform::windows
