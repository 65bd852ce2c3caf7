// The X11 key state reader against a real X server: every key the push-to-talk table can name is
// pressed through XTEST and must read as down under its virtual-key code, and as up otherwise.
#include "platform/key_state.h"
#include "ptt/ptt_key_map.h"

#include <gtest/gtest.h>

// After the test framework: the X headers define macros such as None that clash with it.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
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
}

}  // namespace
