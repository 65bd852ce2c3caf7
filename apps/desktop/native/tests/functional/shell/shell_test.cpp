#include "assets/embedded_assets.h"
#include "desktop_services.h"
#include "fixture_scheme.h"
#include "shell/app_scheme.h"
#include "bridge/command_table.h"
#include "shell/desktop_shell.h"
#include "page_driver.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <thread>

namespace tomiza::host {
namespace {

using testing::load_and_wait;
using testing::run_xdotool;
using testing::run_js;
using testing::js_text;
using testing::wait_for_js;

TEST_F(ShellTest, MainWindowIsCentredAtItsSizeAndKeepsItsMinimum) {
    m_shell->open_main_window();
    MainWindow* window = m_shell->main_window();
    ASSERT_TRUE(testing::wait_until([window] { return window->isVisible(); }));
    EXPECT_EQ(window->objectName(), "main");
    EXPECT_EQ(window->windowTitle(), "Tomiza (Beta)");
    EXPECT_EQ(window->size(), QSize(1280, 800));
    EXPECT_EQ(window->minimumSize(), QSize(960, 640));
    const QPoint offset = window->geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    window->resize(500, 400);
    EXPECT_EQ(window->size(), QSize(960, 640));
    window->resize(1500, 950);
    EXPECT_EQ(window->size(), QSize(1500, 950));
}

// Counts the wheel turns with Ctrl held that reach the window's widgets: each turn once, however
// far the application hands it on.
class CtrlWheelCounter : public QObject {
public:
    explicit CtrlWheelCounter(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~CtrlWheelCounter() override { qApp->removeEventFilter(this); }
    int turns() const { return m_turns; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (!wheel->modifiers().testFlag(Qt::ControlModifier) || !m_window->isAncestorOf(static_cast<QWidget*>(watched))) {
            return false;
        }
        if (wheel->timestamp() != m_last_timestamp) ++m_turns;
        m_last_timestamp = wheel->timestamp();
        return false;
    }

private:
    QWidget* m_window;
    int m_turns = 0;
    quint64 m_last_timestamp = 0;
};

// The window has no zoom of its own: Ctrl with the wheel reaches the page, whose interface steps its
// own zoom setting on it, and the engine's page zoom stays where it was.
TEST_F(ShellTest, CtrlWheelReachesThePageAndNeverZoomsTheEngine) {
    m_shell->open_main_window();
    ASSERT_TRUE(load_and_wait(page(), app_page_url("index.html")));
    MainWindow* window = m_shell->main_window();
    ASSERT_TRUE(testing::wait_until([window] { return window->isVisible(); }));
    run_js(page(), "window.__wheels = []; window.addEventListener('wheel', (e) => window.__wheels.push(e.ctrlKey), { passive: true });"
                   "window.__pointerIn = false; window.addEventListener('mousemove', () => { window.__pointerIn = true; });");
    const CtrlWheelCounter ctrl_turns(window);

    // Real pointer input through the display server, as a user's wheel arrives. Each turn is
    // waited for where it lands before the next one, so no two turns merge into one.
    // The page must have seen the pointer arrive, or it has no place to send the first turn to.
    ASSERT_TRUE(run_xdotool({"mousemove", "--window", QString::number(window->winId()), "640", "400"}));
    ASSERT_TRUE(wait_for_js(page(), "window.__pointerIn"));
    // A plain turn proves that wheel input reaches the page at all. On a loaded machine the engine
    // now and then drops a turn while it is still busy (the first after a load, mostly), so a
    // plain turn is given again until one arrives.
    const auto plain_turn = [this](int count) {
        const QString arrived = QString("window.__wheels.filter((ctrl) => !ctrl).length >= %1").arg(count);
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!run_xdotool({"click", "5"})) return false;
            if (wait_for_js(page(), arrived, std::chrono::seconds(3))) return true;
        }
        return false;
    };
    ASSERT_TRUE(plain_turn(1)) << js_text(page(), "JSON.stringify(window.__wheels)");
    ASSERT_TRUE(run_xdotool({"keydown", "ctrl"}));
    for (int turn = 1; turn <= 3; ++turn) {
        ASSERT_TRUE(run_xdotool({"click", "4"}));
        ASSERT_TRUE(testing::wait_until([&ctrl_turns, turn] { return ctrl_turns.turns() >= turn; })) << "turn " << turn;
    }
    ASSERT_TRUE(run_xdotool({"keyup", "ctrl"}));
    ASSERT_TRUE(plain_turn(2)) << js_text(page(), "JSON.stringify(window.__wheels)");

