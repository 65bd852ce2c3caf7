#include "page_driver.h"
#include "shell/render_recovery.h"
#include "shell_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>

namespace tomiza::host {
namespace {

using testing::js_text;
using testing::run_js;
using testing::wait_for_js;
using testing::wait_until;

constexpr const char* interface_mounted =
    "document.getElementById('root') && document.getElementById('root').childElementCount > 0";

// The message that stands in for the page after a second crash, when it is shown.
QMessageBox* shown_reload_question() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible()) return box;
    }
    return nullptr;
}

// Kills the page's render process as the system does when it takes memory back, once the page
// has marked its document, and answers the process id that was killed.
qint64 kill_render_process(QWebEnginePage* page) {
    run_js(page, "window.__beforeCrash = true");
    const qint64 pid = page->renderProcessPid();
    if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
    return pid;
}

// A new document of the interface, in a render process other than `killed`.
bool interface_back_after(QWebEnginePage* page, qint64 killed) {
    return wait_until([page, killed] { return page->renderProcessPid() > 0 && page->renderProcessPid() != killed; }) &&
           wait_for_js(page, QString("(%1) && !window.__beforeCrash").arg(interface_mounted));
}

TEST_F(ShellTest, ACrashedPageComesBackAndASecondCrashWithinAMinuteWaitsForTheUser) {
    m_shell->open_main_window();
    ASSERT_TRUE(wait_for_js(page(), interface_mounted));

    // The first crash: the interface is loaded again by itself, from its start page.
    const qint64 first = kill_render_process(page());
    ASSERT_GT(first, 0);
    ASSERT_TRUE(interface_back_after(page(), first));
    EXPECT_EQ(js_text(page(), "location.href"), "tomiza-app://localhost/index.html");
    EXPECT_EQ(shown_reload_question(), nullptr);

    // The second within the minute: no reload loop, a question with the one way on.
    const qint64 second = kill_render_process(page());
    ASSERT_GT(second, 0);
    QMessageBox* question = nullptr;
    ASSERT_TRUE(wait_until([&question] { return (question = shown_reload_question()) != nullptr; }));
    ASSERT_EQ(question->buttons().size(), 1);
    QAbstractButton* reload = question->buttons().front();
    EXPECT_EQ(reload->text(), QString::fromUtf8(reload_button_text));
    // Nothing loads while the question waits.
    EXPECT_FALSE(wait_until([this, second] { return page()->renderProcessPid() > 0 && page()->renderProcessPid() != second; },
                            std::chrono::seconds(2)));

    reload->click();
    ASSERT_TRUE(interface_back_after(page(), second));
    EXPECT_TRUE(wait_until([] { return shown_reload_question() == nullptr; }));
}

}  // namespace
}  // namespace tomiza::host
