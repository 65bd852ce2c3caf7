// Push-to-talk latency: from a key or button press injected through XTEST to the moment the
// page's listener sees "tomiza://ptt-state". Each input kind is pressed with the pointer away from
// the window (as over a game in front) and over it (then the press is also a click the window and
// its page handle). Prints p50 and p99 per kind and place, median [range] over the rounds, with the
// load average. Then the price of the idle trim: the first push-to-talk press and the first click
// into the page after the window was left idle long enough to be trimmed, beside the same after an
// idle pause too short for a trim.
//   desktop_integration_ptt_latency [presses per round, default 100] [rounds, default 3]
//     [idle samples, default 3]
#include "host_instance.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

double now_epoch_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

double median(std::vector<double> values) { return percentile(std::move(values), 0.5); }

std::string median_and_range(const std::vector<double>& values) {
    if (values.empty()) return "n/a";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f [%.2f-%.2f]", median(values), *std::min_element(values.begin(), values.end()),
                  *std::max_element(values.begin(), values.end()));
    return text;
}

std::string load_average() {
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly)) return "?";
    return file.readAll().split(' ').mid(0, 3).join(' ').toStdString();
}

// The host's resident file-backed pages in MiB: what an idle trim hands back.
double resident_file_mib(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssFile:")) return line.split(':').value(1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

struct Device {
    const char* label;
    const char* key_name;
    std::function<void(FakeInput&, bool)> press;
};

// Where the pointer rests while a device is pressed. The window (1280x800) is centred on the
// 1280x1024 screen, so the bottom rows of the screen are outside it.
struct Place {
    const char* label;
    int x;
    int y;
};
constexpr Place away{"pointer away from the window", 5, 1015};
constexpr Place over{"pointer over the window", 640, 300};

class Bench {
public:
    explicit Bench(HostInstance& host) : m_host(host) {}

    bool listen() {
        // The listeners note the page's own clock, which on one machine is the same wall clock.
        return m_host.page()
            .evaluate(R"((async () => {
                window.__pttTimes = [];
                window.__clickTimes = [];
                addEventListener('pointerdown', () => window.__clickTimes.push(performance.timeOrigin + performance.now()), true);
                await window.__TOMIZA_IPC__.listen('tomiza://ptt-state',
                    pressed => window.__pttTimes.push([pressed, performance.timeOrigin + performance.now()]));
                return true; })())")
            .has_value();
    }

    void configure(const Device& device) {
        m_host.invoke("configure_ptt", QString("{enabled: true, keyName: '%1'}").arg(device.key_name));
        m_host.page().evaluate("window.__pttTimes.length = 0");
        m_seen = 0;
    }

    // Presses and releases once; answers the press's latency in ms, or a negative value when the
    // page heard nothing.
    double press_once(const Device& device, const std::function<void()>& between = {}) {
        double latency = -1;
        for (const bool down : {true, false}) {
            if (!down && between) between();
            const double pressed_at = now_epoch_ms();
            device.press(m_input, down);
            if (!m_host.page().wait_until(QString("window.__pttTimes.length > %1").arg(m_seen), 2000)) return -1;
            const QJsonArray entry = m_host.page().evaluate(QString("window.__pttTimes[%1]").arg(m_seen))->toArray();
            ++m_seen;
            if (down) latency = entry[1].toDouble() - pressed_at;
        }
        return latency;
    }

    // A left click on the page (on the window's empty top-left area); the latency to its pointerdown.
    double click_once() {
        const int seen = m_host.page().evaluate("window.__clickTimes.length")->toInt();
        m_input.move_pointer(over.x, over.y);
        const double pressed_at = now_epoch_ms();
        m_input.button(1, true);
        m_input.button(1, false);
        if (!m_host.page().wait_until(QString("window.__clickTimes.length > %1").arg(seen), 2000)) return -1;
        return m_host.page().evaluate(QString("window.__clickTimes[%1]").arg(seen))->toDouble() - pressed_at;
    }

    FakeInput& input() { return m_input; }