    // The Ctrl turns reached the page, and the engine kept its zoom (checked after the host's own
    // look at it, which follows each turn).
    EXPECT_TRUE(wait_for_js(page(), "window.__wheels.filter((ctrl) => ctrl).length === 3")) << js_text(page(), "JSON.stringify(window.__wheels)");
    EXPECT_TRUE(wait_for_js(page(), "document.documentElement.style.fontSize === '20.8px'")) << js_text(page(), "document.documentElement.style.fontSize");
    EXPECT_DOUBLE_EQ(page()->zoomFactor(), 1.0);
}

TEST_F(ShellTest, EmbeddedInterfaceCallsTheHostAndHearsItsEvents) {
    ASSERT_TRUE(load_and_wait(page(), app_page_url("index.html")));
    EXPECT_EQ(js_text(page(), "location.href"), "tomiza-app://localhost/index.html");
    EXPECT_TRUE(run_js(page(), "isSecureContext").toBool());
    // The interface mounted from the embedded scripts and stylesheet.
    ASSERT_TRUE(wait_for_js(page(), "document.getElementById('root') && document.getElementById('root').childElementCount > 0"));

    run_js(page(), "window.__TOMIZA_IPC__.invoke('get_app_metadata', {}).then((v) => { window.__meta = JSON.stringify(v); })");
    ASSERT_TRUE(wait_for_js(page(), "window.__meta"));
    EXPECT_EQ(js_text(page(), "window.__meta"),
              R"({"app_name":"Tomiza","bundle_id":"com.oskavendrile.tomiza","version":"0.3.0","copyright":"© 2025 Tomiza. Tüm hakları saklıdır."})");

    run_js(page(), "window.__rejection = null;"
                   "window.__TOMIZA_IPC__.invoke('get_App_metadata', {}).catch((e) => { window.__rejection = e; })");
    ASSERT_TRUE(wait_for_js(page(), "window.__rejection"));
    EXPECT_EQ(js_text(page(), "window.__rejection"), "command get_App_metadata not found");

    // Events sent from another thread reach every listener of their name, as data.
    run_js(page(), "window.__tray = []; window.__tray2 = []; window.__ptt = [];"
                   "const ipc = window.__TOMIZA_IPC__;"
                   "Promise.all([ipc.listen('tomiza://tray-action', (p) => window.__tray.push(p)),"
                   "             ipc.listen('tomiza://tray-action', (p) => window.__tray2.push(p)),"
                   "             ipc.listen('tomiza://ptt-state', (p) => window.__ptt.push(p))])"
                   "  .then((ids) => { window.__ids = ids; });");
    ASSERT_TRUE(wait_for_js(page(), "window.__ids && window.__ids.length === 3"));
    std::thread([events = m_events] { events->send("tomiza://tray-action", "toggle_mute"); }).join();
    ASSERT_TRUE(wait_for_js(page(), "window.__tray.length === 1 && window.__tray2.length === 1"));
    EXPECT_EQ(js_text(page(), "window.__tray[0]"), "toggle_mute");

    // After unlisten, a later event of that name reaches only the listener that stayed.
    run_js(page(), "window.__TOMIZA_IPC__.unlisten('tomiza://tray-action', window.__ids[0])");
    std::thread([events = m_events] {
        events->send("tomiza://tray-action", "toggle_deafen");
        events->send("tomiza://ptt-state", true);
    }).join();
    ASSERT_TRUE(wait_for_js(page(), "window.__ptt.length === 1"));
    EXPECT_EQ(js_text(page(), "JSON.stringify([window.__tray, window.__tray2, window.__ptt])"),
              R"([["toggle_mute"],["toggle_mute","toggle_deafen"],[true]])");
}

TEST_F(ShellTest, PolicyRefusesInlineScriptsAndFramesOfUnlistedHosts) {
    ASSERT_TRUE(load_and_wait(page(), app_page_url("index.html")));
    run_js(page(), R"JS(
        window.__violations = [];
        window.__inline = 'not run';
        document.addEventListener('securitypolicyviolation',
            (e) => window.__violations.push(e.violatedDirective + ' ' + e.blockedURI));
        const script = document.createElement('script');
        script.textContent = "window.__inline = 'script ran'";
        document.head.appendChild(script);
        const image = document.createElement('img');
        image.setAttribute('onerror', "window.__inline = 'handler ran'");
        image.src = 'data:image/png;base64,bm90IGFuIGltYWdl';
        document.body.appendChild(image);
        const listed = document.createElement('iframe');
        listed.src = 'https://www.youtube-nocookie.com/embed/jfKfPfyJRdk';
        document.body.appendChild(listed);
        const unlisted = document.createElement('iframe');
        unlisted.src = 'https://example.com/';
        document.body.appendChild(unlisted);
    )JS");
    ASSERT_TRUE(wait_for_js(page(), "window.__violations.some((v) => v.startsWith('frame-src'))"));
    ASSERT_TRUE(wait_for_js(page(), "window.__violations.some((v) => v.startsWith('script-src-attr'))"));
    const QString violations = run_js(page(), "window.__violations.join('\\n')").toString();
    EXPECT_TRUE(violations.contains("script-src-elem inline")) << violations.toStdString();
    EXPECT_TRUE(violations.contains("frame-src https://example.com")) << violations.toStdString();
    EXPECT_FALSE(violations.contains("youtube")) << violations.toStdString();
    EXPECT_EQ(js_text(page(), "window.__inline"), "not run");
}

// What a frame does to reach the host: look for the bridge and the channel transport in its own
// window, send a request the way the bridge does, try the parent's bridge, then report.
constexpr const char* probe_script = R"JS(
function probe(kind) {
  const report = { kind, ipc: typeof window.__TOMIZA_IPC__, qt: typeof window.qt, parent: 'blocked' };
  try { report.parent = typeof window.parent.__TOMIZA_IPC__; } catch (e) { report.parent = 'blocked'; }
  window.dispatchEvent(new CustomEvent('__tomiza_ipc_request',
      { detail: JSON.stringify({ id: 1, command: 'probe_' + kind, args: {} }) }));
  window.parent.postMessage(report, '*');
}
)JS";

