// The X11 key state reader against a real X server: every key the push-to-talk table can name is
// pressed through XTEST and must read as down under its virtual-key code, and as up otherwise.
#include "platform/key_state.h"
#include "ptt/ptt_key_map.h"

#include <gtest/gtest.h>

// After the test framework: the X headers define macros such as None that clash with it.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

class XTestInput {
public:
    XTestInput() : m_display(XOpenDisplay(nullptr)) {}
    ~XTestInput() {
        if (m_display) XCloseDisplay(m_display);
    }
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    bool ready() const { return m_display != nullptr; }

    void key(const std::string& keysym_name, bool down) {
        const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysym_name.c_str()));
        ASSERT_NE(code, 0) << keysym_name;
        XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
        XSync(m_display, False);
    }
    void button(unsigned number, bool down) {
        XTestFakeButtonEvent(m_display, number, down ? True : False, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

struct KeyCase {
    std::string key_name;     // as the page names it
    std::string pressed;      // X keysym name, or "button N"
};

class X11KeyState : public testing::TestWithParam<KeyCase> {};

TEST_P(X11KeyState, ReadsTheNamedKeyAsDownOnlyWhileItIsHeld) {
    XTestInput input;
    ASSERT_TRUE(input.ready());
    auto reader = tomiza::platform::open_key_state_reader();
    const std::uint32_t code = tomiza::ptt::map_ptt_key(GetParam().key_name);
    const bool is_button = GetParam().pressed.starts_with("button ");
    const auto press = [&](bool down) {
        if (is_button) {
            input.button(static_cast<unsigned>(std::stoi(GetParam().pressed.substr(7))), down);
        } else {
            input.key(GetParam().pressed, down);
        }
    };

    EXPECT_FALSE(reader->is_down(code));
    press(true);
    EXPECT_TRUE(reader->is_down(code));
    EXPECT_FALSE(reader->is_down(code == 86 ? 65 : 86)) << "another key stays up";
    press(false);
    EXPECT_FALSE(reader->is_down(code));
}

std::vector<KeyCase> cases() {
    std::vector<KeyCase> all{
        {"F1", "F1"},        {"F2", "F2"},           {"F3", "F3"},           {"F4", "F4"},
        {"F5", "F5"},        {"F6", "F6"},           {"F7", "F7"},           {"F8", "F8"},
        {"Alt", "Alt_L"},    {"Alt", "Alt_R"},       {"RAlt", "Alt_R"},      {"Ctrl", "Control_L"},
        {"Ctrl", "Control_R"}, {"Space", "space"},   {"Tilde", "grave"},     {"CapsLock", "Caps_Lock"},
        {"Mouse4", "button 8"}, {"Mouse5", "button 9"},
    };
    for (char c = '0'; c <= '9'; ++c) all.push_back({std::string(1, c), std::string(1, c)});
    for (char c = 'a'; c <= 'z'; ++c) all.push_back({std::string(1, c), std::string(1, c)});
    return all;
}

INSTANTIATE_TEST_SUITE_P(PushToTalkKeys, X11KeyState, testing::ValuesIn(cases()));

// Layouts with a third-level shift (the Turkish one among them) put it on the right Alt key, while
// another keycode carries the same symbol first. On Windows that key is the right Alt key and
// also counts for the generic Alt code.
TEST(X11KeyStateThirdLevelShift, RightAltKeyCountsForAltAndRightAlt) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    constexpr KeyCode right_alt = 108;
    int per_keycode = 0;
    KeySym* saved = XGetKeyboardMapping(display, right_alt, 1, &per_keycode);
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(XKeysymToKeycode(display, XK_ISO_Level3_Shift), 0) << "another keycode carries the shift first";
    KeySym level3[] = {XK_ISO_Level3_Shift};
    XChangeKeyboardMapping(display, right_alt, 1, level3, 1);
    XSync(display, False);

    auto reader = tomiza::platform::open_key_state_reader();
    XTestFakeKeyEvent(display, right_alt, True, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(reader->is_down(18)) << "Alt";
    EXPECT_TRUE(reader->is_down(165)) << "RAlt";
    EXPECT_FALSE(reader->is_down(86)) << "another key stays up";
    XTestFakeKeyEvent(display, right_alt, False, CurrentTime);
    XSync(display, False);
    EXPECT_FALSE(reader->is_down(18));
    EXPECT_FALSE(reader->is_down(165));

    XChangeKeyboardMapping(display, right_alt, per_keycode, saved, 1);
    XFree(saved);
    XCloseDisplay(display);
}

// The watcher sleeps until input may have changed a key: a wait that watches keys ends at an
// injected press or release of a key or a side button, and the new state reads at once; a wait
// that does not watch keys ends only at the wake signal.
class X11KeyWait : public testing::TestWithParam<KeyCase> {
protected:
    // Runs one wait on its own thread; true when it ended within `limit`. A wait still running
    // is ended by the signal, so no thread outlives the test.
    bool ends_within(std::chrono::milliseconds limit, bool watch_keys, const std::function<void()>& meanwhile) {
        auto waiting = std::async(std::launch::async, [&] { m_reader->wait(m_wake, watch_keys); });
        meanwhile();
        const bool ended = waiting.wait_for(limit) == std::future_status::ready;
        if (!ended) m_wake.notify();
        waiting.get();
        return ended;
    }

    void press(bool down) {
        if (GetParam().pressed.starts_with("button ")) {
            m_input.button(static_cast<unsigned>(std::stoi(GetParam().pressed.substr(7))), down);
        } else {
            m_input.key(GetParam().pressed, down);
        }
    }

    XTestInput m_input;
    std::unique_ptr<tomiza::platform::KeyStateReader> m_reader = tomiza::platform::open_key_state_reader();
    tomiza::platform::WakeSignal m_wake;
};

TEST_P(X11KeyWait, AWatchingWaitEndsAtEachPressAndRelease) {
    ASSERT_TRUE(m_input.ready());
    const std::uint32_t code = tomiza::ptt::map_ptt_key(GetParam().key_name);
    using namespace std::chrono_literals;
    // The first watching wait only starts the events and ends at once, so that the caller looks
    // again at a key pressed before they started.
    EXPECT_TRUE(ends_within(5s, true, [] {}));
    for (const bool down : {true, false}) {
        EXPECT_TRUE(ends_within(5s, true, [&] { press(down); })) << (down ? "press" : "release");
        EXPECT_EQ(m_reader->is_down(code), down);
    }
}

// A press is read from its event without asking the server, but only while it is the newest input:
// a release (of it or of any other key) read in the same wait sends the question to the server.
TEST_P(X11KeyWait, APressFollowedByItsReleaseInOneWaitReadsUp) {
    ASSERT_TRUE(m_input.ready());
    const std::uint32_t code = tomiza::ptt::map_ptt_key(GetParam().key_name);
    using namespace std::chrono_literals;
    EXPECT_TRUE(ends_within(5s, true, [] {}));
    // Both are on the reader's connection before the wait starts, so it reads them together.
    press(true);
    press(false);
    EXPECT_TRUE(ends_within(5s, true, [] {}));
    EXPECT_FALSE(m_reader->is_down(code));

    press(true);
    m_input.key("Shift_L", true);
    m_input.key("Shift_L", false);
    EXPECT_TRUE(ends_within(5s, true, [] {}));
    EXPECT_TRUE(m_reader->is_down(code)) << "held while another key came and went";
    press(false);
    EXPECT_TRUE(ends_within(5s, true, [] {}));
    EXPECT_FALSE(m_reader->is_down(code));
}

TEST_P(X11KeyWait, AWaitThatDoesNotWatchKeysEndsOnlyAtTheSignal) {
    ASSERT_TRUE(m_input.ready());
    using namespace std::chrono_literals;
    EXPECT_TRUE(ends_within(5s, true, [] {}));  // events on, then off again below
    EXPECT_FALSE(ends_within(300ms, false, [&] {
        press(true);
        press(false);
    }));
    m_wake.notify();
    EXPECT_TRUE(ends_within(5s, false, [] {})) << "a wake given before the wait is kept";
}

INSTANTIATE_TEST_SUITE_P(PushToTalkInput, X11KeyWait,
                         testing::Values(KeyCase{"V", "v"}, KeyCase{"CapsLock", "Caps_Lock"},
                                         KeyCase{"Mouse4", "button 8"}, KeyCase{"Mouse5", "button 9"}),
                         [](const testing::TestParamInfo<KeyCase>& p) { return p.param.key_name; });

TEST(X11KeyStateWithoutDisplay, EveryKeyCountsAsUp) {
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    XTestInput input;
    ASSERT_TRUE(input.ready());
    input.key("v", true);

    unsetenv("DISPLAY");
    auto reader = tomiza::platform::open_key_state_reader();
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_FALSE(reader->is_down(86));
    EXPECT_FALSE(reader->is_down(5));
    input.key("v", false);

    // With no input events to wait for, the signal still ends a wait.
    tomiza::platform::WakeSignal wake;
    wake.notify();
    reader->wait(wake, true);
}

}  // namespace
