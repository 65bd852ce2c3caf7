#include "shell/web_profile.h"

#include "shell/app_scheme.h"
#include "shell/downloads.h"
#include "platform/paths.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <system_error>

namespace tomiza::host {

std::optional<std::filesystem::path> web_data_folder(const std::string& identifier) {
    const auto local = platform::local_app_data_dir();
    if (!local) return std::nullopt;
    std::error_code ec;
    auto folder = std::filesystem::absolute(*local / identifier, ec);
    if (ec) return std::nullopt;
    return folder;
}

QWebEngineProfile* create_app_profile(const AppContext& context, QObject* parent) {
    const auto folder = web_data_folder(context.config.identifier);
    QWebEngineProfile* profile = nullptr;
    if (folder) {
        profile = new QWebEngineProfile(QString::fromStdString(context.config.identifier), parent);
        profile->setPersistentStoragePath(QString::fromStdString(folder->string()));
        profile->setCachePath(QString::fromStdString((*folder / "Cache").string()));
    } else {
        profile = new QWebEngineProfile(parent);
    }

    profile->installUrlSchemeHandler(app_scheme_name, new AppSchemeHandler(context, profile));

    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    // Ring tones and the voices of a room must sound without a click first, as in a desktop app.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);

    const QString origin = app_origin();
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [origin](QWebEngineDownloadRequest* download) { handle_download(download, origin); });

    return profile;
}

}  // namespace tomiza::host
