/*
 * Functional tests that start the desktop host as a separate instance for each test and drive it
 * from outside. They work through its tray icon and menu, both tray kinds, faked keys and mouse
 * buttons, window close requests, and IPC commands sent with `invoke`. They then check window
 * visibility, the answers, files and helper calls the host leaves behind, the events the page
 * received, and the exit code. Every test first asserts a clean start with START_OR_FAIL. Event
 * checks call `record_events` before the steps and then compare the whole recorded list with a
 * list of expected events that grows step by step.
 */
#include "host_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <functional>

namespace {

// Compact JSON text, so that failures print readably.
std::string json(const QJsonValue& value) {
    // QJsonDocument takes only an object or an array, so the value is wrapped in a one-element
    // array and the brackets are cut off: `true` is dumped as "[true]" and comes back as "true".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2).toStdString();
}

QJsonArray event(const char* name, const QJsonValue& payload) { return QJsonArray{name, payload}; }

// A macro rather than a function, because ASSERT_TRUE returns only from the function it is written
// in; the message carries the start failure and the end of the host's log.
#define START_OR_FAIL(host)                                                                  \
    ASSERT_TRUE((host).start_failure().isEmpty()) << (host).start_failure().toStdString() << "\n" \
                                                  << (host).log_tail().toStdString()

// One step of a session at the tray: what the user does, then how the window must be and which
// events the page must have received since the step before.
struct TrayStep {
    const char* label;
    // Returns whether the tray accepted the action; the loop asserts it before looking at any
    // outcome.
    std::function<bool(const TrayItem&)> act;
    bool shown_after;
    QJsonArray events;
};

TEST(TrayFunctional, IconAndMenuDriveTheWindowAndThePage) {
    HostInstance host({});
    START_OR_FAIL(host);
    const auto tray = TrayItem::find();
    ASSERT_TRUE(tray.has_value()) << "no tray icon on the session bus";

    EXPECT_EQ(tray->tooltip(), QString::fromUtf8("Tomiza \u2014 Ultra Düşük Kaynaklı İletişim"));
    const QList<std::pair<QString, bool>> expected_menu{
        {QString::fromUtf8("Tomiza'yı Göster / Gizle"), true}, {QString::fromUtf8("Mikrofonu Sustur / Aç"), true},
        {QString::fromUtf8("Sağırlaştır / Aç"), true},         {QString::fromUtf8("Oyun Modu Aç / Kapat"), true},
        {QString::fromUtf8("Tomiza'dan Çık"), true},
    };
    EXPECT_EQ(tray->menu_items(), expected_menu);
    ASSERT_TRUE(host.wait_for_window_shown(true));
    // Recording starts only once the window is shown, so nothing sent during start-up counts and
    // the expected list can start empty.
    host.record_events();

    const auto click = [](const char* label) {
        return [label](const TrayItem& item) { return item.click_menu_item(QString::fromUtf8(label)); };
    };
    // Each step's `shown_after` follows from the state the step before left. The last step hides
    // the window, so the quit below also happens with the window hidden.
    const std::vector<TrayStep> steps{
        {"left click hides", [](const TrayItem& item) { return item.activate(); }, false, {}},
        {"left click shows again", [](const TrayItem& item) { return item.activate(); }, true, {}},
        {"right click leaves the window", [](const TrayItem& item) { return item.context_menu(); }, true, {}},
        {"show/hide hides", click("Tomiza'yı Göster / Gizle"), false, {}},
        {"show/hide shows", click("Tomiza'yı Göster / Gizle"), true, {}},
        {"mute goes to the page", click("Mikrofonu Sustur / Aç"), true, {event("tomiza://tray-action", "toggle_mute")}},
        {"deafen goes to the page", click("Sağırlaştır / Aç"), true, {event("tomiza://tray-action", "toggle_deafen")}},
        {"game mode on", click("Oyun Modu Aç / Kapat"), true, {event("tomiza://game-mode-changed", true)}},
        {"game mode off", click("Oyun Modu Aç / Kapat"), true, {event("tomiza://game-mode-changed", false)}},
        {"hidden again before quitting", click("Tomiza'yı Göster / Gizle"), false, {}},
    };
    QJsonArray expected_events;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        ASSERT_TRUE(step.act(*tray));
        // `host.events()` holds everything since `record_events`, so each step's events are
        // appended and the whole list is compared, not just the new part.
        for (const auto& e : step.events) expected_events.append(e);
        EXPECT_TRUE(host.wait_for_window_shown(step.shown_after));
        // Steps that expect no event only sleep, because there is no count to wait for.
        if (!step.events.isEmpty()) host.wait_for_event_count(static_cast<int>(expected_events.size()));
        QThread::msleep(100);  // a wrong extra event would have arrived by now
        EXPECT_EQ(json(host.events()), json(expected_events));
    }

