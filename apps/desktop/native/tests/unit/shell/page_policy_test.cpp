#include "shell/app_page.h"
#include "shell/web_profile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tomiza::host {
namespace {

struct FeatureCase {
    const char* origin;
    QWebEnginePage::Feature feature;
    bool granted;
};

class FeaturePermissions : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(FeaturePermissions, AreGrantedToTheAppOriginsMediaOnly) {
    EXPECT_EQ(is_granted_feature(QUrl(GetParam().origin), GetParam().feature, "tomiza-app://localhost"), GetParam().granted)
        << GetParam().origin << " " << GetParam().feature;
}

INSTANTIATE_TEST_SUITE_P(
    OriginsAndFeatures, FeaturePermissions,
    ::testing::Values(FeatureCase{"tomiza-app://localhost/", QWebEnginePage::MediaAudioCapture, true},
                      FeatureCase{"tomiza-app://localhost", QWebEnginePage::MediaVideoCapture, true},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::MediaAudioVideoCapture, true},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::DesktopVideoCapture, true},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::DesktopAudioVideoCapture, true},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::Notifications, true},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::Geolocation, false},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::MouseLock, false},
                      FeatureCase{"https://www.youtube.com/", QWebEnginePage::MediaAudioCapture, false},
                      FeatureCase{"https://player.twitch.tv/", QWebEnginePage::Notifications, false},
                      FeatureCase{"tomiza-app://other/", QWebEnginePage::MediaAudioCapture, false},
                      FeatureCase{"http://localhost/", QWebEnginePage::MediaAudioCapture, false}));

TEST(SystemBrowser, TakesOnlyWebAddresses) {
    EXPECT_TRUE(opens_in_system_browser(QUrl("https://www.youtube.com/watch?v=jfKfPfyJRdk")));
    EXPECT_TRUE(opens_in_system_browser(QUrl("http://127.0.0.1:8080/")));
    EXPECT_FALSE(opens_in_system_browser(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(opens_in_system_browser(QUrl("tomiza-app://localhost/index.html")));
    EXPECT_FALSE(opens_in_system_browser(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(opens_in_system_browser(QUrl("tomiza://invite/abc")));
}

TEST(WebDataFolder, IsTheIdentifiersFolderInLocalAppData) {
    ::setenv("LOCALAPPDATA", "/tmp/tomiza-lad", 1);
    EXPECT_EQ(web_data_folder("com.oskavendrile.tomiza"), std::filesystem::path("/tmp/tomiza-lad/com.oskavendrile.tomiza"));
    // An empty value means the working directory, made absolute for the web engine.
    ::setenv("LOCALAPPDATA", "", 1);
    EXPECT_EQ(web_data_folder("com.oskavendrile.tomiza"), std::filesystem::current_path() / "com.oskavendrile.tomiza");
    ::unsetenv("LOCALAPPDATA");
}

}  // namespace
}  // namespace tomiza::host
