/*
 * Checks serve_asset against the embedded asset table. Each listed route without an asset of its
 * own, whatever its letter case, gets /index.html as UTF-8 HTML. The context's policy is inserted
 * as a meta tag directly after <head> and appears nowhere later. A script comes back byte for byte
 * as JavaScript.
 */
#include "assets/embedded_assets.h"
#include "shell/app_scheme.h"

#include <gtest/gtest.h>

namespace tomiza::host {
namespace {

const AppContext& context() {
    // Built once for all tests. A failed build throws, so every test that uses it fails with the
    // error text.
    static const AppContext built = [] {
        auto result = build_app_context(assets::embedded_asset_provider());
        if (!result) throw std::runtime_error(result.error());
        return result.value();
    }();
    return built;
}

// Returns the first key ending in .js in table order, or an empty string when the table has none,
// which the script test asserts against.
std::string first_script_key() {
    for (const auto& entry : assets::embedded_asset_provider().table.entries) {
        if (entry.key.ends_with(".js")) return std::string(entry.key);
    }
    return {};
}

TEST(ServeAsset, EveryRouteGetsThePageWithThePolicyFirstInHead) {
    for (const char* path : {"/", "", "/index.html", "/index", "/settings", "/servers/1/channels/2", "/INDEX.HTML"}) {
        const auto response = serve_asset(context(), path);
        ASSERT_TRUE(response.has_value()) << path;
        EXPECT_EQ(response->key, "/index.html") << path;
        EXPECT_EQ(response->content_type, "text/html; charset=utf-8");
        const std::string meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                                 context().content_security_policy("/index.html") + "\">";
        const auto head = response->body.find("<head>");
        ASSERT_NE(head, std::string::npos);
        // Offset 6 is the length of "<head>", so the meta tag must start at the very next
        // character.
        EXPECT_EQ(response->body.compare(head + 6, meta.size(), meta), 0) << path;
        EXPECT_EQ(response->body.find("Content-Security-Policy", head + 6 + meta.size()), std::string::npos);
    }
}

TEST(ServeAsset, ScriptsAreServedUnchangedAsJavaScript) {
    const std::string key = first_script_key();
    ASSERT_FALSE(key.empty());
    const auto response = serve_asset(context(), key);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->key, key);
    EXPECT_EQ(response->content_type, "text/javascript; charset=utf-8");
    EXPECT_EQ(response->body, assets::get_asset(assets::embedded_asset_provider().table, key));
}

}  // namespace
}  // namespace tomiza::host
