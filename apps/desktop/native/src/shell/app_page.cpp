#include "shell/app_page.h"

#include "shell/app_scheme.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>

namespace tomiza::host {

FeatureAnswer answer_feature(const QUrl& security_origin, const QUrl& top_document, QWebEnginePage::Feature feature) {
    if (!is_app_address(security_origin) || !is_app_address(top_document)) return FeatureAnswer::deny;
    switch (feature) {
        case QWebEnginePage::MediaAudioCapture:
        case QWebEnginePage::MediaVideoCapture:
        case QWebEnginePage::MediaAudioVideoCapture:
        case QWebEnginePage::Notifications:
            return FeatureAnswer::grant;
        case QWebEnginePage::DesktopVideoCapture:
        case QWebEnginePage::DesktopAudioVideoCapture:
            return FeatureAnswer::ask_user;
        default:
            return FeatureAnswer::deny;
    }
}

QString screen_share_question(const std::vector<ScreenDescription>& screens) {
    const QString seen = QStringLiteral("Odadaki herkes bu ekranda görünen her şeyi (açık pencereler ve bildirimler dahil) görecek.");
    if (screens.size() <= 1) {
        return QStringLiteral("Tomiza ekranınızın tamamını odadakilerle paylaşmak istiyor. ") + seen;
    }
    const ScreenDescription* primary = &screens.front();
    for (const auto& screen : screens) {
        if (screen.primary) primary = &screen;
    }
    return QStringLiteral("%1 ekranınız bağlı. Tomiza birincil ekranınızın (%2, %3×%4) tamamını odadakilerle paylaşmak istiyor. ")
               .arg(screens.size())
               .arg(primary->name)
               .arg(primary->size.width())
               .arg(primary->size.height()) +
           seen;
}

QString page_dialog_title(PageDialog kind) {
    switch (kind) {
        case PageDialog::alert:
            return QStringLiteral("Tomiza — Bilgi");
        case PageDialog::confirm:
            return QStringLiteral("Tomiza — Onay");
        case PageDialog::prompt:
            return QStringLiteral("Tomiza — Soru");
    }
    return QStringLiteral("Tomiza");
}

namespace {

// The page's words are shown as they are: the page cannot format the dialog. The dialog dies with
// the window if the window goes while it is open, and then counts as declined.
bool ask_in_message_box(QWidget* window, PageDialog kind, const QString& message) {
    QPointer<QMessageBox> box = new QMessageBox(kind == PageDialog::alert ? QMessageBox::Information : QMessageBox::Question,
                                                page_dialog_title(kind), message, QMessageBox::NoButton, window);
    box->setTextFormat(Qt::PlainText);
    QPushButton* accept = box->addButton(QString::fromUtf8(page_dialog_accept), QMessageBox::AcceptRole);
    if (kind == PageDialog::confirm) box->setEscapeButton(box->addButton(QString::fromUtf8(page_dialog_reject), QMessageBox::RejectRole));
    box->setDefaultButton(accept);
    box->exec();
    if (!box) return false;
    const bool accepted = box->clickedButton() == accept;
    delete box;
    return accepted;
}

}  // namespace

// Only the app's own documents may speak in dialogs titled as the app: outside frames are sandboxed
// without dialogs, and should one ever get them, its words must not pass for the app's.
void AppPage::javaScriptAlert(const QUrl& origin, const QString& message) {
    if (!is_app_address(origin)) return;
    ask_in_message_box(QWebEngineView::forPage(this), PageDialog::alert, message);
}

bool AppPage::javaScriptConfirm(const QUrl& origin, const QString& message) {
    if (!is_app_address(origin)) return false;
    return ask_in_message_box(QWebEngineView::forPage(this), PageDialog::confirm, message);
}

bool AppPage::javaScriptPrompt(const QUrl& origin, const QString& message, const QString& default_value, QString* result) {
    if (!is_app_address(origin)) return false;
    QPointer<QInputDialog> dialog = new QInputDialog(QWebEngineView::forPage(this));
    dialog->setWindowTitle(page_dialog_title(PageDialog::prompt));
    dialog->setLabelText(message);
    for (auto* label : dialog->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog->setTextValue(default_value);
    dialog->setOkButtonText(QString::fromUtf8(page_dialog_accept));
    dialog->setCancelButtonText(QString::fromUtf8(page_dialog_reject));
    const int answer = dialog->exec();
    if (!dialog) return false;
    const bool accepted = answer == QDialog::Accepted;
    if (accepted) *result = dialog->textValue();
    delete dialog;
    return accepted;
}

bool opens_in_system_browser(const QUrl& url) {
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

AppPage::AppPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        switch (answer_feature(origin, url(), feature)) {
            case FeatureAnswer::grant:
                setFeaturePermission(origin, feature, PermissionGrantedByUser);
                break;
            case FeatureAnswer::ask_user:
                ask_for_screen_capture(origin, feature);
                break;
            case FeatureAnswer::deny:
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
                break;
        }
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

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool is_main_frame) {
    // Frames are the content security policy's to allow, and the frame guard keeps the app's own
    // documents out of foreign ones.
    return !is_main_frame || is_app_address(url);
}

void AppPage::ask_for_screen_capture(const QUrl& origin, Feature feature) {
    std::vector<ScreenDescription> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.push_back({screen->name(), screen->size() * screen->devicePixelRatio(), screen == primary});
    }
    // The dialog is not modal to the whole application, so a page that asks again or goes away never
    // blocks the event loop; the answer is given when the user gives it, and never for a page that is gone.
    auto* dialog = new QMessageBox(QMessageBox::Question, QString::fromUtf8(screen_share_title), screen_share_question(screens),
                                   QMessageBox::NoButton, QWebEngineView::forPage(this));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPushButton* share = dialog->addButton(QStringLiteral("&") + QString::fromUtf8(screen_share_accept), QMessageBox::AcceptRole);
    QPushButton* cancel = dialog->addButton(QStringLiteral("&") + QString::fromUtf8(screen_share_reject), QMessageBox::RejectRole);
    // Enter, Escape and closing the window all decline: only a deliberate "Paylaş" shares.
    dialog->setDefaultButton(cancel);
    dialog->setEscapeButton(cancel);
    QPointer<AppPage> page = this;
    connect(dialog, &QMessageBox::finished, this, [page, dialog, share, origin, feature](int) {
        if (!page) return;
        const bool agreed = dialog->clickedButton() == share;
        page->setFeaturePermission(origin, feature, agreed ? PermissionGrantedByUser : PermissionDeniedByUser);
    });
    dialog->open();
}

}  // namespace tomiza::host
