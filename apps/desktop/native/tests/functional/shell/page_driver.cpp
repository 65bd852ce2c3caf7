/*
 * Blocking helpers for tests, all built on wait_until, a polling loop that pumps the Qt event
 * loop. run_js, load_and_wait and run_xdotool start an asynchronous operation, then wait until a
 * captured optional or the process state shows it has finished.
 */
#include "page_driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>

#include <optional>

namespace tomiza::host::testing {

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // The condition is tested before the clock, so even a zero timeout evaluates it once.
        if (clock.elapsed() > timeout.count()) return false;
        // Events are handled for up to 20 ms, then a short sleep keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

QVariant run_js(QWebEnginePage* page, const QString& script) {
    std::optional<QVariant> result;
    page->runJavaScript(script, [&result](const QVariant& value) { result = value; });
    wait_until([&result] { return result.has_value(); });
    // If no value arrives within the default 20 s, the result is an invalid QVariant.
    return result.value_or(QVariant());
}

std::string js_text(QWebEnginePage* page, const QString& script) { return run_js(page, script).toString().toStdString(); }

bool wait_for_js(QWebEnginePage* page, const QString& expression, std::chrono::milliseconds timeout) {
    // Wrapping the expression in !!() turns any JavaScript value into a real boolean, so truthy
    // objects read as true.
    return wait_until([&] { return run_js(page, QStringLiteral("!!(%1)").arg(expression)).toBool(); }, timeout);
}

bool run_xdotool(const QStringList& arguments) {
    QProcess input;
    input.start(QStringLiteral("xdotool"), arguments);
    // The exit code is read only once the process is no longer running; a process that fails to
    // start also ends up NotRunning.
    return wait_until([&input] { return input.state() == QProcess::NotRunning; }) && input.exitCode() == 0;
}

bool load_and_wait(QWebEnginePage* page, const QUrl& url) {
    std::optional<bool> finished;
    // Connected before load so a fast finish is not missed, and disconnected afterwards because
    // the lambda refers to a local.
    auto connection = QObject::connect(page, &QWebEnginePage::loadFinished, [&finished](bool ok) { finished = ok; });
    page->load(url);
    wait_until([&finished] { return finished.has_value(); });
    QObject::disconnect(connection);
    return finished.value_or(false);
}

}  // namespace tomiza::host::testing
