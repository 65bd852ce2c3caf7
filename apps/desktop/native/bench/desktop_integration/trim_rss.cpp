// Memory handed back by the idle trim and by game mode: the host's resident set once settled,
// after the window's idle trim, after `trim_working_set` (through set_game_mode), and again a
// little later as pages come back.
#include "host_instance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>

namespace {

struct Resident {
    double total_kib = 0;
    double anonymous_kib = 0;
    double file_kib = 0;
};

Resident resident(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    Resident figures;
    if (!status.open(QIODevice::ReadOnly)) return figures;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const auto value = [&line] { return line.split(':').value(1).trimmed().split(' ').value(0).toDouble(); };
        if (line.startsWith("VmRSS:")) figures.total_kib = value();
        if (line.startsWith("RssAnon:")) figures.anonymous_kib = value();
        if (line.startsWith("RssFile:")) figures.file_kib = value();
    }
    return figures;
}

void print(const char* label, const Resident& r) {
    std::printf("%-28s RSS %7.1f MiB  (anonymous %7.1f, file %7.1f)\n", label, r.total_kib / 1024.0,
                r.anonymous_kib / 1024.0, r.file_kib / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    HostInstance host({});
    if (!host.start_failure().isEmpty()) {
        std::fprintf(stderr, "could not start: %s\n", qPrintable(host.start_failure()));
        return 1;
    }
    QThread::sleep(3);  // let the page settle
    print("settled, 3 s", resident(host.process_id()));
    // Left without input, the window has its idle trim after 5 s; game mode's trim comes on top.
    QThread::sleep(7);
    print("idle, 10 s (idle trim run)", resident(host.process_id()));
    // The trim runs on the host's event loop, so the command's round trip bounds the time the
    // window cannot react.
    QElapsedTimer trim_time;
    trim_time.start();
    host.invoke("set_game_mode", "{enabled: true}");
    const qint64 trim_ms = trim_time.elapsed();
    QThread::msleep(500);
    print("after trim", resident(host.process_id()));
    std::printf("%-28s %lld ms (command round trip)\n", "trim took", static_cast<long long>(trim_ms));
    QThread::sleep(10);
    print("10 s later, page idle", resident(host.process_id()));
    return 0;
}
