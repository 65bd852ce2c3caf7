/*
 * Checks building a Content Security Policy string from directives plus script hashes, and
 * inserting it into a page as a meta tag right after the opening head tag.
 */
#include "assets/content_security_policy.h"

#include <gtest/gtest.h>

namespace tomiza::assets {
namespace {

// Directives are joined with "; " and their sources with spaces; hashes go only after the
// script-src sources, and an empty hash list changes nothing.
TEST(ContentSecurityPolicy, JoinsDirectivesAndAddsHashesToScriptSrcOnly) {
    const std::vector<CspDirective> directives{
        {"default-src", {"'self'"}},
        {"script-src", {"'self'", "'unsafe-inline'"}},
        {"style-src", {"'self'", "'unsafe-inline'"}},
    };
    EXPECT_EQ(content_security_policy(directives, {"'sha256-A='", "'sha256-B='"}),
              "default-src 'self'; script-src 'self' 'unsafe-inline' 'sha256-A=' 'sha256-B='; "
              "style-src 'self' 'unsafe-inline'");
    EXPECT_EQ(content_security_policy(directives, {}),
              "default-src 'self'; script-src 'self' 'unsafe-inline'; style-src 'self' 'unsafe-inline'");
}

struct MetaCase {
    const char* name;
    const char* page;
    const char* expected;
};

class CspMetaInsertion : public ::testing::TestWithParam<MetaCase> {};

TEST_P(CspMetaInsertion, PutsTheMetaFirstInHead) {
    EXPECT_EQ(insert_csp_meta(GetParam().page, "default-src 'self'"), GetParam().expected);
}

// The expected meta tag for the policy "default-src 'self'", spliced into the expected pages
// below.
#define META "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'\">"
// The meta must follow the opening head tag even when it is upper-case or has attributes;
// "<header>" is not taken for it, and a page without head gets the meta at the very start.
INSTANTIATE_TEST_SUITE_P(
    Pages, CspMetaInsertion,
    ::testing::Values(
        MetaCase{"plain_head", "<!doctype html><html><head><script src=\"/a.js\"></script></head></html>",
                 "<!doctype html><html><head>" META "<script src=\"/a.js\"></script></head></html>"},
        MetaCase{"head_with_attributes_and_case", "<HTML><HEAD lang=\"tr\"><title>x</title>",
                 "<HTML><HEAD lang=\"tr\">" META "<title>x</title>"},
        MetaCase{"header_is_not_head", "<body><header>x</header><head></head>",
                 "<body><header>x</header><head>" META "</head>"},
        MetaCase{"no_head_at_all", "<p>x</p>", META "<p>x</p>"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });
#undef META

// Quote, angle brackets and ampersand become entities, so the policy cannot end the attribute or
// the tag.
TEST(CspMetaInsertion, EscapesThePolicyForTheAttribute) {
    EXPECT_EQ(insert_csp_meta("<head>", "a\"b<c>&"),
              "<head><meta http-equiv=\"Content-Security-Policy\" content=\"a&quot;b&lt;c&gt;&amp;\">");
}

}  // namespace
}  // namespace tomiza::assets
