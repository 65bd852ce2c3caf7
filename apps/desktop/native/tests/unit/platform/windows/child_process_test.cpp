/*
 * Checks the child-process layer against the system splitter and against real children. Each child
 * is the argv recorder installed under a chosen name: it appends one JSON line per run to the
 * folder in TOMIZA_RECORD_DIR and exits with TOMIZA_STUB_EXIT_CODE. So each test sets those
 * variables through ScopedEnv before starting it and reads the records back afterwards. The same
 * argument table goes through both CommandLineToArgvW and run_and_wait. Further tests cover exit
 * codes, programs that cannot start, the search path, watching with a stop callback, and detached
 * starts.
 */
#include "platform/child_process.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "platform/windows/command_line.h"
#include "platform/windows/wide_text.h"
#include "wine_test_support.h"

namespace tomiza::platform {
namespace {

using windows::build_command_line;
using windows::from_wide;
using windows::to_wide;
using Args = std::vector<std::string>;

struct ArgvCase {
    const char* name;
    Args args;
};

// Each case targets a rule of CommandLineToArgvW. An empty argument must survive as a real empty
// entry. Backslashes are literal unless a quote follows them. Trailing backslashes inside a quoted
// argument must not swallow the closing quote. non_ascii is UTF-8 text, so it also checks the
// round trip through wide text.
const ArgvCase argv_cases[] = {
    {"plain", {"query", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "/v", "Tomiza"}},
    {"empty_argument", {"/v", "URL Protocol", "/d", "", "/f"}},
    {"only_empty", {""}},
    {"quoted_path_with_blanks", {"/d", "\"C:\\Program Files\\Tomiza App\\tomiza.exe\" \"%1\""}},
    {"backslashes_before_quotes", {"a\\\"b", "c\\\\\"d", "e\\\\\\\"", "\\\"\\\""}},
    {"trailing_backslashes", {"C:\\dir with blank\\", "C:\\plain\\", "\\\\"}},
    {"tabs_and_line_breaks", {"a\tb", "line\none", " lead", "trail "}},
    {"non_ascii", {"G\xC3\xBC" "ven", "\xC4\xB0stanbul \xC3\xA7" "ay", "\xF0\x9F\x8E\xAE"}},
    {"powershell_script", {"-Command", "Start-Process -FilePath 'C:\\a b\\it''s.exe' -ArgumentList '/S' -Wait"}},
};

class CommandLineRoundTrip : public testing::TestWithParam<ArgvCase> {};

// The system's own splitter must give back exactly what was joined.
TEST_P(CommandLineRoundTrip, SystemSplitterRestoresEveryArgument) {
    // The program path holds blanks, so argv[0] checks that the program name is quoted as well as
    // the arguments.
    const std::wstring line = to_wide(build_command_line("C:\\Program Files\\Tomiza\\tomiza.exe", GetParam().args));
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(argv, nullptr);
    Args split;
    // Starts at 1 because argv[0] is the program, which is compared on its own.
    for (int i = 1; i < count; ++i) split.push_back(from_wide(argv[i]));
    EXPECT_EQ(from_wide(argv[0]), "C:\\Program Files\\Tomiza\\tomiza.exe");
    LocalFree(argv);
    EXPECT_EQ(split, GetParam().args);
}

// And a real child, started by path with blanks, must receive them too.
TEST_P(CommandLineRoundTrip, ChildReceivesEveryArgument) {
    // The scratch folder, the subfolder and the file name all contain blanks, so run_and_wait must
    // quote the program path as well.
    wine_test::ScratchDir dir(L"tomiza child");
    const auto program = dir.path() / L"with blank" / L"echo args.exe";
    wine_test::install_recorder(program);
    wine_test::ScopedEnv record(L"TOMIZA_RECORD_DIR", dir.path().native());
    // nullopt removes the variable, so the recorder exits 0 whatever the surrounding environment
    // holds; the ASSERT_EQ on 0 relies on this.
    wine_test::ScopedEnv exit_code(L"TOMIZA_STUB_EXIT_CODE", std::nullopt);

    const auto code = run_and_wait({from_wide(program.native()), GetParam().args});
    ASSERT_EQ(code, 0);
    // Records are looked up by the stem without ".exe", matching the recorder's "<own
    // name>.jsonl".
    const auto records = wine_test::read_records(dir.path(), L"echo args");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["args"].get<Args>(), GetParam().args);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineRoundTrip, testing::ValuesIn(argv_cases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(RunAndWait, AnswersTheChildsExitCode) {
    wine_test::ScratchDir dir;
    const auto program = dir.path() / L"exits.exe";
    wine_test::install_recorder(program);
    // Each ScopedEnv ends with its iteration, so every run sees only its own code; 255 must come
    // back as 255.
    for (const int expected : {0, 1, 7, 255}) {
        wine_test::ScopedEnv exit_code(L"TOMIZA_STUB_EXIT_CODE", std::to_wstring(expected));
        EXPECT_EQ(run_and_wait({from_wide(program.native()), {}}), expected);
    }
}

TEST(RunAndWait, ProgramThatCannotStartIsNoExitCode) {
    // Both a bare name that the search path does not find and an absolute path into a missing
    // folder give nullopt, not an exit code.
    EXPECT_EQ(run_and_wait({"tomiza-no-such-program-anywhere", {"x"}}), std::nullopt);
    EXPECT_EQ(run_and_wait({"C:\\no\\such\\folder\\tool.exe", {}}), std::nullopt);
}

TEST(RunAndWait, FindsProgramsThroughTheSearchPath) {
    wine_test::ScratchDir dir;
    wine_test::install_recorder(dir.path() / L"searched-tool.exe");
    // GetEnvironmentVariableW returns the length without the terminator, and the resize keeps
    // exactly that. An unset PATH returns 0 and leaves the string empty. The scratch folder is
    // then put first so the bare name resolves there.
    std::wstring path(32768, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size())));
    wine_test::ScopedEnv search(L"PATH", dir.path().native() + L";" + path);
    wine_test::ScopedEnv record(L"TOMIZA_RECORD_DIR", dir.path().native());
    wine_test::ScopedEnv exit_code(L"TOMIZA_STUB_EXIT_CODE", L"4");

