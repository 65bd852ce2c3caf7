/*
 * Checks the first-run step that turns autostart on once and then leaves a marker file in the
 * local app data folder. Each case runs inside a temporary home whose "cwd" folder is the working
 * directory. The parameterised cases vary LOCALAPPDATA and HOME and check where the marker lands.
 * The two fixed tests check repeated starts: removing the marker brings autostart back, and a
 * folder that cannot be made turns it on at every start.
 */
#include "app/setup_first_run.h"
#include "platform/paths.h"

#include "temp_home.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tomiza::host::prepare_data_folder;

// Runs the first-run step in a temporary home and working directory, and counts how often
// autostart was turned on.
class FirstRunBase : public testing::Test {
protected:
    // Moving into a fresh "cwd" folder lets the empty-variable case write its marker inside the
    // temporary home and not beside the test binary; TearDown moves back so later tests see the
    // old working directory.
    void SetUp() override {
        m_previous_cwd = fs::current_path();
        fs::create_directories(home.dir() / "cwd");
        fs::current_path(home.dir() / "cwd");
    }
    void TearDown() override { fs::current_path(m_previous_cwd); }

    // The data folder is looked up on each call, so environment changes made by a test before
    // calling take effect; the result is how often the callback ran during this one call.
    int run_first_run_step() {
        int turned_on = 0;
        prepare_data_folder(tomiza::platform::local_app_data_dir(), [&] { ++turned_on; });
        return turned_on;
    }

    TempHome home;

private:
    fs::path m_previous_cwd;
};

enum class LocalAppData { set, empty, unset, unset_without_home };
enum class Before { nothing, empty_marker };

struct FirstRunCase {
    const char* label;
    LocalAppData variable;
    Before before;
    // Expected callback count: 1 when the step turned autostart on, 0 when it was skipped.
    int turned_on;
    const char* marker;  // relative to the temporary home; nullptr: no marker afterwards
};

class FirstRun : public FirstRunBase, public testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRun, TurnsAutostartOnOnlyWithoutMarkerAndLeavesOne) {
    const auto& c = GetParam();
    switch (c.variable) {
        case LocalAppData::set: home.set("LOCALAPPDATA", (home.dir() / "appdata").string()); break;
        case LocalAppData::empty: home.set("LOCALAPPDATA", ""); break;
        case LocalAppData::unset: break;
        case LocalAppData::unset_without_home: home.unset("HOME"); break;
    }
    // The marker is written empty on purpose, so the case shows that the file's presence counts
    // and not its content.
    if (c.before == Before::empty_marker) TempHome::write(home.dir() / "appdata/Tomiza/autostart_initialized.flag", "");

    EXPECT_EQ(run_first_run_step(), c.turned_on);
    if (c.marker != nullptr) {
        // A marker the step writes itself contains "1"; an existing empty one must stay untouched.
        EXPECT_EQ(TempHome::read(home.dir() / c.marker), c.before == Before::empty_marker ? "" : "1");
    } else {
        // With no data folder at all, nothing may be created in the working directory or under the
        // home's ".local" fallback.
        EXPECT_TRUE(fs::is_empty(home.dir() / "cwd"));
        EXPECT_FALSE(fs::exists(home.dir() / ".local"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstRun,
    testing::Values(
        FirstRunCase{"first_start", LocalAppData::set, Before::nothing, 1, "appdata/Tomiza/autostart_initialized.flag"},
        FirstRunCase{"marker_of_any_content_counts", LocalAppData::set, Before::empty_marker, 0,
                     "appdata/Tomiza/autostart_initialized.flag"},
        FirstRunCase{"empty_variable_means_working_directory", LocalAppData::empty, Before::nothing, 1,
                     "cwd/Tomiza/autostart_initialized.flag"},
        FirstRunCase{"unset_variable_falls_back_to_user_data", LocalAppData::unset, Before::nothing, 1,
                     ".local/share/Tomiza/autostart_initialized.flag"},
        FirstRunCase{"no_data_folder_at_all_skips_the_step", LocalAppData::unset_without_home, Before::nothing, 0, nullptr}),
    [](const auto& p) { return std::string(p.param.label); });

// The first start writes the marker and the second finds it, so a user who later turned autostart
// off keeps that choice; only deleting the marker repeats the first-run action.
TEST_F(FirstRunBase, LaterStartsKeepTheUsersChoiceUntilTheMarkerGoes) {
    home.set("LOCALAPPDATA", (home.dir() / "appdata").string());
    EXPECT_EQ(run_first_run_step(), 1);
    EXPECT_EQ(run_first_run_step(), 0);
    fs::remove(home.dir() / "appdata/Tomiza/autostart_initialized.flag");
    EXPECT_EQ(run_first_run_step(), 1);
}

TEST_F(FirstRunBase, FolderThatCannotBeMadeTurnsAutostartOnAtEveryStart) {
    home.set("LOCALAPPDATA", (home.dir() / "appdata").string());
    // A plain file named "Tomiza" blocks the folder, so no marker can be written and each start
    // counts as the first.
    TempHome::write(home.dir() / "appdata/Tomiza", "x");
    EXPECT_EQ(run_first_run_step(), 1);
    EXPECT_EQ(run_first_run_step(), 1);
}

}  // namespace
