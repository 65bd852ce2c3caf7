#pragma once

#include "assets/perfect_hash.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tomiza::assets {

// What the build stores: the hash key, the pairs, and for every slot the position of the key
// that lands there in the caller's key list.
struct PerfectHashLayout {
    std::uint64_t hash_key = 0;
    std::vector<DisplacementPair> pairs;
    std::vector<std::size_t> slot_keys;
};

// Finds a hash key and displacement pairs that send every key to a slot of its own. Hash keys
// are tried in a fixed sequence, so the same keys always give the same layout. Nothing when
// the keys are empty, hold a duplicate, or no layout is found.
std::optional<PerfectHashLayout> build_perfect_hash(const std::vector<std::string>& keys, std::size_t pair_count);

}  // namespace tomiza::assets
