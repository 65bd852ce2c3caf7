/*
 * Registers a second secure, CORS-enabled scheme with host syntax, so pages on it form a separate
 * origin. The handler serves pages from a fixed map keyed by URL path and records each requested
 * path, misses included.
 */
#include "fixture_scheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace tomiza::host::testing {

void register_other_scheme() {
    QWebEngineUrlScheme scheme(other_scheme_name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

FixtureSchemeHandler::FixtureSchemeHandler(QMap<QString, QByteArray> pages, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_pages(std::move(pages)) {}

void FixtureSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    // The path is recorded before the lookup, so failed requests show up too.
    requested.push_back(job->requestUrl().path());
    const auto page = m_pages.find(job->requestUrl().path());
    if (page == m_pages.end()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // Parented to the job, so the buffer is freed together with it.
    auto* buffer = new QBuffer(job);
    buffer->setData(*page);
    buffer->open(QIODevice::ReadOnly);
    job->reply("text/html; charset=utf-8", buffer);
}

}  // namespace tomiza::host::testing
