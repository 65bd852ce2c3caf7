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
                      NameCase{"özel ğüşiöç.png", "özel ğüşiöç.png"}));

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
