/*
 * Each request the interceptor sees is blocked when it loads an app-scheme document into a
 * subframe that a non-app address started; everything else passes untouched.
 */
#include "shell/frame_guard.h"

#include "shell/app_scheme.h"

namespace tomiza::host {

// All three tests must hold, so top-level loads and foreign documents in frames are never refused
// here.
bool refuses_app_frame(QWebEngineUrlRequestInfo::ResourceType type, const QUrl& requested, const QUrl& initiator) {
    return type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame && requested.scheme() == QLatin1String(app_scheme_name) &&
           !is_app_address(initiator);
}

void AppFrameGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (refuses_app_frame(info.resourceType(), info.requestUrl(), info.initiator())) info.block(true);
}

}  // namespace tomiza::host
