#include "shell/downloads.h"

#include "base/unicode_text.h"

#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineView>

#include <system_error>

namespace tomiza::host {
namespace {

constexpr std::string_view fallback_name = "indirilen-dosya";
constexpr std::string_view forbidden = "<>:\"/\\|?*";

bool is_trimmed(char c) { return c == '.' || c == ' '; }

// The Unicode bidirectional formatting characters: marks, embeddings, overrides and isolates.
bool is_bidi_control(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The text without its bidirectional controls; bytes that are not well-formed UTF-8 stay as they are.
std::string without_bidi_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto sequence = text::read_utf8_sequence(text, at);
        const std::size_t length = sequence ? sequence->length : 1;
        if (!sequence || !sequence->well_formed || !is_bidi_control(sequence->code_point)) out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

// The longest start of the text that fits in `bytes` without cutting a UTF-8 sequence.
std::string_view utf8_prefix(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void trim_dots_and_blanks(std::string& name) {
    while (!name.empty() && is_trimmed(name.front())) name.erase(0, 1);
    while (!name.empty() && is_trimmed(name.back())) name.pop_back();
}

// An over-long name loses the end of its stem; an extension of ordinary length stays, so the file
// still opens with the right program.
std::string shortened(const std::string& name) {
    if (name.size() <= max_download_name_bytes) return name;
    constexpr std::size_t longest_extension = 16;
    const auto dot = name.rfind('.');
    const bool keeps_extension = dot != std::string::npos && dot > 0 && name.size() - dot <= longest_extension;
    const std::string extension = keeps_extension ? name.substr(dot) : std::string();
    std::string stem(utf8_prefix(keeps_extension ? std::string_view(name).substr(0, dot) : std::string_view(name),
                                 max_download_name_bytes - extension.size()));
    trim_dots_and_blanks(stem);
    return stem + extension;
}

}  // namespace

std::string safe_download_name(std::string_view suggested) {
    const auto separator = suggested.find_last_of("/\\");
    if (separator != std::string_view::npos) suggested.remove_prefix(separator + 1);

    const std::string visible = without_bidi_controls(suggested);
    std::string name;
    for (char c : visible) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) continue;
        name.push_back(forbidden.find(c) == std::string_view::npos ? c : '_');
    }
    // Two dots in a row never survive, so no part of the name can read as a parent folder.
    for (std::size_t at = name.find(".."); at != std::string::npos; at = name.find("..")) name.erase(at, 1);
    trim_dots_and_blanks(name);
    name = shortened(name);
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
    // The window is taken now: the page may be gone by the time the save ends, and a save that
    // ends with its window (as the app closes) has nobody left to tell.
    QPointer<QWidget> window = QWebEngineView::forPage(download->page());
    QObject::connect(download, &QWebEngineDownloadRequest::stateChanged, download, [download, window](QWebEngineDownloadRequest::DownloadState state) {
        // Nothing offers the user a way to cancel, so an accepted download that ends cancelled (the
        // engine could not make its folder) failed as much as one that was interrupted. The page
        // cannot see the save, so the host says so, in a dialog of the window that blocks nothing else.
        if (state != QWebEngineDownloadRequest::DownloadInterrupted && state != QWebEngineDownloadRequest::DownloadCancelled) return;
        if (!window) return;
        auto* dialog = new QMessageBox(QMessageBox::Warning, QString::fromUtf8(failed_download_title),
                                       failed_download_text(download->downloadFileName(), download->downloadDirectory()),
                                       QMessageBox::NoButton, window);
        // A button of its own: the standard one speaks English without Qt's translations.
        dialog->setDefaultButton(dialog->addButton(QStringLiteral("&Tamam"), QMessageBox::AcceptRole));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->open();
    });
    download->accept();
}

QString failed_download_text(const QString& name, const QString& folder) {
    return QStringLiteral("“%1” dosyası İndirilenler klasörüne (%2) kaydedilemedi. Klasörde yer olduğundan ve yazma izniniz "
                          "bulunduğundan emin olup yeniden deneyin.")
        .arg(name, QDir::toNativeSeparators(folder));
}

}  // namespace tomiza::host
