/*
 * Tests the tray against a real but offscreen widget window and a GameModeState. The menu and icon
 * handlers either act on the host (show or hide the window, quit, flip game mode) or forward an
 * event to the page. The close-request handler chooses between hiding, minimising and closing.
 * Handlers reach the page through the TrayContext's emit callback, recorded in events, and trim
 * memory through count_trim, counted in trims. Each test reads its effects from the window, the
 * game-mode flag and these two records.
 */
#include "shell/tray.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

using tomiza::game_mode::GameModeState;
using tomiza::host::TrayContext;

// A file-level counter, so that count_trim can be passed as a plain function. SetUp resets it for
// each test.
int trims = 0;
void count_trim() { ++trims; }

using Events = std::vector<std::pair<std::string, nlohmann::json>>;

class Tray : public testing::Test {
protected:
    void SetUp() override {
        trims = 0;
        window.resize(200, 100);
        window.show();
    }

    // Built fresh on each call. The emit lambda appends to this fixture's events, so every handler
    // call shares the same state, window and records.
    TrayContext context() {
        return TrayContext{state, &window, [this](const std::string& name, const nlohmann::json& payload) {
                               events.emplace_back(name, payload);
                           },
                           count_trim};
    }

    GameModeState state = GameModeState::create();
    QWidget window;
    Events events;
};