    // The name has neither a folder nor ".exe", so only the search path with extension lookup can
    // find it; exit code 4 shows the recorder was what ran.
    EXPECT_EQ(run_and_wait({"searched-tool", {"-show"}}), 4);
    const auto records = wine_test::read_records(dir.path(), L"searched-tool");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["args"].get<Args>(), Args{"-show"});
}

TEST(RunAndWatch, EndsOnItsOwnWithItsCodeOrIsKilledWhenTheWatcherSaysStop) {
    wine_test::ScratchDir dir;
    const auto program = dir.path() / L"watched.exe";
    wine_test::install_recorder(program);
    const ChildCommand command{from_wide(program.native()), {}};
    {
        wine_test::ScopedEnv exit_code(L"TOMIZA_STUB_EXIT_CODE", L"3");
        // The watcher always says continue, and without a linger the child ends by itself, so the
        // end is exited with the child's code 3.
        const auto run = run_and_watch(command, [] { return true; }, std::chrono::milliseconds(10));
        EXPECT_EQ(run.end, WatchedRun::End::exited);
        EXPECT_EQ(run.exit_code, 3);
    }
    // A 60 s linger keeps the child alive. The watcher answers false on its third call, so
    // run_and_watch must kill the child: asked is exactly 3, and the run ends well under 30 s.
    wine_test::ScopedEnv linger(L"TOMIZA_STUB_LINGER_MS", L"60000");
    int asked = 0;
    const auto started = GetTickCount64();
    const auto run = run_and_watch(command, [&] { return ++asked < 3; }, std::chrono::milliseconds(10));
    EXPECT_EQ(run.end, WatchedRun::End::stopped);
    EXPECT_EQ(asked, 3);
    EXPECT_LT(GetTickCount64() - started, 30000u);
    // A program that cannot start ends as failed, neither exited nor stopped.
    EXPECT_EQ(run_and_watch({"tomiza-no-such-program-anywhere", {}}, [] { return true; }, std::chrono::milliseconds(10)).end,
              WatchedRun::End::failed);
}

TEST(StartDetached, ReturnsAtOnceAndTheChildStillRuns) {
    wine_test::ScratchDir dir;
    const auto program = dir.path() / L"detached.exe";
    wine_test::install_recorder(program);
    wine_test::ScopedEnv record(L"TOMIZA_RECORD_DIR", dir.path().native());

    // The empty second argument checks that start_detached passes empties through like
    // run_and_wait.
    ASSERT_TRUE(start_detached({from_wide(program.native()), {"-show", ""}}));
    // start_detached returns without waiting for the child, so this waits for the record to appear
    // instead of reading it at once.
    const auto records = wine_test::wait_for_records(dir.path(), L"detached", 1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["args"].get<Args>(), (Args{"-show", ""}));
    EXPECT_FALSE(start_detached({"tomiza-no-such-program-anywhere", {}}));
}

}  // namespace
}  // namespace tomiza::platform