    ASSERT_TRUE(tray->click_menu_item(QString::fromUtf8("Tomiza'dan Çık")));
    EXPECT_EQ(host.wait_for_exit(10000), std::optional<int>(0));
}

// Quitting from the tray ends the process with code 0, on either kind of tray, and while the
// window is hidden too. The tray icon must end before the application object does.
struct QuitCase {
    const char* label;
    HostInstance::TrayHost tray_host;
    bool hide_first;
};

class TrayQuit : public testing::TestWithParam<QuitCase> {};

TEST_P(TrayQuit, QuittingFromTheTrayEndsWithCodeZero) {
    HostInstance host({.tray_host = GetParam().tray_host});
    START_OR_FAIL(host);
    ASSERT_TRUE(host.wait_for_window_shown(true));
    // Both tray kinds must report a tray, or the hidden cases below could not be brought back.
    EXPECT_EQ(json(host.invoke("get_tray_available")), R"({"ok":true,"value":true})");
    if (GetParam().hide_first) {
        // With minimize-to-tray on, the close request hides the window instead of ending the
        // program, which gives the hidden variants.
        EXPECT_EQ(json(host.invoke("set_minimize_to_tray", "{enabled: true}")), R"({"ok":true,"value":true})");
        host.request_window_close();
        ASSERT_TRUE(host.wait_for_window_shown(false));
    }

    // The XEmbed icon offers no call to click a menu item by name, so the menu is opened and then
    // driven from the keyboard.
    if (GetParam().tray_host == HostInstance::TrayHost::xembed) {
        const auto icon = XEmbedTrayIcon::find();
        ASSERT_TRUE(icon.has_value()) << "no icon docked in the XEmbed tray";
        ASSERT_TRUE(icon->open_menu());
        // The menu has the keyboard: the last item is "Tomiza'dan Çık".
        FakeInput input;
        // Each key is pressed and then released, like a real keystroke; Up from the freshly opened
        // menu lands on the last item, and Return activates it.
        for (const char* key : {"Up", "Return"}) {
            input.key(key, true);
            input.key(key, false);
        }
    } else {
        const auto tray = TrayItem::find();
        ASSERT_TRUE(tray.has_value());
        ASSERT_TRUE(tray->click_menu_item(QString::fromUtf8("Tomiza'dan Çık")));
    }
    EXPECT_EQ(host.wait_for_exit(10000), std::optional<int>(0)) << host.log_tail().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Hosts, TrayQuit,
                         testing::Values(QuitCase{"status_notifier", HostInstance::TrayHost::status_notifier, false},
                                         QuitCase{"status_notifier_hidden", HostInstance::TrayHost::status_notifier, true},
                                         QuitCase{"xembed", HostInstance::TrayHost::xembed, false},
                                         QuitCase{"xembed_hidden", HostInstance::TrayHost::xembed, true}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(TrayFunctional, GameModeFromTheTrayIsWhatTelemetryReports) {
    HostInstance host({});
    START_OR_FAIL(host);
    const auto tray = TrayItem::find();
    ASSERT_TRUE(tray.has_value());
    // Reads the host's own answer, outside the page, so the tray click can be compared with what
    // telemetry reports.
    const auto game_mode_reported = [&] {
        return host.invoke("get_runtime_telemetry")["value"]["game_mode_enabled"];
    };
    EXPECT_EQ(json(game_mode_reported()), "false");
    ASSERT_TRUE(tray->click_menu_item(QString::fromUtf8("Oyun Modu Aç / Kapat")));
    // Checks through the page's IPC bridge that the telemetry seen there turns true within 3000 ms
    // after the tray click.
    EXPECT_TRUE(host.page().wait_until(
        "window.__TOMIZA_IPC__.invoke('get_runtime_telemetry').then(t => t.game_mode_enabled)", 3000));
    // Switching off by command answers with the new value, and telemetry follows it back to false.
    EXPECT_EQ(json(host.invoke("set_game_mode", "{enabled: false}")), R"({"ok":true,"value":false})");
    EXPECT_EQ(json(game_mode_reported()), "false");
}

// One step of a push-to-talk session: a command or a device action, then the events the page
// must have received since the step before.
struct PttStep {
    const char* label;
    std::function<void(HostInstance&)> act;
    QJsonArray events;
};

TEST(PttFunctional, KeyAndMouseButtonReachThePageOnlyWhileEnabled) {
    HostInstance host({});
    START_OR_FAIL(host);
    host.record_events();
    FakeInput input;
    // Builds the command's argument as object-literal text: configure(true, "V") gives "{enabled:
    // true, keyName: 'V'}".
    const auto configure = [](bool enabled, const char* key) {
        return [enabled, key](HostInstance& h) {
            h.invoke("configure_ptt", QString("{enabled: %1, keyName: '%2'}").arg(enabled ? "true" : "false", key));
        };
    };
    // The step actions hold `input` by reference; it lives until the loop below ends.
    const auto key = [&input](const char* name, bool down) { return [&input, name, down](HostInstance&) { input.key(name, down); }; };
    const auto button = [&input](unsigned number, bool down) {
        return [&input, number, down](HostInstance&) { input.button(number, down); };
    };
    const QJsonArray none;
    // The key is configured as "V" but pressed as "v". " Mouse4 " carries spaces on both sides,
    // and the steps expect it to answer to button 8 but not to button 9. Switching it off must
    // silence both kinds of input.
    const std::vector<PttStep> steps{
        {"V held before any configuration", key("v", true), none},
        {"V released before any configuration", key("v", false), none},
        {"turned on for V", configure(true, "V"), none},
        {"V down", key("v", true), {event("tomiza://ptt-state", true)}},
        {"V up", key("v", false), {event("tomiza://ptt-state", false)}},
        {"other keys do nothing", key("b", true), none},
        {"other keys released", key("b", false), none},
        {"switched to the fourth mouse button", configure(true, " Mouse4 "), none},
        {"button 8 down", button(8, true), {event("tomiza://ptt-state", true)}},
        {"button 8 up", button(8, false), {event("tomiza://ptt-state", false)}},
        {"button 9 is another key", button(9, true), none},
        {"button 9 released", button(9, false), none},
        {"turned off", configure(false, "Mouse4"), none},
        {"button 8 while off", button(8, true), none},
        {"button 8 released while off", button(8, false), none},
        {"V while off", key("v", true), none},
        {"V released while off", key("v", false), none},
    };
    QJsonArray expected_events;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        step.act(host);
        for (const auto& e : step.events) expected_events.append(e);
        // Waits up to 2000 ms for the new events to arrive; the sleep below then lets any wrong
        // extra event arrive too.
        if (!step.events.isEmpty()) host.wait_for_event_count(static_cast<int>(expected_events.size()), 2000);
        // Several watcher periods, on and off, so a wrong event would have arrived.
        QThread::msleep(350);
        EXPECT_EQ(json(host.events()), json(expected_events));
    }
}

struct CloseCase {
    const char* label;
    bool minimize_to_tray;
};

class CloseFunctional : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseFunctional, ClosingHidesToTheTrayOrEndsTheApplication) {
    HostInstance host({});
    START_OR_FAIL(host);
    ASSERT_TRUE(host.wait_for_window_shown(true));
    // The same text goes into the request and into the expected answer, so the command must echo
    // the value it was given.
    const char* enabled = GetParam().minimize_to_tray ? "true" : "false";
    EXPECT_EQ(json(host.invoke("set_minimize_to_tray", QString("{enabled: %1}").arg(enabled))),
              std::string(R"({"ok":true,"value":)") + enabled + "}");

