#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class QWebEngineDownloadRequest;

namespace tomiza::host {

// A file name that is safe to create inside the download folder: only the last path segment of
// the suggestion, no control characters, no characters Windows forbids, no "..", no leading or
// trailing dots and blanks; "indirilen-dosya" when nothing is left.
std::string safe_download_name(std::string_view suggested);

// The first free path for the name inside the folder: "name.ext", then "name (1).ext", ...
std::filesystem::path unique_download_path(const std::filesystem::path& folder, const std::string& name);

// True for object URLs that the application's own origin made (blob:tomiza-app://localhost/...).
bool is_app_object_url(const QString& url, const QString& origin);

// Saves downloads of the application's object URLs in the user's download folder under a safe,
// unused name; every other download is refused.
void handle_download(QWebEngineDownloadRequest* download, const QString& origin);

}  // namespace tomiza::host
