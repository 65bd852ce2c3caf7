#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tomiza::updater {

// The SHA-256 of the file's content as 64 lower-case hex digits; nullopt when it cannot be read.
std::optional<std::string> sha256_hex_of_file(const std::filesystem::path& file);

}  // namespace tomiza::updater
