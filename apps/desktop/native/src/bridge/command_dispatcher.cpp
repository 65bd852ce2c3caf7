/*
 * Checks a page's command request against the command table and runs the matching body.
 * handle_invoke finds the row by name, checks each declared argument for presence and JSON type in
 * order, and collects the checked values in CommandArgs. Only then does it call the body. For a
 * command that was found, every outcome goes out through respond; a false return means no row has
 * that name.
 */
#include "bridge/command_dispatcher.h"

#include <stdexcept>

namespace tomiza::host {
namespace {

const char* type_name(ArgType type) { return type == ArgType::Bool ? "a boolean" : "a string"; }

const char* json_kind(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        // Integers, unsigned values and floats all land here, as do any kinds not listed above.
        default: return "a number";
    }
}

std::string invalid_argument_text(std::string_view command, std::string_view key, std::string_view why) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(why);
}

}  // namespace

// Linear search over the added pairs; the first pair with the key wins.
const std::variant<bool, std::string>& CommandArgs::find(std::string_view key) const {
    for (const auto& [name, value] : m_values) {
        if (name == key) return value;
    }
    // A body asking for a key its row does not declare is a fault of the table, not of the page.
    throw std::logic_error("command argument not declared: " + std::string(key));
}

// std::get throws bad_variant_access if the key was declared with the other type.
bool CommandArgs::boolean(std::string_view key) const { return std::get<bool>(find(key)); }

const std::string& CommandArgs::string(std::string_view key) const { return std::get<std::string>(find(key)); }

std::string command_not_found_text(std::string_view command) { return "command " + std::string(command) + " not found"; }

bool handle_invoke(const std::vector<CommandSpec>& table, CommandContext& context, std::string_view command,
                   const nlohmann::json& args, const std::function<void(InvokeAnswer)>& respond) {
    const CommandSpec* row = nullptr;
    for (const auto& candidate : table) {
        if (candidate.name == command) {
            row = &candidate;
            break;
        }
    }
    if (row == nullptr) return false;

    CommandArgs checked;
    for (const ArgSpec& spec : row->args) {
        // An args value that is not an object counts as missing every key, so only a row with no
        // arguments accepts it. Keys that the row does not declare are never read.
        const auto found = args.is_object() ? args.find(std::string(spec.key)) : args.end();
        if (!args.is_object() || found == args.end()) {
            respond(CommandError{invalid_argument_text(command, spec.key, "missing required key " + std::string(spec.key))});
            // The first bad argument ends the check. Returning true says the command exists even
            // though the call failed.
            return true;
        }
        const bool fits = spec.type == ArgType::Bool ? found->is_boolean() : found->is_string();
        if (!fits) {
            respond(CommandError{invalid_argument_text(
                command, spec.key, std::string("expected ") + type_name(spec.type) + ", got " + json_kind(*found))});
            return true;
        }
        if (spec.type == ArgType::Bool) {
            checked.add(spec.key, found->get<bool>());
        } else {
            checked.add(spec.key, found->get<std::string>());
        }
    }
    // The body runs only after every declared argument has passed, and its answer is the single
    // response.
    respond(row->body(context, checked));
    return true;
}

}  // namespace tomiza::host
