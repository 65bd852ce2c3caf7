#pragma once

#include <chrono>
#include <optional>

namespace tomiza::host {

// What the host does after the page's render process ended abnormally.
enum class RenderCrashResponse {
    reload,             // load the interface again at once
    ask_before_reload,  // show the native message and reload when the user asks
};

// Decides how the window recovers from a crashed page. It reloads by itself at most once a
// minute: a page that crashes again right after its reload (a fault it meets at start, memory
// the system keeps taking away) would otherwise reload in a loop and never show anything, so the
// second crash within a minute waits for the user instead.
class RenderCrashPolicy {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds automatic_reload_spacing{60};

    RenderCrashResponse on_abnormal_end(Clock::time_point now) {
        if (m_last_automatic_reload && now - *m_last_automatic_reload < automatic_reload_spacing) {
            return RenderCrashResponse::ask_before_reload;
        }
        m_last_automatic_reload = now;
        return RenderCrashResponse::reload;
    }

private:
    std::optional<Clock::time_point> m_last_automatic_reload;
};

}  // namespace tomiza::host
