#include "assets/embedded_assets.h"
#include "fixture_scheme.h"
#include "shell/app_scheme.h"
#include "bridge/command_table.h"
#include "shell/desktop_shell.h"
#include "page_driver.h"
#include "shell_fixture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <thread>

namespace tomiza::host {
namespace {

using testing::load_and_wait;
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

// The window has no zoom hotkeys: Ctrl with the wheel leaves the page at its zoom (the interface
// has a zoom setting of its own), while a plain wheel turn still reaches the page.
TEST_F(ShellTest, CtrlWheelNeverZoomsThePage) {
    m_shell->open_main_window();
    ASSERT_TRUE(load_and_wait(page(), app_page_url("index.html")));
    MainWindow* window = m_shell->main_window();
    ASSERT_TRUE(testing::wait_until([window] { return window->isVisible(); }));
    run_js(page(), "window.__wheels = []; window.addEventListener('wheel', (e) => window.__wheels.push(e.ctrlKey), { passive: true });");
    // Real pointer input through the display server, as a user's wheel arrives; the pauses let each
    // turn be a gesture of its own.
    QStringList steps{QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window->winId()),
                      QStringLiteral("640"), QStringLiteral("400"), QStringLiteral("sleep"), QStringLiteral("0.3")};
    for (const char* step : {"click 5", "keydown ctrl", "click 4", "click 4", "click 4", "keyup ctrl", "click 5"}) {
        steps << QString::fromLatin1(step).split(QLatin1Char(' ')) << QStringLiteral("sleep") << QStringLiteral("0.3");
    }
    QProcess input;
    input.start(QStringLiteral("xdotool"), steps);
    ASSERT_TRUE(testing::wait_until([&input] { return input.state() == QProcess::NotRunning; }));
    ASSERT_EQ(input.exitCode(), 0);
    ASSERT_TRUE(wait_for_js(page(), "window.__wheels.filter((ctrl) => !ctrl).length === 2"))
        << js_text(page(), "JSON.stringify(window.__wheels)");
    // Give a zoom that would follow the turns the time to arrive before checking it did not.
    testing::wait_until([] { return false; }, std::chrono::milliseconds(500));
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

    // A top frame of another origin gets no bridge either.
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-other://frames/top.html")));
    EXPECT_EQ(js_text(page(), "typeof window.__TOMIZA_IPC__"), "undefined");
    ASSERT_TRUE(load_and_wait(page(), QUrl("tomiza-app://localhost/top.html")));
    run_js(page(), "window.__TOMIZA_IPC__.invoke('probe_again', {}).then(() => { window.__top_done = true; })");
    ASSERT_TRUE(wait_for_js(page(), "window.__top_done"));
    EXPECT_EQ(m_invoked, (std::vector<std::string>{"probe_top", "probe_again"}));
}

}  // namespace
}  // namespace tomiza::host
