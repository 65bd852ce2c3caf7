/*
 * Exercises handle_invoke, which looks a command up by name in a table of CommandSpec rows. It
 * checks the JSON arguments against that row's declared keys and types, and only then runs the
 * row's body and hands its value or error to a reply callback. RecordingTable supplies four rows
 * whose bodies log their own name, so a test can tell whether a body ran. dispatch wraps one call
 * and captures whether the name was handled and what answer, if any, reached the callback.
 */
#include "bridge/command_dispatcher.h"

#include <gtest/gtest.h>

#include <optional>

namespace tomiza::host {
namespace {

// A table with the argument shapes the host's commands use: none, one bool, a bool and a string.
struct RecordingTable {
    // Names of the bodies that ran, in call order; tests compare it with an empty list or a single
    // name to prove whether the argument checks stopped a body.
    std::vector<std::string> ran;
    std::vector<CommandSpec> rows;

    // Every body captures this, so the rows point at this very object; a RecordingTable must not
    // be copied or moved while its rows are in use, and the tests keep it on the stack for the
    // whole call.
    RecordingTable() {
        rows = {
            {"no_args", {}, [this](CommandContext&, const CommandArgs&) -> CommandOutcome {
                 ran.push_back("no_args");
                 return CommandValue(true);
             }},
            {"one_bool", {{"enabled", ArgType::Bool}}, [this](CommandContext&, const CommandArgs& args) -> CommandOutcome {
                 ran.push_back("one_bool");
                 // The key was already checked to be a bool before the body runs, so the answer
                 // simply echoes it: {"enabled": false} answers false.
                 return CommandValue(args.boolean("enabled"));
             }},
            {"bool_and_string", {{"enabled", ArgType::Bool}, {"keyName", ArgType::String}},
             [this](CommandContext&, const CommandArgs& args) -> CommandOutcome {
                 ran.push_back("bool_and_string");
                 CommandValue answer = CommandValue::object();
                 answer["enabled"] = args.boolean("enabled");
                 // The answered key is key_name while the argument is keyName, so the answered
                 // value shows the body built it rather than the args being passed back.
                 answer["key_name"] = args.string("keyName");
                 return answer;
             }},
            {"fails", {}, [this](CommandContext&, const CommandArgs&) -> CommandOutcome {
                 ran.push_back("fails");
                 // Fails only after logging, so a CommandError from this row with "fails" in ran
                 // comes from the body, not from the argument checks.
                 return CommandError{"Otomatik başlatma kaydı oluşturulamadı."};
             }},
        };
    }
};

// What one dispatch left behind: handled is handle_invoke's return value, and answer stays empty
// if the reply callback was never called.
struct Dispatched {
    bool handled = false;
    std::optional<InvokeAnswer> answer;
};

Dispatched dispatch(RecordingTable& table, std::string_view command, const nlohmann::json& args) {
    // A fresh default context per call; none of the test bodies read it.
    CommandContext context;
    Dispatched result;
    // The callback moves the answer into result, so an empty answer afterwards shows that no reply
    // was made.
    result.handled = handle_invoke(table.rows, context, command, args, [&](InvokeAnswer a) { result.answer = std::move(a); });
    return result;
}

class UnknownNames : public ::testing::TestWithParam<std::string> {};

// An unmatched name must leave all three marks untouched: not handled, no reply, and no body run.
TEST_P(UnknownNames, AreNotHandledAndRunNothing) {
    RecordingTable table;
    const auto result = dispatch(table, GetParam(), nlohmann::json::object());
    EXPECT_FALSE(result.handled);
    EXPECT_FALSE(result.answer.has_value());
    EXPECT_TRUE(table.ran.empty());
}

// Each name differs from no_args by case, a blank on either side, one letter, a trailing NUL byte
// or a dash, or is empty. Lookup must therefore compare all bytes exactly;
// std::string("no_args\0", 8) keeps the NUL as an eighth byte.
INSTANTIATE_TEST_SUITE_P(CaseBlanksAndNeighbours, UnknownNames,
                         ::testing::Values("No_args", "NO_ARGS", "no_args ", " no_args", "no_arg", "no_argss", "",
                                           std::string("no_args\0", 8), "no-args"));

// One row of the argument table: test name, command, JSON arguments, and the exact error text, or
// nullopt when the body must run.
struct ArgumentCase {
    const char* name;
    const char* command;
    nlohmann::json args;
    std::optional<std::string> error;  // none: the body runs
};

class ArgumentChecks : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentChecks, RejectBeforeTheBodyRuns) {
    const auto& p = GetParam();
    RecordingTable table;
    const auto result = dispatch(table, p.command, p.args);
    ASSERT_TRUE(result.handled);
    ASSERT_TRUE(result.answer.has_value());
    // With an error expected, the answer must carry exactly that text and no body may have run;
    // otherwise exactly the named body ran, once.
    if (p.error) {
        ASSERT_TRUE(std::holds_alternative<CommandError>(*result.answer));
        EXPECT_EQ(std::get<CommandError>(*result.answer).text, *p.error);
        EXPECT_TRUE(table.ran.empty());
    } else {
        EXPECT_TRUE(std::holds_alternative<CommandValue>(*result.answer));
        EXPECT_EQ(table.ran, std::vector<std::string>{p.command});
    }
}

using J = nlohmann::json;
// Rules these cases pin: keys are checked in the row's declared order and the first failing key is
// named. A type error names the JSON kind received, keys match case-sensitively, and unknown keys
// are ignored. Arguments that are not an object read as missing keys, and a row with no keys
// accepts even null. For example, {"keyName": 5} against bool_and_string names enabled, not
// keyName, because enabled is declared first.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentChecks,
    ::testing::Values(
        ArgumentCase{"bool_given", "one_bool", J{{"enabled", true}}, std::nullopt},
        ArgumentCase{"extra_keys_are_ignored", "one_bool", J{{"enabled", false}, {"other", 1}}, std::nullopt},
        ArgumentCase{"no_args_needs_no_object", "no_args", J(nullptr), std::nullopt},
        ArgumentCase{"bool_as_string", "one_bool", J{{"enabled", "true"}},
                     "invalid args `enabled` for command `one_bool`: expected a boolean, got a string"},
        ArgumentCase{"bool_as_number", "one_bool", J{{"enabled", 1}},
                     "invalid args `enabled` for command `one_bool`: expected a boolean, got a number"},
        ArgumentCase{"bool_as_null", "one_bool", J{{"enabled", nullptr}},
                     "invalid args `enabled` for command `one_bool`: expected a boolean, got null"},
        ArgumentCase{"bool_missing", "one_bool", J::object(),
                     "invalid args `enabled` for command `one_bool`: missing required key enabled"},
        ArgumentCase{"key_in_other_case", "one_bool", J{{"Enabled", true}},
                     "invalid args `enabled` for command `one_bool`: missing required key enabled"},
        ArgumentCase{"args_not_an_object", "one_bool", J::array({true}),
                     "invalid args `enabled` for command `one_bool`: missing required key enabled"},
        ArgumentCase{"string_missing_though_bool_present", "bool_and_string", J{{"enabled", true}},
                     "invalid args `keyName` for command `bool_and_string`: missing required key keyName"},
        ArgumentCase{"string_as_array", "bool_and_string", J{{"enabled", true}, {"keyName", J::array()}},
                     "invalid args `keyName` for command `bool_and_string`: expected a string, got an array"},
        ArgumentCase{"first_key_in_table_order_is_named", "bool_and_string", J{{"keyName", 5}},
                     "invalid args `enabled` for command `bool_and_string`: missing required key enabled"},
        ArgumentCase{"both_given", "bool_and_string", J{{"keyName", "Mouse4"}, {"enabled", true}}, std::nullopt}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The body's value is dumped as compact JSON with the string kept byte for byte, blanks and the
// non-ASCII letter included; a failing body's error text reaches the reply as written.
TEST(HandleInvoke, AnswersTheBodysValueOrItsOwnError) {
    RecordingTable table;
    const auto ok = dispatch(table, "bool_and_string", J{{"enabled", true}, {"keyName", " ß "}});
    ASSERT_TRUE(ok.answer && std::holds_alternative<CommandValue>(*ok.answer));
    EXPECT_EQ(std::get<CommandValue>(*ok.answer).dump(), R"({"enabled":true,"key_name":" ß "})");

    const auto failed = dispatch(table, "fails", J::object());
    ASSERT_TRUE(failed.answer && std::holds_alternative<CommandError>(*failed.answer));
    EXPECT_EQ(std::get<CommandError>(*failed.answer).text, "Otomatik başlatma kaydı oluşturulamadı.");
}

// The not-found text keeps the name's case as it was given.
TEST(CommandNotFound, NamesTheCommand) { EXPECT_EQ(command_not_found_text("set_Game_Mode"), "command set_Game_Mode not found"); }

}  // namespace
}  // namespace tomiza::host
