/*
 * Drives the updater's page commands through handle_invoke and the real command_table, with
 * LOCALAPPDATA pointed at a temporary folder so staged files land there. stage writes an installer
 * and its pending_update.json record the way a finished download leaves them, and the commands
 * read that record. Sent events go into a shared, mutex-guarded list, or in one test through a
 * NativeEventHub so the exact delivered text can be checked. Covered: reading the pending record
 * or null, staging that answers null but announces an already staged version, a missing argument,
 * and applying with nothing staged.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge/command_table.h"
#include "bridge/native_events.h"
#include "local_http_server.h"
#include "minisign_signer.h"
#include "test_support.h"
#include "updater/staged_update.h"

namespace tomiza::host {
namespace {

using namespace std::chrono_literals;
using updater::testing::ScopedEnv;
using updater::testing::TempDir;
using updater::testing::write_file;

// The updater's commands as the page reaches them: through the dispatcher and its table.
class UpdateCommandsTest : public ::testing::Test {
protected:
    // m_data is declared before m_local, so the temporary folder exists by the time ScopedEnv sets
    // LOCALAPPDATA to its path.
    UpdateCommandsTest() : m_local("LOCALAPPDATA", m_data.path().string()) {
        // The lambda holds its own copy of the shared_ptr, so the list lives as long as send_event
        // does; notify_all wakes anything waiting on changed.
        m_context.send_event = [events = m_events](const std::string& name, const nlohmann::json& payload) {
            std::lock_guard lock(events->mutex);
            events->sent.emplace_back(name, payload);
            events->changed.notify_all();
        };
    }

    // Expects every command here to be handled. If the reply callback never ran, the answer
    // becomes the error "no answer", which value_text shows as "error: no answer".
    InvokeAnswer invoke(std::string_view command, const nlohmann::json& args = nlohmann::json::object()) {
        std::optional<InvokeAnswer> answer;
        EXPECT_TRUE(handle_invoke(command_table(), m_context, command, args, [&](InvokeAnswer a) { answer = std::move(a); }));
        return answer.value_or(CommandError{"no answer"});
    }

    // Turns an answer into one comparable string: a value's compact JSON, or "error: " followed by
    // the error text.
    static std::string value_text(const InvokeAnswer& answer) {
        if (const auto* value = std::get_if<CommandValue>(&answer)) return value->dump();
        return "error: " + std::get<CommandError>(answer).text;
    }

    // The updater's folder under the temporary LOCALAPPDATA.
    std::filesystem::path updates() const { return m_data.path() / "Tomiza" / "updates"; }

    // Stages an installer of version 0.4.0 with this announcement, as a finished download leaves it.
    updater::StagedUpdateMeta stage(const std::string& announcement) const {
        std::filesystem::create_directories(updates());
        const auto installer = updates() / "Tomiza-0.4.0-setup.exe";
        write_file(installer, "installer");
        const updater::StagedUpdateMeta staged{"0.4.0", installer.string(), announcement};
        // The record pairs the metadata with the SHA-256 hex of the text just written to the
        // installer, so the two match.
        write_file(updates() / "pending_update.json",
                   updater::write_pending_update_record({staged, updater::testing::sha256_hex("installer")}));
        return staged;
    }

    struct Events {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::pair<std::string, nlohmann::json>> sent;
    };

    TempDir m_data;
    ScopedEnv m_local;
    std::shared_ptr<Events> m_events = std::make_shared<Events>();
    CommandContext m_context;
};

TEST_F(UpdateCommandsTest, GetPendingUpdateAnswersTheRecordInFieldOrderOrNull) {
    // With no record on disk the command answers JSON null.
    EXPECT_EQ(value_text(invoke("get_pending_update")), "null");

    const auto staged = stage("Duyuru");
    // With a record, the answer is exactly the text write_staged_update_meta produces, so field
    // order and escaping follow the record writer.
    EXPECT_EQ(value_text(invoke("get_pending_update")), updater::write_staged_update_meta(staged));
}

TEST_F(UpdateCommandsTest, StagingAnswersNullAndAnnouncesAStagedVersionAsAnEvent) {
    const nlohmann::json refused{{"version", "0.4.0"}, {"downloadUrl", "FTP://x/y.exe"}, {"announcement", ""}};
    // A download URL with an FTP scheme is turned away. The answer is still null, and the later
    // size check of 1 shows this sent no event.
    EXPECT_EQ(value_text(invoke("stage_background_update", refused)), "null");

    const auto staged = stage("Duyuru");
    const std::filesystem::path installer = staged.installer_path;

    const nlohmann::json again{{"version", "0.4.0"}, {"downloadUrl", "https://x/y.exe"}, {"announcement", "Duyuru"}};
    // Version 0.4.0 is already staged, so staging answers null and sends one update-ready event
    // carrying the staged installer path.
    EXPECT_EQ(value_text(invoke("stage_background_update", again)), "null");
    // The lock guards the list against the sender and is held to the end of the test.
    std::lock_guard lock(m_events->mutex);
    ASSERT_EQ(m_events->sent.size(), 1u);
    EXPECT_EQ(m_events->sent[0].first, "tomiza://update-ready");
    EXPECT_EQ(m_events->sent[0].second,
              (nlohmann::json{{"version", "0.4.0"}, {"installer_path", installer.string()}, {"announcement", "Duyuru"}}));
}

// The page reads the record's fields in the order the file holds them, whatever order a JSON
// object would sort them into.
TEST_F(UpdateCommandsTest, TheAnnouncedRecordReachesThePageInFieldOrder) {
    const auto hub = NativeEventHub::create();
    std::vector<std::pair<std::string, std::string>> delivered;
    hub->attach([&](const std::string& name, const std::string& payload) { delivered.emplace_back(name, payload); });
    // Routing send_event through the hub's sender lets the test see the exact text the page would
    // receive.
    m_context.send_event = hub->sender();

    const auto staged = stage("Yeni \"sürüm\"");
    const std::filesystem::path installer = staged.installer_path;

    const nlohmann::json again{{"version", "0.4.0"}, {"downloadUrl", "https://x/y.exe"}, {"announcement", "x"}};
    // The request's announcement is x, yet the delivered record carries the staged one, so the
    // event is built from the staged record, not from the request.
    EXPECT_EQ(value_text(invoke("stage_background_update", again)), "null");
    hub->detach();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].first, "tomiza://update-ready");
    // The installer path is escaped the way nlohmann::json dumps a string, and the fields keep the
    // record's order, not sorted order.
    EXPECT_EQ(delivered[0].second, "{\"version\":\"0.4.0\",\"installer_path\":" + nlohmann::json(installer.string()).dump() +
                                       ",\"announcement\":\"Yeni \\\"sürüm\\\"\"}");
}

TEST_F(UpdateCommandsTest, StagingWithoutAnAnnouncementIsRejectedBeforeAnythingRuns) {
    // announcement is missing, so the argument check fails and the error text names that key.
    const auto answer = invoke("stage_background_update", {{"version", "0.4.0"}, {"downloadUrl", "https://x/y.exe"}});
    ASSERT_TRUE(std::holds_alternative<CommandError>(answer));
    EXPECT_NE(std::get<CommandError>(answer).text.find("announcement"), std::string::npos);
}

TEST_F(UpdateCommandsTest, ApplyingWithNothingStagedAnswersFalse) {
    // With no pending record the command answers false.
    EXPECT_EQ(value_text(invoke("apply_update_and_restart")), "false");
}

}  // namespace
}  // namespace tomiza::host
