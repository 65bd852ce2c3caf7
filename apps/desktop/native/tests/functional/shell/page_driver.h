#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <string>

class QWebEnginePage;

namespace tomiza::host::testing {

// Runs the event loop until the condition holds or the time is up; true when it held.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Runs a script in the page's own world and answers its value (not awaiting promises).
QVariant run_js(QWebEnginePage* page, const QString& script);

// A script's value as text, so failures print readably.
std::string js_text(QWebEnginePage* page, const QString& script);

// Evaluates an expression repeatedly until it is true.
bool wait_for_js(QWebEnginePage* page, const QString& expression,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Runs xdotool with these arguments on the test's display and waits for it; true when it succeeded.
bool run_xdotool(const QStringList& arguments);

// Loads the URL and waits for the load to finish; true when it succeeded.
bool load_and_wait(QWebEnginePage* page, const QUrl& url);

}  // namespace tomiza::host::testing
