/*
 * Checks the download helpers. safe_download_name reduces a suggested name to one file name: it
 * drops path parts, control and bidirectional characters and repeated dots, replaces reserved
 * characters with '_', and caps the length at max_download_name_bytes while keeping the extension.
 * unique_download_path adds " (n)" before the extension until the name is free in the folder.
 * is_app_object_url accepts only blob URLs of the given origin.
 */
#include "shell/downloads.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tomiza::host {
namespace {

struct NameCase {
    const char* suggested;
    const char* safe;
};

class SafeDownloadNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeDownloadNames, StayInsideTheDownloadFolder) { EXPECT_EQ(safe_download_name(GetParam().suggested), GetParam().safe); }

// Only the last path segment survives, and leading or trailing blanks and dots are trimmed, so
// "../../.bashrc" gives "bashrc". A name left empty, such as "..", "" or "a/", becomes
// "indirilen-dosya". Each of ?<>:* becomes one '_', and non-ASCII letters are kept.
INSTANTIATE_TEST_SUITE_P(
    Suggestions, SafeDownloadNames,
    ::testing::Values(NameCase{"tomiza-sohbet-kuzey.txt", "tomiza-sohbet-kuzey.txt"},
                      NameCase{"tomiza-verilerim-2025-01-31.json", "tomiza-verilerim-2025-01-31.json"},
                      NameCase{"../../.bashrc", "bashrc"},
                      NameCase{"..\\..\\Windows\\win.ini", "win.ini"},
                      NameCase{"/etc/passwd", "passwd"},
                      NameCase{"..", "indirilen-dosya"},
                      NameCase{"", "indirilen-dosya"},
                      NameCase{"a/", "indirilen-dosya"},
                      NameCase{"rapor..txt", "rapor.txt"},
                      NameCase{"a....b", "a.b"},
                      NameCase{"line\nbreak\t.txt", "linebreak.txt"},
                      NameCase{"nul\x01\x7f.txt", "nul.txt"},
                      NameCase{"what?<is>:this*.txt", "what__is__this_.txt"},
                      NameCase{"  .gizli. ", "gizli"},
                      NameCase{"özel ğüşiöç.png", "özel ğüşiöç.png"},
                      // Bidirectional controls go: the name reads in the order its letters stand.
                      NameCase{"fatura\u202Efdp.sh", "faturafdp.sh"},
                      NameCase{"\u2067rapor\u2069\u200F\u200E\u061C\u202A\u202B\u202C\u202D.txt", "rapor.txt"},
                      NameCase{"\u202E", "indirilen-dosya"},
                      NameCase{"a\u202E..\u202E/b.txt", "b.txt"}));

// Builds long names by bytes. "ş" is two bytes in UTF-8, so 150 of them make 300 bytes.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

struct LongNameCase {
    const char* what;
    std::string suggested;
    std::string safe;
};

class LongDownloadNames : public ::testing::TestWithParam<LongNameCase> {};

TEST_P(LongDownloadNames, AreShortenedKeepingTheExtension) {
    const std::string safe = safe_download_name(GetParam().suggested);
    EXPECT_EQ(safe, GetParam().safe) << GetParam().what;
    // Every expected result is 200 bytes or fewer: 196 a's plus ".pdf", 98 two-byte letters plus
    // ".txt", or 200 c's when there is no extension. The 300-letter "extension" is cut like a
    // plain name. In the last case the shortened part ends on the dots, which are not kept.
    EXPECT_LE(safe.size(), max_download_name_bytes) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Names, LongDownloadNames,
    ::testing::Values(LongNameCase{"304 letters", repeated("a", 300) + ".pdf", repeated("a", 196) + ".pdf"},
                      LongNameCase{"exactly the limit", repeated("b", 196) + ".pdf", repeated("b", 196) + ".pdf"},
                      // Two-byte letters are never cut in half.
                      LongNameCase{"Turkish letters", repeated("ş", 150) + ".txt", repeated("ş", 98) + ".txt"},
                      LongNameCase{"no extension", repeated("c", 300), repeated("c", 200)},
                      LongNameCase{"an extension too long to be one", "d." + repeated("e", 300), "d." + repeated("e", 198)},
                      LongNameCase{"a cut that ends in dots", repeated("f", 195) + "......." + repeated("g", 20) + ".png",
                                   repeated("f", 195) + ".png"}));

// The folder is named by process id and cleared first, so leftovers from an earlier run cannot
// shift the numbering. A name without an extension, such as "notlar", gets " (1)" at its end.
TEST(UniqueDownloadPath, NeverOverwritesAnExistingFile) {
    const auto folder = std::filesystem::temp_directory_path() / ("tomiza-downloads-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    EXPECT_EQ(unique_download_path(folder, "rapor.txt"), folder / "rapor.txt");
    std::ofstream(folder / "rapor.txt") << "1";
    EXPECT_EQ(unique_download_path(folder, "rapor.txt"), folder / "rapor (1).txt");
    std::ofstream(folder / "rapor (1).txt") << "2";
    EXPECT_EQ(unique_download_path(folder, "rapor.txt"), folder / "rapor (2).txt");
    std::ofstream(folder / "notlar") << "3";
    EXPECT_EQ(unique_download_path(folder, "notlar"), folder / "notlar (1)");
    std::filesystem::remove_all(folder);
}

// The origin must be followed by '/', so a host that only begins with "localhost" is rejected.
// URLs that do not start with "blob:" are rejected whatever they point to.
TEST(AppObjectUrls, AreOnlyThoseOfTheAppOrigin) {
    const QString origin = "tomiza-app://localhost";
    EXPECT_TRUE(is_app_object_url("blob:tomiza-app://localhost/3f1c-22", origin));
    EXPECT_FALSE(is_app_object_url("blob:https://www.youtube.com/3f1c-22", origin));
    EXPECT_FALSE(is_app_object_url("blob:tomiza-app://localhost.evil/3f1c", origin));
    EXPECT_FALSE(is_app_object_url("https://cdn.example/file.exe", origin));
    EXPECT_FALSE(is_app_object_url("data:text/plain,hi", origin));
}

}  // namespace
}  // namespace tomiza::host
