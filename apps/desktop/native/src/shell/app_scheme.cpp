#include "shell/app_scheme.h"

#include "assets/asset_serving.h"
#include "assets/content_security_policy.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace tomiza::host {

QString app_origin() { return QStringLiteral("%1://%2").arg(QLatin1String(app_scheme_name), QLatin1String(app_host_name)); }

QUrl app_page_url(const QString& page) { return QUrl(app_origin() + QLatin1Char('/') + page); }

bool is_app_address(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String(app_scheme_name) && url.host() == QLatin1String(app_host_name) &&
           url.port() == -1 && url.userInfo().isEmpty();
}

void register_app_scheme() {
    QWebEngineUrlScheme scheme(app_scheme_name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure (a secure context: media, crypto, notifications) and CORS-enabled; it needs no access
    // to local files, so it gets none.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

std::optional<AssetResponse> serve_asset(const AppContext& context, std::string_view encoded_path) {
    const std::string key = assets::resolve_asset_key(context.assets->table, encoded_path);
    auto content = assets::get_asset(context.assets->table, key);
    if (!content) return std::nullopt;
    AssetResponse response{key, std::string(assets::content_type_for(key)), std::move(*content)};
    if (assets::is_page_key(key)) {
        // Custom-scheme replies cannot carry headers here, so the policy travels inside the page.
        response.body = assets::insert_csp_meta(response.body, context.content_security_policy(key));
    }
    return response;
}

AppSchemeHandler::AppSchemeHandler(const AppContext& context, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_context(context) {}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (url.host() != QLatin1String(app_host_name)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
    auto response = serve_asset(m_context, std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
    if (!response) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    // The job owns the buffer, so it lives exactly as long as the reply is read.
    auto* buffer = new QBuffer(job);
    buffer->setData(QByteArray::fromStdString(response->body));
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArray::fromStdString(response->content_type), buffer);
}

}  // namespace tomiza::host
