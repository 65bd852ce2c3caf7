/*
 * Checks the SipHash implementation against reference vectors. The 64-bit form is run with rounds
 * 2-4 and 1-3 over counting messages whose lengths sit around the 8-byte block edges. The 128-bit
 * form's two halves are laid out as 16 little-endian bytes and compared with the reference output.
 */
#include "assets/siphash.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tomiza::assets {
namespace {

// The published vectors use the key 00 01 .. 0f and the messages 00 01 .. (n - 1).
constexpr std::uint64_t vector_k0 = 0x0706050403020100ULL;
constexpr std::uint64_t vector_k1 = 0x0f0e0d0c0b0a0908ULL;

// Byte `i` of the message is `i`, so length 3 gives 00 01 02 and length 0 gives an empty message.
std::vector<std::uint8_t> counting_message(std::size_t length) {
    std::vector<std::uint8_t> message(length);
    for (std::size_t i = 0; i < length; ++i) message[i] = static_cast<std::uint8_t>(i);
    return message;
}

struct Sip64Case {
    // `c` and `d` are the round counts passed straight to `siphash64`, in the order SipHash-c-d
    // names them.
    int c, d;
    std::uint64_t k0, k1;
    std::size_t length;
    std::uint64_t expected;
};

class SipHash64Vectors : public ::testing::TestWithParam<Sip64Case> {};

TEST_P(SipHash64Vectors, MatchesTheReference) {
    const auto& p = GetParam();
    EXPECT_EQ(siphash64(p.c, p.d, p.k0, p.k1, counting_message(p.length)), p.expected);
}

INSTANTIATE_TEST_SUITE_P(
    RoundsAndBlockEdges, SipHash64Vectors,
    ::testing::Values(
        // 2-4 with the reference key: empty, one byte, just below, at and above a block.
        Sip64Case{2, 4, vector_k0, vector_k1, 0, 0x726fdb47dd0e0e31ULL},
        Sip64Case{2, 4, vector_k0, vector_k1, 1, 0x74f839c593dc67fdULL},
        Sip64Case{2, 4, vector_k0, vector_k1, 7, 0xab0200f58b01d137ULL},
        Sip64Case{2, 4, vector_k0, vector_k1, 8, 0x93f5f5799a932462ULL},
        Sip64Case{2, 4, vector_k0, vector_k1, 15, 0xa129ca6149be45e5ULL},
        Sip64Case{2, 4, vector_k0, vector_k1, 63, 0x958a324ceb064572ULL},
        // 1-3, the rounds the asset index uses, with the zero key.
        Sip64Case{1, 3, 0, 0, 0, 0xd1fba762150c532cULL},
        Sip64Case{1, 3, 0, 0, 1, 0x68a914128e01e473ULL}));

TEST(SipHash128, MatchesTheReferenceVectors) {
    struct Case {
        std::size_t length;
        std::array<std::uint8_t, 16> bytes;
    };
    const Case cases[] = {
        {0, {0xa3, 0x81, 0x7f, 0x04, 0xba, 0x25, 0xa8, 0xe6, 0x6d, 0xf6, 0x72, 0x14, 0xc7, 0x55, 0x02, 0x93}},
        {1, {0xda, 0x87, 0xc1, 0xd8, 0x6b, 0x99, 0xaf, 0x44, 0x34, 0x76, 0x59, 0x11, 0x9b, 0x22, 0xfc, 0x45}},
    };
    for (const auto& c : cases) {
        const SipHash128 h = siphash128(2, 4, vector_k0, vector_k1, counting_message(c.length));
        std::array<std::uint8_t, 16> out{};
        // Byte `i` of `h1` is bits `8i` to `8i + 7`, so `h1` fills bytes 0 to 7 and `h2` bytes 8
        // to 15, least-significant first.
        for (int i = 0; i < 8; ++i) {
            out[i] = static_cast<std::uint8_t>(h.h1 >> (8 * i));
            out[8 + i] = static_cast<std::uint8_t>(h.h2 >> (8 * i));
        }
        EXPECT_EQ(out, c.bytes) << "message length " << c.length;
    }
}

}  // namespace
}  // namespace tomiza::assets