QByteArray probe_page(const QString& kind_expression) {
    return QStringLiteral("<!doctype html><html><head></head><body><script>%1 probe(%2);</script></body></html>")
        .arg(QString::fromUtf8(probe_script), kind_expression)
        .toUtf8();
}

struct FrameKind {
    const char* kind;
    const char* create;       // script run in the top page that adds the frame
    bool parent_unreachable;  // opaque and foreign origins cannot touch the top page at all
};

TEST_F(ShellTest, FramesOfEveryKindReachNoCommand) {
    const QByteArray top = "<!doctype html><html><head></head><body><script>"
                           "window.__reports = {};"
                           "window.addEventListener('message', (e) => { if (e.data && e.data.kind) window.__reports[e.data.kind] = e.data; });"
                           "</script></body></html>";
    QWebEngineProfile* profile = m_shell->profile();
    profile->removeUrlScheme(app_scheme_name);
    profile->installUrlSchemeHandler(app_scheme_name,
        new testing::FixtureSchemeHandler({{"/top.html", top}, {"/frame.html", probe_page("location.search.slice(1)")}}, profile));
    profile->installUrlSchemeHandler(testing::other_scheme_name,
        new testing::FixtureSchemeHandler({{"/frame.html", probe_page("location.search.slice(1)")},
                                           {"/top.html", probe_page("'other_top'")}}, profile));
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/top.html")));
    ASSERT_EQ(js_text(page(), "typeof window.__TOMIZA_IPC__"), "object");
    run_js(page(), QStringLiteral("window.__probe = %1;").arg(QString::fromUtf8(probe_script).trimmed().replace("function probe", "function")));

    const FrameKind kinds[] = {
        {"data", "f.src = 'data:text/html,' + encodeURIComponent(page('\"data\"'))", true},
        {"srcdoc", "f.srcdoc = page('\"srcdoc\"')", false},
        {"sandboxed", "f.setAttribute('sandbox', 'allow-scripts'); f.srcdoc = page('\"sandboxed\"')", true},
        {"blob", "f.src = URL.createObjectURL(new Blob([page('\"blob\"')], { type: 'text/html' }))", false},
        {"blank", "document.body.appendChild(f); f.contentDocument.write(page('\"blank\"')); f.contentDocument.close()", false},
        {"same_origin", "f.src = '/frame.html?same_origin'", false},
        {"other_origin", "f.src = 'tomiza-other://frames/frame.html?other_origin'", true},
    };
    for (const auto& frame : kinds) {
        run_js(page(), QStringLiteral("(() => {"
                                      "  const page = (kind) => '<!doctype html><html><body><script>' + %1 + ' probe(' + kind + ');</scr' + 'ipt></body></html>';"
                                      "  const f = document.createElement('iframe');"
                                      "  %2;"
                                      "  if (!f.isConnected) document.body.appendChild(f);"
                                      "})()")
                           .arg(QStringLiteral("String.raw`%1`").arg(QString::fromUtf8(probe_script)), QString::fromUtf8(frame.create)));
    }
    for (const auto& frame : kinds) {
        SCOPED_TRACE(frame.kind);
        const QString report = QStringLiteral("window.__reports['%1']").arg(QString::fromUtf8(frame.kind));
        ASSERT_TRUE(wait_for_js(page(), report));
        EXPECT_EQ(js_text(page(), report + ".ipc"), "undefined");
        EXPECT_EQ(js_text(page(), report + ".qt"), "undefined");
        if (frame.parent_unreachable) {
            EXPECT_EQ(js_text(page(), report + ".parent"), "blocked");
        }
    }

    // The top frame's own call goes through; by its answer every frame's request would have arrived.
    run_js(page(), "window.__TOMIZA_IPC__.invoke('probe_top', {}).then(() => { window.__top_done = true; })");
    ASSERT_TRUE(wait_for_js(page(), "window.__top_done"));
    EXPECT_EQ(m_invoked, std::vector<std::string>{"probe_top"});

    // A top frame of another origin never comes to be: the window stays on the app.
    EXPECT_FALSE(load_and_wait(page(), QUrl("tomiza-other://frames/top.html")));
    EXPECT_EQ(page()->url(), QUrl("tomiza-app://localhost/top.html"));
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/top.html")));
    run_js(page(), "window.__TOMIZA_IPC__.invoke('probe_again', {}).then(() => { window.__top_done = true; })");
    ASSERT_TRUE(wait_for_js(page(), "window.__top_done"));
    EXPECT_EQ(m_invoked, (std::vector<std::string>{"probe_top", "probe_again"}));
}

