#include "config/app_config.h"
#include "bridge/command_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace tomiza::host {
namespace {

// The command contract that the page's bridge is checked against too: every command the page may
// call, with the argument keys (in the order the host reads them) and types it sends.
nlohmann::ordered_json native_contract() {
    std::ifstream in(TOMIZA_NATIVE_CONTRACT);
    return nlohmann::ordered_json::parse(in);
}

TEST(CommandTable, HasExactlyTheContractsCommandsWithTheirArguments) {
    const auto commands = native_contract().at("commands");
    ASSERT_FALSE(commands.empty());
    std::set<std::string_view> seen;
    for (const auto& row : command_table()) {
        EXPECT_TRUE(seen.insert(row.name).second) << "twice: " << row.name;
        const auto expected = commands.find(std::string(row.name));
        ASSERT_NE(expected, commands.end()) << "not a page command: " << row.name;
        std::vector<std::pair<std::string, std::string>> contract_args;
        for (const auto& [key, type] : expected->items()) contract_args.emplace_back(key, type.get<std::string>());
        std::vector<std::pair<std::string, std::string>> row_args;
        for (const auto& arg : row.args) row_args.emplace_back(arg.key, arg.type == ArgType::Bool ? "boolean" : "string");
        EXPECT_EQ(row_args, contract_args) << row.name;
    }
    // Every command the page may call has its row: a missing one would answer command-not-found.
    for (const auto& [name, args] : commands.items()) EXPECT_TRUE(seen.contains(name)) << "no row: " << name;
}

InvokeAnswer run_command(std::string_view name, std::vector<std::string> launch_arguments = {"tomiza"}) {
    CommandContext context;
    context.launch_arguments = std::move(launch_arguments);
    std::optional<InvokeAnswer> answer;
    EXPECT_TRUE(handle_invoke(command_table(), context, name, nlohmann::json::object(), [&](InvokeAnswer a) { answer = std::move(a); }));
    return answer.value_or(CommandError{"no answer"});
}

// The names and the version come from the configuration (checked below), so a release changes
// nothing here: this checks the order of the fields and the one fixed text.
TEST(GetAppMetadata, AnswersItsFieldsInOrderWithTheCopyright) {
    const auto answer = run_command("get_app_metadata");
    ASSERT_TRUE(std::holds_alternative<CommandValue>(answer));
    const auto& value = std::get<CommandValue>(answer);
    std::vector<std::string> keys;
    for (const auto& [key, _] : value.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"app_name", "bundle_id", "version", "copyright"}));
    EXPECT_EQ(value["copyright"], "© 2025 Tomiza. Tüm hakları saklıdır.");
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
