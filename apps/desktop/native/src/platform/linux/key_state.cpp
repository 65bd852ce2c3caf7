#include "platform/key_state.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <optional>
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

// Events of every master device that can carry a push-to-talk press. Raw events reach the root
// window without any grab, and (from XInput 2.1 on) even while another program holds a grab.
constexpr std::array<int, 4> raw_input_events{XI_RawKeyPress, XI_RawKeyRelease, XI_RawButtonPress,
                                               XI_RawButtonRelease};

// How long a wait lasts when there is no wake signal to end it: the key watcher then looks at
// its configuration this often.
constexpr int fallback_wait_ms = 150;
// A server without XInput 2 sends no key events to wait for: the keys are polled this often.
constexpr int key_poll_ms = 20;

class X11KeyStateReader final : public KeyStateReader {
    // A key (by keycode) or a pointer button (by number) that went down.
    struct RawPress {
        bool button = false;
        int detail = 0;
    };

public:
    X11KeyStateReader() : m_display(XOpenDisplay(nullptr)) {
        if (m_display == nullptr) return;
        int event = 0;
        int error = 0;
        // 2.2 is asked for because raw events ignore other programs' grabs only from 2.1 on.
        int major = 2;
        int minor = 2;
        if (!XQueryExtension(m_display, "XInputExtension", &m_xi_opcode, &event, &error) ||
            XIQueryVersion(m_display, &major, &minor) != Success) {
            m_xi_opcode = -1;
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
        if (m_display != nullptr && !m_lost) XCloseDisplay(m_display);
    }

    X11KeyStateReader(const X11KeyStateReader&) = delete;
    X11KeyStateReader& operator=(const X11KeyStateReader&) = delete;

    bool is_down(std::uint32_t vk_code) override {
        if (!connected()) return false;
        // A press that is the newest input the last wait read is down now: answering from the event
        // spares the press a round trip to a server that is busy delivering that very press.
        // Releases and everything else are asked of the server, which sums every device.
        if (m_latest_press && names_key(*m_latest_press, vk_code)) return true;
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

    void wait(WakeSignal& wake, bool watch_keys) override {
        const int wake_fd = static_cast<int>(wake.native_handle());
        const bool events = watch_keys && connected() && m_xi_opcode >= 0;
        // What the previous wait read is old news now: a release may have come unseen since.
        m_latest_press.reset();
        // A press that came between the caller's last look and the start of the selection sent
        // no event, so the caller looks once more as soon as events are sure to come.
        if (connected() && select_raw_input(events) && events) return;
        // Events already read off the connection (by an earlier round trip) never make the
        // socket readable again, so they are looked at before sleeping.
        if (events && take_raw_input()) return;
        int timeout_ms = wake_fd < 0 ? fallback_wait_ms : -1;
        if (watch_keys && connected() && !events) timeout_ms = key_poll_ms;
        for (;;) {
            std::array<pollfd, 2> fds{{{wake_fd, POLLIN, 0}, {events ? ConnectionNumber(m_display) : -1, POLLIN, 0}}};
            const int ready = poll(fds.data(), fds.size(), timeout_ms);
            if (ready <= 0) return;  // the fallback period ended, or a signal arrived
            if (fds[0].revents != 0) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto got = read(wake_fd, &count, sizeof count);
                return;
            }
            if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
                // The X server went away. Xlib would end the whole process at the next request,
                // so the connection is left alone from now on and every key counts as up.
                m_lost = true;
                return;
            }
            if (take_raw_input()) return;
        }
    }

private:
    bool connected() const { return m_display != nullptr && !m_lost; }

    // Raw events are asked for only while someone watches them, so typing wakes nobody while
    // push-to-talk is off. True when the selection changed; the server has taken it in by then.
    bool select_raw_input(bool on) {
        if (m_xi_opcode < 0 || on == m_selected) return false;
        std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
        if (on) {
            for (const int type : raw_input_events) XISetMask(bits.data(), type);
        }
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
        XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
        XSync(m_display, False);
        m_selected = on;
        return true;
    }

    // Reads every event that has arrived; true when one of them was a key or button event. Notes
    // the newest of them when it is a press.
    bool take_raw_input() {
        bool seen = false;
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.xcookie.type != GenericEvent || event.xcookie.extension != m_xi_opcode) continue;
            seen = true;
            m_latest_press.reset();
            if (XGetEventData(m_display, &event.xcookie) == 0) continue;
            const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
            if (event.xcookie.evtype == XI_RawKeyPress || event.xcookie.evtype == XI_RawButtonPress) {
                m_latest_press = RawPress{event.xcookie.evtype == XI_RawButtonPress, raw->detail};
            }
            XFreeEventData(m_display, &event.xcookie);
        }
        return seen;
    }

    // Whether the press is of the key or button behind the code. Raw events name the button the
    // device reports, before any remapping: the physical button, which is also what Windows
    // reports for its mouse codes.
    bool names_key(const RawPress& press, std::uint32_t vk_code) {
        if (press.button) return press.detail == pointer_button_for(vk_code) && press.detail != 0;
        if (press.detail < 8 || press.detail > 255) return false;
        const auto keycode = static_cast<KeyCode>(press.detail);
        const KeySym first = XkbKeycodeToKeysym(m_display, keycode, 0, 0);
        for (const KeySym keysym : keysyms_for(vk_code)) {
            if (first == keysym || XKeysymToKeycode(m_display, keysym) == keycode) return true;
        }
        return false;
    }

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
    int m_xi_opcode = -1;
    // The newest raw input of the last wait, when it was a press.
    std::optional<RawPress> m_latest_press;
    bool m_selected = false;
    bool m_lost = false;
    std::vector<int> m_pointers;
};

}  // namespace

WakeSignal::WakeSignal() : m_handle(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeSignal::~WakeSignal() {
    if (m_handle >= 0) close(static_cast<int>(m_handle));
}

void WakeSignal::notify() {
    if (m_handle < 0) return;
    const std::uint64_t one = 1;
    // A full counter already means "wake up", so a failed write loses nothing.
    [[maybe_unused]] const auto written = write(static_cast<int>(m_handle), &one, sizeof one);
}

std::unique_ptr<KeyStateReader> open_key_state_reader() { return std::make_unique<X11KeyStateReader>(); }

}  // namespace tomiza::platform
