#include "shell/web_profile.h"

#include "shell/app_scheme.h"
#include "shell/downloads.h"
#include "shell/frame_guard.h"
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
    profile->setUrlRequestInterceptor(new AppFrameGuard(profile));

    QWebEngineSettings* settings = profile->settings();
    // The setting would let every frame, players included, write the clipboard with nobody
    // clicking. Without it the app's copy buttons still write: a click is the user's action.
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    // A link dropped on the window would replace the app; the interface takes drops itself.
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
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
