#include "shell/frame_backing.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>

#include <algorithm>
#include <cmath>

namespace tomiza::host {

QRegion uncovered_by_frame(const QRectF& view, const std::optional<QRectF>& frame, const QColor& page_colour) {
    const QRect whole = view.toAlignedRect();
    if (!frame || page_colour.alpha() != 255) return QRegion(whole);
    // Only whole pixels of the frame count as covered.
    const QRectF& f = *frame;
    const int left = static_cast<int>(std::ceil(f.left()));
    const int top = static_cast<int>(std::ceil(f.top()));
    const int right = static_cast<int>(std::floor(f.right()));
    const int bottom = static_cast<int>(std::floor(f.bottom()));
    if (right <= left || bottom <= top) return QRegion(whole);
    return QRegion(whole).subtracted(QRegion(left, top, right - left, bottom - top));
}

namespace {

constexpr const char* backing_name = "tomiza-frame-backing";

// The web view's item puts its frame into the scene as an image node; the backing's own node is
// among that item's children, so the frame is the nearest image node up the tree.
const QSGImageNode* nearest_frame(const QSGNode* from) {
    for (const QSGNode* level = from->parent(); level != nullptr; level = level->parent()) {
        for (const QSGNode* child = level->firstChild(); child != nullptr; child = child->nextSibling()) {
            if (const auto* image = dynamic_cast<const QSGImageNode*>(child)) return image;
        }
    }
    return nullptr;
}

class BackingNode final : public QSGRenderNode {
public:
    explicit BackingNode(QQuickWindow* window) : m_window(window) {}

    void set_rect(const QRectF& rect) { m_rect = rect; }

    void render(const RenderState* state) override {
        const QSGRendererInterface* renderer = m_window->rendererInterface();
        auto* painter = renderer ? static_cast<QPainter*>(renderer->getResource(m_window, QSGRendererInterface::PainterResource)) : nullptr;
        if (painter == nullptr) return;
        const QSGImageNode* frame = nearest_frame(this);
        const QColor colour = m_window->color();
        QRegion fill = uncovered_by_frame(m_rect, frame ? std::optional<QRectF>(frame->rect()) : std::nullopt, colour);
        if (const QMatrix4x4* to_scene = matrix()) fill = to_scene->toTransform().map(fill);
        if (const QRegion* clip = state->clipRegion(); clip != nullptr && !clip->isEmpty()) fill &= *clip;
        if (fill.isEmpty()) return;
        painter->save();
        // As the renderer's own clear: the page's colour replaces what was there.
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& rect : fill) painter->fillRect(rect, colour);
        painter->restore();
    }

    RenderingFlags flags() const override { return BoundedRectRendering | OpaqueRendering; }
    QRectF rect() const override { return m_rect; }

private:
    QQuickWindow* m_window;
    QRectF m_rect;
};

// Sits below the web view item's own content (negative z) and follows its size.
class FrameBacking final : public QQuickItem {
public:
    explicit FrameBacking(QQuickItem* web_item) : QQuickItem(web_item) {
        setObjectName(QString::fromLatin1(backing_name));
        setFlag(ItemHasContents);
        setZ(-1);
        const auto follow = [this, web_item] { setSize(web_item->size()); };
        connect(web_item, &QQuickItem::widthChanged, this, follow);
        connect(web_item, &QQuickItem::heightChanged, this, follow);
        follow();
    }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override {
        auto* node = static_cast<BackingNode*>(old);
        if (node == nullptr) node = new BackingNode(window());
        node->set_rect(boundingRect());
        node->markDirty(QSGNode::DirtyMaterial);
        return node;
    }

    void geometryChange(const QRectF& now, const QRectF& before) override {
        QQuickItem::geometryChange(now, before);
        update();
    }
};

}  // namespace

void back_web_frames(QQuickWidget* view) {
    // Only the software renderer clears with a painter; other backends keep their own path.
    if (view == nullptr) return;
    const QSGRendererInterface* renderer = view->quickWindow()->rendererInterface();
    if (renderer == nullptr || renderer->graphicsApi() != QSGRendererInterface::Software) return;
    // The view's root is a bare container; the item that draws the page's frames is its child.
    QQuickItem* root = view->rootObject();
    if (root == nullptr) return;
    const auto children = root->childItems();
    const auto drawing = std::find_if(children.begin(), children.end(), [](const QQuickItem* item) { return item->flags().testFlag(QQuickItem::ItemHasContents); });
    if (drawing == children.end()) return;
    QQuickItem* web_item = *drawing;
    if (web_item->findChild<QQuickItem*>(QString::fromLatin1(backing_name), Qt::FindDirectChildrenOnly)) return;
    new FrameBacking(web_item);
}

}  // namespace tomiza::host
