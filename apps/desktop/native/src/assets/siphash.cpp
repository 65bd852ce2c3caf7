/*
 * Implements SipHash in its 64-bit and 128-bit forms with chosen round counts. absorb builds the
 * four-word state from the two key words and runs the message through the compression rounds eight
 * bytes at a time. Each public function then mixes in its own finalization constant, runs the
 * finalization rounds and folds the state into an output word. The 128-bit form finalizes twice
 * from the same state, giving h1 and then h2.
 */
#include "assets/siphash.h"

#include <bit>

namespace tomiza::assets {
namespace {

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    // One SipRound: fixed add, rotate and xor steps on two pairs of words, in the order the
    // algorithm defines.
    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    void rounds(int count) {
        for (int i = 0; i < count; ++i) round();
    }

    std::uint64_t folded() const { return v0 ^ v1 ^ v2 ^ v3; }
};

std::uint64_t load_le64(const std::uint8_t* bytes) {
    std::uint64_t value = 0;
    // Builds the word from the highest byte down, so byte 0 lands in the low bits on any machine
    // byte order.
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// Initialises the state and absorbs the whole message, the length byte included; the 128-bit
// form differs from the 64-bit one by the extra constant mixed into v1.
SipState absorb(int compression_rounds, std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> message,
                bool wide) {
    SipState s{0x736f6d6570736575ULL ^ k0, 0x646f72616e646f6dULL ^ k1, 0x6c7967656e657261ULL ^ k0,
               0x7465646279746573ULL ^ k1};
    if (wide) s.v1 ^= 0xee;

    // Counts only whole eight-byte words. For example, a 13-byte message gives whole = 8 and
    // leaves five tail bytes.
    const std::size_t whole = message.size() - message.size() % 8;
    for (std::size_t offset = 0; offset < whole; offset += 8) {
        const std::uint64_t m = load_le64(message.data() + offset);
        s.v3 ^= m;
        s.rounds(compression_rounds);
        s.v0 ^= m;
    }

    // The last word holds the length modulo 256 in its top byte and the tail bytes below it. An
    // empty message therefore gives a last word of 0.
    std::uint64_t last = static_cast<std::uint64_t>(message.size() & 0xff) << 56;
    for (std::size_t i = whole; i < message.size(); ++i) {
        last |= static_cast<std::uint64_t>(message[i]) << (8 * (i - whole));
    }
    s.v3 ^= last;
    s.rounds(compression_rounds);
    s.v0 ^= last;
    return s;
}

}  // namespace

SipHash128 siphash128(int compression_rounds, int finalization_rounds, std::uint64_t k0, std::uint64_t k1,
                      std::span<const std::uint8_t> message) {
    SipState s = absorb(compression_rounds, k0, k1, message, true);
    s.v2 ^= 0xee;
    s.rounds(finalization_rounds);
    SipHash128 out;
    out.h1 = s.folded();
    // h2 continues from the state left after h1, with a different constant mixed into v1 before
    // further rounds.
    s.v1 ^= 0xdd;
    s.rounds(finalization_rounds);
    out.h2 = s.folded();
    return out;
}

std::uint64_t siphash64(int compression_rounds, int finalization_rounds, std::uint64_t k0, std::uint64_t k1,
                        std::span<const std::uint8_t> message) {
    SipState s = absorb(compression_rounds, k0, k1, message, false);
    s.v2 ^= 0xff;
    s.rounds(finalization_rounds);
    return s.folded();
}

}  // namespace tomiza::assets