    host.request_window_close();
    // With the option off, a close request must end the process with code 0 within 10 seconds.
    if (!GetParam().minimize_to_tray) {
        EXPECT_EQ(host.wait_for_exit(10000), std::optional<int>(0));
        return;
    }
    EXPECT_TRUE(host.wait_for_window_shown(false));
    // Still running after 500 ms is taken as living on in the tray.
    EXPECT_FALSE(host.wait_for_exit(500).has_value()) << "the application keeps running in the tray";

    // The watcher and the tray still work while the window is hidden.
    host.record_events();
    host.invoke("configure_ptt", "{enabled: true, keyName: 'V'}");
    FakeInput input;
    input.key("v", true);
    // One event, the press, must arrive while the window is hidden; the release is sent only to
    // leave the key up.
    EXPECT_TRUE(host.wait_for_event_count(1));
    input.key("v", false);
    const auto tray = TrayItem::find();
    ASSERT_TRUE(tray.has_value());
    ASSERT_TRUE(tray->click_menu_item(QString::fromUtf8("Tomiza'yı Göster / Gizle")));
    EXPECT_TRUE(host.wait_for_window_shown(true));
}

INSTANTIATE_TEST_SUITE_P(MinimizeToTray, CloseFunctional,
                         testing::Values(CloseCase{"on", true}, CloseCase{"off", false}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(SetupFunctional, WithoutATrayHostStartUpGoesOnAndRegistersTheDesktopEntries) {
    HostInstance host({.tray_host = HostInstance::TrayHost::none});
    START_OR_FAIL(host);
    EXPECT_TRUE(host.wait_for_window_shown(true));
    // The search waits 500 ms and must find no tray icon, since the instance runs without a tray
    // host.
    EXPECT_FALSE(TrayItem::find(500).has_value());

    // The start-up setup leaves these files under the instance's own home: a marker file
    // containing "1" and two desktop entries.
    QFile marker(host.home() + "/appdata/Tomiza/autostart_initialized.flag");
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), "1");
    EXPECT_TRUE(QFile::exists(host.home() + "/.config/autostart/tomiza.desktop"));
    EXPECT_TRUE(QFile::exists(host.home() + "/.local/share/applications/tomiza-invite.desktop"));
    // Each helper call is recorded as one string with its arguments in brackets. On failure, every
    // call recorded is printed.
    EXPECT_TRUE(host.helper_calls().contains("xdg-mime [default] [tomiza-invite.desktop] [x-scheme-handler/tomiza]"))
        << host.helper_calls().join("\n").toStdString();

    EXPECT_EQ(json(host.invoke("get_autostart_enabled")), R"({"ok":true,"value":true})");
    // The setting can be turned off by command, and a later read returns the new value.
    EXPECT_EQ(json(host.invoke("set_autostart_enabled", "{enabled: false}")), R"({"ok":true,"value":false})");
    EXPECT_EQ(json(host.invoke("get_autostart_enabled")), R"({"ok":true,"value":false})");
    const QJsonValue telemetry = host.invoke("get_runtime_telemetry")["value"];
    // Memory must be reported as more than 1 MB, and game mode as off, because nothing switched it
    // on.
    EXPECT_GT(telemetry["process_memory_mb"].toDouble(), 1.0);
    EXPECT_EQ(json(telemetry["game_mode_enabled"]), "false");
}

