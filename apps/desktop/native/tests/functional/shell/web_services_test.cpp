// What the web view does by itself for the interface, done by the shell: notifications through the
// desktop's service, downloads of object URLs, web links in the system browser, the microphone
// for the app origin and the page's alert, confirm and prompt.
#include "desktop_services.h"
#include "shell/app_page.h"
#include "shell/app_scheme.h"
#include "shell/downloads.h"
#include "page_driver.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QStandardPaths>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tomiza::host {
namespace {

using testing::js_text;
using testing::load_and_wait;
using testing::run_js;
using testing::wait_for_js;
using testing::wait_until;

class WebServicesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_shell->open_main_window();
        ASSERT_TRUE(wait_for_js(page(), "document.readyState === 'complete' && window.__TOMIZA_IPC__"));
    }
};

TEST_F(WebServicesTest, NotificationsGoToTheDesktopsNotificationService) {
    testing::NotificationService* service = testing::notification_service();
    ASSERT_NE(service, nullptr) << "no private session bus";
    service->reset();
    ASSERT_TRUE(service->start());
    run_js(page(), "Notification.requestPermission().then((permission) => {"
                   "  window.__permission = permission;"
                   "  new Notification('Yeni mesaj', { body: 'Kuzey: selam 👋' });"
                   "})");
    ASSERT_TRUE(wait_until([&] { return !service->shown.empty(); }));
    EXPECT_EQ(js_text(page(), "window.__permission"), "granted");
    EXPECT_EQ(service->shown[0].app_name, "Tomiza");
    EXPECT_EQ(service->shown[0].summary, "Yeni mesaj");
    EXPECT_EQ(service->shown[0].body, "Kuzey: selam 👋");
}

// The page's notification and everything it hears of it, in order; a click also tells whether
// the page could be seen and had the focus when its handler ran.
constexpr const char* show_page_notification =
    "window.__heard = [];"
    "Notification.requestPermission().then(() => {"
    "  const notification = new Notification('Gelen arama', { body: 'Kuzey seni arıyor' });"
    "  notification.onshow = () => window.__heard.push('show');"
    "  notification.onclick = () => window.__heard.push("
    "    'click ' + document.visibilityState + (document.hasFocus() ? ' focused' : ' unfocused'));"
    "  notification.onclose = () => window.__heard.push('close');"
    "  window.__notification = notification;"
    "})";

struct PageNotificationCase {
    const char* name;
    testing::NotificationService::Answer answer;
    // What happens to the notification on the desktop (or in the page), given its id.
    std::function<void(testing::NotificationService&, uint, QWebEnginePage*)> act;
    std::vector<std::string> heard;
    bool window_comes_up;
};

void PrintTo(const PageNotificationCase& c, std::ostream* out) { *out << c.name; }

class PageNotifications : public WebServicesTest, public ::testing::WithParamInterface<PageNotificationCase> {};

TEST_P(PageNotifications, HearWhatTheDesktopDoesWithThem) {
    const PageNotificationCase& c = GetParam();
    testing::NotificationService* service = testing::notification_service();
    ASSERT_NE(service, nullptr) << "no private session bus";
    service->reset();
    ASSERT_TRUE(service->start());
    service->answer = c.answer;
    // The window is away in the tray, as when a message arrives during a game.
    MainWindow* window = m_shell->main_window();
    window->hide();
    ASSERT_TRUE(wait_for_js(page(), "document.visibilityState === 'hidden'"));

    run_js(page(), show_page_notification);
    ASSERT_TRUE(wait_until([&] { return !service->shown.empty(); }));
    if (c.answer == testing::NotificationService::Answer::NewId) {
        ASSERT_TRUE(wait_for_js(page(), "window.__heard.includes('show')"));
    }
    if (c.act) c.act(*service, service->shown[0].id, page());

    ASSERT_TRUE(wait_for_js(page(), "window.__heard.includes('close')")) << js_text(page(), "window.__heard.join()");
    const QStringList heard = run_js(page(), "window.__heard").toStringList();
    std::vector<std::string> heard_texts;
    for (const QString& text : heard) heard_texts.push_back(text.toStdString());
    EXPECT_EQ(heard_texts, c.heard);
    EXPECT_EQ(window->isVisible(), c.window_comes_up);
    EXPECT_EQ(window->isActiveWindow(), c.window_comes_up);
}

using Answer = testing::NotificationService::Answer;

