/*
 * Tests `BridgeHost`, which takes a command name and JSON argument text from the page and returns
 * a JSON reply of the form `{"ok":...,"value"|"error":...}`. Calls go through a handler that
 * forwards to `handle_invoke` with either the real command table or a one-row test table. Argument
 * type errors are expected to name both the key and the command. Native events reach the page
 * through the `nativeEvent` signal unchanged.
 */
#include "bridge/bridge.h"
#include "bridge/command_table.h"

#include <gtest/gtest.h>

namespace tomiza::host {
namespace {

BridgeHost::InvokeHandler real_dispatcher(CommandContext& context) {
    // The lambda holds `context` by reference, so the context must outlive the bridge; each test
    // declares it first so it is destroyed last.
    return [&context](const std::string& command, const nlohmann::json& args, const std::function<void(InvokeAnswer)>& respond) {
        return handle_invoke(command_table(), context, command, args, respond);
    };
}

struct ReplyCase {
    const char* name;
    const char* command;
    const char* args;
    const char* reply;
};

class BridgeReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(BridgeReplies, CarryTheAnswerOrTheRejection) {
    CommandContext context;
    // The quote in the launch link shows in the reply as `\"`, so the value is JSON-encoded, not
    // pasted in.
    context.launch_arguments = {"tomiza", "tomiza://invite/\"q\""};
    BridgeHost bridge(real_dispatcher(context), nullptr);
    EXPECT_EQ(bridge.invoke(QString::fromUtf8(GetParam().command), QString::fromUtf8(GetParam().args)).toStdString(),
              GetParam().reply);
}

// Names are matched exactly, so a changed first letter is not found; argument text that fails to
// parse still gets the link, because this command reads no arguments.
INSTANTIATE_TEST_SUITE_P(
    Requests, BridgeReplies,
    ::testing::Values(
        ReplyCase{"value", "get_launch_deep_link", "{}", R"({"ok":true,"value":"tomiza://invite/\"q\""})"},
        ReplyCase{"unknown_command", "Get_launch_deep_link", "{}", R"({"ok":false,"error":"command Get_launch_deep_link not found"})"},
        ReplyCase{"arguments_that_are_not_json", "get_launch_deep_link", "{not json", R"({"ok":true,"value":"tomiza://invite/\"q\""})"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(BridgeHost, RejectsIllTypedArgumentsWithTheKeyAndCommand) {
    CommandContext context;
    // The table has one row that takes a boolean `enabled` and echoes it back as the value.
    const std::vector<CommandSpec> table{{"set_flag", {{"enabled", ArgType::Bool}}, [](CommandContext&, const CommandArgs& args) -> CommandOutcome {
                                              return CommandValue(args.boolean("enabled"));
                                          }}};
    BridgeHost bridge(
        [&](const std::string& command, const nlohmann::json& args, const std::function<void(InvokeAnswer)>& respond) {
            return handle_invoke(table, context, command, args, respond);
        },
        nullptr);
    // The string `"true"` is refused, not converted; the same key sent as a JSON boolean succeeds.
    EXPECT_EQ(bridge.invoke("set_flag", R"({"enabled":"true"})").toStdString(),
              R"({"ok":false,"error":"invalid args `enabled` for command `set_flag`: expected a boolean, got a string"})");
    EXPECT_EQ(bridge.invoke("set_flag", R"({"enabled":true})").toStdString(), R"({"ok":true,"value":true})");
}

TEST(BridgeHost, HandsEventsToThePageAsData) {
    BridgeHost bridge([](const std::string&, const nlohmann::json&, const std::function<void(InvokeAnswer)>&) { return false; }, nullptr);
    std::vector<std::pair<QString, QString>> seen;
    // The lambda has no context object, so the connection is direct and `seen` is filled before
    // `deliver_event` returns.
    QObject::connect(&bridge, &BridgeHost::nativeEvent, [&](const QString& name, const QString& payload) { seen.emplace_back(name, payload); });
    bridge.deliver_event("tomiza://tray-action", R"("toggle_mute")");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "tomiza://tray-action");
    EXPECT_EQ(seen[0].second, R"("toggle_mute")");
}

}  // namespace
}  // namespace tomiza::host
