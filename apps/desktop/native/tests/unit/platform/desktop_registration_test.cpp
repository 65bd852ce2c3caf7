/*
 * Checks the Linux desktop registration inside a temporary home: how a program path is quoted for
 * an entry's Exec line and turned into text, how the autostart entry is written, found and removed
 * under the configuration folder, and how the invite-link handler entry is written and made the
 * scheme's default. TempHome sets the environment for each test; some tests stub xdg-mime and
 * update-desktop-database so that their calls are recorded, while others limit PATH to the system
 * folders so the real launchers and tools run. Results that can appear after a call returns are
 * polled with eventually.
 */
#include "platform/desktop_registration.h"
#include "platform/linux/desktop_entry.h"

#include "temp_home.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
namespace xdg = tomiza::platform::xdg;
using tomiza::platform::AutostartWrite;

// One quoting example: label names the generated test, so it must be a unique identifier, and
// quoted is the exact Exec field text expected.
struct QuoteCase {
    const char* label;
    const char* argument;
    const char* quoted;
};

class QuoteExecArgument : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteExecArgument, QuotesOnlyWhereTheRulesAskAndEscapesInside) {
    EXPECT_EQ(xdg::quote_exec_argument(GetParam().argument), GetParam().quoted);
}

// Blanks, quotes, tilde, dollar, backquote, backslash, a line break or an empty argument ask for
// quoting, while percent is doubled everywhere. Inside the quotes a double quote, dollar,
// backquote or backslash gets a backslash, and each backslash is then doubled once more for the
// entry's own escaping, so /a"b becomes "/a\"b" and then "/a\\"b". A line break is written as
// backslash n.
INSTANTIATE_TEST_SUITE_P(Arguments, QuoteExecArgument,
                         testing::Values(QuoteCase{"plain", "/usr/bin/tomiza", "/usr/bin/tomiza"},
                                         QuoteCase{"plain_with_percent", "/opt/100%/tomiza", "/opt/100%%/tomiza"},
                                         QuoteCase{"empty", "", R"("")"},
                                         QuoteCase{"single_quote", "/a'b", R"("/a'b")"},
                                         QuoteCase{"tilde", "~/tomiza", R"("~/tomiza")"},
                                         QuoteCase{"blank", "/opt/my apps/tomiza", R"("/opt/my apps/tomiza")"},
                                         QuoteCase{"double_quote", R"(/a"b)", R"("/a\\"b")"},
                                         QuoteCase{"dollar", "/a$HOME", R"("/a\\$HOME")"},
                                         QuoteCase{"backquote", "/a`id`", R"("/a\\`id\\`")"},
                                         QuoteCase{"backslash", R"(/a\b)", R"("/a\\\\b")"},
                                         QuoteCase{"percent_beside_a_blank", "/100 %u", R"("/100 %%u")"},
                                         QuoteCase{"line_break", "/a\nb", R"("/a\nb")"}),
                         [](const auto& p) { return std::string(p.param.label); });

// Valid UTF-8 passes unchanged; each byte that starts no valid sequence becomes one U+FFFD, so
// \xFF and \xC3 (a lead byte followed by a slash) give two replacement characters.
TEST(PathText, KeepsUtf8AndReplacesOtherBytes) {
    EXPECT_EQ(xdg::path_text("/home/ayşe/Oyunlar/tomiza"), "/home/ayşe/Oyunlar/tomiza");
    EXPECT_EQ(xdg::path_text("/opt/\xFF\xC3/tomiza"), "/opt/\uFFFD\uFFFD/tomiza");
}

// The registered handler is found and started by the desktop's own launchers, which must start
// the program with the link as its one argument, whatever characters the program's path holds.
struct LaunchCase {
    // Folder under the temporary home that holds the program; its name decides whether the path
    // needs quoting.
    const char* folder;
    const char* launcher;
};

void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.launcher << " in " << c.folder; }

class InviteHandlerLaunch : public testing::TestWithParam<LaunchCase> {};