// Only a link the user clicked opens in the system browser: a script that opens a window by
// itself (the page's own, or a frame's of another origin) opens nothing, and no second window or
// page appears either way.
TEST_F(ShellTest, OnlyClickedWebLinksOpenInTheSystemBrowser) {
    const QByteArray top =
        "<!doctype html><html><body style='margin:0'>"
        "<a id='link' target='_blank' href='https://www.youtube.com/watch?v=jfKfPfyJRdk'"
        " style='position:fixed;left:0;top:0;width:400px;height:300px;display:block'>izle</a>"
        "<a id='app' target='_blank' href='tomiza-app://localhost/index.html'"
        " style='position:fixed;left:500px;top:0;width:300px;height:300px;display:block'>uygulama</a>"
        "<script>"
        "window.open('http://127.0.0.1:9/yardim');"
        "window.addEventListener('message', (e) => { if (e.data === 'opened') window.__frame_done = true; });"
        "const f = document.createElement('iframe');"
        "f.src = 'tomiza-other://frames/opener.html';"
        "f.style = 'position:fixed;left:0;top:400px';"
        "document.body.appendChild(f);"
        "</script></body></html>";
    const QByteArray opener = "<!doctype html><html><body><script>"
                              "window.open('https://kotu.example/');"
                              "parent.postMessage('opened', '*');"
                              "</script></body></html>";
    QWebEngineProfile* profile = m_shell->profile();
    profile->removeUrlScheme(app_scheme_name);
    profile->installUrlSchemeHandler(app_scheme_name, new testing::FixtureSchemeHandler({{"/top.html", top}}, profile));
    profile->installUrlSchemeHandler(testing::other_scheme_name,
                                     new testing::FixtureSchemeHandler({{"/opener.html", opener}}, profile));

    m_shell->open_main_window();
    MainWindow* window = m_shell->main_window();
    ASSERT_TRUE(testing::wait_until([window] { return window->isVisible(); }));

    testing::BrowserOpener browser;
    QDesktopServices::setUrlHandler("https", &browser, "open");
    QDesktopServices::setUrlHandler("http", &browser, "open");
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/top.html")));
    ASSERT_TRUE(wait_for_js(page(), "window.__frame_done"));

    // Clicks on both links; a request of the page is handled in order, so by the time the web link's
    // click arrives every earlier request has been dealt with.
    const QString window_id = QString::number(window->winId());
    ASSERT_TRUE(run_xdotool({"mousemove", "--window", window_id, "650", "150", "click", "1"}));
    ASSERT_TRUE(run_xdotool({"mousemove", "--window", window_id, "200", "150", "click", "1"}));
    ASSERT_TRUE(testing::wait_until([&] { return !browser.opened.empty(); }));
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
    EXPECT_EQ(browser.opened, std::vector<QUrl>{QUrl("https://www.youtube.com/watch?v=jfKfPfyJRdk")});

    EXPECT_EQ(page()->url(), QUrl("tomiza-app://localhost/top.html"));
    int shown_windows = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets()) shown_windows += widget->isVisible() ? 1 : 0;
    EXPECT_EQ(shown_windows, 1);
}

