#pragma once

#include "bridge/command_dispatcher.h"

#include <string_view>

namespace tomiza::host {

// Fixed texts, the same as the product name, identifier and version of the configuration.
struct AppMetadata {
    std::string_view app_name = "Tomiza";
    std::string_view bundle_id = "com.oskavendrile.tomiza";
    std::string_view version = "0.3.0";
    std::string_view copyright = "© 2025 Tomiza. Tüm hakları saklıdır.";
};

// {app_name, bundle_id, version, copyright}, in that order.
CommandValue get_app_metadata();

}  // namespace tomiza::host
