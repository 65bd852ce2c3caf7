/*
 * Checks the updater's script builders and quoting helpers against exact expected strings.
 * Parameterized cases feed quote_for_powershell and quote_for_posix_shell, and each POSIX quote is
 * also run through /bin/sh to prove it reads back as the original text. build_install_script and
 * build_posix_install_script are compared whole. One further test runs the POSIX script for real,
 * using two small shell scripts as installer and program that log to a file, and checks the timing
 * of the wait and which script still holds descriptor 9.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

#include "test_support.h"
#include "updater/install_script.h"

namespace tomiza::updater {
namespace {

// One quoting example: the raw text and the exact string the quoting function must return for it.
struct QuoteCase {
    std::string text;
    std::string quoted;
};

// gtest finds this overload by argument lookup and uses it to show a failing case by its input
// text.
void PrintTo(const QuoteCase& c, std::ostream* os) { *os << testing::printable(c.text); }

class QuoteForPowershellTest : public ::testing::TestWithParam<QuoteCase> {};

// Each case compares the whole returned string, so an extra or missing character anywhere fails
// it.
TEST_P(QuoteForPowershellTest, DoublesEveryCharacterThatEndsAQuotedString) {
    EXPECT_EQ(quote_for_powershell(GetParam().text), GetParam().quoted);
}

// Cases run from empty and quote-free text, which come back unchanged, through ASCII apostrophes
// (O'Brien becomes O''Brien, two apostrophes become four) to the four characters named below, each
// doubled as itself.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuoteForPowershellTest,
    ::testing::Values(QuoteCase{"", ""}, QuoteCase{R"(C:\Program Files\Tomiza\tomiza.exe)", R"(C:\Program Files\Tomiza\tomiza.exe)"},
                      QuoteCase{"C:\\Users\\O'Brien\\x.exe", "C:\\Users\\O''Brien\\x.exe"},
                      QuoteCase{"''", "''''"},
                      // U+2018, U+2019, U+201A, U+201B: each doubled as itself.
                      QuoteCase{"a\xE2\x80\x98" "b", "a\xE2\x80\x98\xE2\x80\x98" "b"},
                      QuoteCase{"\xE2\x80\x99", "\xE2\x80\x99\xE2\x80\x99"},
                      QuoteCase{"\xE2\x80\x9A\xE2\x80\x9B", "\xE2\x80\x9A\xE2\x80\x9A\xE2\x80\x9B\xE2\x80\x9B"},
                      // Neighbours of those characters and double quotes stay as they are.
                      QuoteCase{"\xE2\x80\x97\xE2\x80\x9C\"`$(x)", "\xE2\x80\x97\xE2\x80\x9C\"`$(x)"},
                      QuoteCase{"Ayşe'nin \xE2\x80\x99klasörü'", "Ayşe''nin \xE2\x80\x99\xE2\x80\x99klasörü''"}));

// One script example: the process id to wait for, the installer and executable paths, and the full
// expected PowerShell line.
struct ScriptCase {
    unsigned long pid;
    std::string installer;
    std::string executable;
    std::string script;
};

// Failing cases are named by pid alone, which differs between the two cases.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << "pid " << c.pid; }

class BuildInstallScriptTest : public ::testing::TestWithParam<ScriptCase> {};

// The expected script checks for the process up to 40 times, 75 ms apart (about 3 s in all), runs
// the installer with /S and -Wait, pauses 120 ms, then starts the executable, with each path in
// single quotes.
TEST_P(BuildInstallScriptTest, IsOneLineOfPowershellWithQuotedPaths) {
    const auto& [pid, installer, executable, script] = GetParam();
    EXPECT_EQ(build_install_script(pid, installer, executable), script);
}

// The second case uses the largest 32-bit pid, printed in full in decimal, an apostrophe doubled
// in the installer path, and an executable path in which the doubled closing character keeps the
// following '; Remove-Item' text inside the quoted string.
INSTANTIATE_TEST_SUITE_P(
    Scripts, BuildInstallScriptTest,
    ::testing::Values(
        ScriptCase{4242, R"(C:\Users\a\AppData\Local\Tomiza\updates\Tomiza-0.4.0-setup.exe)",
                   R"(C:\Program Files\Tomiza\Tomiza.exe)",
                   "for ($i=0; $i -lt 40; $i++) { if (-not (Get-Process -Id 4242 -ErrorAction SilentlyContinue)) "
                   "{ break }; Start-Sleep -Milliseconds 75 }; Start-Process -FilePath "
                   "'C:\\Users\\a\\AppData\\Local\\Tomiza\\updates\\Tomiza-0.4.0-setup.exe' -ArgumentList '/S' "
                   "-Wait; Start-Sleep -Milliseconds 120; Start-Process -FilePath 'C:\\Program "
                   "Files\\Tomiza\\Tomiza.exe'"},
        ScriptCase{4294967295ul, "C:\\O'Neil\\setup.exe", "C:\\x\xE2\x80\x99; Remove-Item C:\\ #\\t.exe",
                   "for ($i=0; $i -lt 40; $i++) { if (-not (Get-Process -Id 4294967295 -ErrorAction "
                   "SilentlyContinue)) { break }; Start-Sleep -Milliseconds 75 }; Start-Process -FilePath "
                   "'C:\\O''Neil\\setup.exe' -ArgumentList '/S' -Wait; Start-Sleep -Milliseconds 120; "
                   "Start-Process -FilePath 'C:\\x\xE2\x80\x99\xE2\x80\x99; Remove-Item C:\\ #\\t.exe'"}));

// Each POSIX case checks the exact quoted form, then checks that the shell reads it back as the
// original text.
class QuoteForPosixShellTest : public ::testing::TestWithParam<QuoteCase> {};

// Runs `printf %s <word>` in /bin/sh and answers what it printed.
std::string echo_through_shell(const std::string& word) {
    // The word is pasted in unquoted, so the shell parses it as it would in a real command line;
    // printf %s adds no newline, so the output compares byte for byte.
    const std::string command = "printf %s " + word;
    // The whole command is quoted once more so that -c receives it as a single argument; the inner
    // shell then parses the word under test.
    FILE* pipe = popen(("/bin/sh -c " + quote_for_posix_shell(command)).c_str(), "r");
    std::string output;
    // Output is read in 256-byte pieces until fread returns 0 at the end of the shell's output.
    char buffer[256];
    while (const auto n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

TEST_P(QuoteForPosixShellTest, MakesOneWordTheShellReadsBackUnchanged) {
    const auto& [text, quoted] = GetParam();
    EXPECT_EQ(quote_for_posix_shell(text), quoted);
    // Round trip: the quoted word, parsed by /bin/sh, must print exactly the original text.
    EXPECT_EQ(echo_through_shell(quoted), text);
}

// it's becomes 'it'\''s': close the quote, add an escaped apostrophe, then reopen. Everything else
// here, including $(...), backticks, newlines, tabs and a leading dash, has no special meaning
// inside one pair of single quotes.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuoteForPosixShellTest,
    ::testing::Values(QuoteCase{"/opt/Tomiza/tomiza", "'/opt/Tomiza/tomiza'"},
                      QuoteCase{"it's", R"('it'\''s')"}, QuoteCase{"''", R"(''\'''\''')"},
                      QuoteCase{"$(touch /tmp/x) `id` \"$HOME\" \\n ; & | * ?",
                                "'$(touch /tmp/x) `id` \"$HOME\" \\n ; & | * ?'"},
                      QuoteCase{"line\nbreak\ttab", "'line\nbreak\ttab'"},
                      QuoteCase{"-rf", "'-rf'"},
                      QuoteCase{"Ayşe'nin klasörü", R"('Ayşe'\''nin klasörü')"}));

// Expects a kill -0 loop of at most 40 checks 75 ms apart, the installer run with /S, a 0.12 s
// pause, and exec of the program with descriptor 9 closed by 9<&-. The $(x) in the program path
// stays literal inside its quotes.
TEST(BuildPosixInstallScript, WaitsRunsTheInstallerSilentlyAndStartsTheOldPath) {
    EXPECT_EQ(build_posix_install_script(31337, "/home/o'neil/.local/share/Tomiza/updates/Tomiza-0.4.0-setup.exe",
                                         "/opt/Tomiza $(x)/tomiza"),
              "i=0; while [ \"$i\" -lt 40 ]; do kill -0 31337 2>/dev/null || break; sleep 0.075; i=$((i+1)); "
              "done; '/home/o'\\''neil/.local/share/Tomiza/updates/Tomiza-0.4.0-setup.exe' /S; sleep 0.12; "
              "exec '/opt/Tomiza $(x)/tomiza' 9<&-");
}

TEST(BuildPosixInstallScript, StartsTheInstallerEvenWhenTheOldProcessLivesOn) {
    // Our own pid never goes away while the script runs, so the wait has to give up by itself.
    testing::TempDir dir("it's here");
    const auto installer = dir.path() / "installer";
    const auto executable = dir.path() / "program";
    const auto log = dir.path() / "log";
    // Each says whether it holds descriptor 9, where the script receives the installer copy.
    const std::string holds_nine = "$([ -e /proc/$$/fd/9 ] && echo holds-9 || echo without-9)";
    testing::write_file(installer, "#!/bin/sh\necho \"installer $* " + holds_nine + "\" >> \"$UPDATE_LOG\"\n");
    testing::write_file(executable, "#!/bin/sh\necho \"program $# " + holds_nine + "\" >> \"$UPDATE_LOG\"\n");
    // owner_all gives the owner execute permission, so the scripts can be run directly by their
    // path.
    std::filesystem::permissions(installer, std::filesystem::perms::owner_all);
    std::filesystem::permissions(executable, std::filesystem::perms::owner_all);
    // Both scripts append to the log named by UPDATE_LOG, which the shell passes on to them
    // through the environment.
    testing::ScopedEnv env("UPDATE_LOG", log.string());

    const auto script = build_posix_install_script(static_cast<unsigned long>(getpid()), installer.string(),
                                                   executable.string());
    const auto started = std::chrono::steady_clock::now();
    // Descriptor 9 is opened on /dev/null ahead of the script, so the installer inherits it and
    // the effect of 9<&- on the program can be checked.
    const int status = std::system(("/bin/sh -c " + quote_for_posix_shell("exec 9</dev/null; " + script)).c_str());
    const auto waited = std::chrono::steady_clock::now() - started;

    // WEXITSTATUS only means something once WIFEXITED holds, so a shell killed by a signal stops
    // the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The installer gets /S and still holds descriptor 9; the program gets no arguments ($# is 0)
    // and no descriptor 9.
    EXPECT_EQ(testing::read_file(log), "installer /S holds-9\nprogram 0 without-9\n");
    // 40 waits of 75 ms; generous bounds keep this steady on a busy machine.
    EXPECT_GE(waited, std::chrono::milliseconds(2900));
    EXPECT_LT(waited, std::chrono::seconds(20));
}

}  // namespace
}  // namespace tomiza::updater
