/*
 * Checks how a request path becomes an asset key, how percent escapes are decoded, and which
 * content type each extension gets. All path cases share one static fixture whose keys include a
 * space and non-ASCII letters, so decoding can be seen reaching a stored key.
 */
#include "assets/asset_serving.h"
#include "fixture_table.h"

#include <gtest/gtest.h>

namespace tomiza::assets {
namespace {

// Built once on first use and kept for the whole run.
const testing::FixtureTable& served_fixture() {
    static const testing::FixtureTable fixture({
        {"/index.html", "page"},
        {"/about.html", "about"},
        {"/docs/index.html", "docs"},
        {"/assets/app-1a2B3c4D.js", "script"},
        {"/assets/a b.css", "spaced"},
        {"/assets/ünlü.woff2", "font"},
    });
    return fixture;
}

struct ServeCase {
    const char* path;
    const char* key;
};

class ServingFallbacks : public ::testing::TestWithParam<ServeCase> {};

TEST_P(ServingFallbacks, ResolveToTheExpectedKey) {
    EXPECT_EQ(resolve_asset_key(served_fixture().table(), GetParam().path), GetParam().key) << GetParam().path;
}

// The cases expect a trailing "/" to be dropped and escapes decoded before lookup. An exact key is
// tried first, then ".html" appended, then "/index.html" appended. Anything still unmatched,
// including a case mismatch, a malformed escape or a decoded "../" path, falls back to
// "/index.html", the interface page.
INSTANTIATE_TEST_SUITE_P(
    Paths, ServingFallbacks,
    ::testing::Values(
        ServeCase{"", "/index.html"},                         // empty path is the page
        ServeCase{"/", "/index.html"},                        // so is the root
        ServeCase{"/index.html", "/index.html"},
        ServeCase{"/index", "/index.html"},                   // through ".html"
        ServeCase{"/about", "/about.html"},                   // ".html" before "/index.html"
        ServeCase{"/docs", "/docs/index.html"},               // through "/index.html"
        ServeCase{"/docs/", "/docs/index.html"},              // trailing "/" dropped first
        ServeCase{"/assets/app-1a2B3c4D.js", "/assets/app-1a2B3c4D.js"},
        ServeCase{"/assets/app-1a2B3c4D.js/", "/assets/app-1a2B3c4D.js"},
        ServeCase{"/assets/a%20b.css", "/assets/a b.css"},    // percent-decoded
        ServeCase{"/%61ssets/app-1a2B3c4D.js", "/assets/app-1a2B3c4D.js"},
        ServeCase{"/assets/%C3%BCnl%C3%BC.woff2", "/assets/ünlü.woff2"},
        ServeCase{"/settings", "/index.html"},                // routes of the interface get the page
        ServeCase{"/servers/42/channels/7", "/index.html"},
        ServeCase{"/Assets/app-1a2B3c4D.js", "/index.html"},  // case differs: not the script
        ServeCase{"/ABOUT", "/index.html"},
        ServeCase{"/assets/%zz", "/index.html"},
        ServeCase{"/..%2F..%2Fetc%2Fpasswd", "/index.html"}));

struct DecodeCase {
    const char* encoded;
    const char* decoded;
};

class PercentDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecoding, DecodesOnlyWholeEscapes) { EXPECT_EQ(percent_decode(GetParam().encoded), GetParam().decoded); }

// Only a "%" followed by two hex digits of either case is decoded; a short or non-hex escape stays
// as written. "%%41" gives "%A" because the first "%" is kept and "%41" decoded after it, and "+"
// stays a plus sign.
INSTANTIATE_TEST_SUITE_P(Escapes, PercentDecoding,
                         ::testing::Values(DecodeCase{"%41%62", "Ab"}, DecodeCase{"%e2%82%AC", "€"},
                                           DecodeCase{"%4", "%4"}, DecodeCase{"%", "%"}, DecodeCase{"%%41", "%A"},
                                           DecodeCase{"%g1", "%g1"}, DecodeCase{"a+b", "a+b"},
                                           DecodeCase{"%2F", "/"}));

struct TypeCase {
    const char* key;
    const char* type;
};

class ContentTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ContentTypes, FollowTheExtension) { EXPECT_EQ(content_type_for(GetParam().key), GetParam().type); }

// The type follows the extension of the last path segment, so a dot in a folder name
// ("/assets.d/README") or an unknown extension gives application/octet-stream.
INSTANTIATE_TEST_SUITE_P(
    Extensions, ContentTypes,
    ::testing::Values(TypeCase{"/index.html", "text/html; charset=utf-8"},
                      TypeCase{"/assets/index-Ab_12-cd.js", "text/javascript; charset=utf-8"},
                      TypeCase{"/assets/index-Zz9_x0Yy.css", "text/css; charset=utf-8"},
                      TypeCase{"/assets/inter-latin-400-normal-Q1w2E3r4.woff2", "font/woff2"},
                      TypeCase{"/assets/inter-latin-400-normal-Q1w2E3r4.woff", "font/woff"},
                      TypeCase{"/assets/logo.svg", "image/svg+xml"},
                      TypeCase{"/assets.d/README", "application/octet-stream"},
                      TypeCase{"/assets/file.unknown", "application/octet-stream"}));

}  // namespace
}  // namespace tomiza::assets
