/*
 * Tests the game mode switches held in GameModeState as shared atomic flags. set_game_mode stores
 * its flag and calls the given trim function only when turning on; set_minimize_to_tray stores its
 * own flag without trimming. game_mode_trim_tick is one wake-up of the background trimmer and
 * trims only while the flag is on. count_trim is passed as the trim so every call is counted, and
 * trim_working_set itself must leave memory contents intact.
 */
#include "game_mode/game_mode.h"

#include <gtest/gtest.h>

namespace {

using tomiza::game_mode::GameModeState;

// A global counter that count_trim reaches without captures; SetUp resets it so tests don't see
// each other's counts.
int trims = 0;
void count_trim() { ++trims; }

class GameModeCommands : public testing::Test {
protected:
    void SetUp() override { trims = 0; }
    // Fresh state for each test: game mode off, minimize to tray on.
    GameModeState state = GameModeState::create();
};

TEST_F(GameModeCommands, StartWithGameModeOffAndMinimizeToTrayOn) {
    EXPECT_FALSE(state.game_mode->load());
    EXPECT_TRUE(state.minimize_to_tray->load());
}

struct SetGameModeCase {
    const char* label;
    bool was_on;
    bool enabled;
    int trims;
};

class SetGameMode : public GameModeCommands, public testing::WithParamInterface<SetGameModeCase> {};

TEST_P(SetGameMode, StoresTheFlagAndTrimsOnlyWhenTurnedOn) {
    const auto& c = GetParam();
    state.game_mode->store(c.was_on);
    // The answer is the stored value. Turning on while already on trims again, because the old
    // value is not consulted.
    EXPECT_EQ(tomiza::game_mode::set_game_mode(state, c.enabled, count_trim), c.enabled);
    EXPECT_EQ(state.game_mode->load(), c.enabled);
    EXPECT_EQ(trims, c.trims);
    EXPECT_TRUE(state.minimize_to_tray->load()) << "the other switch is not touched";
}

INSTANTIATE_TEST_SUITE_P(Cases, SetGameMode,
                         testing::Values(SetGameModeCase{"on", false, true, 1},
                                         SetGameModeCase{"on_again_trims_again", true, true, 1},
                                         SetGameModeCase{"off", true, false, 0},
                                         SetGameModeCase{"off_when_off", false, false, 0}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(GameModeCommands, MinimizeToTrayIsStoredWithoutTrimming) {
    EXPECT_FALSE(tomiza::game_mode::set_minimize_to_tray(state, false));
    EXPECT_FALSE(state.minimize_to_tray->load());
    EXPECT_TRUE(tomiza::game_mode::set_minimize_to_tray(state, true));
    EXPECT_TRUE(state.minimize_to_tray->load());
    EXPECT_FALSE(state.game_mode->load());
    EXPECT_EQ(trims, 0);
}

TEST_F(GameModeCommands, TrimThreadFollowsTheFlagAtEachWakeUp) {
    tomiza::game_mode::game_mode_trim_tick(*state.game_mode, count_trim);
    EXPECT_EQ(trims, 0);
    state.game_mode->store(true);
    tomiza::game_mode::game_mode_trim_tick(*state.game_mode, count_trim);
    tomiza::game_mode::game_mode_trim_tick(*state.game_mode, count_trim);
    EXPECT_EQ(trims, 2);
    state.game_mode->store(false);
    tomiza::game_mode::game_mode_trim_tick(*state.game_mode, count_trim);
    EXPECT_EQ(trims, 2);
}

// On and off again between two wake-ups: only the command trimmed.
TEST_F(GameModeCommands, BriefGameModeIsTrimmedOnceByTheCommand) {
    tomiza::game_mode::set_game_mode(state, true, count_trim);
    tomiza::game_mode::set_game_mode(state, false, count_trim);
    tomiza::game_mode::game_mode_trim_tick(*state.game_mode, count_trim);
    // The tick reads the flag at wake-up, when it is already off, so the only trim is the
    // command's.
    EXPECT_EQ(trims, 1);
}

TEST(TrimWorkingSet, CanBeCalledRepeatedlyWhileTheProcessKeepsWorking) {
    // 1 << 20 ints, each 7, must still sum to 7 × 1,048,576 = 7,340,032 after two trims.
    std::vector<int> data(1 << 20, 7);
    tomiza::game_mode::trim_working_set();
    tomiza::game_mode::trim_working_set();
    long long sum = 0;
    for (const int v : data) sum += v;
    EXPECT_EQ(sum, 7LL * (1 << 20)) << "paged-out memory keeps its content";
}

}  // namespace
