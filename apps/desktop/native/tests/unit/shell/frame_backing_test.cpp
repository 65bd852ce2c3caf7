/*
 * Tests the web view's frame backing in two layers. uncovered_by_frame computes the region of a
 * 200 x 100 view that the last frame leaves unpainted. back_web_frames is checked by rendering
 * real frames through a QQuickWidget with the software renderer offscreen and reading the pixels
 * back. The fixture's shown_after pushes a frame through FakeWebFrame and waits for a render
 * before it grabs, so each pixel test runs in the order show frame, render, grab.
 */
#include "shell/frame_backing.h"

#include "fake_web_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>

#include <optional>
#include <string>

namespace {

using tomiza::host::back_web_frames;
using tomiza::host::uncovered_by_frame;

struct UncoveredCase {
    const char* name;
    std::optional<QRectF> frame;
    QColor page_colour;
    QRegion expected;
};

class Uncovered : public testing::TestWithParam<UncoveredCase> {};

TEST_P(Uncovered, NamesWhatTheFrameLeavesToPaint) {
    const auto& c = GetParam();
    EXPECT_EQ(uncovered_by_frame(QRectF(0, 0, 200, 100), c.frame, c.page_colour), c.expected) << c.name;
}

const QColor opaque(20, 40, 60);

// Any fraction of a pixel left bare counts as uncovered, so a frame 199.5 wide leaves column 199.
// A missing or empty frame, or a page colour with alpha below 255 (even 254), makes the whole view
// uncovered. A frame larger than the view leaves nothing uncovered.
INSTANTIATE_TEST_SUITE_P(
    Frames, Uncovered,
    testing::Values(UncoveredCase{"no frame yet", std::nullopt, opaque, QRegion(0, 0, 200, 100)},
                    UncoveredCase{"a frame of the view's size", QRectF(0, 0, 200, 100), opaque, QRegion()},
                    UncoveredCase{"a larger frame of a view that shrank", QRectF(0, 0, 300, 150), opaque, QRegion()},
                    UncoveredCase{"a smaller frame of a view that grew", QRectF(0, 0, 150, 80), opaque,
                                  QRegion(0, 0, 200, 100).subtracted(QRegion(0, 0, 150, 80))},
                    UncoveredCase{"a partly covered pixel column", QRectF(0, 0, 199.5, 100), opaque, QRegion(199, 0, 1, 100)},
                    UncoveredCase{"an empty frame", QRectF(0, 0, 0, 0), opaque, QRegion(0, 0, 200, 100)},
                    UncoveredCase{"a page that is not opaque", QRectF(0, 0, 200, 100), QColor(0, 0, 0, 0), QRegion(0, 0, 200, 100)},
                    UncoveredCase{"a page that is nearly opaque", QRectF(0, 0, 200, 100), QColor(20, 40, 60, 254), QRegion(0, 0, 200, 100)}));

// Colours as #aarrggbb, so a failure reads plainly.
std::string argb(const QImage& image, int x, int y) { return image.pixelColor(x, y).name(QColor::HexArgb).toStdString(); }
std::string argb(const QColor& colour) { return colour.name(QColor::HexArgb).toStdString(); }

QImage frame_of(QSize size, QColor colour) {
    // Pixels are read back only after shown_after converts them to plain ARGB32, so colours are
    // compared unpremultiplied.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A view laid out as the web view's: a bare root item whose child draws the frames.
class BackedView : public testing::Test {
protected:
    void SetUp() override {
        root = new QQuickItem;
        frames = new FakeWebFrame(root);
        frames->setSize(QSizeF(200, 100));
        view.setResizeMode(QQuickWidget::SizeRootObjectToView);
        view.setContent(QUrl(), nullptr, root);
        view.resize(200, 100);
        view.quickWindow()->setColor(page_colour);
        view.show();
        // Backing is installed last, on a view that already has its size, content and page colour.
        back_web_frames(&view);
    }

    // Draws the frame, then answers what the widget shows.
    QImage shown_after(const QImage& frame) {
        int rendered = 0;
        // Counting starts before the frame is shown, so its render cannot be missed. The lambda
        // holds rendered by reference, so the connection is dropped before this function returns.
        const auto counting = QObject::connect(view.quickWindow(), &QQuickWindow::afterRendering, [&rendered] { ++rendered; });
        frames->show_frame(frame);
        // Waits in 20 ms slices for up to 5 s. On a timeout the EXPECT below fails, but the grab
        // still happens.
        QElapsedTimer waited;
        waited.start();
        while (rendered == 0 && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        QObject::disconnect(counting);
        EXPECT_GT(rendered, 0);
        QApplication::processEvents();
        // Converted so that pixelColor yields unpremultiplied values that argb can compare.
        return view.grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
    }

    // SetUp reads this value, so a test that changes it must also set the window's colour itself,
    // as the transparent-page test does.
    QColor page_colour{20, 40, 60};
    QQuickWidget view;
    QQuickItem* root = nullptr;
    FakeWebFrame* frames = nullptr;
};

TEST_F(BackedView, AFrameThatCoversTheViewIsShownWhole) {
    const QImage shown = shown_after(frame_of({200, 100}, Qt::red));
    EXPECT_EQ(argb(shown, 0, 0), argb(QColor(Qt::red)));
    EXPECT_EQ(argb(shown, 199, 99), argb(QColor(Qt::red)));
}

TEST_F(BackedView, WhatASmallerFrameLeavesShowsThePageColourNotTheFrameBefore) {
    shown_after(frame_of({200, 100}, Qt::red));
    const QImage shown = shown_after(frame_of({150, 80}, Qt::green));
    EXPECT_EQ(argb(shown, 149, 79), argb(QColor(Qt::green)));
    // The points just right of, just below, and at the far corner beyond the 150 x 80 green frame
    // must show the page colour, not the red frame drawn before.
    EXPECT_EQ(argb(shown, 150, 10), argb(page_colour));
    EXPECT_EQ(argb(shown, 10, 80), argb(page_colour));
    EXPECT_EQ(argb(shown, 199, 99), argb(page_colour));
}

TEST_F(BackedView, BehindAPageThatIsNotOpaqueTheFrameBeforeIsCleared) {
    page_colour = QColor(20, 40, 60, 0);
    view.quickWindow()->setColor(page_colour);
    shown_after(frame_of({200, 100}, Qt::red));
    const QImage shown = shown_after(frame_of({200, 100}, QColor(0, 0, 255, 128)));
    // Half-transparent blue over nothing, not over the red frame before.
    EXPECT_EQ(argb(shown, 100, 50), "#800000ff");
}

}  // namespace

int main(int argc, char** argv) {
    // The view draws as the desktop's does: with Qt Quick's software renderer, here without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // The environment is set before QApplication is built, because the platform plugin is chosen
    // when it is constructed.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
