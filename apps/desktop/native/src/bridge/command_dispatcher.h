#pragma once

#include "game_mode/game_mode_state.h"
#include "bridge/native_events.h"
#include "ptt/ptt_controller.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tomiza::host {

// Command answers are compact JSON whose keys keep the order the command writes them in.
using CommandValue = nlohmann::ordered_json;

// A command's own failure: the plain text the page's call rejects with.
struct CommandError {
    std::string text;
};

using CommandOutcome = std::variant<CommandValue, CommandError>;

// What command bodies may reach besides their arguments: the shared cells, the event emitter
// (safe from any thread, for work that answers later) and the process's command line.
struct CommandContext {
    game_mode::GameModeState game_mode;
    ptt::PttController ptt;
    EmitNativeEvent send_event;
    std::vector<std::string> launch_arguments;
    // The page has left its rooms after it heard that the application ends.
    std::function<void()> ready_to_quit = [] {};
};

enum class ArgType { Bool, String };

// One argument a command reads, by its camelCase key.
struct ArgSpec {
    std::string_view key;
    ArgType type;
};

// The arguments of one request after they passed the checks of the command's row, so a body
// reads each of its declared keys without further checks.
class CommandArgs {
public:
    bool boolean(std::string_view key) const;
    const std::string& string(std::string_view key) const;

    void add(std::string_view key, std::variant<bool, std::string> value) { m_values.emplace_back(key, std::move(value)); }

private:
    const std::variant<bool, std::string>& find(std::string_view key) const;
    std::vector<std::pair<std::string_view, std::variant<bool, std::string>>> m_values;
};

using CommandBody = std::function<CommandOutcome(CommandContext& context, const CommandArgs& args)>;

// One row of the command table: the exact name, the arguments in the order they are read, the body.
struct CommandSpec {
    std::string_view name;
    std::vector<ArgSpec> args;
    CommandBody body;
};

// The answer of a request the dispatcher handled: the command's outcome, or the rejection of a
// missing or ill-typed argument (the body did not run).
using InvokeAnswer = CommandOutcome;

// The one dispatcher: picks the row by exact, case-sensitive name, reads and checks the arguments
// in table order, runs the body and hands its outcome to `respond` before it returns. False for a
// name that is not in the table (nothing is answered then).
bool handle_invoke(const std::vector<CommandSpec>& table, CommandContext& context, std::string_view command,
                   const nlohmann::json& args, const std::function<void(InvokeAnswer)>& respond);

// The rejection of an unknown command name.
std::string command_not_found_text(std::string_view command);

}  // namespace tomiza::host
