/*
 * Checks set_autostart and get_autostart_enabled inside a TempHome that gives the test its own
 * home folder. Turning on writes tomiza.desktop under .config/autostart with an Exec line naming
 * this executable, turning off removes it, and a failed registration answers a fixed error text.
 */
#include "integration/autostart.h"
#include "platform/paths.h"

#include "temp_home.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tomiza::host::get_autostart_enabled;
using tomiza::host::set_autostart;

TEST(SetAutostart, OnRegistersThisExecutableAndOffRemovesIt) {
    TempHome home;
    EXPECT_FALSE(get_autostart_enabled());

    EXPECT_EQ(set_autostart(true).value(), true);
    EXPECT_TRUE(get_autostart_enabled());
    const auto entry = TempHome::read(home.dir() / ".config/autostart/tomiza.desktop");
    // The build folder's path needs no quoting, so the entry names the program bare.
    EXPECT_NE(entry.find("\nExec=" + tomiza::platform::executable_path()->string() + "\n"), std::string::npos) << entry;

    EXPECT_EQ(set_autostart(false).value(), false);
    EXPECT_FALSE(get_autostart_enabled());
}

TEST(SetAutostart, OffAnswersFalseAlsoWhenNothingIsRegistered) {
    TempHome home;
    // Turning off answers false when nothing is registered, and the next call shows it does so
    // even with HOME unset.
    EXPECT_EQ(set_autostart(false).value(), false);
    home.unset("HOME");
    EXPECT_EQ(set_autostart(false).value(), false);
}

TEST(SetAutostart, RefusedRegistrationAnswersTheTurkishText) {
    TempHome home;
    // A file named .config blocks creating the autostart folder, so registration fails and nothing
    // is left registered.
    TempHome::write(home.dir() / ".config", "a file where the folder should be");
    const auto refused = set_autostart(true);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Otomatik başlatma kaydı oluşturulamadı.");
    EXPECT_FALSE(get_autostart_enabled());
}

}  // namespace
