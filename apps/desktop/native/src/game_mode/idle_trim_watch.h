#pragma once

#include "game_mode/idle_trim.h"
#include "platform/memory_trim.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

namespace tomiza::game_mode {

// Watches the application's input and focus changes and hands back the process's clean file pages
// (platform::release_clean_file_pages) once the window has gone `idle_trim_delay` without any.
// Lives on the GUI thread, from after the application object is made until before it goes.
// Push-to-talk does not hold it back: the first press after a trim reaches the page as quickly as
// one after a pause too short for a trim.
class IdleTrimWatch final : public QObject {
public:
    // `trim` stands in for the release of the pages, where a test needs it.
    explicit IdleTrimWatch(std::function<void()> trim = platform::release_clean_file_pages);
    ~IdleTrimWatch() override;
    IdleTrimWatch(const IdleTrimWatch&) = delete;
    IdleTrimWatch& operator=(const IdleTrimWatch&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arm(IdleTrimSchedule::Clock::time_point at);
    void on_timer();

    std::function<void()> m_trim;
    IdleTrimSchedule m_schedule;
    QTimer m_timer;
    std::shared_ptr<std::atomic<bool>> m_trimming = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace tomiza::game_mode
