#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>

namespace tomiza::updater {

// Hands the stream's content to `consume` in order, a bounded piece at a time, so a large file is
// hashed without being held whole; false when a read failed.
bool read_in_chunks(std::istream& in, const std::function<void(const unsigned char* data, std::size_t size)>& consume);

// The SHA-256 of the file's content as 64 lower-case hex digits; nullopt when it cannot be read.
std::optional<std::string> sha256_hex_of_file(const std::filesystem::path& file);

}  // namespace tomiza::updater
