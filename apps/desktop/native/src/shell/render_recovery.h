#pragma once

#include "shell/render_crash_policy.h"

#include <QObject>
#include <QPointer>
#include <QWebEnginePage>

#include <functional>

class QMessageBox;
class QWidget;

namespace tomiza::host {

// The button of the message that stands in for a page that crashed twice within a minute.
inline constexpr const char* reload_button_text = "Yeniden Yükle";

// Keeps the main window from staying blank when its page's render process ends abnormally (a
// crash, the system killing it for memory): the interface is loaded again, by itself the first
// time and, after a second crash within a minute, when the user presses "Yeniden Yükle".
class RenderRecovery : public QObject {
    Q_OBJECT
public:
    RenderRecovery(QWebEnginePage* page, QWidget* window, std::function<void()> reload, QObject* parent);

private:
    void on_render_process_ended(QWebEnginePage::RenderProcessTerminationStatus status, int exit_code);
    void ask_before_reload();

    QWidget* m_window;
    std::function<void()> m_reload;
    RenderCrashPolicy m_policy;
    QPointer<QMessageBox> m_question;
};

}  // namespace tomiza::host
