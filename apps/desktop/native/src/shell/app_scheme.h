#pragma once

#include "config/app_config.h"

#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <optional>
#include <string>
#include <string_view>

namespace tomiza::host {

// The interface runs on the application's own origin, tomiza-app://localhost: a secure,
// CORS-enabled scheme served from the embedded assets.
inline constexpr const char* app_scheme_name = "tomiza-app";
inline constexpr const char* app_host_name = "localhost";

QString app_origin();
QUrl app_page_url(const QString& page);

// True for addresses on the application's own origin: the only ones its window may show and the
// only documents that get the window's permissions.
bool is_app_address(const QUrl& url);

// Registers the scheme with the web engine; must run before the application object exists.
void register_app_scheme();

// What one request is answered with.
struct AssetResponse {
    std::string key;
    std::string content_type;
    std::string body;
};

// Serves a request path (percent-encoded, as in the URL) by the serving rules: pages carry the
// content security policy as their first <head> element. Nothing when the stream is damaged.
std::optional<AssetResponse> serve_asset(const AppContext& context, std::string_view encoded_path);

class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    AppSchemeHandler(const AppContext& context, QObject* parent);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    const AppContext& m_context;
};

}  // namespace tomiza::host
