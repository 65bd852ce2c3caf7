#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tomiza::assets {

// Decompresses one complete Brotli stream into a new buffer that starts at the compressed size
// and grows as needed, 4,096 bytes at a time. Nothing when the stream is damaged or truncated.
std::optional<std::string> decompress_brotli(std::span<const std::uint8_t> stream);

}  // namespace tomiza::assets
