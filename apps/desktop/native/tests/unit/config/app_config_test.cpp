/*
 * Checks parse_app_config on the embedded configuration texts and on broken ones, the permission
 * set's grant rule, and the content security policy an AppContext builds. embedded_config parses
 * the embedded sources and reports any parse error. With no asset provider the policy is the
 * configured text as is; with one, the provider's script hashes are added at the end of
 * script-src. build_app_context ties the parsed config to an asset provider and loads the default
 * window icon.
 */
#include "assets/embedded_assets.h"
#include "config/app_config.h"

#include <gtest/gtest.h>

namespace tomiza::host {
namespace {

// The expected policy with no script hashes. script-src is directly followed by "; connect-src",
// which is where the hashes are inserted later.
constexpr const char* policy_without_hashes =
    "default-src 'self'; "
    "frame-src 'self' https://www.youtube.com https://youtube.com https://www.youtube-nocookie.com "
    "https://player.twitch.tv https://player.kick.com https://open.spotify.com; "
    "script-src 'self' 'unsafe-inline'; "
    "connect-src 'self' http: ws: https: wss:; "
    "img-src 'self' data: blob: http: https:; "
    "media-src 'self' blob: http: https:; "
    "style-src 'self' 'unsafe-inline'";

AppConfig embedded_config() {
    auto config = parse_app_config(embedded_config_sources());
    // Streams the parse error so a failing test shows why.
    EXPECT_TRUE(config.ok()) << config.error();
    return config.value();
}

TEST(AppConfig, HoldsTheIdentityAndTheOneMainWindow) {
    const AppConfig config = embedded_config();
    EXPECT_EQ(config.product_name, "Tomiza");
    EXPECT_EQ(config.version, "0.3.0");
    EXPECT_EQ(config.semantic_version.major, 0u);
    EXPECT_EQ(config.semantic_version.minor, 3u);
    EXPECT_EQ(config.semantic_version.patch, 0u);
    EXPECT_EQ(config.identifier, "com.oskavendrile.tomiza");
    EXPECT_EQ(config.identifier.size(), 23u);
    EXPECT_EQ(config.package_name, "tomiza-desktop");
    EXPECT_EQ(config.frontend_dist, "../dist");
    ASSERT_EQ(config.windows.size(), 1u);
    const WindowConfig& main = config.windows[0];
    EXPECT_EQ(main.label, "main");
    EXPECT_EQ(main.url, "index.html");
    EXPECT_EQ(main.title, "Tomiza (Beta)");
    EXPECT_EQ(main.width, 1280);
    EXPECT_EQ(main.height, 800);
    EXPECT_EQ(main.min_width, 960);
    EXPECT_EQ(main.min_height, 640);
    EXPECT_TRUE(main.center);
    EXPECT_EQ(config.bundle_icons,
              (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.ico"}));
}

TEST(AppConfig, PermissionSetGrantsTheNineCoreDefaultsToMainOnly) {
    const PermissionSet& set = embedded_config().permissions;
    EXPECT_TRUE(set.local_only);
    EXPECT_EQ(set.permissions,
              (std::vector<std::string>{"core:path:default", "core:event:default", "core:window:default",
                                        "core:webview:default", "core:app:default", "core:image:default",
                                        "core:resources:default", "core:menu:default", "core:tray:default"}));
    // grants needs both a listed window label and a listed permission, both compared
    // case-sensitively. main with core:event passes; core:shell is not listed, second is not a
    // listed window, and Main differs in case.
    EXPECT_TRUE(set.grants("main", "core:event:default"));
    EXPECT_FALSE(set.grants("main", "core:shell:default"));
    EXPECT_FALSE(set.grants("second", "core:event:default"));
    EXPECT_FALSE(set.grants("Main", "core:event:default"));
}

TEST(ContentSecurityPolicy, IsTheConfiguredTextWithTheScriptHashesInScriptSrc) {
    // With no asset provider, the policy is the configured text unchanged.
    AppContext context{embedded_config(), std::nullopt, nullptr};
    EXPECT_EQ(context.content_security_policy("/index.html"), policy_without_hashes);

    context.assets = &assets::embedded_asset_provider();
    std::string with_hashes = policy_without_hashes;
    std::string hashes;
    for (const auto& hash : context.assets->script_hashes) hashes += " " + std::string(hash);
    // Each hash goes after 'unsafe-inline' at the end of script-src, preceded by one blank, giving
    // "script-src 'self' 'unsafe-inline' h1 h2; connect-src ...".
    with_hashes.insert(with_hashes.find("; connect-src"), hashes);
    EXPECT_EQ(context.content_security_policy("/index.html"), with_hashes);
}

struct BrokenConfigCase {
    const char* name;
    std::string app_config;
    std::string permission_set;
    const char* error_part;
};

class BrokenConfig : public ::testing::TestWithParam<BrokenConfigCase> {};

TEST_P(BrokenConfig, IsAFailureThatSaysWhy) {
    // The two texts are the app config and the permission set; the error message must contain
    // error_part.
    const auto result = parse_app_config({GetParam().app_config, GetParam().permission_set});
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(GetParam().error_part), std::string::npos) << result.error();
}

std::string valid_app_config() { return std::string(embedded_config_sources().app_config); }
std::string with_version(const std::string& version) {
    std::string text = valid_app_config();
    // Replaces the first quoted "0.3.0" in the embedded text, 7 characters counting the quotes,
    // with the given version in quotes.
    text.replace(text.find("\"0.3.0\""), 7, "\"" + version + "\"");
    return text;
}
const std::string valid_permissions = R"({"local":true,"windows":["main"],"permissions":[]})";

// A version must be exactly three numbers with no suffix, and the error quotes the rejected text;
// a permission set must have its windows list.
INSTANTIATE_TEST_SUITE_P(
    Texts, BrokenConfig,
    ::testing::Values(BrokenConfigCase{"not_json", "{", valid_permissions, "malformed"},
                      BrokenConfigCase{"version_with_two_numbers", with_version("0.3"), valid_permissions, "0.3"},
                      BrokenConfigCase{"version_with_a_suffix", with_version("0.3.0-beta"), valid_permissions, "0.3.0-beta"},
                      BrokenConfigCase{"permission_set_without_windows", valid_app_config(), R"({"local":true,"permissions":[]})",
                                       "windows"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(BuildAppContext, LoadsTheDefaultWindowIconAndKeepsTheAssets) {
    // The icon must come out as 256 pixels wide in RGBA8888, and the context must hold the very
    // provider it was given, compared by address.
    const auto context = build_app_context(assets::embedded_asset_provider());
    ASSERT_TRUE(context.ok()) << context.error();
    ASSERT_TRUE(context->default_window_icon.has_value());
    EXPECT_EQ(context->default_window_icon->format(), QImage::Format_RGBA8888);
    EXPECT_EQ(context->default_window_icon->width(), 256);
    EXPECT_EQ(context->assets, &assets::embedded_asset_provider());
}

}  // namespace
}  // namespace tomiza::host
