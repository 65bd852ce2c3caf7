/*
 * Drives OrderlyQuit through a real event loop and checks the exit code that exec returns and how
 * many quitting notices the page gets. request(code) sends one notice and ends the loop with that
 * code once page_ready arrives or the bound passes. A later request changes nothing, and
 * page_ready on its own ends nothing.
 */
#include "shell/orderly_quit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tomiza::host::OrderlyQuit;

// What happens after the event loop starts; a watchdog ends it with 99 when nothing else does.
struct QuitCase {
    const char* label;
    std::chrono::milliseconds bound;
    std::function<void(OrderlyQuit&)> act;
    int exit_code;
};

class OrderlyQuitEnds : public testing::TestWithParam<QuitCase> {};

TEST_P(OrderlyQuitEnds, TheEventLoop) {
    std::vector<std::string> events;
    OrderlyQuit quit([&events](const std::string& name, const nlohmann::ordered_json&) { events.push_back(name); },
                     GetParam().bound);
    // Deferred to the loop's first turn, so exec is already running when the case acts.
    QTimer::singleShot(0, [&quit] { GetParam().act(quit); });
    QTimer::singleShot(4000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), GetParam().exit_code);
    // The page heard of the end once, however often it was asked for.
    EXPECT_EQ(events, std::vector<std::string>(quit.ending() ? 1 : 0, "tomiza://app-quitting")) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OrderlyQuitEnds,
    testing::Values(
        QuitCase{"when_the_page_has_left", 10s,
                 [](OrderlyQuit& quit) {
                     quit.request(3);
                     // With a 10 s bound, only this page_ready can end the loop before the 4 s
                     // watchdog.
                     QTimer::singleShot(20, [&quit] { quit.page_ready(); });
                 },
                 3},
        QuitCase{"after_the_bound_when_the_page_says_nothing", 50ms, [](OrderlyQuit& quit) { quit.request(0); }, 0},
        QuitCase{"once_when_asked_again", 50ms,
                 [](OrderlyQuit& quit) {
                     quit.request(4);
                     quit.request(5);
                 },
                 4},
        QuitCase{"never_on_a_ready_page_alone", 50ms, [](OrderlyQuit& quit) {
                     quit.page_ready();
                     // Ends the loop with 7 well after the 50 ms bound, which shows that
                     // page_ready alone did not quit.
                     QTimer::singleShot(200, [] { QCoreApplication::exit(7); });
                 },
                 7}),
    [](const testing::TestParamInfo<QuitCase>& param) { return std::string(param.param.label); });

}  // namespace
