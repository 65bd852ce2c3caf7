#include "shell/render_recovery.h"

#include "base/diagnostic_line.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <string>

namespace tomiza::host {
namespace {

// The window's title and the text of the message that waits for the user.
constexpr const char* crashed_title = "Tomiza";
constexpr const char* crashed_text = "Tomiza arayüzü beklenmedik şekilde kapandı.";

const char* ending_description(QWebEnginePage::RenderProcessTerminationStatus status) {
    switch (status) {
        case QWebEnginePage::CrashedTerminationStatus:
            return "crashed";
        case QWebEnginePage::KilledTerminationStatus:
            return "was killed";
        case QWebEnginePage::AbnormalTerminationStatus:
        case QWebEnginePage::NormalTerminationStatus:
            break;
    }
    return "ended abnormally";
}

}  // namespace

RenderRecovery::RenderRecovery(QWebEnginePage* page, QWidget* window, std::function<void()> reload, QObject* parent)
    : QObject(parent), m_window(window), m_reload(std::move(reload)) {
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &RenderRecovery::on_render_process_ended);
}

void RenderRecovery::on_render_process_ended(QWebEnginePage::RenderProcessTerminationStatus status, int exit_code) {
    // A normal end is the page going away on purpose (the window closing), not a fault.
    if (status == QWebEnginePage::NormalTerminationStatus) return;

    const std::string why = std::string("the interface's render process ") + ending_description(status) +
                            " (exit code " + std::to_string(exit_code) + ")";
    switch (m_policy.on_abnormal_end(RenderCrashPolicy::Clock::now())) {
        case RenderCrashResponse::reload:
            write_diagnostic_line(why + "; loading the interface again");
            // Not inside the engine's own notification: the new load starts once it has returned.
            QTimer::singleShot(0, this, [this] { m_reload(); });
            return;
        case RenderCrashResponse::ask_before_reload:
            write_diagnostic_line(why + " again within a minute; waiting for the user to reload");
            ask_before_reload();
            return;
    }
}

void RenderRecovery::ask_before_reload() {
    if (m_question) return;
    auto* question = new QMessageBox(QMessageBox::Warning, QString::fromUtf8(crashed_title),
                                      QString::fromUtf8(crashed_text), QMessageBox::NoButton, m_window);
    QPushButton* reload = question->addButton(QString::fromUtf8(reload_button_text), QMessageBox::AcceptRole);
    question->setDefaultButton(reload);
    // Reloading is the only way on: closing the message must not leave the window blank either.
    question->setEscapeButton(reload);
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    connect(question, &QMessageBox::finished, this, [this] { m_reload(); });
    m_question = question;
    question->open();
}

}  // namespace tomiza::host
