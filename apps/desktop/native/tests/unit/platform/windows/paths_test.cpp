/*
 * Checks the path queries. local_app_data_dir depends only on LOCALAPPDATA, and executable_path
 * gives absolute paths, including a child's exact path through blanks and non-ASCII folders.
 * read_growing must return whole module names of every length up to the system limit. The child
 * cases use the argv recorder, whose "exe" field comes from executable_path inside the child.
 */
#include "platform/paths.h"

#include "platform/child_process.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/windows/module_file_name.h"
#include "platform/windows/wide_text.h"
#include "wine_test_support.h"

namespace tomiza::platform {
namespace {

using windows::from_wide;

TEST(LocalAppDataDir, OnlyTheVariableCounts) {
    {
        wine_test::ScopedEnv env(L"LOCALAPPDATA", L"C:\\Users\\A User\\AppData\\Local");
        EXPECT_EQ(local_app_data_dir(), std::filesystem::path(L"C:\\Users\\A User\\AppData\\Local"));
    }
    {
        // Set but empty: the working directory, not "no folder".
        wine_test::ScopedEnv env(L"LOCALAPPDATA", L"");
        EXPECT_EQ(local_app_data_dir(), std::filesystem::path());
    }
    {
        wine_test::ScopedEnv env(L"LOCALAPPDATA", std::nullopt);
        // Unset gives nullopt, with no fallback to another source.
        EXPECT_EQ(local_app_data_dir(), std::nullopt);
    }
}

TEST(ExecutablePath, IsThisProgramsFullPath) {
    const auto path = executable_path();
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->is_absolute());
    // equivalent needs both paths to exist and compares the files they name, so two spellings of
    // the same file still pass.
    EXPECT_TRUE(std::filesystem::equivalent(*path, wine_test::binary_dir() / path->filename()));
    EXPECT_EQ(current_process_id(), GetCurrentProcessId());
}

struct PlacementCase {
    const char* name;
    std::wstring folder;
};

class ExecutablePathPlacement : public testing::TestWithParam<PlacementCase> {};

// A program placed in an unusual folder reports that folder exactly, as UTF-8 text.
TEST_P(ExecutablePathPlacement, ChildReportsWhereItLies) {
    wine_test::ScratchDir dir;
    // The folder parameter may name nested folders, which create_directories makes level by level.
    const auto program = dir.path() / GetParam().folder / L"tomiza.exe";
    std::filesystem::create_directories(program.parent_path());
    wine_test::install_recorder(program);
    wine_test::ScopedEnv record(L"TOMIZA_RECORD_DIR", dir.path().native());

    ASSERT_EQ(run_and_wait({from_wide(program.native()), {}}), 0);
    const auto records = wine_test::read_records(dir.path(), L"tomiza");
    ASSERT_EQ(records.size(), 1u);
    // The recorder converts its path with from_wide, so this compares UTF-8 text byte for byte,
    // including the Turkish letters.
    EXPECT_EQ(records[0]["exe"].get<std::string>(), from_wide(program.native()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExecutablePathPlacement,
    testing::Values(PlacementCase{"blanks", L"Program Files\\Tomiza App"},
                    PlacementCase{"turkish_letters", L"Uygulamalar \u011E\u00FC\u015F\u0130"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Wine cannot start a program from beyond MAX_PATH, so the growing read is checked against a stand-in
// with GetModuleFileNameW's contract: truncate, terminate, answer the buffer's size.
class GrowingRead : public testing::TestWithParam<std::size_t> {};

TEST_P(GrowingRead, ReadsNamesOfEveryLengthWhole) {
    // The name is exactly GetParam() characters long: "C:\" plus GetParam() - 3 letters. The
    // lengths straddle MAX_PATH (259, 260, 261) and reach 32767.
    const std::wstring name = L"C:\\" + std::wstring(GetParam() - 3, L'x');
    int calls = 0;
    // name.size() < size means the name and its terminator both fit. For example, a 260-character
    // name in a 260-character buffer returns 260, the buffer size, which tells read_growing to
    // grow.
    const auto read = windows::read_growing([&](wchar_t* buffer, DWORD size) -> DWORD {
        ++calls;
        const std::size_t copied = std::min<std::size_t>(name.size(), size - 1);
        std::copy_n(name.data(), copied, buffer);
        buffer[copied] = L'\0';
        return name.size() < size ? static_cast<DWORD>(name.size()) : size;
    });
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, name);
    // Each growth step must be large enough that even a 32767-character name needs no more than 8
    // reads.
    EXPECT_LE(calls, 8);
}

INSTANTIATE_TEST_SUITE_P(Lengths, GrowingRead, testing::Values(4, 259, 260, 261, 520, 600, 4096, 32767));

TEST(GrowingReadFailures, FailureAndNamesBeyondTheSystemLimitGiveNothing) {
    // A reader that answers 0 signals failure, which must give nullopt.
    EXPECT_EQ(windows::read_growing([](wchar_t*, DWORD) -> DWORD { return 0; }), std::nullopt);
    // A reader that always fills the buffer never fits, so read_growing must stop at its limit and
    // give nullopt instead of growing forever.
    EXPECT_EQ(windows::read_growing([](wchar_t* buffer, DWORD size) -> DWORD {
                  buffer[size - 1] = L'\0';
                  return size;  // never fits
              }),
              std::nullopt);
}

}  // namespace
}  // namespace tomiza::platform
