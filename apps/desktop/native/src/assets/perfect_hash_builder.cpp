/*
 * Searches for a perfect hash over a fixed list of keys. build_perfect_hash draws candidate hash
 * keys from a seeded splitmix64 sequence. For each candidate, try_hash_key hashes every key,
 * groups the keys into buckets by g, and gives each bucket a displacement pair by brute force. The
 * slot formula is the same as index_slot's, so lookups land where the build placed each key.
 */
#include "assets/perfect_hash_builder.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace tomiza::assets {
namespace {

constexpr int max_hash_key_attempts = 64;

// Advances the caller's state by a fixed step and mixes the result, so successive calls give the
// next key of one repeatable sequence.
std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Places the buckets, largest first; each bucket takes the first (d1, d2) under which all its
// keys fall on free slots that differ from each other.
std::optional<PerfectHashLayout> try_hash_key(const std::vector<std::string>& keys, std::size_t pair_count,
                                              std::uint64_t hash_key) {
    // There is one slot per key, so a successful placement fills every slot.
    const auto slot_count = static_cast<std::uint32_t>(keys.size());
    std::vector<KeyHashes> hashes;
    hashes.reserve(keys.size());
    for (const auto& key : keys) hashes.push_back(hash_index_key(key, hash_key));

    std::vector<std::vector<std::size_t>> buckets(pair_count);
    for (std::size_t i = 0; i < keys.size(); ++i) buckets[hashes[i].g % pair_count].push_back(i);
    std::vector<std::size_t> order(pair_count);
    std::iota(order.begin(), order.end(), 0);
    // Larger buckets are placed while most slots are still free. stable_sort keeps buckets of
    // equal size in index order, which keeps the layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

    // Marks a slot that no key has taken yet.
    constexpr std::size_t empty = static_cast<std::size_t>(-1);
    PerfectHashLayout layout{hash_key, std::vector<DisplacementPair>(pair_count), std::vector<std::size_t>(slot_count, empty)};

    for (std::size_t bucket_index : order) {
        const auto& bucket = buckets[bucket_index];
        if (bucket.empty()) continue;
        bool placed = false;
        // Both displacements run from 0 to slot_count-1, so a bucket is tried against at most
        // slot_count squared pairs.
        for (std::uint32_t d1 = 0; d1 < slot_count && !placed; ++d1) {
            for (std::uint32_t d2 = 0; d2 < slot_count && !placed; ++d2) {
                std::vector<std::uint32_t> slots;
                slots.reserve(bucket.size());
                const DisplacementPair pair{d1, d2};
                bool fits = true;
                for (std::size_t key_index : bucket) {
                    const KeyHashes& h = hashes[key_index];
                    // Same formula as index_slot. With a single key, every slot is 0 and the pair
                    // (0, 0) fits at once.
                    const std::uint32_t slot = (pair.d2 + h.f1 * pair.d1 + h.f2) % slot_count;
                    if (layout.slot_keys[slot] != empty ||
                        std::find(slots.begin(), slots.end(), slot) != slots.end()) {
                        fits = false;
                        break;
                    }
                    slots.push_back(slot);
                }
                if (!fits) continue;
                layout.pairs[bucket_index] = pair;
                for (std::size_t i = 0; i < bucket.size(); ++i) layout.slot_keys[slots[i]] = bucket[i];
                placed = true;
            }
        }
        // One bucket that cannot be placed fails the whole hash key, and the caller moves on to
        // the next one.
        if (!placed) return std::nullopt;
    }
    return layout;
}

}  // namespace

std::optional<PerfectHashLayout> build_perfect_hash(const std::vector<std::string>& keys, std::size_t pair_count) {
    if (keys.empty() || pair_count == 0) return std::nullopt;
    // Duplicate keys would always share a slot, so they are rejected before any search.
    if (std::set<std::string>(keys.begin(), keys.end()).size() != keys.size()) return std::nullopt;
    // With a fixed seed the candidate hash keys, and so the layout, are the same on every build.
    std::uint64_t state = 0x746f6d697a61ULL;
    for (int attempt = 0; attempt < max_hash_key_attempts; ++attempt) {
        if (auto layout = try_hash_key(keys, pair_count, splitmix64(state))) return layout;
    }
    return std::nullopt;
}

}  // namespace tomiza::assets