// Without any tray a hidden window could not be brought back: closing minimises it instead, and
// with minimize-to-tray off it ends the application as usual.
TEST(SetupFunctional, WithoutATrayClosingKeepsTheWindowReachable) {
    HostInstance host({.tray_host = HostInstance::TrayHost::none});
    START_OR_FAIL(host);
    ASSERT_TRUE(host.wait_for_window_shown(true));
    // The settings learn that there is no tray, and say so.
    EXPECT_EQ(json(host.invoke("get_tray_available")), R"({"ok":true,"value":false})");

    // With minimize-to-tray at its default, a close request without a tray must neither end the
    // program nor hide the window.
    host.request_window_close();
    EXPECT_FALSE(host.wait_for_exit(500).has_value()) << "the application keeps running";
    EXPECT_EQ(host.window_shown(), std::optional<bool>(true)) << "the window is not hidden away";

    EXPECT_EQ(json(host.invoke("set_minimize_to_tray", "{enabled: false}")), R"({"ok":true,"value":false})");
    // Once the option is off, the same request ends the program with code 0.
    host.request_window_close();
    EXPECT_EQ(host.wait_for_exit(10000), std::optional<int>(0));
}

}  // namespace

int main(int argc, char** argv) {
    // The Qt application object is created before the tests and lives through RUN_ALL_TESTS, so
    // every test runs with one in place.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
