#include "game_mode/idle_trim_watch.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <system_error>
#include <thread>

namespace tomiza::game_mode {
namespace {

// What a user does to the window: input, and the window gaining or losing the focus.
bool is_activity(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationStateChange:
            return true;
        default:
            return false;
    }
}

}  // namespace

IdleTrimWatch::IdleTrimWatch(std::function<void()> trim)
    : m_trim(std::move(trim)), m_schedule(IdleTrimSchedule::Clock::now()) {
    m_timer.setSingleShot(true);
    // A little late or early does not matter here (an early one is armed again for the rest); a
    // coarse timer lets the system bundle the wake-up with others.
    m_timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { on_timer(); });
    if (const auto at = m_schedule.armed_at()) arm(*at);
    if (auto* application = QCoreApplication::instance()) application->installEventFilter(this);
}

IdleTrimWatch::~IdleTrimWatch() {
    if (auto* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool IdleTrimWatch::eventFilter(QObject* watched, QEvent* event) {
    if (is_activity(event->type())) {
        if (const auto at = m_schedule.note_activity(IdleTrimSchedule::Clock::now())) arm(*at);
    }
    return QObject::eventFilter(watched, event);
}

void IdleTrimWatch::arm(IdleTrimSchedule::Clock::time_point at) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(at - IdleTrimSchedule::Clock::now());
    m_timer.start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds{0}));
}

void IdleTrimWatch::on_timer() {
    const auto step = m_schedule.on_timer(IdleTrimSchedule::Clock::now());
    if (step.rearm_at) arm(*step.rearm_at);
    // Reading the process's mappings and paging out takes a few milliseconds: a thread of its own
    // keeps them off the window's thread, which then still answers input (and push-to-talk events)
    // at once. A trim still running is not joined by another.
    if (!step.trim || m_trimming->exchange(true)) return;
    try {
        std::thread([trim = m_trim, trimming = m_trimming] {
            trim();
            trimming->store(false);
        }).detach();
    } catch (const std::system_error&) {
        m_trimming->store(false);  // no thread now: this stretch goes without
    }
}

}  // namespace tomiza::game_mode
