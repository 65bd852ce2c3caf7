#pragma once

#include "app/app_config.h"

#include <QWebEngineView>

#include <functional>

class QCloseEvent;

namespace tomiza::host {

// The application's only window, labelled "main": the web view of the interface.
class MainWindow : public QWebEngineView {
    Q_OBJECT
public:
    // Answers a close request: true keeps the window (the guard has dealt with it).
    using CloseGuard = std::function<bool(QWidget* window)>;

    MainWindow(const WindowConfig& config, CloseGuard close_guard);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CloseGuard m_close_guard;
};

// Shows the window (hidden or minimised as it may be) in front of the others and asks for the
// focus; the desktop grants the focus a moment later, or not at all.
void bring_to_front(QWidget* window);

}  // namespace tomiza::host
