#pragma once

#include "config/app_config.h"

#include <filesystem>
#include <optional>

class QObject;
class QWebEngineProfile;

namespace tomiza::host {

// The web view's own data folder: the identifier's folder inside the local application-data
// folder, made absolute; nothing when the system names no such folder.
std::optional<std::filesystem::path> web_data_folder(const std::string& identifier);

// The profile of the main window: browser storage and cache on disk (so sign-in and settings
// survive a restart), the embedded assets on the app origin, downloads and the clipboard. Its
// notifications are the desktop shell's to present. Without a data folder the profile keeps
// everything in memory.
QWebEngineProfile* create_app_profile(const AppContext& context, QObject* parent);

}  // namespace tomiza::host
