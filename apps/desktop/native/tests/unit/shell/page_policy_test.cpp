/*
 * Tests the page policy helpers as pure functions over URLs. They decide which features a frame's
 * origin may use given the window's top document, which sub-frame loads of the app are refused,
 * what counts as an app address, the wording of the screen-share question, which links go to the
 * system browser, and where web data is stored. Each table row is one input with its expected
 * answer, and the inputs are printed on failure.
 */
#include "shell/app_page.h"
#include "shell/app_scheme.h"
#include "shell/frame_guard.h"
#include "shell/web_profile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tomiza::host {
namespace {

struct FeatureCase {
    const char* origin;
    QWebEnginePage::Feature feature;
    FeatureAnswer answer;
    // The document the window shows.
    const char* top = "tomiza-app://localhost/index.html";
};

class FeaturePermissions : public ::testing::TestWithParam<FeatureCase> {};

// top defaults to the app's index page, so only the framed rows set it.
TEST_P(FeaturePermissions, GrantTheAppOriginsMediaAndAskBeforeScreenCapture) {
    EXPECT_EQ(answer_feature(QUrl(GetParam().origin), QUrl(GetParam().top), GetParam().feature), GetParam().answer)
        << GetParam().origin << " " << GetParam().feature << " in " << GetParam().top;
}

constexpr auto grant = FeatureAnswer::grant;
constexpr auto ask = FeatureAnswer::ask_user;
constexpr auto deny = FeatureAnswer::deny;

INSTANTIATE_TEST_SUITE_P(
    OriginsAndFeatures, FeaturePermissions,
    ::testing::Values(FeatureCase{"tomiza-app://localhost/", QWebEnginePage::MediaAudioCapture, grant},
                      FeatureCase{"tomiza-app://localhost", QWebEnginePage::MediaVideoCapture, grant},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::MediaAudioVideoCapture, grant},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::DesktopVideoCapture, ask},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::DesktopAudioVideoCapture, ask},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::Notifications, grant},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::Geolocation, deny},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::MouseLock, deny},
                      FeatureCase{"https://www.youtube.com/", QWebEnginePage::MediaAudioCapture, deny},
                      FeatureCase{"https://www.youtube.com/", QWebEnginePage::DesktopVideoCapture, deny},
                      FeatureCase{"https://player.twitch.tv/", QWebEnginePage::Notifications, deny},
                      FeatureCase{"tomiza-app://other/", QWebEnginePage::MediaAudioCapture, deny},
                      FeatureCase{"http://localhost/", QWebEnginePage::MediaAudioCapture, deny},
                      FeatureCase{"tomiza-app://localhost:8080/", QWebEnginePage::MediaAudioCapture, deny},
                      // The app framed inside a page of another origin gets nothing.
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::MediaAudioVideoCapture, deny, "http://127.0.0.1:9/phish.html"},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::DesktopVideoCapture, deny, "https://www.youtube.com/"},
                      FeatureCase{"tomiza-app://localhost/", QWebEnginePage::Notifications, deny, "about:blank"}));

struct FrameCase {
    const char* what;
    QWebEngineUrlRequestInfo::ResourceType type;
    const char* requested;
    const char* initiator;
    bool refused;
};

class AppFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(AppFrames, AreRefusedInsideDocumentsOfOtherOrigins) {
    EXPECT_EQ(refuses_app_frame(GetParam().type, QUrl(GetParam().requested), QUrl(GetParam().initiator)), GetParam().refused)
        << GetParam().what;
}

constexpr auto sub_frame = QWebEngineUrlRequestInfo::ResourceTypeSubFrame;

