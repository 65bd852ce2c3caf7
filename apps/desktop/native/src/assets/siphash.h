#pragma once

#include <cstdint>
#include <span>

namespace tomiza::assets {

// Both halves of a 128-bit SipHash result, in the order the algorithm produces them.
struct SipHash128 {
    std::uint64_t h1 = 0;
    std::uint64_t h2 = 0;
};

// SipHash with a chosen number of compression and finalization rounds, in its 128-bit form.
// The asset index uses 1 and 3; the generic form lets the published 2-4 vectors check the rounds.
SipHash128 siphash128(int compression_rounds, int finalization_rounds, std::uint64_t k0, std::uint64_t k1,
                      std::span<const std::uint8_t> message);

inline SipHash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> message) {
    return siphash128(1, 3, k0, k1, message);
}

// The 64-bit form, used only to check the round function against the published vectors.
std::uint64_t siphash64(int compression_rounds, int finalization_rounds, std::uint64_t k0, std::uint64_t k1,
                        std::span<const std::uint8_t> message);

}  // namespace tomiza::assets