private:
    HostInstance& m_host;
    FakeInput m_input;
    int m_seen = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int presses = argc > 1 ? std::atoi(argv[1]) : 100;
    const int rounds = std::max(3, argc > 2 ? std::atoi(argv[2]) : 3);
    const int idle_samples = std::max(3, argc > 3 ? std::atoi(argv[3]) : 3);
    HostInstance host({});
    if (!host.start_failure().isEmpty()) {
        std::fprintf(stderr, "could not start: %s\n", qPrintable(host.start_failure()));
        return 1;
    }
    Bench bench(host);
    if (!bench.listen()) {
        std::fprintf(stderr, "the page did not take the listeners\n");
        return 1;
    }

    const std::vector<Device> devices{
        {"key V", "V", [](FakeInput& input, bool down) { input.key("v", down); }},
        {"key Ctrl", "Ctrl", [](FakeInput& input, bool down) { input.key("Control_L", down); }},
        {"mouse button 8", "Mouse4", [](FakeInput& input, bool down) { input.button(8, down); }},
        {"mouse button 9", "Mouse5", [](FakeInput& input, bool down) { input.button(9, down); }},
    };
    const std::string load_before = load_average();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause_ms(5, 45);

    struct Figures {
        std::vector<double> p50;
        std::vector<double> p99;
        double worst = 0;
    };
    std::vector<Figures> figures(devices.size() * 2);
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t p = 0; p < 2; ++p) {
            const Place& place = p == 0 ? away : over;
            bench.input().move_pointer(place.x, place.y);
            for (std::size_t d = 0; d < devices.size(); ++d) {
                bench.configure(devices[d]);
                std::vector<double> latencies;
                for (int i = 0; i < presses; ++i) {
                    // Presses come at uneven intervals, as real ones do.
                    QThread::msleep(static_cast<unsigned long>(pause_ms(random)));
                    const double latency = bench.press_once(devices[d], [&] { QThread::msleep(static_cast<unsigned long>(pause_ms(random))); });
                    if (latency < 0) {
                        std::fprintf(stderr, "%s, %s: no event for press %d\n", devices[d].label, place.label, i);
                        return 1;
                    }
                    latencies.push_back(latency);
                }
                Figures& f = figures[p * devices.size() + d];
                f.p50.push_back(percentile(latencies, 0.5));
                f.p99.push_back(percentile(latencies, 0.99));
                f.worst = std::max(f.worst, *std::max_element(latencies.begin(), latencies.end()));
            }
        }
    }
    std::printf("push-to-talk press to page, ms, median [range] over %d rounds of %d presses; load average %s before, %s after\n",
                rounds, presses, load_before.c_str(), load_average().c_str());
    for (std::size_t p = 0; p < 2; ++p) {
        std::printf(" %s:\n", p == 0 ? away.label : over.label);
        for (std::size_t d = 0; d < devices.size(); ++d) {
            const Figures& f = figures[p * devices.size() + d];
            const bool met = median(f.p99) <= 10.0;
            std::printf("  %-15s p50 %-20s p99 %-22s max %7.2f  (goal p99 <= 10 ms) %s\n", devices[d].label,
                        median_and_range(f.p50).c_str(), median_and_range(f.p99).c_str(), f.worst, met ? "met" : "NOT met");
        }
    }

    // The price of an idle trim: the window is left alone (push-to-talk on, the pointer away), then
    // the first press, and the first click into the page, are timed; a short pause does not trim.
    constexpr unsigned long short_idle_ms = 1000;
    const unsigned long trim_idle_ms = static_cast<unsigned long>(std::atoi(qgetenv("BENCH_TRIM_IDLE_MS").isEmpty() ? "10000" : qgetenv("BENCH_TRIM_IDLE_MS").constData()));
    const std::string idle_load_before = load_average();
    struct IdleFigures {
        std::vector<double> press;
        std::vector<double> click;
        std::vector<double> file_drop;
    };
    IdleFigures after_short;
    IdleFigures after_long;
    const Device& key = devices[0];
    bench.configure(key);
    for (int i = 0; i < idle_samples; ++i) {
        for (const bool long_pause : {false, true}) {
            IdleFigures& into = long_pause ? after_long : after_short;
            bench.input().move_pointer(away.x, away.y);
            // A click ends the idle time the window had so far.
            bench.click_once();
            bench.input().move_pointer(away.x, away.y);
            const double file_before = resident_file_mib(host.process_id());
            QThread::msleep(long_pause ? trim_idle_ms : short_idle_ms);
            into.file_drop.push_back(file_before - resident_file_mib(host.process_id()));
            into.press.push_back(bench.press_once(key));
            QThread::msleep(long_pause ? trim_idle_ms : short_idle_ms);
            into.click.push_back(bench.click_once());
        }
    }
    std::printf("after an idle pause (push-to-talk on V, pointer away), ms, median [range] of %d; load average %s before, %s after\n",
                idle_samples, idle_load_before.c_str(), load_average().c_str());
    for (const bool long_pause : {false, true}) {
        const IdleFigures& f = long_pause ? after_long : after_short;
        std::printf("  %-5.1f s idle: resident file pages dropped by %s MiB; first press %s, first click %s\n",
                    static_cast<double>(long_pause ? trim_idle_ms : short_idle_ms) / 1000.0, median_and_range(f.file_drop).c_str(),
                    median_and_range(f.press).c_str(), median_and_range(f.click).c_str());
    }
    return 0;
}
