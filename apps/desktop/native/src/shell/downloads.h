#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class QWebEngineDownloadRequest;

namespace tomiza::host {

// A file name that is safe to create inside the download folder: only the last path segment of
// the suggestion, no control characters, no bidirectional controls (a right-to-left override
// makes "fatura<RLO>fdp.sh" read as "faturahs.pdf" in a file manager), no characters Windows
// forbids, no "..", no leading or trailing dots and blanks, and at most max_download_name_bytes
// long with its extension kept; "indirilen-dosya" when nothing is left.
std::string safe_download_name(std::string_view suggested);

// File systems take names of up to 255 bytes; this leaves room for the " (n)" of a name already
// taken and for the suffix the engine adds to the file while it is being written.
inline constexpr std::size_t max_download_name_bytes = 200;

// The dialog that tells the user a file could not be saved: its name and the folder.
inline constexpr const char* failed_download_title = "Dosya kaydedilemedi";
QString failed_download_text(const QString& name, const QString& folder);

// The first free path for the name inside the folder: "name.ext", then "name (1).ext", ...
std::filesystem::path unique_download_path(const std::filesystem::path& folder, const std::string& name);

// True for object URLs that the application's own origin made (blob:tomiza-app://localhost/...).
bool is_app_object_url(const QString& url, const QString& origin);

// Saves downloads of the application's object URLs in the user's download folder under a safe,
// unused name; every other download is refused. A save that fails says so in a dialog of the
// window.
void handle_download(QWebEngineDownloadRequest* download, const QString& origin);

}  // namespace tomiza::host
