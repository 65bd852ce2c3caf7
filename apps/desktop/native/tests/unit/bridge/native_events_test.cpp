/*
 * Checks the native event channel: the event-name constants against the contract file the page's
 * bridge reads, and NativeEventHub. The hub turns a JSON payload into compact text and hands the
 * name and text to an attached sink, with send reporting whether a sink was attached. sender()
 * gives a callable that keeps delivering after the caller's handle to the hub is dropped, from
 * another thread too. A plain nlohmann::json object is dumped with sorted keys, while EventPayload
 * keeps keys in the order they were written.
 */
#include "bridge/native_events.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace tomiza::host {
namespace {

// The names every sender uses are exactly the events of the contract that the page's bridge knows.
TEST(NativeEventNames, AreTheContractsEvents) {
    // TOMIZA_NATIVE_CONTRACT is a path handed to the build. ordered_json keeps the events in file
    // order, so the comparison checks order as well as names.
    std::ifstream in(TOMIZA_NATIVE_CONTRACT);
    const auto events = nlohmann::ordered_json::parse(in).at("events");
    std::vector<std::string> contract;
    for (const auto& [name, payload] : events.items()) contract.push_back(name);
    EXPECT_EQ(contract, (std::vector<std::string>{std::string(ptt_state_event), std::string(game_mode_changed_event),
                                                  std::string(tray_action_event), std::string(update_ready_event),
                                                  std::string(app_quitting_event), std::string(deep_link_event)}));
}

TEST(NativeEventHub, DeliversCompactJsonOnlyWhileAttached) {
    const auto hub = NativeEventHub::create();
    std::vector<std::pair<std::string, std::string>> delivered;
    // Before attach there is no sink, so send answers false and nothing is delivered.
    EXPECT_FALSE(hub->send(update_ready_event, nlohmann::json::object()));

    hub->attach([&](const std::string& name, const std::string& payload) { delivered.emplace_back(name, payload); });
    const nlohmann::json update{{"version", "0.4.0"}, {"installer_path", "/tmp/a b"}, {"announcement", "Yeni \"sürüm\""}};
    EXPECT_TRUE(hub->send(update_ready_event, update));
    EXPECT_TRUE(hub->send(ptt_state_event, true));
    hub->detach();
    // After detach a send is dropped and answers false again, which is why only two deliveries are
    // counted.
    EXPECT_FALSE(hub->send(ptt_state_event, false));

    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].first, "tomiza://update-ready");
    // A plain json object comes out with its keys sorted and inner quotes escaped, with non-ASCII
    // text kept as UTF-8.
    EXPECT_EQ(delivered[0].second, R"({"announcement":"Yeni \"sürüm\"","installer_path":"/tmp/a b","version":"0.4.0"})");
    // A bare boolean payload is delivered as the text true.
    EXPECT_EQ(delivered[1], std::make_pair(std::string("tomiza://ptt-state"), std::string("true")));
}

TEST(NativeEventHub, KeepsTheKeyOrderOfARecordWrittenInOrder) {
    const auto hub = NativeEventHub::create();
    std::string delivered;
    hub->attach([&](const std::string&, const std::string& payload) { delivered = payload; });
    EventPayload update;
    update["version"] = "0.4.0";
    update["installer_path"] = "/tmp/a b";
    update["announcement"] = "";
    // Sent through sender() rather than send, and the EventPayload keeps its written order:
    // version, installer_path, announcement.
    hub->sender()(std::string(update_ready_event), update);
    EXPECT_EQ(delivered, R"({"version":"0.4.0","installer_path":"/tmp/a b","announcement":""})");
}

TEST(NativeEventHub, ATextThatIsNotUtf8ReachesThePageWithReplacementCharacters) {
    const auto hub = NativeEventHub::create();
    std::string delivered;
    hub->attach([&](const std::string&, const std::string& payload) { delivered = payload; });
    EventPayload update;
    update["version"] = "0.4.0";
    update["installer_path"] = "/home/\xff\xfe/Tomiza-0.4.0-setup.exe";
    update["announcement"] = "";
    EXPECT_TRUE(hub->send(update_ready_event, update));
    // Each of the two bytes that are not valid UTF-8 becomes the three-byte replacement character,
    // and send still answers true.
    EXPECT_EQ(delivered, "{\"version\":\"0.4.0\",\"installer_path\":\"/home/\xef\xbf\xbd\xef\xbf\xbd/Tomiza-0.4.0-setup.exe\","
                         "\"announcement\":\"\"}");
}

TEST(NativeEventHub, ASenderOnAnotherThreadOutlivesTheCallersReference) {
    auto hub = NativeEventHub::create();
    std::atomic<int> count{0};
    hub->attach([&](const std::string&, const std::string&) { ++count; });
    auto send = hub->sender();
    // Drops the caller's only handle; since every call is still counted, the sender keeps the hub
    // alive on its own.
    hub.reset();
    std::thread([send] {
        // count is atomic because the sink runs on this other thread; the join makes all 100 calls
        // finish before the check.
        for (int i = 0; i < 100; ++i) send("tomiza://ptt-state", i % 2 == 0);
    }).join();
    EXPECT_EQ(count.load(), 100);
}

}  // namespace
}  // namespace tomiza::host
