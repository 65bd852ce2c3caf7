#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace tomiza::host {

// True when a request loads one of the app's documents into a frame that a document of another
// origin started: the app framed by a foreign page (a player gone hostile) would run with the
// user's stored session. The engine ignores frame-ancestors in the page's own policy, so the host
// refuses such frames itself; the interface checks its ancestors too.
bool refuses_app_frame(QWebEngineUrlRequestInfo::ResourceType type, const QUrl& requested, const QUrl& initiator);

// Installed on the app's profile: blocks the requests that refuses_app_frame names.
class AppFrameGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace tomiza::host
