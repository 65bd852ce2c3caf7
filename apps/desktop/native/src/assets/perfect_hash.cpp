/*
 * Finds the slot of a key in a perfect hash built ahead of time. The key's bytes are hashed once
 * with SipHash-1-3, and the three numbers taken from that hash pick a displacement pair and move
 * the key to its slot.
 */
#include "assets/perfect_hash.h"

#include "assets/siphash.h"

namespace tomiza::assets {

KeyHashes hash_index_key(std::string_view key, std::uint64_t hash_key) {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    const SipHash128 h = siphash13_128(0, hash_key, bytes);
    // g is the high half of h1, f1 is its low half, and f2 is the low half of h2; the high half of
    // h2 is not used.
    return KeyHashes{static_cast<std::uint32_t>(h.h1 >> 32), static_cast<std::uint32_t>(h.h1),
                     static_cast<std::uint32_t>(h.h2)};
}

std::uint32_t index_slot(const KeyHashes& hashes, std::span<const DisplacementPair> pairs, std::uint32_t slot_count) {
    const auto pair_count = static_cast<std::uint32_t>(pairs.size());
    // pairs must not be empty and slot_count must be nonzero, since both are divisors.
    const DisplacementPair& pair = pairs[hashes.g % pair_count];
    // Unsigned 32-bit arithmetic wraps, which is the modulo 2^32 the index is defined with.
    const std::uint32_t displaced = pair.d2 + hashes.f1 * pair.d1 + hashes.f2;
    return displaced % slot_count;
}

}  // namespace tomiza::assets
