// The desktop notifier against a stand-in notification service on the test's private session
// bus: what it sends, what it reports back, and that it keeps nothing it cannot follow.
#include "desktop_services.h"
#include "page_driver.h"
#include "platform/desktop_notification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tomiza::platform {
namespace {

using host::testing::NotificationService;
using host::testing::wait_until;
using namespace std::chrono_literals;

using Events = std::vector<std::string>;

// Each test gets the shared service, reset and running, plus a notifier whose three callbacks
// append "shown N", "clicked N" or "closed N" to m_events. Assertions then compare plain strings
// in the order they arrived.
class DesktopNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_service = host::testing::notification_service();
        ASSERT_NE(m_service, nullptr) << "no private session bus";
        // The reset comes before start because an earlier test may have left the service stopped
        // or recording. The reset waits for calls already sent to land, so a late Notify cannot
        // show up in this test.
        m_service->reset();
        ASSERT_TRUE(m_service->start());
    }

    // The notifier is destroyed here, before the next SetUp resets the service, so anything it
    // sends on the way out is settled by that reset.
    void TearDown() override { m_notifier.reset(); }

    void create_notifier(DesktopNotifierLimits limits = {}) {
        // record("closed") yields a callback that turns ticket 2 into "closed 2". `what` is a
        // string literal, so keeping its pointer in the closure outlives the call.
        auto record = [this](const char* what) {
            return [this, what](NotificationTicket ticket) { m_events.push_back(what + (" " + std::to_string(ticket))); };
        };
        // Limits default to an empty initializer, so tests that are not about caps or timeouts
        // take the notifier's own defaults.
        m_notifier = create_desktop_notifier({record("shown"), record("clicked"), record("closed")}, limits);
    }

    bool has_event(const std::string& event) const {
        return std::find(m_events.begin(), m_events.end(), event) != m_events.end();
    }

    bool wait_for_event(const std::string& event) {
        // wait_until pumps the event loop, and bus replies and signals only reach the notifier
        // while it runs; the wait gives up after five seconds.
        return wait_until([&] { return has_event(event); }, 5s);
    }

    // Shows one notification and waits until the service has taken it; answers its service id.
    uint show_and_wait(NotificationTicket expected_ticket) {
        EXPECT_EQ(m_notifier->show({"Tomiza", "Yeni mesaj", "Kuzey: selam"}), expected_ticket);
        EXPECT_TRUE(wait_for_event("shown " + std::to_string(expected_ticket)));
        // It returns 0 when nothing was recorded, the same value the ZeroId answer gives.
        return m_service->shown.empty() ? 0 : m_service->shown.back().id;
    }

    // The events of one ticket, in order.
    Events events_of(NotificationTicket ticket) const {
        Events picked;
        // The leading space keeps ticket 1 from matching ticket 11: "closed 11" ends in "11", not
        // " 1".
        const std::string suffix = " " + std::to_string(ticket);
        for (const auto& event : m_events) {
            if (event.ends_with(suffix)) picked.push_back(event);
        }
        return picked;
    }

    NotificationService* m_service = nullptr;
    std::unique_ptr<DesktopNotifier> m_notifier;
    Events m_events;
};

TEST_F(DesktopNotifierTest, NotifyCarriesTheTextsTheDefaultActionAndTheDesktopsHints) {
    create_notifier();
    show_and_wait(1);
    ASSERT_EQ(m_service->shown.size(), 1u);
    const auto& shown = m_service->shown[0];
    EXPECT_EQ(shown.app_name, "Tomiza");
    EXPECT_EQ(shown.summary, "Yeni mesaj");
    EXPECT_EQ(shown.body, "Kuzey: selam");
    // The actions list holds key and label pairs; here the single "default" key has an empty
    // label.
    EXPECT_EQ(shown.actions, QStringList({"default", ""}));
    EXPECT_EQ(shown.hints.value("desktop-entry").toString(), "tomiza");
    EXPECT_EQ(shown.hints.value("urgency").toInt(), 1);
    EXPECT_EQ(shown.expire_timeout, -1);
}

struct AnswerCase {
    const char* name;
    NotificationService::Answer answer;
    bool service_running;
    Events events;
};

