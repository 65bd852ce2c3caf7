/*
 * Parses the embedded app configuration and permission-set JSON texts into an AppConfig, then
 * builds the AppContext the desktop shell starts from. Required keys are read with at(), so a
 * missing key, a mistyped value or bad JSON throws, and that exception becomes one Failure text.
 * The version must also be a strict major.minor.patch. build_app_context adds the default icon and
 * the asset provider, which content_security_policy later uses to add a page's script hashes.
 */
#include "config/app_config.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <sstream>

namespace tomiza::host {
namespace {

using Json = nlohmann::ordered_json;

// The icon the window and the tray show; the largest of the bundle's images.
constexpr const char* default_icon_resource = ":/icons/128x128@2x.png";

// Accepts exactly three decimal numbers joined by dots and nothing more. "1.2.3" gives {1,2,3},
// while "1.2", "v1.2.3" and "1..3" fail.
std::optional<SemanticVersion> parse_semantic_version(const std::string& text) {
    SemanticVersion version;
    unsigned* parts[] = {&version.major, &version.minor, &version.patch};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < 3; ++i) {
        const auto [next, ec] = std::from_chars(at, end, *parts[i]);
        // An empty part, a sign, or a number too large for unsigned fails here.
        if (ec != std::errc() || next == at) return std::nullopt;
        at = next;
        if (i < 2) {
            if (at == end || *at != '.') return std::nullopt;
            ++at;
        }
    }
    // Text after the patch number, as in "1.2.3-beta", rejects the whole version.
    if (at != end) return std::nullopt;
    return version;
}

// Splits on any whitespace: "'self'  data:" gives two sources, and an empty text gives none.
std::vector<std::string> split_sources(const std::string& text) {
    std::vector<std::string> sources;
    std::istringstream in(text);
    for (std::string source; in >> source;) sources.push_back(source);
    return sources;
}

// Every key except center is required and must have the right type, otherwise at() or get()
// throws. center defaults to false.
WindowConfig parse_window(const Json& window) {
    return WindowConfig{window.at("label").get<std::string>(),  window.at("url").get<std::string>(),
                        window.at("title").get<std::string>(),  window.at("width").get<int>(),
                        window.at("height").get<int>(),         window.at("minWidth").get<int>(),
                        window.at("minHeight").get<int>(),      window.value("center", false)};
}

}  // namespace

// Each entry is compared as an exact string, so only a listed label matches.
bool PermissionSet::applies_to(std::string_view window_label) const {
    for (const auto& pattern : windows) {
        if (pattern == window_label) return true;
    }
    return false;
}

// Grants only when the window is listed and the permission appears verbatim.
bool PermissionSet::grants(std::string_view window_label, std::string_view permission) const {
    if (!applies_to(window_label)) return false;
    for (const auto& granted : permissions) {
        if (granted == permission) return true;
    }
    return false;
}

// Answers the first window with that label, or null when there is none.
const WindowConfig* AppConfig::window(std::string_view label) const {
    for (const auto& candidate : windows) {
        if (candidate.label == label) return &candidate;
    }
    return nullptr;
}

Result<AppConfig> parse_app_config(const ConfigSources& sources) {
    try {
        const Json app = Json::parse(sources.app_config);
        const Json permission_set = Json::parse(sources.permission_set);
        AppConfig config;
        config.product_name = app.at("productName").get<std::string>();
        config.version = app.at("version").get<std::string>();
        const auto version = parse_semantic_version(config.version);
        if (!version) return Failure{"the version \"" + config.version + "\" is not a semantic version"};
        config.semantic_version = *version;
        config.identifier = app.at("identifier").get<std::string>();
        config.package_name = app.at("package").at("name").get<std::string>();
        config.frontend_dist = app.at("build").at("frontendDist").get<std::string>();
        config.dev_url = app.at("build").at("devUrl").get<std::string>();
        for (const auto& window : app.at("app").at("windows")) config.windows.push_back(parse_window(window));
        // ordered_json keeps the file's key order, so the directives keep it too. Each value must
        // be a string of sources separated by whitespace.
        for (const auto& [directive, sources_text] : app.at("app").at("security").at("csp").items()) {
            config.content_security_policy.push_back({directive, split_sources(sources_text.get<std::string>())});
        }
        config.bundle_icons = app.at("bundle").at("icon").get<std::vector<std::string>>();
        config.permissions.local_only = permission_set.at("local").get<bool>();
        config.permissions.windows = permission_set.at("windows").get<std::vector<std::string>>();
        config.permissions.permissions = permission_set.at("permissions").get<std::vector<std::string>>();
        return config;
    } catch (const nlohmann::json::exception& error) {
        return Failure{std::string("the embedded configuration is malformed: ") + error.what()};
    }
}

// Without an asset provider the policy is built with no hashes.
std::string AppContext::content_security_policy(std::string_view page_key) const {
    const std::vector<std::string> hashes =
        assets != nullptr ? assets::asset_csp_hashes(*assets, page_key) : std::vector<std::string>{};
    return assets::content_security_policy(config.content_security_policy, hashes);
}

Result<AppContext> build_app_context(const assets::AssetProvider& assets) {
    auto config = parse_app_config(embedded_config_sources());
    if (!config) return Failure{config.error()};
    // The context keeps only a pointer to the assets, so the provider must outlive the context.
    AppContext context{std::move(config.value()), std::nullopt, &assets};
    // An icon that is missing or cannot be decoded leaves the optional empty instead of failing
    // the build.
    QImage icon(QString::fromLatin1(default_icon_resource));
    if (!icon.isNull()) context.default_window_icon = icon.convertToFormat(QImage::Format_RGBA8888);
    return context;
}

}  // namespace tomiza::host
