#include "platform/key_state.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <array>
#include <span>
#include <vector>

namespace tomiza::platform {
namespace {

// The X keysyms that stand for one Windows virtual-key code. Windows reports a generic modifier
// code while either of its keys is held, so those codes list both keys. Layouts with a third-level
// shift (the Turkish one among them) put it on the right Alt key.
std::span<const KeySym> keysyms_for(std::uint32_t vk_code) {
    static constexpr std::array<KeySym, 3> alt{XK_Alt_L, XK_Alt_R, XK_ISO_Level3_Shift};
    static constexpr std::array<KeySym, 2> right_alt{XK_Alt_R, XK_ISO_Level3_Shift};
    static constexpr std::array<KeySym, 2> control{XK_Control_L, XK_Control_R};
    static constexpr std::array<KeySym, 1> space{XK_space};
    static constexpr std::array<KeySym, 1> grave{XK_grave};
    static constexpr std::array<KeySym, 1> caps_lock{XK_Caps_Lock};
    static constexpr std::array<KeySym, 8> function_keys{XK_F1, XK_F2, XK_F3, XK_F4,
                                                         XK_F5, XK_F6, XK_F7, XK_F8};
    // Digits share their codes with the keysyms; letters are looked up by their lower-case keysym,
    // the symbol that the key carries on its first level.
    static constexpr auto digits_and_letters = [] {
        std::array<KeySym, 128> table{};
        for (KeySym c = '0'; c <= '9'; ++c) table[c] = c;
        for (KeySym c = 'A'; c <= 'Z'; ++c) table[c] = XK_a + (c - 'A');
        return table;
    }();

    if ((vk_code >= '0' && vk_code <= '9') || (vk_code >= 'A' && vk_code <= 'Z')) {
        return {&digits_and_letters[vk_code], 1};
    }
    if (vk_code >= 112 && vk_code <= 119) return {&function_keys[vk_code - 112], 1};
    switch (vk_code) {
        case 18: return alt;
        case 165: return right_alt;
        case 17: return control;
        case 32: return space;
        case 192: return grave;
        case 20: return caps_lock;
        default: return {};
    }
}

// The X pointer button behind a mouse virtual-key code (VK_XBUTTON1, VK_XBUTTON2), or 0.
int pointer_button_for(std::uint32_t vk_code) {
    switch (vk_code) {
        case 5: return 8;
        case 6: return 9;
        default: return 0;
    }
}

class X11KeyStateReader final : public KeyStateReader {
public:
    X11KeyStateReader() : m_display(XOpenDisplay(nullptr)) {
        if (m_display == nullptr) return;
        int opcode = 0;
        int event = 0;
        int error = 0;
        int major = 2;
        int minor = 0;
        if (!XQueryExtension(m_display, "XInputExtension", &opcode, &event, &error) ||
            XIQueryVersion(m_display, &major, &minor) != Success) {
            return;
        }
        // Every master pointer: a button held on any of them counts, as on Windows.
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(m_display, XIAllMasterDevices, &count);
        for (int i = 0; i < count; ++i) {
            if (devices[i].use == XIMasterPointer) m_pointers.push_back(devices[i].deviceid);
        }
        XIFreeDeviceInfo(devices);
    }

    ~X11KeyStateReader() override {
        if (m_display != nullptr) XCloseDisplay(m_display);
    }

    X11KeyStateReader(const X11KeyStateReader&) = delete;
    X11KeyStateReader& operator=(const X11KeyStateReader&) = delete;

    bool is_down(std::uint32_t vk_code) override {
        if (m_display == nullptr) return false;
        if (const int button = pointer_button_for(vk_code); button != 0) return is_button_down(button);
        const auto keysyms = keysyms_for(vk_code);
        if (keysyms.empty()) return false;
        std::array<char, 32> keys{};
        XQueryKeymap(m_display, keys.data());
        const auto held = [&keys](unsigned keycode) { return (keys[keycode / 8] & (1 << (keycode % 8))) != 0; };
        for (const KeySym keysym : keysyms) {
            const KeyCode keycode = XKeysymToKeycode(m_display, keysym);
            if (keycode != 0 && held(keycode)) return true;
        }
        // A symbol may sit on several keys, and the lookup above finds only the first of them
        // (a layout's right Alt key can share its shift symbol with a key no keyboard has), so
        // every held key whose own first symbol is one of them counts too.
        for (unsigned keycode = 8; keycode < keys.size() * 8; ++keycode) {
            if (!held(keycode)) continue;
            const KeySym first = XkbKeycodeToKeysym(m_display, static_cast<KeyCode>(keycode), 0, 0);
            for (const KeySym keysym : keysyms) {
                if (first == keysym) return true;
            }
        }
        return false;
    }

private:
    bool is_button_down(int button) {
        for (const int pointer : m_pointers) {
            Window root = 0;
            Window child = 0;
            double root_x = 0;
            double root_y = 0;
            double win_x = 0;
            double win_y = 0;
            XIButtonState buttons{};
            XIModifierState mods{};
            XIGroupState group{};
            const Bool ok = XIQueryPointer(m_display, pointer, DefaultRootWindow(m_display), &root, &child, &root_x,
                                           &root_y, &win_x, &win_y, &buttons, &mods, &group);
            const bool down = ok && button < buttons.mask_len * 8 && XIMaskIsSet(buttons.mask, button) != 0;
            XFree(buttons.mask);
            if (down) return true;
        }
        return false;
    }

    Display* m_display;
    std::vector<int> m_pointers;
};

}  // namespace

std::unique_ptr<KeyStateReader> open_key_state_reader() { return std::make_unique<X11KeyStateReader>(); }

}  // namespace tomiza::platform
