#pragma once

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>

#include <utility>

// Puts a new image node into the scene for every frame, as the web view's item does: the frame's
// pixels with alpha, sized as the last frame the page drew. Nothing is drawn before a frame is shown.
class FakeWebFrame : public QQuickItem {
public:
    explicit FakeWebFrame(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

    void show_frame(QImage frame) {
        m_frame = std::move(frame);
        update();
    }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* /*data*/) override {
        delete old;
        if (m_frame.isNull()) return nullptr;
        QSGImageNode* node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setTexture(window()->createTextureFromImage(m_frame));
        node->setRect(QRectF(QPointF(0, 0), m_frame.size()));
        return node;
    }

private:
    QImage m_frame;
};