TEST_F(Tray, ShowHideHidesAShownWindowWithATrimAndShowsItAgainWithout) {
    tomiza::host::handle_tray_menu_event(context(), "show_hide");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(trims, 1);

    tomiza::host::handle_tray_menu_event(context(), "show_hide");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(trims, 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(Tray, AMinimisedHiddenWindowComesBackRestored) {
    window.showMinimized();
    // The first toggle hides the minimised window, and the second brings it back unminimised.
    tomiza::host::toggle_main_window(&window, count_trim);
    EXPECT_FALSE(window.isVisible());
    tomiza::host::toggle_main_window(&window, count_trim);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

struct IconCase {
    const char* label;
    QSystemTrayIcon::ActivationReason reason;
    bool toggles;
};

class TrayIconClick : public Tray, public testing::WithParamInterface<IconCase> {};

TEST_P(TrayIconClick, OnlyTheLeftClickTogglesTheWindow) {
    tomiza::host::handle_tray_icon_event(context(), GetParam().reason);
    // The window starts shown, so a toggle leaves it hidden with one trim, and any other reason
    // leaves it shown with no trim.
    EXPECT_EQ(window.isVisible(), !GetParam().toggles);
    EXPECT_EQ(trims, GetParam().toggles ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Reasons, TrayIconClick,
                         testing::Values(IconCase{"left_click", QSystemTrayIcon::Trigger, true},
                                         IconCase{"right_click", QSystemTrayIcon::Context, false},
                                         IconCase{"double_click", QSystemTrayIcon::DoubleClick, false},
                                         IconCase{"middle_click", QSystemTrayIcon::MiddleClick, false},
                                         IconCase{"unknown", QSystemTrayIcon::Unknown, false}),
                         [](const auto& p) { return std::string(p.param.label); });

struct MenuCase {
    const char* label;
    std::vector<std::string> items;
    Events events;
    bool game_mode_after;
    int trims;
};

class TrayMenu : public Tray, public testing::WithParamInterface<MenuCase> {};

TEST_P(TrayMenu, ItemsActOnTheHostOrTellThePage) {
    for (const auto& item : GetParam().items) tomiza::host::handle_tray_menu_event(context(), item);
    EXPECT_EQ(events, GetParam().events);
    EXPECT_EQ(state.game_mode->load(), GetParam().game_mode_after);
    EXPECT_EQ(trims, GetParam().trims);
    EXPECT_TRUE(window.isVisible());
}

// Mute and deafen go to the page as tray-action events with the item id as payload. Game mode
// flips the flag and reports the new value, trimming only when it turns on. Ids that differ by
// case, spacing or punctuation do nothing.
INSTANTIATE_TEST_SUITE_P(
    Items, TrayMenu,
    testing::Values(
        MenuCase{"mute_goes_to_the_page", {"toggle_mute"}, {{"tomiza://tray-action", "toggle_mute"}}, false, 0},
        MenuCase{"deafen_goes_to_the_page", {"toggle_deafen"}, {{"tomiza://tray-action", "toggle_deafen"}}, false, 0},
        MenuCase{"game_mode_on_trims_then_off_does_not",
                 {"toggle_game_mode", "toggle_game_mode"},
                 {{"tomiza://game-mode-changed", true}, {"tomiza://game-mode-changed", false}},
                 false,
                 1},
        MenuCase{"ids_are_exact", {"Quit", "toggle_mute ", "", "show-hide"}, {}, false, 0}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(Tray, GameModeItemStartsFromTheCurrentFlag) {
    // Starting from on, one toggle turns the flag off, reports false and does not trim.
    state.game_mode->store(true);
    tomiza::host::handle_tray_menu_event(context(), "toggle_game_mode");
    EXPECT_FALSE(state.game_mode->load());
    EXPECT_EQ(events, (Events{{"tomiza://game-mode-changed", false}}));
    EXPECT_EQ(trims, 0);
}

TEST_F(Tray, WithoutTheWindowShowHideDoesNothingAndOtherItemsWork) {
    TrayContext without_window = context();
    // With a null main_window, show_hide and the icon click do nothing, while deafen still reaches
    // the page.
    without_window.main_window = nullptr;
    tomiza::host::handle_tray_menu_event(without_window, "show_hide");
    tomiza::host::handle_tray_icon_event(without_window, QSystemTrayIcon::Trigger);
    tomiza::host::handle_tray_menu_event(without_window, "toggle_deafen");
    EXPECT_EQ(trims, 0);
    EXPECT_EQ(events, (Events{{"tomiza://tray-action", "toggle_deafen"}}));
}

TEST_F(Tray, QuitEndsTheEventLoopWithExitCodeZero) {
    window.hide();
    // The quit item is sent from inside the running loop. A 99 from the 5 s timer would mean the
    // item did not end the loop.
    QTimer::singleShot(0, [this] { tomiza::host::handle_tray_menu_event(context(), "quit"); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
}

struct CloseCase {
    const char* label;
    bool minimize_to_tray;
    bool tray_available;
    bool prevented;
    bool shown_after;
};

class CloseRequest : public Tray, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRequest, HidesToTheTrayOrMinimisesWhileMinimizeToTrayIsOn) {
    state.minimize_to_tray->store(GetParam().minimize_to_tray);
    const bool tray_available = GetParam().tray_available;
    // Tray availability is passed in as a callback, so each case chooses it.
    EXPECT_EQ(tomiza::host::handle_close_request(state, &window, [tray_available] { return tray_available; }, count_trim),
              GetParam().prevented);
    EXPECT_EQ(window.isVisible(), GetParam().shown_after);
    // Without a tray the window stays reachable from the task bar.
    EXPECT_EQ(window.isMinimized(), GetParam().minimize_to_tray && !tray_available);
    EXPECT_EQ(trims, GetParam().prevented ? 1 : 0);
}

// With the switch on, the close is prevented with one trim, and the window hides when a tray
// exists or minimises when none does. With the switch off, the close goes ahead and the window is
// left as it was.
INSTANTIATE_TEST_SUITE_P(Switch, CloseRequest,
                         testing::Values(CloseCase{"on_with_tray_hides", true, true, true, false},
                                         CloseCase{"on_without_tray_minimises", true, false, true, true},
                                         CloseCase{"off_closes", false, true, false, true},
                                         CloseCase{"off_without_tray_closes", false, false, false, true}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(Tray, BuildsTheIconWithTooltipAndFiveItemsInOrder) {
    const auto tray_icon = tomiza::host::build_tray(context());
    QSystemTrayIcon* tray = &tray_icon->icon();
    EXPECT_EQ(tray->objectName(), "tomiza-tray");
    EXPECT_EQ(tray->toolTip(), QString::fromUtf8("Tomiza \u2014 Ultra Düşük Kaynaklı İletişim"));

    std::vector<std::pair<QString, QString>> items;
    // Every action must be enabled, not checkable and not a separator. objectName carries the id
    // the handlers take.
    for (QAction* action : tray->contextMenu()->actions()) {
        EXPECT_FALSE(action->isSeparator());
        EXPECT_TRUE(action->isEnabled());
        EXPECT_FALSE(action->isCheckable());
        items.emplace_back(action->objectName(), action->text());
    }
    const std::vector<std::pair<QString, QString>> expected{
        {"show_hide", QString::fromUtf8("Tomiza'yı Göster / Gizle")},
        {"toggle_mute", QString::fromUtf8("Mikrofonu Sustur / Aç")},
        {"toggle_deafen", QString::fromUtf8("Sağırlaştır / Aç")},
        {"toggle_game_mode", QString::fromUtf8("Oyun Modu Aç / Kapat")},
        {"quit", QString::fromUtf8("Tomiza'dan Çık")},
    };
    EXPECT_EQ(items, expected);

    // The menu's actions and the icon's activation reach the handlers.
    tray->contextMenu()->actions()[2]->trigger();
    // The trigger above hit index 2, which is toggle_deafen in the order checked above, so its
    // event reaches the page.
    EXPECT_EQ(events, (Events{{"tomiza://tray-action", "toggle_deafen"}}));
    // Emitting activated with Trigger reaches the icon handler, which hides the shown window.
    emit tray->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace

int main(int argc, char** argv) {
    // Real widgets without a display: the desktop's own tray is the functional tests' business.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set before QApplication is built, since that is when the platform plugin is chosen.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
