#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <sodium.h>

#include "test_support.h"
#include "updater/file_digest.h"

namespace tomiza::updater {
namespace {

using testing::TempDir;

// A content of the given size whose bytes differ with their position, so a piece read twice,
// dropped or out of order changes the result.
std::string patterned(std::size_t size) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    return content;
}

std::string one_shot_sha256_hex(const std::string& content) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(content.data()), content.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

// Sizes around the reading piece of 64 KiB: empty, tiny, one short, exact, one over, several.
class ChunkedReading : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ChunkedReading, HandsOverTheWholeContentInOrder) {
    const std::string content = patterned(GetParam());
    std::istringstream in(content);
    std::string seen;
    EXPECT_TRUE(read_in_chunks(in, [&seen](const unsigned char* data, std::size_t size) {
        EXPECT_GT(size, 0u);
        seen.append(reinterpret_cast<const char*>(data), size);
    }));
    EXPECT_EQ(seen, content);
}

TEST_P(ChunkedReading, FileDigestEqualsTheDigestOfTheWholeContent) {
    ASSERT_GE(sodium_init(), 0);
    TempDir dir;
    const auto file = dir.path() / "release.bin";
    const std::string content = patterned(GetParam());
    std::ofstream(file, std::ios::binary) << content;
    EXPECT_EQ(sha256_hex_of_file(file), one_shot_sha256_hex(content));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChunkedReading, ::testing::Values(0u, 1u, 65'535u, 65'536u, 65'537u, 200'000u));

TEST(FileDigest, AMissingFileHasNone) {
    TempDir dir;
    EXPECT_EQ(sha256_hex_of_file(dir.path() / "missing.bin"), std::nullopt);
}

}  // namespace
}  // namespace tomiza::updater
