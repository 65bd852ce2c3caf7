// What the web view does by itself for the interface, done by the shell: notifications through the
// desktop's service, downloads of object URLs, web links in the system browser, the microphone
// and the clipboard for the app origin.
#include "desktop_services.h"
#include "lib/app_scheme.h"
#include "page_driver.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>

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
    static testing::NotificationService service;
    static const bool registered = service.registerOnSessionBus();
    ASSERT_TRUE(registered) << "no private session bus";
    service.shown.clear();
    run_js(page(), "Notification.requestPermission().then((permission) => {"
                   "  window.__permission = permission;"
                   "  new Notification('Yeni mesaj', { body: 'Kuzey: selam 👋' });"
                   "})");
    ASSERT_TRUE(wait_until([] { return !service.shown.empty(); }));
    EXPECT_EQ(js_text(page(), "window.__permission"), "granted");
    EXPECT_EQ(service.shown[0].app_name, "Tomiza");
    EXPECT_EQ(service.shown[0].summary, "Yeni mesaj");
    EXPECT_EQ(service.shown[0].body, "Kuzey: selam 👋");
}

TEST_F(WebServicesTest, ObjectUrlDownloadsLandInTheDownloadFolderUnderSafeUnusedNames) {
    const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    QDir(downloads).removeRecursively();
    const QString download = QStringLiteral(
        "(() => {"
        "  const a = document.createElement('a');"
        "  a.href = URL.createObjectURL(new Blob(['%1'], { type: 'text/plain' }));"
        "  a.download = '../../rapor?.txt';"
        "  document.body.appendChild(a); a.click(); a.remove();"
        "})()");
    run_js(page(), download.arg("birinci"));
    ASSERT_TRUE(wait_until([&] { return QFile::exists(downloads.filePath("rapor_.txt")); }));
    run_js(page(), download.arg("ikinci"));
    ASSERT_TRUE(wait_until([&] { return QFile::exists(downloads.filePath("rapor_ (1).txt")); }));
    // A download that is not an object URL of the app is refused; the object URL after it arrives.
    run_js(page(), "(() => {"
                   "  const a = document.createElement('a');"
                   "  a.href = 'data:text/plain,veri'; a.download = 'veri.txt';"
                   "  document.body.appendChild(a); a.click(); a.remove();"
                   "})()");
    run_js(page(), download.arg("ucuncu"));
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

TEST_F(WebServicesTest, WebLinksThatAskForANewWindowOpenInTheSystemBrowser) {
    testing::BrowserOpener browser;
    QDesktopServices::setUrlHandler("https", &browser, "open");
    QDesktopServices::setUrlHandler("http", &browser, "open");
    run_js(page(), "window.open('https://www.youtube.com/watch?v=jfKfPfyJRdk', '_blank', 'noopener,noreferrer');"
                   "window.open('tomiza-app://localhost/index.html');"
                   "window.open('http://127.0.0.1:9/yardim');");
    ASSERT_TRUE(wait_until([&] { return browser.opened.size() == 2; }));
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
    EXPECT_EQ(browser.opened[0], QUrl("https://www.youtube.com/watch?v=jfKfPfyJRdk"));
    EXPECT_EQ(browser.opened[1], QUrl("http://127.0.0.1:9/yardim"));
    // No second window or page: the main window still shows the app.
    EXPECT_EQ(page()->url(), app_page_url("index.html"));
    int shown_windows = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets()) shown_windows += widget->isVisible() ? 1 : 0;
    EXPECT_EQ(shown_windows, 1);
}

TEST_F(WebServicesTest, TheAppOriginGetsTheMicrophoneAndWritesTheClipboard) {
    run_js(page(), "navigator.mediaDevices.getUserMedia({ audio: true })"
                   "  .then((stream) => { window.__mic = stream.getAudioTracks().length + ' track'; })"
                   "  .catch((error) => { window.__mic = error.name; })");
    ASSERT_TRUE(wait_for_js(page(), "window.__mic"));
    EXPECT_EQ(js_text(page(), "window.__mic"), "1 track");

    // Pages may write the clipboard while they have the focus, as when the user clicks a copy button.
    m_shell->main_window()->activateWindow();
    m_shell->main_window()->setFocus();
    ASSERT_TRUE(wait_for_js(page(), "document.hasFocus()"));
    run_js(page(), "navigator.clipboard.writeText('tomiza://invite/MASA42')"
                   "  .then(() => { window.__copied = 'ok'; }, (error) => { window.__copied = error.name; })");
    ASSERT_TRUE(wait_for_js(page(), "window.__copied"));
    EXPECT_EQ(js_text(page(), "window.__copied"), "ok");
    EXPECT_TRUE(wait_until([] { return QGuiApplication::clipboard()->text() == "tomiza://invite/MASA42"; }));
}

}  // namespace
}  // namespace tomiza::host
