#pragma once

#include <QSize>
#include <QString>
#include <QWebEnginePage>

#include <vector>

class QWebEngineProfile;

namespace tomiza::host {

// What the page gets when it asks for a feature. The application's own origin gets microphone, camera
// and notifications without asking; screen capture only after the user agreed, since the engine has no
// picker and publishes the whole screen at once. Only while the window shows the app's own document:
// the app framed by anything else gets nothing. Every other origin and feature is refused.
enum class FeatureAnswer { grant, ask_user, deny };
FeatureAnswer answer_feature(const QUrl& security_origin, const QUrl& top_document, QWebEnginePage::Feature feature);

// One attached screen as the consent question names it.
struct ScreenDescription {
    QString name;
    QSize size;
    bool primary = false;
};

// The consent question for sharing the screen: the whole screen, and which one when several are
// attached (the engine captures the primary one).
inline constexpr const char* screen_share_title = "Ekran Paylaşımı";
inline constexpr const char* screen_share_accept = "Paylaş";
inline constexpr const char* screen_share_reject = "Vazgeç";
QString screen_share_question(const std::vector<ScreenDescription>& screens);

// The titles of the dialogs that answer the page's alert, confirm and prompt: the app's name and what
// the dialog wants, never the address of the page that asked.
enum class PageDialog { alert, confirm, prompt };
QString page_dialog_title(PageDialog kind);
inline constexpr const char* page_dialog_accept = "Tamam";
inline constexpr const char* page_dialog_reject = "Vazgeç";

// True for the addresses a new-window request hands to the system browser (http and https).
bool opens_in_system_browser(const QUrl& url);

// The main window's page: keeps the window on the app's own origin, grants the app origin's media
// permissions (screen capture after asking the user) and sends links that the user clicked and that
// ask for a new window to the system browser instead of opening one.
class AppPage : public QWebEnginePage {
    Q_OBJECT
public:
    AppPage(QWebEngineProfile* profile, QObject* parent);

private:
    // Asks in a dialog of the window whether the screen may be shared; only "Paylaş" grants.
    void ask_for_screen_capture(const QUrl& origin, Feature feature);

protected:
    // The window shows the app and nothing else: a main-frame navigation to any other address (a
    // frame setting top.location, a link dropped on the window) is refused. Web addresses reach the
    // system browser only through the interface's link warning, as new-window requests.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;

    // The page's alert, confirm and prompt, asked in dialogs of the window titled as the app's own.
    // The engine waits for the answer, so each dialog is modal to the window until it is given. A
    // document of another origin gets no dialog: its confirm and prompt read as declined.
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& default_value, QString* result) override;

    // The page's console stays in the page (and its developer tools); standard error is kept for
    // the host's own fatal messages.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

}  // namespace tomiza::host
