/*
 * The application context is built once per process from the embedded assets, and a failed build
 * throws. Each ShellTest creates an event hub, a command context sending through it, and a
 * DesktopShell. The shell's invoke handler records every command name, answers names starting with
 * "probe" itself with null, and passes all others to the real command table.
 */
#pragma once

#include "assets/embedded_assets.h"
#include "bridge/command_table.h"
#include "shell/desktop_shell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tomiza::host {

inline const AppContext& app_context() {
    static const AppContext context = [] {
        auto built = build_app_context(assets::embedded_asset_provider());
        // If this throws, the static is not marked initialised, so the next call tries the build
        // again.
        if (!built) throw std::runtime_error(built.error());
        return built.value();
    }();
    return context;
}

// One shell per test, with the host's real command table behind a recorder of command names.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hub is created first because both the command context and the shell take it.
        m_events = NativeEventHub::create();
        m_commands = CommandContext{game_mode::GameModeState::create(), ptt::PttController::create(), m_events->sender(),
                                    {"tomiza"}};
        m_shell = std::make_unique<DesktopShell>(
            app_context(),
            [this](const std::string& command, const nlohmann::json& args, const std::function<void(InvokeAnswer)>& respond) {
                m_invoked.push_back(command);
                // Probe commands never reach the command table, so m_invoked alone shows which
                // page requests got through to the host.
                if (command.starts_with("probe")) {
                    respond(CommandValue(nullptr));
                    return true;
                }
                return handle_invoke(command_table(), m_commands, command, args, respond);
            },
            [](QWidget*) { return false; }, m_events);
    }

    void TearDown() override { m_shell.reset(); }

    QWebEnginePage* page() const { return m_shell->page(); }

    std::shared_ptr<NativeEventHub> m_events;
    CommandContext m_commands;
    std::unique_ptr<DesktopShell> m_shell;
    std::vector<std::string> m_invoked;
};

}  // namespace tomiza::host