INSTANTIATE_TEST_SUITE_P(
    Cases, PageNotifications,
    ::testing::Values(
        PageNotificationCase{"clicked_then_closed",
                             Answer::NewId,
                             [](testing::NotificationService& service, uint id, QWebEnginePage* page) {
                                 service.invoke_action(id);
                                 ASSERT_TRUE(wait_for_js(page, "window.__heard.length === 2"));
                                 service.close(id, 2);
                             },
                             {"show", "click visible focused", "close"},
                             true},
        // Desktops close a notification in the same breath as they report its click.
        PageNotificationCase{"clicked_and_closed_at_once",
                             Answer::NewId,
                             [](testing::NotificationService& service, uint id, QWebEnginePage*) {
                                 service.invoke_action(id);
                                 service.close(id, 2);
                             },
                             {"show", "click visible focused", "close"},
                             true},
        PageNotificationCase{"another_action_then_closed",
                             Answer::NewId,
                             [](testing::NotificationService& service, uint id, QWebEnginePage*) {
                                 service.invoke_action(id, "reply");
                                 service.close(id, 2);
                             },
                             {"show", "close"},
                             false},
        PageNotificationCase{"expired",
                             Answer::NewId,
                             [](testing::NotificationService& service, uint id, QWebEnginePage*) { service.close(id, 1); },
                             {"show", "close"},
                             false},
        PageNotificationCase{"refused_by_the_service", Answer::Error, nullptr, {"close"}, false}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(WebServicesTest, ANotificationThePageClosesLeavesTheDesktop) {
    testing::NotificationService* service = testing::notification_service();
    ASSERT_NE(service, nullptr) << "no private session bus";
    service->reset();
    ASSERT_TRUE(service->start());
    run_js(page(), show_page_notification);
    ASSERT_TRUE(wait_for_js(page(), "window.__heard.includes('show')"));
    ASSERT_EQ(service->shown.size(), 1u);
    run_js(page(), "window.__notification.close()");
    ASSERT_TRUE(wait_until([&] { return !service->closed_on_request.empty(); }));
    EXPECT_EQ(service->closed_on_request, std::vector<uint>{service->shown[0].id});
    // The service's confirmation finds nothing left to close; a late click brings nothing up.
    m_shell->main_window()->hide();
    service->invoke_action(service->shown[0].id);
    service->reset();
    EXPECT_FALSE(m_shell->main_window()->isVisible());
    EXPECT_EQ(service->closed_on_request, std::vector<uint>{});
}

// A script that has the page download `body` from an object URL of its own, under the name the
// script expression `name` gives.
QString object_url_download(const QString& body, const QString& type, const QString& name) {
    return QStringLiteral("(() => {"
                          "  const a = document.createElement('a');"
                          "  a.href = URL.createObjectURL(new Blob(['%1'], { type: '%2' }));"
                          "  a.download = %3;"
                          "  document.body.appendChild(a); a.click(); a.remove();"
                          "})()")
        .arg(body, type, name);
}

TEST_F(WebServicesTest, ObjectUrlDownloadsLandInTheDownloadFolderUnderSafeUnusedNames) {
    const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    QDir(downloads).removeRecursively();
    const auto download = [](const QString& body) { return object_url_download(body, "text/plain", "'../../rapor?.txt'"); };
    run_js(page(), download("birinci"));
    ASSERT_TRUE(wait_until([&] { return QFile::exists(downloads.filePath("rapor_.txt")); }));
    run_js(page(), download("ikinci"));
    ASSERT_TRUE(wait_until([&] { return QFile::exists(downloads.filePath("rapor_ (1).txt")); }));
    // A download that is not an object URL of the app is refused; the object URL after it arrives.
    run_js(page(), "(() => {"
                   "  const a = document.createElement('a');"
                   "  a.href = 'data:text/plain,veri'; a.download = 'veri.txt';"
                   "  document.body.appendChild(a); a.click(); a.remove();"
                   "})()");
    run_js(page(), download("ucuncu"));
    ASSERT_TRUE(wait_until([&] { return QFile::exists(downloads.filePath("rapor_ (2).txt")); }));

    auto content = [&](const QString& name) {
        QFile file(downloads.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
    };
    ASSERT_TRUE(wait_until([&] { return content("rapor_ (2).txt") == "ucuncu"; }));
    EXPECT_EQ(content("rapor_.txt"), "birinci");
    EXPECT_EQ(content("rapor_ (1).txt"), "ikinci");
    EXPECT_FALSE(QFile::exists(downloads.filePath("veri.txt")));
    EXPECT_EQ(downloads.entryList(QDir::Files).size(), 3);
    EXPECT_FALSE(QFile::exists(QDir(downloads.filePath("../..")).filePath("rapor?.txt")));
}

// A name that would mislead or not fit is saved readable and whole; a save that fails says so.
TEST_F(WebServicesTest, HostileDownloadNamesAreSavedReadablyAndAFailedSaveSaysSo) {
    const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    QDir(downloads).removeRecursively();
    const auto download = [](const QString& name) { return object_url_download("veri", "application/octet-stream", name); };
    run_js(page(), download("'fatura\\u202Efdp.sh'"));
    run_js(page(), download("'a'.repeat(300) + '.pdf'"));
    const QString long_name = QString(196, QLatin1Char('a')) + QStringLiteral(".pdf");
    ASSERT_TRUE(wait_until([&] { return QFile(downloads.filePath(long_name)).size() == 4; }));
    ASSERT_TRUE(wait_until([&] { return QFile(downloads.filePath("faturafdp.sh")).size() == 4; }));
    EXPECT_EQ(downloads.entryList(QDir::Files).size(), 2) << downloads.entryList(QDir::Files).join(' ').toStdString();

    // The download folder cannot be made: a file stands where it should be.
    QDir(downloads).removeRecursively();
    QFile blocker(downloads.path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    run_js(page(), download("'rapor.txt'"));
    QMessageBox* said = nullptr;
    ASSERT_TRUE(wait_until([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible() && box->windowTitle() == failed_download_title) said = box;
        }
        return said != nullptr;
    }));
    EXPECT_TRUE(said->text().contains("“rapor.txt”")) << said->text().toStdString();
    said->close();
    QFile::remove(downloads.path());
}

TEST_F(WebServicesTest, TheAppOriginGetsTheMicrophone) {
    run_js(page(), "navigator.mediaDevices.getUserMedia({ audio: true })"
                   "  .then((stream) => { window.__mic = stream.getAudioTracks().length + ' track'; })"
                   "  .catch((error) => { window.__mic = error.name; })");
    ASSERT_TRUE(wait_for_js(page(), "window.__mic"));
    EXPECT_EQ(js_text(page(), "window.__mic"), "1 track");
}

// One of the page's dialogs as the user met it, and the answer given.
struct MetDialog {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    bool operator==(const MetDialog&) const = default;
};

void PrintTo(const MetDialog& d, std::ostream* out) {
    *out << "{" << d.title << " | " << d.text << " |";
    for (const auto& b : d.buttons) *out << " [" << b << "]";
    *out << "}";
}

// The window shows only the app: the page's alert, confirm and prompt (a story's text is asked with
// one) are the app's own dialogs, named in Turkish after the app, never after the page's address,
// the page's words shown as written, and the answer the user gives is the one the page gets.
TEST_F(WebServicesTest, ThePagesAlertConfirmAndPromptAreTheAppsOwnDialogs) {
    const struct {
        bool agree;
        std::string answers;
    } cases[] = {{true, "[true,\"Bugün turnuva var\"]"}, {false, "[false,null]"}};
    for (const auto& c : cases) {
        std::vector<MetDialog> met;
        // The engine waits in each dialog: it is answered from inside, as the user would.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (!widget->isVisible()) continue;
                if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                    MetDialog seen{box->windowTitle().toStdString(), box->text().toStdString(), {}};
                    QAbstractButton* press = nullptr;
                    for (QAbstractButton* button : box->buttons()) {
                        seen.buttons.push_back(button->text().toStdString());
                        const bool accepts = box->buttonRole(button) == QMessageBox::AcceptRole;
                        if (accepts == (c.agree || box->buttons().size() == 1)) press = button;
                    }
                    EXPECT_EQ(box->textFormat(), Qt::PlainText);
                    met.push_back(seen);
                    if (press) press->click();
                } else if (auto* dialog = qobject_cast<QInputDialog*>(widget)) {
                    MetDialog seen{dialog->windowTitle().toStdString(), dialog->labelText().toStdString(), {}};
                    for (auto* button : dialog->findChildren<QPushButton*>()) seen.buttons.push_back(button->text().toStdString());
                    for (auto* label : dialog->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
                    met.push_back(seen);
                    dialog->setTextValue(QStringLiteral("Bugün turnuva var"));
                    c.agree ? dialog->accept() : dialog->reject();
                }
            }
        });
        answer.start(50);
        run_js(page(), "window.__answers = undefined;"
                       "setTimeout(() => {"
                       "  alert('Bağlantı <b>koptu</b>');"
                       "  const sure = confirm('Emin misin?');"
                       "  const text = prompt('24 saatlik durum / hikaye notun:', '');"
                       "  window.__answers = JSON.stringify([sure, text]);"
                       "}, 0)");
        ASSERT_TRUE(wait_for_js(page(), "window.__answers !== undefined"));
        answer.stop();
        EXPECT_EQ(js_text(page(), "window.__answers"), c.answers);
        const std::vector<MetDialog> expected = {
            {page_dialog_title(PageDialog::alert).toStdString(), "Bağlantı <b>koptu</b>", {"Tamam"}},
            {page_dialog_title(PageDialog::confirm).toStdString(), "Emin misin?", {"Tamam", "Vazgeç"}},
            {page_dialog_title(PageDialog::prompt).toStdString(), "24 saatlik durum / hikaye notun:", {"Tamam", "Vazgeç"}},
        };
        EXPECT_EQ(met, expected);
        for (const auto& d : met) EXPECT_EQ(d.title.find("tomiza-app"), std::string::npos) << d.title;
    }
    EXPECT_EQ(page_dialog_title(PageDialog::prompt).toStdString(), "Tomiza — Soru");
}

}  // namespace
}  // namespace tomiza::host
