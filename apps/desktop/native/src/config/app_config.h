#pragma once

#include "assets/asset_table.h"
#include "assets/content_security_policy.h"
#include "base/result.h"

#include <QImage>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomiza::host {

struct WindowConfig {
    std::string label;
    std::string url;
    std::string title;
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    bool center = false;
};

struct SemanticVersion {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
};

// The permission set of the built-in commands: which windows it applies to, whether only to the
// application's own pages, and the permissions it grants.
struct PermissionSet {
    bool local_only = true;
    std::vector<std::string> windows;
    std::vector<std::string> permissions;

    bool applies_to(std::string_view window_label) const;
    bool grants(std::string_view window_label, std::string_view permission) const;
};

struct AppConfig {
    std::string product_name;
    std::string version;
    SemanticVersion semantic_version;
    std::string identifier;
    std::string package_name;
    std::string frontend_dist;
    std::string dev_url;
    std::vector<WindowConfig> windows;
    std::vector<assets::CspDirective> content_security_policy;
    std::vector<std::string> bundle_icons;
    PermissionSet permissions;

    const WindowConfig* window(std::string_view label) const;
};

// The configuration texts the build embeds from the config folder.
struct ConfigSources {
    std::string_view app_config;
    std::string_view permission_set;
};

ConfigSources embedded_config_sources();

// Reads the configuration texts; the failure names what is missing or malformed.
Result<AppConfig> parse_app_config(const ConfigSources& sources);

// Everything the desktop shell is built from: the configuration, the default window icon (none
// when it cannot be loaded) and the embedded assets.
struct AppContext {
    AppConfig config;
    std::optional<QImage> default_window_icon;
    const assets::AssetProvider* assets = nullptr;

    // The policy a served page carries: the configured directives with the page's script hashes.
    std::string content_security_policy(std::string_view page_key) const;
};

// Builds the context from the embedded configuration and the given assets. Runs before the
// application exists, on a thread of its own.
Result<AppContext> build_app_context(const assets::AssetProvider& assets);

}  // namespace tomiza::host
