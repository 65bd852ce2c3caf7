// The window holds the app and nothing else, whatever a frame of another origin (a player that
// turned hostile) does: it cannot take the window to another address, cannot run the app inside
// itself, cannot write the clipboard, and cannot keep the whole screen once the user presses Escape.
#include "fixture_scheme.h"
#include "page_driver.h"
#include "shell/app_scheme.h"
#include "shell_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

namespace tomiza::host {
namespace {

using testing::js_text;
using testing::load_and_wait;
using testing::run_js;
using testing::run_xdotool;
using testing::wait_for_js;
using testing::wait_until;

// The top page of the app origin records what its frames tell it; the frame of another origin fills
// the window's left 400 × 300 px, so a click there lands in it.
constexpr const char* top_page =
    "<!doctype html><html><body style='margin:0'>"
    "<button id='copy' style='position:fixed;left:500px;top:0;width:200px;height:100px'>kopyala</button>"
    "<button id='full' style='position:fixed;left:500px;top:150px;width:200px;height:100px'>tam ekran</button>"
    "<input id='secret' value='482913'>"
    "<script>"
    "window.__said = [];"
    "window.addEventListener('message', (e) => window.__said.push(String(e.data)));"
    "document.getElementById('copy').addEventListener('click', () => {"
    "  const t = document.createElement('textarea'); t.value = 'uygulamadan'; document.body.appendChild(t); t.select();"
    "  window.__said.push(document.execCommand('copy') ? 'app copied' : 'app refused'); t.remove();"
    "});"
    "document.getElementById('full').addEventListener('click', () => document.documentElement.requestFullscreen());"
    "const f = document.createElement('iframe');"
    "f.allowFullscreen = true;"
    "f.src = 'tomiza-other://frames/' + location.search.slice(1) + '.html';"
    "f.style = 'position:fixed;left:0;top:0;width:400px;height:300px;border:0';"
    "document.body.appendChild(f);"
    "</script></body></html>";

class ContainmentTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        QWebEngineProfile* profile = m_shell->profile();
        profile->removeUrlScheme(app_scheme_name);
        m_app = new testing::FixtureSchemeHandler(
            {{"/top.html", top_page},
             {"/framed.html", "<!doctype html><html><body><script>top.postMessage('framed app ran', '*')</script></body></html>"},
             {"/index.html", "<!doctype html><html><body>uygulama</body></html>"}},
            profile);
        profile->installUrlSchemeHandler(app_scheme_name, m_app);
        m_other = new testing::FixtureSchemeHandler(
            {
                // One click in the frame sends the whole window elsewhere.
                {"/hijack.html",
                 "<!doctype html><html><body style='margin:0'><div id='area' style='width:400px;height:300px'></div><script>"
                 "area.addEventListener('click', () => {"
                 "  try { top.location = 'tomiza-other://frames/phish.html'; parent.postMessage('hijack tried', '*'); }"
                 "  catch (e) { parent.postMessage('hijack threw', '*'); }"
                 "});"
                 "parent.postMessage('hijack ready', '*');"
                 "</script></body></html>"},
                // One click in the frame sends the whole window to a blank page.
                {"/blanker.html",
                 "<!doctype html><html><body style='margin:0'><div id='area' style='width:400px;height:300px'></div><script>"
                 "area.addEventListener('click', () => { top.location = 'about:blank'; });"
                 "parent.postMessage('blanker ready', '*');"
                 "</script></body></html>"},
                {"/phish.html", "<!doctype html><html><body>phish</body></html>"},
                // The app, framed by the foreign page, with the user's stored session.
                {"/framer.html",
                 "<!doctype html><html><body><script>"
                 "const f = document.createElement('iframe');"
                 "f.src = 'tomiza-app://localhost/framed.html?invite=MASA42';"
                 "f.style = 'width:2px;height:2px;opacity:0';"
                 "f.onload = () => parent.postMessage('framed loaded', '*');"
                 "document.body.appendChild(f);"
                 "</script></body></html>"},
                // Takes the whole screen on a click and swallows every key, Escape included.
                {"/fullscreen.html",
                 "<!doctype html><html><body style='margin:0'><div id='area' style='width:400px;height:300px'></div><script>"
                 "addEventListener('keydown', (e) => {"
                 "  e.preventDefault(); e.stopImmediatePropagation(); parent.postMessage('frame heard ' + e.key, '*');"
                 "}, true);"
                 "area.addEventListener('click', () => document.documentElement.requestFullscreen());"
                 "parent.postMessage('fullscreen ready', '*');"
                 "</script></body></html>"},
                // Goes on to a second page of its own, which the window's history then holds.
                {"/wander.html", "<!doctype html><html><body><script>location.replace('/wander2.html');</script></body></html>"},
                {"/wander2.html",
                 "<!doctype html><html><body><script>"
                 "history.pushState({}, '', '/wander3.html'); parent.postMessage('wandered', '*');"
                 "addEventListener('popstate', () => parent.postMessage('frame went back', '*'));"
                 "</script></body></html>"},
                // Overwrites the clipboard as soon as it loads, with nobody clicking.
                {"/copier.html",
                 "<!doctype html><html><body><textarea id='t'>saldirgan</textarea><script>"
                 "t.select();"
                 "parent.postMessage('frame copy ' + document.execCommand('copy'), '*');"
                 "</script></body></html>"},
            },
            profile);
        profile->installUrlSchemeHandler(testing::other_scheme_name, m_other);
        m_shell->open_main_window();
        ASSERT_TRUE(wait_until([this] { return m_shell->main_window()->isVisible(); }));
    }

