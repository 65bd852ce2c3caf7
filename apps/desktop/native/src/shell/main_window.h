#pragma once

#include "config/app_config.h"

#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <vector>

class QCloseEvent;
class QContextMenuEvent;
class QResizeEvent;

namespace tomiza::host {

// One entry of the window's context menu: an edit action of the page, with its Turkish text.
struct EditMenuItem {
    QWebEnginePage::WebAction action;
    const char* text;
    bool enabled;
};

// The context menu of a chat app: on an editable field cut, copy, paste and select all; on selected
// text copy; elsewhere nothing. The engine's own menu would offer navigation (Back, Reload, Save,
// View source, Inspect), which a single-page app has no use for.
std::vector<EditMenuItem> edit_menu_items(bool editable, bool has_selection, QWebEngineContextMenuRequest::EditFlags flags);

// The window's first place and its least size on a screen whose free area is `available` (in the
// screen's own logical pixels, the scale already applied): the configured size and least size, each
// cut to that area, and the window centred in it when the configuration asks, never past its edges.
struct FirstGeometry {
    QRect frame;
    QSize minimum;
};
FirstGeometry first_geometry(const WindowConfig& config, const QRect& available);

// The application's only window, labelled "main": the web view of the interface.
class MainWindow : public QWebEngineView {
    Q_OBJECT
public:
    // Answers a close request: true keeps the window (the guard has dealt with it).
    using CloseGuard = std::function<bool(QWidget* window)>;

    MainWindow(const WindowConfig& config, CloseGuard close_guard);

    // Shows what the page put in full screen (a video, a player) on the whole screen, or ends that:
    // the window then comes back in the state it had, maximised or not. Escape ends it too, as in
    // a browser, before the page hears the key.
    void show_page_full_screen(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CloseGuard m_close_guard;
    bool m_page_full_screen = false;
    // Puts the engine's zoom back once a run of Ctrl wheel turns has ended (see eventFilter).
    QTimer m_engine_zoom_check;
};

// Shows the window (hidden or minimised as it may be) in front of the others and asks for the
// focus; the desktop grants the focus a moment later, or not at all.
void bring_to_front(QWidget* window);

}  // namespace tomiza::host
