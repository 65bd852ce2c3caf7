/*
 * Checks the asset provider built into the program against the web build still on disk under
 * TOMIZA_WEB_DIST. It compares each built file with what `get_asset` decompresses, and the entry
 * count with the file count. It also covers case-sensitive lookup with its fallback to the page,
 * the Brotli window declared by each stream, and the sizes of the key index and the page map.
 * Script hashes are recomputed with libsodium and compared with the provider's sorted list.
 */
#include "assets/asset_serving.h"
#include "assets/embedded_assets.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tomiza::assets {
namespace {

struct BuiltFile {
    std::string key;
    std::string content;
};

// The web build the table was packed from, read back from disk by the test only.
std::vector<BuiltFile> built_files() {
    std::vector<BuiltFile> files;
    const std::filesystem::path root(TOMIZA_WEB_DIST);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        // Keys are the path below the root in generic form with a leading slash, so
        // `dist/assets/a.js` becomes `/assets/a.js` on every platform, matching how the table is
        // keyed.
        files.push_back({"/" + std::filesystem::relative(entry.path(), root).generic_string(), content.str()});
    }
    return files;
}

// Formats a digest as a Content-Security-Policy source: 32 SHA-256 bytes give 44 base64
// characters, and `'sha256-` plus the closing quote add 9, so each result is 53 characters long.
std::string sha256_source(const std::string& content) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(content.data()), content.size());
    // `sodium_base64_ENCODED_LEN` counts the terminating NUL, so the buffer holds the 44
    // characters plus one and `std::string(base64)` stops at the end of the text.
    char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return "'sha256-" + std::string(base64) + "'";
}

TEST(EmbeddedAssets, EveryBuiltFileIsFoundAndDecompressesToItsBytes) {
    const auto& provider = embedded_asset_provider();
    const auto files = built_files();
    ASSERT_FALSE(files.empty());
    // Equal counts, with every file found below, mean the table holds no entry that the build
    // lacks.
    EXPECT_EQ(provider.table.entries.size(), files.size());
    for (const auto& file : files) {
        const auto content = get_asset(provider.table, file.key);
        ASSERT_TRUE(content.has_value()) << file.key;
        EXPECT_EQ(content->size(), file.content.size()) << file.key;
        EXPECT_TRUE(*content == file.content) << file.key;
    }
}

TEST(EmbeddedAssets, KeysDifferingOnlyInCaseAreAbsentAndServeThePage) {
    const auto& table = embedded_asset_provider().table;
    for (const auto& entry : table.entries) {
        std::string upper(entry.key);
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // A key with no lowercase letters is unchanged by upper-casing and would be found, so it
        // proves nothing here.
        if (upper == entry.key) continue;
        EXPECT_EQ(find_asset(table, upper), nullptr) << upper;
        // A missing key resolves to the page rather than to an error, so a case-changed path
        // serves `/index.html`.
        EXPECT_EQ(resolve_asset_key(table, upper), "/index.html") << upper;
    }
}

TEST(EmbeddedAssets, EveryStreamDeclaresA22BitWindow) {
    // The first bits of a Brotli stream: 1, then 101 (17 + 5 = 22) for the window size.
    for (const auto& entry : embedded_asset_provider().table.entries) {
        // Asserted first so that reading the first byte of an empty stream can never happen.
        ASSERT_GT(entry.size, 0u) << entry.key;
        // The mask keeps the low four bits, which Brotli reads least-significant first; `0x0b` is
        // 1011, giving the leading 1 and then 101.
        EXPECT_EQ(static_cast<unsigned char>(entry.data[0]) & 0x0f, 0x0b) << entry.key;
    }
}

TEST(EmbeddedAssets, TheIndexHas22PairsAndThePageMapOne) {
    const auto& provider = embedded_asset_provider();
    EXPECT_EQ(provider.table.index.pairs.size(), 22u);
    ASSERT_EQ(provider.page_hashes.pages.size(), 1u);
    EXPECT_EQ(provider.page_hashes.pages[0].page, "/index.html");
    // The page's own hash list is empty, yet `asset_csp_hashes` for it equals the script digests
    // in the test below, so those hashes come from the provider's script list.
    EXPECT_TRUE(provider.page_hashes.pages[0].hashes.empty());
    EXPECT_EQ(provider.page_hashes.index.pairs.size(), 1u);
}

TEST(EmbeddedAssets, ScriptHashesAreTheSortedDigestsOfEveryScript) {
    // libsodium must be initialised before `crypto_hash_sha256`; a negative result means it could
    // not start.
    ASSERT_GE(sodium_init(), 0);
    std::vector<std::string> expected;
    for (const auto& file : built_files()) {
        if (file.key.ends_with(".js")) expected.push_back(sha256_source(file.content));
    }
    // The stored list is compared in order, so it must already be sorted the same way.
    std::sort(expected.begin(), expected.end());
    const auto& provider = embedded_asset_provider();
    const std::vector<std::string> stored(provider.script_hashes.begin(), provider.script_hashes.end());
    EXPECT_EQ(stored, expected);
    for (const auto& hash : stored) EXPECT_EQ(hash.size(), 53u) << hash;
    EXPECT_EQ(asset_csp_hashes(provider, "/index.html"), expected);
}

}  // namespace
}  // namespace tomiza::assets