TEST_P(InviteHandlerLaunch, StartsTheProgramWithTheLinkAsItsOneArgument) {
    TempHome home;
    // Only the system folders, so the installed launcher and the tools it calls are used.
    home.set("PATH", "/usr/bin:/bin");
    // xdg-open's generic mode asks for the scheme's handler only in a graphical session.
    home.set("DISPLAY", ":0");
    const fs::path program = home.dir() / GetParam().folder / "tomiza";
    const fs::path record = home.dir() / "argv.txt";
    // The program writes its own path, its argument count and its first argument, one per line, so
    // the three expected lines prove that it got exactly one argument and that it is the link.
    TempHome::write(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$#\" \"$1\" > '" + record.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    tomiza::platform::register_invite_link_handler(program);

    const std::string link = "tomiza://invite/AbC123";
    // The link is single-quoted so the shell hands it over unchanged; system answers 0 only when
    // the launcher exits with 0.
    ASSERT_EQ(std::system((std::string(GetParam().launcher) + " '" + link + "' >/dev/null 2>&1").c_str()), 0);

    // The launcher may return before the program has written, and the redirection creates the file
    // empty before printf fills it, so the record is polled until it ends with a newline.
    ASSERT_TRUE(eventually([&] { return TempHome::read(record).ends_with("\n"); }));
    EXPECT_EQ(TempHome::read(record), program.string() + "\n1\n" + link + "\n");
}

// xdg-open's generic mode cannot start a program whose path needs quoting at all, so it is asked
// only for paths that need none.
INSTANTIATE_TEST_SUITE_P(Folders, InviteHandlerLaunch,
                         testing::Values(LaunchCase{"plain", "xdg-open"}, LaunchCase{"plain", "gio open"},
                                         LaunchCase{"Program Files", "gio open"},
                                         LaunchCase{"Oyunlarım ğüşçö", "gio open"},
                                         LaunchCase{"a \"quoted\" name", "gio open"}, LaunchCase{"cost $HOME", "gio open"},
                                         LaunchCase{"back`tick`", "gio open"}, LaunchCase{R"(back\slash)", "gio open"}));

TEST(AutostartEntry, IsWrittenQueriedAndRemovedUnderTheConfigFolder) {
    TempHome home;
    const fs::path file = home.dir() / ".config/autostart/tomiza.desktop";
    EXPECT_FALSE(tomiza::platform::autostart_entry_exists());

    // The blank in the path makes Exec quoted, as the quoting rules above ask.
    EXPECT_EQ(tomiza::platform::add_autostart_entry("/opt/Tomiza App/tomiza").outcome, AutostartWrite::Outcome::written);
    EXPECT_EQ(TempHome::read(file),
              "[Desktop Entry]\nType=Application\nName=Tomiza\nExec=\"/opt/Tomiza App/tomiza\"\nTerminal=false\n");
    EXPECT_TRUE(tomiza::platform::autostart_entry_exists());
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file is left beside the entry";

    // A second add overwrites the entry; this path needs no quoting.
    EXPECT_EQ(tomiza::platform::add_autostart_entry("/usr/bin/tomiza").outcome, AutostartWrite::Outcome::written);
    EXPECT_NE(TempHome::read(file).find("Exec=/usr/bin/tomiza\n"), std::string::npos) << "a moved program is re-registered";

    tomiza::platform::remove_autostart_entry();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(tomiza::platform::autostart_entry_exists());
    tomiza::platform::remove_autostart_entry();  // nothing to remove: no failure
    EXPECT_FALSE(tomiza::platform::autostart_entry_exists());
}

TEST(AutostartEntry, AnyEntryFileCountsAsEnabled) {
    TempHome home;
    TempHome::write(home.dir() / ".config/autostart/tomiza.desktop", "written by someone else");
    EXPECT_TRUE(tomiza::platform::autostart_entry_exists());
}

struct ConfigHomeCase {
    const char* label;
    const char* xdg_config_home;  // relative to the temporary home when not absolute
    // When true the test puts the temporary home before the value, making it absolute; otherwise
    // the value is set as written.
    bool absolute;
    const char* expected_folder;  // relative to the temporary home
};

class AutostartConfigHome : public testing::TestWithParam<ConfigHomeCase> {};

TEST_P(AutostartConfigHome, FollowsTheBaseDirectoryRules) {
    TempHome home;
    const auto& c = GetParam();
    home.set("XDG_CONFIG_HOME", c.absolute ? (home.dir() / c.xdg_config_home).string() : std::string(c.xdg_config_home));
    ASSERT_EQ(tomiza::platform::add_autostart_entry("/usr/bin/tomiza").outcome, AutostartWrite::Outcome::written);
    EXPECT_TRUE(fs::exists(home.dir() / c.expected_folder / "autostart/tomiza.desktop"));
}

// Only an absolute XDG_CONFIG_HOME is used; a relative or empty one falls back to .config under
// HOME.
INSTANTIATE_TEST_SUITE_P(Variables, AutostartConfigHome,
                         testing::Values(ConfigHomeCase{"absolute_is_used", "cfg", true, "cfg"},
                                         ConfigHomeCase{"relative_is_ignored", "cfg", false, ".config"},
                                         ConfigHomeCase{"empty_is_ignored", "", false, ".config"}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(AutostartEntry, IsRefusedWhereNoFolderCanBeMade) {
    TempHome home;
    // A file named .config keeps the folder from being made, so the write is refused and no entry
    // is seen.
    TempHome::write(home.dir() / ".config", "a file where the folder should be");
    EXPECT_EQ(tomiza::platform::add_autostart_entry("/usr/bin/tomiza").outcome, AutostartWrite::Outcome::refused);
    EXPECT_FALSE(tomiza::platform::autostart_entry_exists());

    // Without HOME no folder can be derived at all, and the removal that follows must still pass
    // quietly.
    home.unset("HOME");
    EXPECT_EQ(tomiza::platform::add_autostart_entry("/usr/bin/tomiza").outcome, AutostartWrite::Outcome::refused);
    EXPECT_FALSE(tomiza::platform::autostart_entry_exists());
    tomiza::platform::remove_autostart_entry();
}

TEST(InviteHandler, WritesTheEntryMakesItTheDefaultAndRefreshesTheCache) {
    TempHome home;
    home.stub_programs({"xdg-mime", "update-desktop-database"});
    tomiza::platform::register_invite_link_handler("/opt/Tomiza App/tomiza");

    const fs::path applications = home.dir() / ".local/share/applications";
    // Exec quotes the path and adds %u for the link; NoDisplay keeps the entry out of menus and
    // MimeType ties it to the scheme.
    EXPECT_EQ(TempHome::read(applications / "tomiza-invite.desktop"),
              "[Desktop Entry]\nType=Application\nName=Tomiza\nExec=\"/opt/Tomiza App/tomiza\" %u\n"
              "Terminal=false\nNoDisplay=true\nMimeType=x-scheme-handler/tomiza;\n");
    // The stubs record each call as the program name followed by its bracketed arguments, possibly
    // after registration returns, so the count is polled; xdg-mime comes first.
    ASSERT_TRUE(eventually([&] { return home.calls().size() == 2; }));
    EXPECT_EQ(home.calls(), (std::vector<std::string>{"xdg-mime [default] [tomiza-invite.desktop] [x-scheme-handler/tomiza]",
                                                      "update-desktop-database [" + applications.string() + "]"}));
}

TEST(InviteHandler, StillAsksForTheDefaultWhenTheEntryCannotBeWritten) {
    TempHome home;
    home.stub_programs({"xdg-mime", "update-desktop-database"});
    // A file at .local/share blocks the entry's folder, yet xdg-mime is still called first.
    TempHome::write(home.dir() / ".local/share", "a file where the folder should be");
    tomiza::platform::register_invite_link_handler("/usr/bin/tomiza");
    ASSERT_TRUE(eventually([&] { return !home.calls().empty(); }));
    EXPECT_EQ(home.calls().front(), "xdg-mime [default] [tomiza-invite.desktop] [x-scheme-handler/tomiza]");
}

TEST(InviteHandler, MissingDesktopToolsAreIgnored) {
    TempHome home;
    home.stub_programs({});
    tomiza::platform::register_invite_link_handler("/usr/bin/tomiza");
    EXPECT_TRUE(fs::exists(home.dir() / ".local/share/applications/tomiza-invite.desktop"));
}

// With the desktop's own tools, the link scheme ends up answered by the entry.
TEST(InviteHandler, BecomesTheDefaultForTheSchemeWithTheRealTools) {
    TempHome home;
    home.set("PATH", "/usr/bin:/bin");
    tomiza::platform::register_invite_link_handler("/usr/bin/tomiza");

    // The default is read at once from mimeapps.list, while the cache written by
    // update-desktop-database is polled.
    EXPECT_NE(TempHome::read(home.dir() / ".config/mimeapps.list").find("x-scheme-handler/tomiza=tomiza-invite.desktop"),
              std::string::npos);
    const fs::path cache = home.dir() / ".local/share/applications/mimeinfo.cache";
    ASSERT_TRUE(eventually([&] {
        return TempHome::read(cache).find("x-scheme-handler/tomiza=tomiza-invite.desktop") != std::string::npos;
    }));
}

}  // namespace