// Makes gtest print the case's name instead of its bytes when a case fails.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class AnswerToNotify : public DesktopNotifierTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerToNotify, IsReportedOnceAsShownOrClosed) {
    const AnswerCase& c = GetParam();
    m_service->answer = c.answer;
    // With the name dropped, the notifier's Notify call has no receiver; the next SetUp starts the
    // service again.
    if (!c.service_running) m_service->stop();
    // A 300 ms answer timeout ends the Never case quickly, and the later 500 ms wait runs past it,
    // so a late second report would still be caught.
    create_notifier({.answer_timeout = 300ms, .max_followed = 4});
    EXPECT_EQ(m_notifier->show({"Tomiza", "Gelen arama", "Kuzey seni arıyor"}), 1u);
    ASSERT_TRUE(wait_until([&] { return !m_events.empty(); }, 5s));
    // Nothing more arrives for it, also not once the timeout has passed.
    wait_until([] { return false; }, 500ms);
    EXPECT_EQ(m_events, c.events);
}

// Only a nonzero id counts as shown. A zero id, an error reply, no reply within the timeout and a
// missing service each end in exactly one "closed 1".
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerToNotify,
    ::testing::Values(AnswerCase{"answered_with_an_id", NotificationService::Answer::NewId, true, {"shown 1"}},
                      AnswerCase{"answered_zero", NotificationService::Answer::ZeroId, true, {"closed 1"}},
                      AnswerCase{"refused", NotificationService::Answer::Error, true, {"closed 1"}},
                      AnswerCase{"never_answered", NotificationService::Answer::Never, true, {"closed 1"}},
                      AnswerCase{"no_service_on_the_bus", NotificationService::Answer::NewId, false, {"closed 1"}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

struct ReportCase {
    const char* name;
    // What happens on the desktop to the first notification, given its id.
    std::function<void(NotificationService&, uint)> act;
    Events events;
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

class DesktopReports : public DesktopNotifierTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(DesktopReports, ReachTheNotificationTheyNameFromTheServiceOnly) {
    const ReportCase& c = GetParam();
    create_notifier();
    // Two notifications are shown so that the second's close can act as an ordering barrier for
    // everything about the first.
    const uint first = show_and_wait(1);
    const uint second = show_and_wait(2);
    // act receives the first notification's service id, which differs from its ticket.
    c.act(*m_service, first);
    // The service's signals arrive in the order it sent them: once the second notification's
    // close has arrived, everything about the first has too.
    m_service->close(second);
    ASSERT_TRUE(wait_for_event("closed 2"));
    EXPECT_EQ(events_of(1), c.events);
}

// The expected events per case: only the "default" action yields "clicked"; a close with any
// reason yields "closed"; nothing follows a close. Signals naming other ids, or sent from another
// connection, are expected to reach no notification.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopReports,
    ::testing::Values(
        ReportCase{"clicked", [](NotificationService& s, uint id) { s.invoke_action(id); }, {"shown 1", "clicked 1"}},
        ReportCase{"clicked_then_closed",
                   [](NotificationService& s, uint id) {
                       s.invoke_action(id);
                       s.close(id);
                   },
                   {"shown 1", "clicked 1", "closed 1"}},
        ReportCase{"other_action", [](NotificationService& s, uint id) { s.invoke_action(id, "reply"); }, {"shown 1"}},
        ReportCase{"dismissed", [](NotificationService& s, uint id) { s.close(id, 2); }, {"shown 1", "closed 1"}},
        ReportCase{"expired", [](NotificationService& s, uint id) { s.close(id, 1); }, {"shown 1", "closed 1"}},
        ReportCase{"clicked_after_closing",
                   [](NotificationService& s, uint id) {
                       s.close(id);
                       s.invoke_action(id);
                   },
                   {"shown 1", "closed 1"}},
        ReportCase{"other_ids",
                   [](NotificationService& s, uint id) {
                       // Adding 100 keeps the id clear of both shown ids, which are consecutive.
                       s.invoke_action(id + 100);
                       s.close(id + 100);
                   },
                   {"shown 1"}},
        ReportCase{"click_sent_by_an_impostor",
                   [](NotificationService&, uint id) { NotificationService::invoke_action_as_impostor(id); },
                   {"shown 1"}},
        ReportCase{"service_leaves", [](NotificationService& s, uint) { s.stop(); }, {"shown 1", "closed 1"}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

struct WithdrawCase {
    const char* name;
    bool before_the_answer;
    Events events;
};

void PrintTo(const WithdrawCase& c, std::ostream* out) { *out << c.name; }

class Withdraw : public DesktopNotifierTest, public ::testing::WithParamInterface<WithdrawCase> {};

// Withdrawing twice checks that the repeat sends no second CloseNotification, as the final size
// check of 1 confirms.
TEST_P(Withdraw, ClosesItOnTheDesktopWithoutReportingItClosed) {
    const WithdrawCase& c = GetParam();
    create_notifier();
    ASSERT_EQ(m_notifier->show({"Tomiza", "Yeni mesaj", "Kuzey: selam"}), 1u);
    // In the before_the_answer case the withdraw follows show at once, and the test still expects
    // the close request once the service's id is known.
    if (!c.before_the_answer) {
        ASSERT_TRUE(wait_for_event("shown 1"));
    }
    m_notifier->withdraw(1);
    m_notifier->withdraw(1);
    ASSERT_TRUE(wait_until([&] { return !m_service->closed_on_request.empty(); }, 5s));
    EXPECT_EQ(m_service->closed_on_request, std::vector<uint>{m_service->shown.at(0).id});
    // The service confirms the close with its signal; it reaches nobody.
    const uint second = show_and_wait(2);
    m_service->close(second);
    ASSERT_TRUE(wait_for_event("closed 2"));
    // A withdrawal reports no "closed": once shown it leaves only "shown 1", and before the answer
    // it leaves no events at all.
    EXPECT_EQ(events_of(1), c.events);
    EXPECT_EQ(m_service->closed_on_request.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Withdraw,
                         ::testing::Values(WithdrawCase{"after_it_was_shown", false, {"shown 1"}},
                                           WithdrawCase{"before_the_service_answered", true, {}}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(DesktopNotifierTest, BeyondTheLimitTheOldestShownNotificationMakesRoom) {
    create_notifier({.max_followed = 2});
    const uint first = show_and_wait(1);
    const uint second = show_and_wait(2);
    EXPECT_TRUE(m_events == Events({"shown 1", "shown 2"}));
    // The third show goes past max_followed 2, and the test expects the oldest to be reported
    // closed and closed on the service too.
    show_and_wait(3);
    EXPECT_EQ(events_of(1), Events({"shown 1", "closed 1"}));
    ASSERT_TRUE(wait_until([&] { return !m_service->closed_on_request.empty(); }, 5s));
    EXPECT_EQ(m_service->closed_on_request, std::vector<uint>{first});
    // The one that made room is no longer followed; the others still are.
    m_service->invoke_action(first);
    m_service->invoke_action(second);
    ASSERT_TRUE(wait_for_event("clicked 2"));
    EXPECT_EQ(events_of(1), Events({"shown 1", "closed 1"}));
}

// Unanswered calls count against max_followed, so the third show is refused with nullopt and never
// reaches the service. The refused show takes no ticket: the next accepted one is 3.
TEST_F(DesktopNotifierTest, UnansweredNotificationsAreCappedUntilTheirWaitRunsOut) {
    m_service->answer = NotificationService::Answer::Never;
    create_notifier({.answer_timeout = 300ms, .max_followed = 2});
    EXPECT_EQ(m_notifier->show({"Tomiza", "bir", ""}), 1u);
    EXPECT_EQ(m_notifier->show({"Tomiza", "iki", ""}), 2u);
    EXPECT_EQ(m_notifier->show({"Tomiza", "üç", ""}), std::nullopt);
    ASSERT_TRUE(wait_for_event("closed 1"));
    ASSERT_TRUE(wait_for_event("closed 2"));
    EXPECT_EQ(m_service->shown.size(), 2u);

    m_service->answer = NotificationService::Answer::NewId;
    show_and_wait(3);
    EXPECT_EQ(m_events, Events({"closed 1", "closed 2", "shown 3"}));
}

TEST_F(DesktopNotifierTest, NotificationsLeaveTheDesktopWithTheNotifier) {
    create_notifier();
    const uint first = show_and_wait(1);
    const uint second = show_and_wait(2);
    m_service->close(first);
    ASSERT_TRUE(wait_for_event("closed 1"));
    // Destroying the notifier is expected to close only what it still follows; the first was
    // already closed by the service, so only the second is requested.
    m_notifier.reset();
    ASSERT_TRUE(wait_until([&] { return !m_service->closed_on_request.empty(); }, 5s));
    EXPECT_EQ(m_service->closed_on_request, std::vector<uint>{second});
}

}  // namespace
}  // namespace tomiza::platform