// A sub-frame request is refused only when it loads an app address and its initiator is not the
// app origin, which includes the opaque initiator "null". These pass: the app framing itself or
// another site, another site framing its own pages, the main frame with an empty initiator, and
// the app's scripts.
INSTANTIATE_TEST_SUITE_P(
    Requests, AppFrames,
    ::testing::Values(FrameCase{"a player's frame of the app", sub_frame, "tomiza-app://localhost/index.html?invite=X", "https://www.youtube.com", true},
                      FrameCase{"a loopback page's frame of the app", sub_frame, "tomiza-app://localhost/", "http://127.0.0.1:9", true},
                      FrameCase{"an opaque frame's frame of the app", sub_frame, "tomiza-app://localhost/", "null", true},
                      FrameCase{"the app's own frame of itself", sub_frame, "tomiza-app://localhost/x.html", "tomiza-app://localhost", false},
                      FrameCase{"the app's player frame", sub_frame, "https://www.youtube.com/embed/x", "tomiza-app://localhost", false},
                      FrameCase{"a player's own frame", sub_frame, "https://www.youtube.com/x", "https://www.youtube.com", false},
                      FrameCase{"the window's page", QWebEngineUrlRequestInfo::ResourceTypeMainFrame, "tomiza-app://localhost/", "", false},
                      FrameCase{"a script the app loads", QWebEngineUrlRequestInfo::ResourceTypeScript, "tomiza-app://localhost/a.js", "tomiza-app://localhost", false}));

// The scheme must be the app scheme and the host must be exactly localhost, with no user info. A
// host that only begins with localhost, plain http to localhost, about: and data: are all
// rejected.
TEST(MainFrame, StaysOnTheAppOrigin) {
    EXPECT_TRUE(is_app_address(QUrl("tomiza-app://localhost/index.html?invite=MASA42")));
    EXPECT_TRUE(is_app_address(QUrl("tomiza-app://localhost")));
    EXPECT_FALSE(is_app_address(QUrl("tomiza-app://localhost.evil/index.html")));
    EXPECT_FALSE(is_app_address(QUrl("tomiza-app://user@localhost/index.html")));
    EXPECT_FALSE(is_app_address(QUrl("http://localhost/index.html")));
    EXPECT_FALSE(is_app_address(QUrl("http://127.0.0.1:9/phish.html")));
    EXPECT_FALSE(is_app_address(QUrl("about:blank")));
    EXPECT_FALSE(is_app_address(QUrl("data:text/html,x")));
}

// says holds text the question must contain, and never_says holds text it must not contain.
struct QuestionCase {
    const char* attached;
    std::vector<ScreenDescription> screens;
    std::vector<const char*> says;
    std::vector<const char*> never_says;
};

class ScreenShareQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(ScreenShareQuestion, SaysWhatWillBeShared) {
    const QString question = screen_share_question(GetParam().screens);
    for (const char* words : GetParam().says) EXPECT_TRUE(question.contains(QString::fromUtf8(words))) << question.toStdString();
    for (const char* words : GetParam().never_says) EXPECT_FALSE(question.contains(QString::fromUtf8(words))) << question.toStdString();
}

// With one screen, or none known, the question names no screen. With two, it states the count and
// names only the primary screen, with its name and size.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenShareQuestion,
    ::testing::Values(
        QuestionCase{"one", {{"HDMI-1", QSize(1920, 1080), true}}, {"ekranınızın tamamını"}, {"HDMI-1", "birincil"}},
        QuestionCase{"none known", {}, {"ekranınızın tamamını"}, {"birincil"}},
        QuestionCase{"two, the second primary",
                     {{"HDMI-1", QSize(1920, 1080), false}, {"DP-2", QSize(2560, 1440), true}},
                     {"2 ekranınız bağlı", "birincil ekranınızın (DP-2, 2560×1440) tamamını"},
                     {"HDMI-1"}}));

// Only http and https addresses qualify, loopback ones included. file, the app scheme, javascript
// and the app's own link scheme do not.
TEST(SystemBrowser, TakesOnlyWebAddresses) {
    EXPECT_TRUE(opens_in_system_browser(QUrl("https://www.youtube.com/watch?v=jfKfPfyJRdk")));
    EXPECT_TRUE(opens_in_system_browser(QUrl("http://127.0.0.1:8080/")));
    EXPECT_FALSE(opens_in_system_browser(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(opens_in_system_browser(QUrl("tomiza-app://localhost/index.html")));
    EXPECT_FALSE(opens_in_system_browser(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(opens_in_system_browser(QUrl("tomiza://invite/abc")));
}

// The folder is the identifier appended to LOCALAPPDATA, here under /tmp/tomiza-lad. The variable
// is removed at the end, so later tests see it unset.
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