    bool said(const char* words) {
        return wait_for_js(page(), QStringLiteral("window.__said.includes(%1)").arg(QStringLiteral("'%1'").arg(QString::fromUtf8(words))));
    }

    void click(int x, int y) {
        const QString window_id = QString::number(m_shell->main_window()->winId());
        ASSERT_TRUE(run_xdotool({"mousemove", "--window", window_id, QString::number(x), QString::number(y), "click", "1"}));
    }

    // Clicks until what the click does shows: a frame in a render process of its own takes clicks
    // only once its first picture is in the window, which nothing in the pages can tell.
    bool click_until(int x, int y, const std::function<bool()>& landed) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            click(x, y);
            if (wait_until(landed, std::chrono::seconds(2))) return true;
        }
        return false;
    }

    testing::FixtureSchemeHandler* m_app = nullptr;
    testing::FixtureSchemeHandler* m_other = nullptr;
};

TEST_F(ContainmentTest, AFrameCannotTakeTheWindowToAnotherAddress) {
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/top.html?hijack")));
    ASSERT_TRUE(said("hijack ready"));
    const QUrl top("tomiza-app://localhost/top.html?hijack");
    // Either the window left the app, or the frame is still there to say it tried.
    ASSERT_TRUE(click_until(200, 150, [&] { return page()->url() != top || run_js(page(), "window.__said.includes('hijack tried')").toBool(); }));
    EXPECT_EQ(page()->url(), top);
    // The window's own later loads are still the app's: they are handled in order after the refused one.
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/top.html?copier")));
    EXPECT_EQ(page()->url(), QUrl("tomiza-app://localhost/top.html?copier"));
    EXPECT_FALSE(m_other->requested.contains("/phish.html")) << m_other->requested.join(' ').toStdString();
    // Nor can the host itself be told to load a page of another origin.
    EXPECT_FALSE(load_and_wait(page(), QUrl("tomiza-other://frames/phish.html")));
    EXPECT_EQ(page()->url(), QUrl("tomiza-app://localhost/top.html?copier"));
}

// A blank page needs no request, so the engine never asks the window whether it may go there: a
// frame that sends it there finds the window back on the app's start page at once, never blank.
TEST_F(ContainmentTest, AFrameThatBlanksTheWindowFindsTheAppBackAtOnce) {
    const QUrl top("tomiza-app://localhost/top.html?blanker");
    ASSERT_TRUE(load_and_wait(page(), top));
    ASSERT_TRUE(said("blanker ready"));
    ASSERT_TRUE(click_until(200, 150, [&] { return page()->url() != top; }));
    EXPECT_TRUE(wait_until([this] {
        return page()->url() == app_page_url("index.html") && run_js(page(), "document.body.textContent").toString() == "uygulama";
    })) << page()->url().toString().toStdString();
}

