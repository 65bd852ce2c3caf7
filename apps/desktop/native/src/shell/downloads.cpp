#include "shell/downloads.h"

#include <QDir>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>

#include <system_error>

namespace tomiza::host {
namespace {

constexpr std::string_view fallback_name = "indirilen-dosya";
constexpr std::string_view forbidden = "<>:\"/\\|?*";

bool is_trimmed(char c) { return c == '.' || c == ' '; }

}  // namespace

std::string safe_download_name(std::string_view suggested) {
    const auto separator = suggested.find_last_of("/\\");
    if (separator != std::string_view::npos) suggested.remove_prefix(separator + 1);

    std::string name;
    for (char c : suggested) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) continue;
        name.push_back(forbidden.find(c) == std::string_view::npos ? c : '_');
    }
    // Two dots in a row never survive, so no part of the name can read as a parent folder.
    for (std::size_t at = name.find(".."); at != std::string::npos; at = name.find("..")) name.erase(at, 1);
    while (!name.empty() && is_trimmed(name.front())) name.erase(0, 1);
    while (!name.empty() && is_trimmed(name.back())) name.pop_back();
    return name.empty() ? std::string(fallback_name) : name;
}

std::filesystem::path unique_download_path(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    std::filesystem::path candidate = folder / name;
    if (!std::filesystem::exists(candidate, ec)) return candidate;
    const std::filesystem::path as_path(name);
    const std::string stem = as_path.stem().string();
    const std::string extension = as_path.extension().string();
    for (int n = 1;; ++n) {
        candidate = folder / (stem + " (" + std::to_string(n) + ")" + extension);
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

bool is_app_object_url(const QString& url, const QString& origin) {
    return url.startsWith(QStringLiteral("blob:") + origin + QLatin1Char('/'));
}

void handle_download(QWebEngineDownloadRequest* download, const QString& origin) {
    if (!is_app_object_url(download->url().toString(QUrl::FullyEncoded), origin)) {
        download->cancel();
        return;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    QDir().mkpath(folder);
    const std::string name = safe_download_name(download->suggestedFileName().toStdString());
    const std::filesystem::path target = unique_download_path(folder.toStdString(), name);
    download->setDownloadDirectory(QString::fromStdString(target.parent_path().string()));
    download->setDownloadFileName(QString::fromStdString(target.filename().string()));
    download->accept();
}

}  // namespace tomiza::host
