/*
 * Tests the perfect-hash layout builder against the lookup that reads it at run time. Key sets
 * shaped like a web build, plus edge sets, go through `build_perfect_hash`, and each key is then
 * looked up with `index_slot` to check that it lands in a distinct slot and that the builder
 * recorded that slot. Further tests pin reproducibility, the inputs that are refused, the slot
 * arithmetic with its 32-bit wrap, and how `hash_index_key` splits a SipHash-1-3 128-bit result.
 */
#include "assets/perfect_hash.h"
#include "assets/perfect_hash_builder.h"
#include "assets/siphash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace tomiza::assets {
namespace {

// Keys shaped like a real web build: the page, four scripts, a stylesheet and many fonts.
std::vector<std::string> web_build_keys(std::size_t font_count) {
    std::vector<std::string> keys{"/index.html", "/assets/index-Bq3x_9aZ.js", "/assets/index-C0dE-f12.css",
                                  "/assets/vendor-ui-AbCdEf12.js", "/assets/vendor-dom-x_Yz0123.js",
                                  "/assets/vendor-livekit-Zz99-aa0.js"};
    for (std::size_t i = 0; i < font_count; ++i) {
        // Odd `i` gives `.woff` and even `i` gives `.woff2`, so `i = 1` adds
        // `/assets/inter-latin-401-normal-h1.woff`; the whole set has 6 + `font_count` keys, so
        // 101 fonts make 107.
        keys.push_back("/assets/inter-latin-" + std::to_string(400 + i) + "-normal-h" + std::to_string(i) +
                       (i % 2 ? ".woff" : ".woff2"));
    }
    return keys;
}

struct LayoutCase {
    const char* name;
    std::vector<std::string> keys;
    std::size_t pair_count;
};

class PerfectHashLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PerfectHashLayouts, EveryKeyGetsASlotOfItsOwnThroughTheLookup) {
    const auto& p = GetParam();
    const auto layout = build_perfect_hash(p.keys, p.pair_count);
    ASSERT_TRUE(layout.has_value());
    ASSERT_EQ(layout->pairs.size(), p.pair_count);
    ASSERT_EQ(layout->slot_keys.size(), p.keys.size());

    const PerfectHashIndex index{layout->hash_key, layout->pairs};
    std::vector<bool> taken(p.keys.size(), false);
    for (std::size_t k = 0; k < p.keys.size(); ++k) {
        // The slot count passed is the number of keys, so the table has no empty slots.
        const std::uint32_t slot = index_slot(p.keys[k], index, static_cast<std::uint32_t>(p.keys.size()));
        ASSERT_LT(slot, p.keys.size());
        // `taken` proves no two keys share a slot, and the next check proves the builder placed
        // each key where the lookup finds it.
        EXPECT_FALSE(taken[slot]) << p.keys[k];
        taken[slot] = true;
        EXPECT_EQ(layout->slot_keys[slot], k) << p.keys[k];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PerfectHashLayouts,
    ::testing::Values(LayoutCase{"the_page_hash_map", {"/index.html"}, 1},
                      LayoutCase{"a_small_build", web_build_keys(3), 22},
                      LayoutCase{"a_full_build", web_build_keys(101), 22},
                      LayoutCase{"keys_differing_only_in_case", {"/a.js", "/A.js", "/a.JS", "/A.JS"}, 22}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(PerfectHashBuilder, IsReproducible) {
    const auto keys = web_build_keys(40);
    const auto first = build_perfect_hash(keys, 22);
    const auto second = build_perfect_hash(keys, 22);
    ASSERT_TRUE(first && second);
    // Equal hash keys and slot orders for equal input mean the layout depends only on the keys and
    // the pair count.
    EXPECT_EQ(first->hash_key, second->hash_key);
    EXPECT_EQ(first->slot_keys, second->slot_keys);
}

TEST(PerfectHashBuilder, RefusesKeySetsWithoutAPerfectHash) {
    // No keys, a repeated key and zero pairs each give an empty optional rather than a layout.
    EXPECT_FALSE(build_perfect_hash({}, 22));
    EXPECT_FALSE(build_perfect_hash({"/index.html", "/index.html"}, 22));
    EXPECT_FALSE(build_perfect_hash({"/index.html"}, 0));
}

TEST(IndexSlot, PicksThePairByGAndWrapsAtTwoToThe32) {
    // Pairs 2 to 21 are zero; with 22 pairs, `g = 23` and `g = 22` pick pairs 1 and 0, as traced
    // below.
    const DisplacementPair pairs[22] = {{0, 0}, {2, 3}};
    // g = 23 selects pair 1; 3 + 0xffffffff * 2 + 5 wraps to 6 modulo 2^32.
    EXPECT_EQ(index_slot(KeyHashes{23, 0xffffffffu, 5}, pairs, 107), 6u);
    // g = 22 selects pair 0: the slot is f2 modulo the slot count.
    EXPECT_EQ(index_slot(KeyHashes{22, 0xffffffffu, 250}, pairs, 107), 250u % 107u);
}

TEST(IndexKeyHash, KeysSipHashWithZeroThenTheHashKeyAndSplitsTheHalves) {
    const std::string key = "/assets/index-Bq3x_9aZ.js";
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    for (const std::uint64_t hash_key : {0x0ULL, 0x1ULL, 0xdeadbeefcafef00dULL}) {
        const SipHash128 h = siphash13_128(0, hash_key, bytes);
        const KeyHashes k = hash_index_key(key, hash_key);
        // `g` is the high half of `h1` and `f1` its low half; only the low half of `h2` is used,
        // as `f2`.
        EXPECT_EQ(k.g, static_cast<std::uint32_t>(h.h1 >> 32));
        EXPECT_EQ(k.f1, static_cast<std::uint32_t>(h.h1 & 0xffffffffu));
        EXPECT_EQ(k.f2, static_cast<std::uint32_t>(h.h2 & 0xffffffffu));
        // The key words are not interchangeable: swapping them changes the hashes.
        const SipHash128 swapped = siphash13_128(hash_key, 0, bytes);
        // With a zero hash key both orders make the same call, so only non-zero keys can show a
        // difference.
        if (hash_key != 0) {
            EXPECT_NE(swapped.h1, h.h1);
        }
    }
}

}  // namespace
}  // namespace tomiza::assets
