#include "app/app_config.h"
#include "bridge/command_table.h"

#include <gtest/gtest.h>

#include <set>

namespace tomiza::host {
namespace {

// Every command the page may call, with the argument keys and types it sends.
const std::map<std::string, std::vector<std::pair<std::string, ArgType>>>& page_commands() {
    static const std::map<std::string, std::vector<std::pair<std::string, ArgType>>> commands{
        {"set_game_mode", {{"enabled", ArgType::Bool}}},
        {"set_minimize_to_tray", {{"enabled", ArgType::Bool}}},
        {"configure_ptt", {{"enabled", ArgType::Bool}, {"keyName", ArgType::String}}},
        {"get_app_metadata", {}},
        {"get_pending_update", {}},
        {"get_launch_deep_link", {}},
        {"get_runtime_telemetry", {}},
        {"get_autostart_enabled", {}},
        {"set_autostart_enabled", {{"enabled", ArgType::Bool}}},
        {"stage_background_update",
         {{"version", ArgType::String}, {"downloadUrl", ArgType::String}, {"announcement", ArgType::String}}},
        {"apply_update_and_restart", {}},
    };
    return commands;
}

TEST(CommandTable, EveryRowIsAPageCommandWithItsExactArguments) {
    std::set<std::string_view> seen;
    for (const auto& row : command_table()) {
        EXPECT_TRUE(seen.insert(row.name).second) << "twice: " << row.name;
        const auto expected = page_commands().find(std::string(row.name));
        ASSERT_NE(expected, page_commands().end()) << "not a page command: " << row.name;
        ASSERT_EQ(row.args.size(), expected->second.size()) << row.name;
        for (std::size_t i = 0; i < row.args.size(); ++i) {
            EXPECT_EQ(row.args[i].key, expected->second[i].first) << row.name;
            EXPECT_EQ(row.args[i].type, expected->second[i].second) << row.name;
        }
    }
    // Every command the page may call has its row: a missing one would answer command-not-found.
    for (const auto& [name, args] : page_commands()) EXPECT_TRUE(seen.contains(name)) << "no row: " << name;
}

InvokeAnswer run_command(std::string_view name, std::vector<std::string> launch_arguments = {"tomiza"}) {
    CommandContext context;
    context.launch_arguments = std::move(launch_arguments);
    std::optional<InvokeAnswer> answer;
    EXPECT_TRUE(handle_invoke(command_table(), context, name, nlohmann::json::object(), [&](InvokeAnswer a) { answer = std::move(a); }));
    return answer.value_or(CommandError{"no answer"});
}

TEST(GetAppMetadata, AnswersTheFixedTextsInOrderAsCompactJson) {
    const auto answer = run_command("get_app_metadata");
    ASSERT_TRUE(std::holds_alternative<CommandValue>(answer));
    EXPECT_EQ(std::get<CommandValue>(answer).dump(),
              R"({"app_name":"Tomiza","bundle_id":"com.oskavendrile.tomiza","version":"0.3.0",)"
              R"("copyright":"© 2025 Tomiza. Tüm hakları saklıdır."})");
}

TEST(GetAppMetadata, EqualsTheConfiguration) {
    const auto config = parse_app_config(embedded_config_sources());
    ASSERT_TRUE(config.ok()) << config.error();
    const auto answer = std::get<CommandValue>(run_command("get_app_metadata"));
    EXPECT_EQ(answer["app_name"], config->product_name);
    EXPECT_EQ(answer["bundle_id"], config->identifier);
    EXPECT_EQ(answer["version"], config->version);
}

TEST(GetLaunchDeepLink, AnswersTheLinkOrNull) {
    EXPECT_EQ(std::get<CommandValue>(run_command("get_launch_deep_link", {"tomiza", "tomiza://invite/AbC"})).dump(),
              R"("tomiza://invite/AbC")");
    EXPECT_EQ(std::get<CommandValue>(run_command("get_launch_deep_link", {"tomiza"})).dump(), "null");
}

}  // namespace
}  // namespace tomiza::host
