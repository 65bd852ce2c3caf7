#include "shell/app_page.h"

#include "shell/app_scheme.h"

#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>

namespace tomiza::host {

bool is_granted_feature(const QUrl& security_origin, QWebEnginePage::Feature feature, const QString& app_origin) {
    if (security_origin.adjusted(QUrl::RemovePath | QUrl::StripTrailingSlash).toString() != app_origin) return false;
    switch (feature) {
        case QWebEnginePage::MediaAudioCapture:
        case QWebEnginePage::MediaVideoCapture:
        case QWebEnginePage::MediaAudioVideoCapture:
        case QWebEnginePage::DesktopVideoCapture:
        case QWebEnginePage::DesktopAudioVideoCapture:
        case QWebEnginePage::Notifications:
            return true;
        default:
            return false;
    }
}

bool opens_in_system_browser(const QUrl& url) {
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

AppPage::AppPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        const bool granted = is_granted_feature(origin, feature, app_origin());
        setFeaturePermission(origin, feature, granted ? PermissionGrantedByUser : PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest& request) {
        // No second window is ever opened: web links belong in the user's browser. Only a request
        // that a click started goes there, so no script (a frame of another origin included) can
        // open addresses in the browser by itself.
        if (request.isUserInitiated() && opens_in_system_browser(request.requestedUrl())) {
            QDesktopServices::openUrl(request.requestedUrl());
        }
    });
}

}  // namespace tomiza::host
