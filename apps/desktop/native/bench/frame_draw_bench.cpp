// Prints what the window's thread spends per frame of the web view in Qt Quick's software renderer,
// as the desktop draws a call with cameras: a page frame of 1280×800 with an opaque page colour,
// put into the scene anew for every frame, rendered and painted into the window's backing store.
// Side by side, interleaved round by round: the renderer's own clear before each frame, and the
// opaque backing under the frame that takes its place. Thread CPU time, so the figures move less
// with the machine's load than wall time does; the load average is printed all the same.
//   build/native/bench/tomiza_frame_bench [rounds] [frames per round]     (default 7 rounds of 300)
#include "shell/frame_backing.h"

#include "fake_web_frame.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Ends the wait for a frame once the view has painted it into the backing store.
class View : public QQuickWidget {
public:
    QEventLoop* waiting = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override {
        QQuickWidget::paintEvent(event);
        if (waiting != nullptr) waiting->quit();
    }
};

struct Scene {
    View view;
    FakeWebFrame* frames = nullptr;

    Scene(const QImage& frame, bool backed) {
        auto* root = new QQuickItem;
        frames = new FakeWebFrame(root);
        frames->show_frame(frame);
        frames->setSize(frame.size());
        view.setResizeMode(QQuickWidget::SizeRootObjectToView);
        view.setContent(QUrl(), nullptr, root);
        view.resize(frame.size());
        view.quickWindow()->setColor(QColor(0x1e, 0x1f, 0x22));
        view.show();
        if (backed) tomiza::host::back_web_frames(&view);
        draw(20);
    }

    // Milliseconds of this thread's CPU per frame over `count` frames.
    double draw(int count) {
        const double start = thread_cpu_ms();
        for (int i = 0; i < count; ++i) {
            QEventLoop loop;
            view.waiting = &loop;
            frames->update();
            loop.exec();
            view.waiting = nullptr;
        }
        return (thread_cpu_ms() - start) / count;
    }
};

void print(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("  %-44s %.3f ms [%.3f–%.3f]\n", name, values[values.size() / 2], values.front(), values.back());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 300;

    QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor(0x31, 0x33, 0x38));
    Scene cleared(frame, false);
    Scene backed(frame, true);
    std::vector<double> clear_ms;
    std::vector<double> backing_ms;
    double load[3] = {};
    getloadavg(load, 3);
    std::printf("web view frames of 1280x800 in the software renderer, %d rounds of %d frames, load %.1f %.1f %.1f\n", rounds, frames, load[0],
                load[1], load[2]);
    for (int round = 0; round < rounds; ++round) {
        clear_ms.push_back(cleared.draw(frames));
        backing_ms.push_back(backed.draw(frames));
    }
    std::printf("window thread CPU per frame, median [range]:\n");
    print("the renderer's clear, then the frame", clear_ms);
    print("the opaque backing, then the frame", backing_ms);
    std::vector<double> ratios;
    for (std::size_t i = 0; i < clear_ms.size(); ++i) ratios.push_back(backing_ms[i] / clear_ms[i]);
    std::sort(ratios.begin(), ratios.end());
    getloadavg(load, 3);
    std::printf("  ratio backing / clear, round by round: %.2f [%.2f–%.2f]; load %.1f %.1f %.1f\n", ratios[ratios.size() / 2], ratios.front(),
                ratios.back(), load[0], load[1], load[2]);
    return 0;
}