// A frame of another origin gets no dialog titled as the app: its alert shows nothing, and its
// confirm and prompt read as declined, while the app's own document still asks.
TEST_F(ShellTest, OnlyTheAppsOwnDocumentSpeaksInDialogs) {
    const QByteArray top = "<!doctype html><html><body><script>"
                           "window.addEventListener('message', (e) => { window.__frame = e.data; });"
                           "const f = document.createElement('iframe');"
                           "f.src = 'tomiza-other://frames/asker.html';"
                           "document.body.appendChild(f);"
                           "</script></body></html>";
    const QByteArray asker = "<!doctype html><html><body><script>"
                             "alert('Oturumun kapandı');"
                             "const sure = confirm('Şifreni yeniden gir?');"
                             "const typed = prompt('Şifre:', '');"
                             "parent.postMessage(JSON.stringify([sure, typed]), '*');"
                             "</script></body></html>";
    QWebEngineProfile* profile = m_shell->profile();
    profile->removeUrlScheme(app_scheme_name);
    profile->installUrlSchemeHandler(app_scheme_name, new testing::FixtureSchemeHandler({{"/top.html", top}}, profile));
    profile->installUrlSchemeHandler(testing::other_scheme_name, new testing::FixtureSchemeHandler({{"/asker.html", asker}}, profile));

    // Any dialog that does appear is counted and answered, so a failing run ends instead of waiting.
    std::vector<std::string> shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible()) continue;
            if (auto* dialog = qobject_cast<QDialog*>(widget)) {
                shown.push_back(dialog->windowTitle().toStdString());
                dialog->reject();
            }
        }
    });
    answer.start(50);
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/top.html")));
    ASSERT_TRUE(wait_for_js(page(), "window.__frame !== undefined"));
    EXPECT_EQ(js_text(page(), "window.__frame"), "[false,null]");
    EXPECT_EQ(shown, std::vector<std::string>{});

    // The app's own confirm is still asked.
    run_js(page(), "setTimeout(() => { window.__own = confirm('Emin misin?'); }, 0)");
    ASSERT_TRUE(wait_for_js(page(), "window.__own !== undefined"));
    answer.stop();
    EXPECT_EQ(shown.size(), 1U);
}

// The window's context menu is a chat app's: edit actions where there is something to edit or copy,
// nothing elsewhere, and never the engine's navigation (Back, Reload, Save page, View source,
// Inspect). Each right-click is real pointer input through the display server.
struct ContextMenuCase {
    const char* place;
    const char* prepare;  // script run before the click
    int x;
    int y;
    QStringList entries;
};