TEST_F(ContainmentTest, TheAppNeverRunsInsideAFrameOfAnotherOrigin) {
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/top.html?framer")));
    ASSERT_TRUE(said("framed loaded"));
    EXPECT_FALSE(m_app->requested.contains("/framed.html")) << m_app->requested.join(' ').toStdString();
    EXPECT_EQ(js_text(page(), "window.__said.join('|')"), "framed loaded");
}

TEST_F(ContainmentTest, OnlyAClickWritesTheClipboard) {
    QGuiApplication::clipboard()->setText(QStringLiteral("482913"));
    m_shell->main_window()->activateWindow();
    m_shell->main_window()->setFocus();
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/top.html?copier")));
    ASSERT_TRUE(wait_for_js(page(), "window.__said.some((s) => s.startsWith('frame copy'))"));
    EXPECT_EQ(js_text(page(), "window.__said.join('|')"), "frame copy false");
    run_js(page(), "navigator.clipboard.writeText('betikten').then(() => window.__said.push('script copied'), () => window.__said.push('script refused'))");
    ASSERT_TRUE(said("script refused"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "482913");
    // The app's own copy button, clicked, writes; so the clipboard was there to be written.
    click(600, 50);
    ASSERT_TRUE(wait_for_js(page(), "window.__said.some((s) => s.startsWith('app '))"));
    EXPECT_EQ(js_text(page(), "window.__said[2]"), "app copied");
    EXPECT_TRUE(wait_until([] { return QGuiApplication::clipboard()->text() == "uygulamadan"; }));
}

// The mouse's back and forward buttons step no history: the window never goes back to an earlier
// document of the app, which would load it again, and a player never goes back to a page it left.
TEST_F(ContainmentTest, TheMouseBackAndForwardButtonsStepNoHistory) {
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/top.html?copier")));
    const QUrl top("tomiza-app://localhost/top.html?wander");
    ASSERT_TRUE(load_and_wait(page(), top));
    ASSERT_TRUE(said("wandered"));
    run_js(page(), "window.__kept = true");
    for (const char* button : {"8", "9", "8"}) {
        SCOPED_TRACE(button);
        const QString window_id = QString::number(m_shell->main_window()->winId());
        ASSERT_TRUE(run_xdotool({"mousemove", "--window", window_id, "700", "500", "click", button}));
        EXPECT_FALSE(wait_until([&] { return page()->url() != top || run_js(page(), "window.__said.includes('frame went back')").toBool(); },
                                std::chrono::seconds(2)));
    }
    EXPECT_EQ(page()->url().toString().toStdString(), top.toString().toStdString());
    EXPECT_TRUE(run_js(page(), "window.__kept === true").toBool());
    EXPECT_EQ(js_text(page(), "window.__said.join('|')"), "wandered");
}

// Escape ends a full screen that a page started, before any document hears the key, and the window
// comes back in the state it had: a player of another origin shown on the whole screen leaves
// nothing of the app around it, and need not answer any key itself.
struct FullScreenCase {
    const char* what;
    QPoint click;  // where the click that asks for the full screen lands
    Qt::WindowState before;
};

TEST_F(ContainmentTest, EscapeEndsAPagesFullScreenAndTheWindowComesBackAsItWas) {
    const FullScreenCase cases[] = {
        {"a frame of another origin that swallows every key", {200, 150}, Qt::WindowNoState},
        {"the app's own document", {600, 200}, Qt::WindowMaximized},
    };
    MainWindow* window = m_shell->main_window();
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        window->setWindowState(item.before);
        ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/top.html?fullscreen")));
        ASSERT_TRUE(said("fullscreen ready"));
        ASSERT_TRUE(click_until(item.click.x(), item.click.y(), [this] { return run_js(page(), "document.fullscreenElement !== null").toBool(); }));
        ASSERT_TRUE(wait_until([window] { return window->isFullScreen(); }));

        ASSERT_TRUE(run_xdotool({"key", "Escape"}));
        EXPECT_TRUE(wait_until([window] { return !window->isFullScreen(); }, std::chrono::seconds(5)));
        EXPECT_TRUE(wait_for_js(page(), "document.fullscreenElement === null", std::chrono::seconds(5)));
        EXPECT_EQ(window->windowState(), item.before);
        EXPECT_EQ(js_text(page(), "window.__said.filter((s) => s.startsWith('frame heard')).join('|')"), "");
    }
}

}  // namespace
}  // namespace tomiza::host
