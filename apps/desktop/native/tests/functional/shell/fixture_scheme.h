#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QWebEngineUrlSchemeHandler>

namespace tomiza::host::testing {

// A second origin for frames and pages that are not the application's.
inline constexpr const char* other_scheme_name = "tomiza-other";

// Registers the second scheme; before the application object exists, like the app's own.
void register_other_scheme();

// Serves fixed pages by path, so a test controls exactly what each frame runs.
class FixtureSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    FixtureSchemeHandler(QMap<QString, QByteArray> pages, QObject* parent);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // Every path asked for so far, in order.
    QStringList requested;

private:
    QMap<QString, QByteArray> m_pages;
};

}  // namespace tomiza::host::testing