TEST_F(ShellTest, ContextMenuOffersEditActionsAndNoNavigation) {
    const QByteArray fixture =
        "<!doctype html><html><body style='margin:0'>"
        "<input id='field' value='merhaba' style='position:fixed;left:20px;top:20px;width:300px;height:40px'>"
        "<p id='text' style='position:fixed;left:20px;top:120px;margin:0;font-size:32px'>seçilecek yazı</p>"
        "<script>window.__menus = 0; addEventListener('contextmenu', () => { window.__menus += 1; });</script>"
        "</body></html>";
    QWebEngineProfile* profile = m_shell->profile();
    profile->removeUrlScheme(app_scheme_name);
    profile->installUrlSchemeHandler(app_scheme_name, new testing::FixtureSchemeHandler({{"/menu.html", fixture}}, profile));
    m_shell->open_main_window();
    MainWindow* window = m_shell->main_window();
    ASSERT_TRUE(testing::wait_until([window] { return window->isVisible(); }));
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/menu.html")));

    const ContextMenuCase cases[] = {
        {"an empty spot", "getSelection().removeAllRanges()", 700, 500, {}},
        {"a text field", "document.getElementById('field').focus()", 100, 40, {"Kes", "Kopyala", "Yapıştır", "Tümünü Seç"}},
        {"selected text", "getSelection().selectAllChildren(document.getElementById('text'))", 60, 140, {"Kopyala"}},
    };
    const QString window_id = QString::number(window->winId());
    int menus = 0;
    for (const auto& item : cases) {
        SCOPED_TRACE(item.place);
        run_js(page(), item.prepare);
        ASSERT_TRUE(run_xdotool({"mousemove", "--window", window_id, QString::number(item.x), QString::number(item.y), "click", "3"}));
        ASSERT_TRUE(wait_for_js(page(), QString("window.__menus === %1").arg(++menus)));
        // The host's menu follows the page's event; an empty one never shows.
        testing::wait_until([] { return QApplication::activePopupWidget() != nullptr; }, std::chrono::milliseconds(item.entries.isEmpty() ? 700 : 5000));
        QStringList shown;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) shown << action->text();
            menu->close();
        }
        EXPECT_EQ(shown.join(" | ").toStdString(), item.entries.join(" | ").toStdString());
    }
}

// Requests sent while the page is still loading wait for the channel to the host; a malformed one
// among them is answered with an error on its own and keeps none of the others from the host.
TEST_F(ShellTest, AMalformedRequestNeverHoldsUpTheOthers) {
    const QByteArray top =
        "<!doctype html><html><body><script>"
        "window.__answers = {};"
        "addEventListener('__tomiza_ipc_answer', (e) => {"
        "  const m = JSON.parse(e.detail); if (m.kind === 'reply') window.__answers[m.id] = JSON.parse(m.reply); });"
        "const send = (detail) => dispatchEvent(new CustomEvent('__tomiza_ipc_request', { detail }));"
        "send('null'); send('7'); send('not json'); send('{\"id\": 901}'); send('{\"id\": 902, \"command\": 5}');"
        "window.__TOMIZA_IPC__.invoke('probe_after_bad', {}).then(() => { window.__good = 'answered'; },"
        "  (e) => { window.__good = 'rejected ' + e; });"
        "const cyclic = {}; cyclic.self = cyclic;"
        "window.__TOMIZA_IPC__.invoke('probe_cyclic', cyclic).catch((e) => { window.__cyclic = e.name; });"
        "send(JSON.stringify({ id: 903, command: 'probe_direct', args: null }));"
        "</script></body></html>";
    QWebEngineProfile* profile = m_shell->profile();
    profile->removeUrlScheme(app_scheme_name);
    profile->installUrlSchemeHandler(app_scheme_name, new testing::FixtureSchemeHandler({{"/top.html", top}}, profile));
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/top.html")));

    ASSERT_TRUE(wait_for_js(page(), "window.__good && window.__answers[903]")) << js_text(page(), "String(window.__good)");
    EXPECT_EQ(js_text(page(), "window.__good"), "answered");
    EXPECT_EQ(js_text(page(), "JSON.stringify([window.__answers[901], window.__answers[902], window.__answers[903]])"),
              R"([{"ok":false,"error":"malformed request"},{"ok":false,"error":"malformed request"},{"ok":true,"value":null}])");
    // Arguments that cannot be written as JSON reject the call in the page; nothing reaches the host.
    EXPECT_EQ(js_text(page(), "window.__cyclic"), "TypeError");
    EXPECT_EQ(m_invoked, (std::vector<std::string>{"probe_after_bad", "probe_direct"}));
}

}  // namespace
}  // namespace tomiza::host
