#pragma once

#include <QColor>
#include <QRectF>
#include <QRegion>

#include <optional>

class QQuickWidget;

namespace tomiza::host {

// What the window must paint itself under the web view's frame, in the view's coordinates: the
// parts the frame leaves uncovered (before the first frame, or while a resized view waits for a
// frame of its new size), or the whole view when the page's colour is not opaque, since only an
// opaque page draws every pixel of its frame opaquely.
QRegion uncovered_by_frame(const QRectF& view, const std::optional<QRectF>& frame, const QColor& page_colour);

// Qt Quick's software renderer clears the whole view before it blends each frame of the page onto
// it, though an opaque page covers every pixel: in a call with cameras that clear is a fifth of
// what the window's thread spends drawing. An opaque backing under the frame takes the clear's
// place and paints only what `uncovered_by_frame` names. Applied once per view; a view without
// content yet is left as it is.
void back_web_frames(QQuickWidget* view);

}  // namespace tomiza::host
