#pragma once

#include <QString>
#include <QWebEnginePage>

class QWebEngineProfile;

namespace tomiza::host {

// The permissions the application's own origin gets without asking: microphone, camera, screen
// capture and notifications. Every other origin and every other feature is refused.
bool is_granted_feature(const QUrl& security_origin, QWebEnginePage::Feature feature, const QString& app_origin);

// True for the addresses a new-window request hands to the system browser (http and https).
bool opens_in_system_browser(const QUrl& url);

// The main window's page: grants the app origin's media permissions and sends links that the user
// clicked and that ask for a new window to the system browser instead of opening one.
class AppPage : public QWebEnginePage {
    Q_OBJECT
public:
    AppPage(QWebEngineProfile* profile, QObject* parent);

protected:
    // The page's console stays in the page (and its developer tools); standard error is kept for
    // the host's own fatal messages.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

}  // namespace tomiza::host
