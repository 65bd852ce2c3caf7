/*
 * Checks how local_app_data_dir picks its folder from the environment: LOCALAPPDATA when set, even
 * to an empty value, then an absolute XDG_DATA_HOME, then .local/share under HOME, and otherwise
 * no folder. The fixture saves the three variables before each case and restores them afterwards,
 * so no case leaks its environment into other tests.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using tomiza::platform::local_app_data_dir;

// Each nullopt variable is unset; a nullopt expected means no folder must be answered.
struct DataDirCase {
    const char* name;
    std::optional<std::string> local_app_data;
    std::optional<std::string> xdg_data_home;
    std::optional<std::string> home;
    std::optional<std::string> expected;
};

void set_or_unset(const char* variable, const std::optional<std::string>& value) {
    if (value) setenv(variable, value->c_str(), 1);
    else unsetenv(variable);
}

class LocalAppDataDir : public testing::TestWithParam<DataDirCase> {
protected:
    void SetUp() override {
        for (const char* variable : {"LOCALAPPDATA", "XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(variable);
            m_saved.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Restores each saved value, unsetting the variables that were absent before.
    void TearDown() override {
        for (const auto& [variable, value] : m_saved) set_or_unset(variable, value);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

TEST_P(LocalAppDataDir, FollowsTheEnvironment) {
    const auto& c = GetParam();
    set_or_unset("LOCALAPPDATA", c.local_app_data);
    set_or_unset("XDG_DATA_HOME", c.xdg_data_home);
    set_or_unset("HOME", c.home);
    const auto dir = local_app_data_dir();
    if (c.expected) {
        ASSERT_TRUE(dir.has_value());
        EXPECT_EQ(dir->string(), *c.expected);
    } else {
        // The message is streamed only when the expectation fails, that is when dir holds a value,
        // so the dereference is reached only then.
        EXPECT_FALSE(dir.has_value()) << dir->string();
    }
}

// An empty LOCALAPPDATA still wins and gives an empty path, whereas an empty or relative
// XDG_DATA_HOME falls through to HOME.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalAppDataDir,
    testing::Values(DataDirCase{"explicit_wins", "/data/local", "/xdg", "/home/a", "/data/local"},
                    DataDirCase{"explicit_empty_means_working_folder", "", "/xdg", "/home/a", ""},
                    DataDirCase{"xdg_when_no_explicit", std::nullopt, "/xdg", "/home/a", "/xdg"},
                    DataDirCase{"relative_xdg_is_ignored", std::nullopt, "rel/xdg", "/home/a", "/home/a/.local/share"},
                    DataDirCase{"empty_xdg_is_ignored", std::nullopt, "", "/home/a", "/home/a/.local/share"},
                    DataDirCase{"home_fallback", std::nullopt, std::nullopt, "/home/a", "/home/a/.local/share"},
                    DataDirCase{"nothing_named", std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<DataDirCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
