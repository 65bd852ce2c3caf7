/*
 * Checks lookup and decompression of assets held in a table built by FixtureTable from a map of
 * keys to contents. Found keys must give back their exact bytes and absent keys nothing. Each
 * get_asset call must decompress into its own buffer, and a damaged stream must fail alone. A
 * hand-built AssetProvider checks how script hashes and per-page hashes are combined for the
 * Content Security Policy.
 */
#include "assets/asset_table.h"
#include "assets/brotli_stream.h"
#include "fixture_table.h"

#include <gtest/gtest.h>

#include <map>

namespace tomiza::assets {
namespace {

// Lines carry varied numbers, for example i = 1 gives "satır 7919", so the text does not repeat
// uniformly; resize cuts to the exact byte count even mid-line.
std::string long_text(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) text += "satır " + std::to_string(i * 7919 % 100003) + "\n";
    text.resize(size);
    return text;
}

// Built once and shared by all tests. The sizes cover many 4,096-byte pieces, exactly one piece
// and empty content, and the font's embedded NUL needs its explicit length of 8.
const std::map<std::string, std::string>& fixture_files() {
    static const std::map<std::string, std::string> files{
        {"/index.html", "<!doctype html><html><head><title>Tomiza (Beta)</title></head><body></body></html>"},
        {"/assets/index-Ab_12-cd.js", long_text(70'000)},  // many 4,096-byte pieces
        {"/assets/index-Zz9_x0Yy.css", long_text(4096)},  // exactly one piece
        {"/assets/empty-00000000.txt", ""},
        {"/assets/inter-latin-400-normal-Q1w2E3r4.woff2", std::string("wOF2\0\1\2\3", 8)},
    };
    return files;
}

class FoundKeys : public ::testing::TestWithParam<std::string> {};

TEST_P(FoundKeys, DecompressToTheStoredBytes) {
    const testing::FixtureTable fixture(fixture_files());
    const auto content = get_asset(fixture.table(), GetParam());
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(*content, fixture_files().at(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EveryFixtureKey, FoundKeys,
                         ::testing::Values("/index.html", "/assets/index-Ab_12-cd.js", "/assets/index-Zz9_x0Yy.css",
                                           "/assets/empty-00000000.txt",
                                           "/assets/inter-latin-400-normal-Q1w2E3r4.woff2"));

class AbsentKeys : public ::testing::TestWithParam<std::string> {};

TEST_P(AbsentKeys, AreNotFound) {
    const testing::FixtureTable fixture(fixture_files());
    EXPECT_EQ(find_asset(fixture.table(), GetParam()), nullptr);
    EXPECT_FALSE(get_asset(fixture.table(), GetParam()).has_value());
}

// Lookup must match the key byte for byte: other case, a missing or extra character, no leading
// slash, a trailing slash, and an embedded NUL (length 12 keeps it) must all miss.
INSTANTIATE_TEST_SUITE_P(CaseLengthAndForm, AbsentKeys,
                         ::testing::Values("/INDEX.HTML", "/Index.html", "/assets/index-ab_12-cd.js",
                                           "/index.htm", "/index.html ", "index.html", "/", "",
                                           std::string("/index.html\0", 12), "/assets/index-Ab_12-cd.js/"));

TEST(GetAsset, DecompressesAnewIntoAFreshBufferEachCall) {
    const testing::FixtureTable fixture(fixture_files());
    auto first = get_asset(fixture.table(), "/index.html");
    ASSERT_TRUE(first.has_value());
    // Changing the returned string must not affect later calls, so each call returns its own copy.
    first->assign("changed");
    EXPECT_EQ(get_asset(fixture.table(), "/index.html"), fixture_files().at("/index.html"));
}

TEST(GetAsset, ADamagedStreamFailsOnlyItsOwnRequest) {
    testing::FixtureTable fixture(fixture_files());
    const std::string key = "/assets/index-Ab_12-cd.js";
    const std::string whole = fixture.stream_of(key);

    // Truncated, trailing-junk, garbage and empty streams; after each one fails, another key must
    // still decode, so one failed request leaves the table usable.
    for (const std::string& damaged : {whole.substr(0, whole.size() / 2), whole + "trailing", std::string("\xff\xff\xff\xff", 4),
                                       std::string()}) {
        fixture.replace_stream(key, damaged);
        EXPECT_FALSE(get_asset(fixture.table(), key).has_value()) << damaged.size() << " bytes";
        EXPECT_TRUE(get_asset(fixture.table(), "/index.html").has_value());
    }
}

TEST(AssetCspHashes, AreTheScriptHashesThenThePagesOwn) {
    const std::string_view scripts[] = {"'sha256-A'", "'sha256-B'"};
    const std::string_view page_inline[] = {"'sha256-P'"};
    const PageHashes pages[] = {{"/index.html", page_inline}};
    const DisplacementPair pairs[] = {{0, 0}};
    // An empty asset table is enough here, since only the hash lists are read; the single page
    // sits in a one-entry perfect-hash map.
    const AssetProvider provider{AssetTable{}, scripts, PageHashMap{pages, PerfectHashIndex{7, pairs}}};

    EXPECT_EQ(asset_csp_hashes(provider, "/index.html"),
              (std::vector<std::string>{"'sha256-A'", "'sha256-B'", "'sha256-P'"}));
    // A page without an entry, including one whose key differs only in case, gets the script
    // hashes alone.
    EXPECT_EQ(asset_csp_hashes(provider, "/other.html"), (std::vector<std::string>{"'sha256-A'", "'sha256-B'"}));
    EXPECT_EQ(asset_csp_hashes(provider, "/INDEX.html"), (std::vector<std::string>{"'sha256-A'", "'sha256-B'"}));
}

}  // namespace
}  // namespace tomiza::assets
