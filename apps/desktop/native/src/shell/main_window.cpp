#include "shell/main_window.h"

#include "shell/frame_backing.h"

#include <chrono>

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWidget>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

namespace tomiza::host {

namespace {
// The engine zooms after the page has answered the turn; by then its zoom has changed, if at all.
constexpr std::chrono::milliseconds engine_zoom_check{300};
}  // namespace

FirstGeometry first_geometry(const WindowConfig& config, const QRect& available) {
    const QSize room = available.size();
    const QSize minimum = QSize(config.min_width, config.min_height).boundedTo(room);
    const QSize size = QSize(config.width, config.height).boundedTo(room).expandedTo(minimum);
    QRect frame(available.topLeft(), size);
    if (config.center) {
        frame.translate((available.width() - size.width()) / 2, (available.height() - size.height()) / 2);
    }
    return {frame, minimum};
}

MainWindow::MainWindow(const WindowConfig& config, CloseGuard close_guard) : m_close_guard(std::move(close_guard)) {
    setObjectName(QString::fromStdString(config.label));
    setWindowTitle(QString::fromStdString(config.title));
    setAcceptDrops(true);
    m_engine_zoom_check.setSingleShot(true);
    m_engine_zoom_check.setInterval(engine_zoom_check);
    connect(&m_engine_zoom_check, &QTimer::timeout, this, [this] {
        if (page()->zoomFactor() != 1.0) page()->setZoomFactor(1.0);
    });
    // A small screen, or a large scale, leaves less room than the configured size: the window then
    // starts as large as the screen's free area and wholly on it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        setMinimumSize(config.min_width, config.min_height);
        resize(config.width, config.height);
        return;
    }
    const FirstGeometry first = first_geometry(config, screen->availableGeometry());
    setMinimumSize(first.minimum);
    resize(first.frame.size());
    move(first.frame.topLeft());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWebEngineView::resizeEvent(event);
    // Without a window manager nothing else keeps the window from being made smaller than its
    // least size (a tool resizing it directly): it grows back at once.
    const QSize held = size().expandedTo(minimumSize());
    if (held != size() && !isMaximized() && !isFullScreen()) QMetaObject::invokeMethod(this, [this, held] { resize(held); }, Qt::QueuedConnection);
}

bool MainWindow::event(QEvent* event) {
    // The web view draws into a child widget that it may replace (a new renderer after some
    // navigations), so each new child is watched for the wheel.
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) child->installEventFilter(this);
    }
    // The view's drawing widget is complete only once it is polished.
    if (event->type() == QEvent::ChildPolished) {
        back_web_frames(qobject_cast<QQuickWidget*>(static_cast<QChildEvent*>(event)->child()));
    }
    return QWebEngineView::event(event);
}

void MainWindow::show_page_full_screen(bool on) {
    m_page_full_screen = on;
    // Only the full-screen state changes, so a maximised window is maximised again afterwards.
    setWindowState(on ? (windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen : windowState() & ~Qt::WindowFullScreen);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The element in full screen may be a player of another origin: it fills the whole screen with
    // nothing of the app around it and need not answer Escape, or any key. So the key never reaches
    // the page while a full screen lasts; the engine ends it and the page hears that it ended.
    if (m_page_full_screen && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        page()->triggerAction(QWebEnginePage::ExitFullScreen);
        return true;
    }
    // The engine steps the window's history on the mouse's back and forward buttons: back to an
    // earlier document of the app, which loads it again (and leaves any call), or a player's frame
    // back to a page it left. The app has no use for them; a push-to-talk key set on one of them is
    // heard by the host's own key watcher, not through the window.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseButtonDblClick) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton) return true;
    }
    // Ctrl with the wheel belongs to the interface, which steps its own zoom setting on it and keeps
    // the engine from handling the turn. A turn the page does not take (while it is still loading)
    // would zoom the engine instead; that zoom is put back, so the window never zooms by itself.
    if (event->type() == QEvent::Wheel && static_cast<QWheelEvent*>(event)->modifiers().testFlag(Qt::ControlModifier)) {
        // One look after the last turn of a run serves them all; each turn starts the wait again.
        m_engine_zoom_check.start();
    }
    return QWebEngineView::eventFilter(watched, event);
}

bool MainWindow::focusNextPrevChild(bool next) {
    // The page is the window's only stop. Tab past its last control hands the focus out of the page;
    // with nowhere else to go it would stay on the view with nothing in the page focused for one
    // press. Taking the focus in again from that side starts the page over at its first (or, going
    // back, its last) control, as a browser tab does.
    QWidget* holder = focusProxy() != nullptr ? focusProxy() : this;
    holder->clearFocus();
    holder->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

std::vector<EditMenuItem> edit_menu_items(bool editable, bool has_selection, QWebEngineContextMenuRequest::EditFlags flags) {
    using Flag = QWebEngineContextMenuRequest::EditFlag;
    if (editable) {
        return {{QWebEnginePage::Cut, "Kes", flags.testFlag(Flag::CanCut)},
                {QWebEnginePage::Copy, "Kopyala", flags.testFlag(Flag::CanCopy)},
                {QWebEnginePage::Paste, "Yapıştır", flags.testFlag(Flag::CanPaste)},
                {QWebEnginePage::SelectAll, "Tümünü Seç", flags.testFlag(Flag::CanSelectAll)}};
    }
    if (has_selection) return {{QWebEnginePage::Copy, "Kopyala", true}};
    return {};
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
    if (request == nullptr) return;
    const auto items = edit_menu_items(request->isContentEditable(), !request->selectedText().isEmpty(), request->editFlags());
    if (items.empty()) return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& item : items) {
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        action->setEnabled(item.enabled);
        connect(action, &QAction::triggered, this, [this, web_action = item.action] { page()->triggerAction(web_action); });
    }
    menu->popup(event->globalPos());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_close_guard && m_close_guard(this)) {
        event->ignore();
        return;
    }
    event->accept();
}

void bring_to_front(QWidget* window) {
    if (window == nullptr) return;
    window->show();
    // A window that was minimised before it was hidden comes back as the user left it otherwise.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

}  // namespace tomiza::host
