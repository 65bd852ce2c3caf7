// Push-to-talk latency: from a key or button press injected through XTEST to the moment the
// page's listener sees "tomiza://ptt-state". Prints p50, p99 and the worst case per device.
#include "host_instance.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int presses = argc > 1 ? std::atoi(argv[1]) : 200;
    HostInstance host({});
    if (!host.start_failure().isEmpty()) {
        std::fprintf(stderr, "could not start: %s\n", qPrintable(host.start_failure()));
        return 1;
    }
    // The listener notes the page's own clock, which on one machine is the same wall clock.
    host.page().evaluate(R"((async () => {
        window.__pttTimes = [];
        await window.__TOMIZA_IPC__.listen('tomiza://ptt-state',
            pressed => window.__pttTimes.push([pressed, performance.timeOrigin + performance.now()]));
        return true; })())");

    FakeInput input;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause_ms(5, 45);

    struct Device {
        const char* label;
        const char* key_name;
        std::function<void(bool)> press;
    };
    const std::vector<Device> devices{
        {"key V", "V", [&](bool down) { input.key("v", down); }},
        {"mouse button 8", "Mouse4", [&](bool down) { input.button(8, down); }},
    };
    for (const auto& device : devices) {
        host.invoke("configure_ptt", QString("{enabled: true, keyName: '%1'}").arg(device.key_name));
        host.page().evaluate("window.__pttTimes.length = 0");
        std::vector<double> latencies;
        int seen = 0;
        for (int i = 0; i < presses; ++i) {
            for (const bool down : {true, false}) {
                // Presses come at uneven intervals, as real ones do.
                QThread::msleep(static_cast<unsigned long>(pause_ms(random)));
                const double pressed_at = now_epoch_ms();
                device.press(down);
                if (!host.page().wait_until(QString("window.__pttTimes.length > %1").arg(seen), 2000)) {
                    std::fprintf(stderr, "%s: no event for press %d\n", device.label, i);
                    return 1;
                }
                const QJsonArray entry = host.page().evaluate(QString("window.__pttTimes[%1]").arg(seen))->toArray();
                ++seen;
                if (down) latencies.push_back(entry[1].toDouble() - pressed_at);
            }
        }
        std::printf("%-15s presses %4zu  p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms  (goal p99 <= 10 ms)\n",
                    device.label, latencies.size(), percentile(latencies, 0.5), percentile(latencies, 0.99),
                    *std::max_element(latencies.begin(), latencies.end()));
    }
    return 0;
}
