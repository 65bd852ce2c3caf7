#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tomiza::assets {

// One displacement pair of a compress-hash-displace index.
struct DisplacementPair {
    std::uint32_t d1 = 0;
    std::uint32_t d2 = 0;
};

// The three numbers a key contributes to the index: which pair it uses (g) and where that pair
// moves it (f1, f2).
struct KeyHashes {
    std::uint32_t g = 0;
    std::uint32_t f1 = 0;
    std::uint32_t f2 = 0;
};

// A perfect hash fixed at build time: the hash key and the displacement pairs.
struct PerfectHashIndex {
    std::uint64_t hash_key = 0;
    std::span<const DisplacementPair> pairs;
};

// SipHash-1-3 (128-bit) of the key's bytes, keyed with 0 and the index's hash key.
KeyHashes hash_index_key(std::string_view key, std::uint64_t hash_key);

// The slot of a key: (d2 + f1 * d1 + f2) modulo 2^32, then modulo the slot count.
std::uint32_t index_slot(const KeyHashes& hashes, std::span<const DisplacementPair> pairs, std::uint32_t slot_count);

inline std::uint32_t index_slot(std::string_view key, const PerfectHashIndex& index, std::uint32_t slot_count) {
    return index_slot(hash_index_key(key, index.hash_key), index.pairs, slot_count);
}

}  // namespace tomiza::assets
