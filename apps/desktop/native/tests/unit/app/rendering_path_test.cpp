/*
 * Tests the host's choice between GPU and software rendering and the environment it writes for
 * that choice. choose_rendering_path gets a GraphicsProbe with two lambdas, so the cases control
 * what the machine reports and also see whether the costly renderer query ran.
 * apply_rendering_path, apply_engine_process_layout and isolate_sites edit Qt and Chromium
 * variables, and the fixture saves and restores those around each test. use_engine_helper is
 * checked against a temporary folder that stands for the installation.
 */
#include "app/rendering_path.h"
#include "app/site_isolation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

using tomiza::host::apply_engine_process_layout;
using tomiza::host::apply_rendering_path;
using tomiza::host::choose_rendering_path;
using tomiza::host::GraphicsProbe;
using tomiza::host::RenderingPath;
using tomiza::host::use_engine_helper;

// One probe scenario: an optional forced setting, whether a render node exists, the renderer name
// (nullopt when it cannot be asked), the path expected, and whether the renderer query is expected
// to run.
struct ChoiceCase {
    const char* label;
    std::optional<std::string_view> forced;
    bool render_node;
    std::optional<std::string> renderer;
    RenderingPath expected;
    bool renderer_asked;
};

class ChooseRenderingPath : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseRenderingPath, KeepsGlOnlyForAHardwareRenderer) {
    const auto& c = GetParam();
    bool asked = false;
    // The first lambda reports the render node; the second records that it was called before
    // returning the case's renderer.
    const GraphicsProbe probe{[&] { return c.render_node; },
                              [&] {
                                  asked = true;
                                  return c.renderer;
                              }};
    EXPECT_EQ(choose_rendering_path(c.forced, probe), c.expected);
    // Asking for the renderer starts a driver in another process: never for nothing.
    EXPECT_EQ(asked, c.renderer_asked);
}

constexpr auto gpu = RenderingPath::gpu;
constexpr auto software = RenderingPath::software;

// The cases expect a forced "gpu" or "software" (in any case) to skip the probe entirely, and an
// unknown or empty setting to fall back to detection. Without a render node the answer is software
// and the renderer is never asked. With one, a software renderer name such as llvmpipe, softpipe
// or "Software Rasterizer" gives software, any other name gives gpu, and an unanswerable query
// also keeps gpu.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseRenderingPath,
    testing::Values(
        ChoiceCase{"no_render_node", std::nullopt, false, "Mesa Intel(R) UHD Graphics 620", software, false},
        ChoiceCase{"hardware_renderer", std::nullopt, true, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", gpu, true},
        ChoiceCase{"llvmpipe_behind_a_render_node", std::nullopt, true, "llvmpipe (LLVM 15.0.6, 256 bits)", software, true},
        ChoiceCase{"softpipe", std::nullopt, true, "softpipe", software, true},
        ChoiceCase{"classic_software_rasterizer", std::nullopt, true, "Software Rasterizer", software, true},
        ChoiceCase{"renderer_cannot_be_asked_keeps_gl", std::nullopt, true, std::nullopt, gpu, true},
        ChoiceCase{"forced_software_on_a_gpu", "software", true, "NVIDIA GeForce RTX 3060/PCIe/SSE2", software, false},
        ChoiceCase{"forced_gpu_without_render_node", "gpu", false, std::nullopt, gpu, false},
        ChoiceCase{"forced_in_capitals", "GPU", false, std::nullopt, gpu, false},
        ChoiceCase{"unknown_setting_detects", "auto", false, std::nullopt, software, false},
        ChoiceCase{"empty_setting_detects", "", true, "llvmpipe (LLVM 15.0.6, 128 bits)", software, true}),
    [](const testing::TestParamInfo<ChoiceCase>& p) { return std::string(p.param.label); });

// The variables the software path sets, saved and put back around each case.
class ApplyRenderingPath : public testing::Test {
protected:
    // The three variables apply_rendering_path may touch; only these are saved and restored.
    static constexpr const char* names[] = {"QT_QUICK_BACKEND", "QT_XCB_GL_INTEGRATION", "QTWEBENGINE_CHROMIUM_FLAGS"};

    // Each case starts with all three unset, whatever the environment of the test runner holds.
    void SetUp() override {
        for (const char* name : names) {
            if (const char* value = std::getenv(name)) m_saved[name] = value;
            unsetenv(name);
        }
    }
    // Values present before the test come back; variables that were unset are unset again.
    void TearDown() override {
        for (const char* name : names) {
            const auto saved = m_saved.find(name);
            if (saved != m_saved.end()) {
                setenv(name, saved->second.c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    static std::string value(const char* name) {
        const char* text = std::getenv(name);
        // "<unset>" keeps a missing variable apart from one set to an empty string.
        return text ? text : "<unset>";
    }

    std::map<std::string, std::string> m_saved;
};

TEST_F(ApplyRenderingPath, SoftwarePathTurnsGlOffInQtAndChromium) {
    apply_rendering_path(RenderingPath::software);
    EXPECT_EQ(value("QT_QUICK_BACKEND"), "software");
    EXPECT_EQ(value("QT_XCB_GL_INTEGRATION"), "none");
    EXPECT_EQ(value("QTWEBENGINE_CHROMIUM_FLAGS"), "--disable-gpu");
}

// The user's own XCB integration is kept, and "--disable-gpu" is appended once even after two
// calls; the existing "--disable-gpu-compositing" does not count as that switch, so the match is
// on whole switches.
TEST_F(ApplyRenderingPath, SoftwarePathKeepsWhatTheUserGaveAndAddsTheSwitchOnce) {
    setenv("QT_XCB_GL_INTEGRATION", "xcb_egl", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream --disable-gpu-compositing", 1);
    apply_rendering_path(RenderingPath::software);
    apply_rendering_path(RenderingPath::software);
    EXPECT_EQ(value("QT_XCB_GL_INTEGRATION"), "xcb_egl");
    EXPECT_EQ(value("QTWEBENGINE_CHROMIUM_FLAGS"),
              "--use-fake-device-for-media-stream --disable-gpu-compositing --disable-gpu");
}

TEST_F(ApplyRenderingPath, GpuPathLeavesQtAndChromiumAsTheyAre) {
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-ui-for-media-stream", 1);
    apply_rendering_path(RenderingPath::gpu);
    EXPECT_EQ(value("QT_QUICK_BACKEND"), "<unset>");
    EXPECT_EQ(value("QT_XCB_GL_INTEGRATION"), "<unset>");
    EXPECT_EQ(value("QTWEBENGINE_CHROMIUM_FLAGS"), "--use-fake-ui-for-media-stream");
}

// apply is the function under test, given the starting QTWEBENGINE_CHROMIUM_FLAGS (nullopt leaves
// it unset), and expected the value after applying.
struct LayoutCase {
    const char* label;
    void (*apply)();
    std::optional<std::string> given;
    std::string expected;
};

class EngineSwitches : public ApplyRenderingPath, public testing::WithParamInterface<LayoutCase> {};

TEST_P(EngineSwitches, AreAddedBehindTheUsersAndOnlyOnce) {
    const auto& c = GetParam();
    if (c.given) setenv("QTWEBENGINE_CHROMIUM_FLAGS", c.given->c_str(), 1);
    // Applied twice with the same expected result, so a second call must add nothing.
    c.apply();
    EXPECT_EQ(value("QTWEBENGINE_CHROMIUM_FLAGS"), c.expected);
    c.apply();
    EXPECT_EQ(value("QTWEBENGINE_CHROMIUM_FLAGS"), c.expected);
}

// Function pointers to both switch-adding functions, so one table can cover them.
constexpr auto layout = &apply_engine_process_layout;
constexpr auto sites = &tomiza::host::isolate_sites;

// The cases expect the user's switches to stay in front and the new ones to follow. A feature is
// merged into the last existing "--disable-features=" list, or fills an empty list, rather than
// opening a new one. A feature name is matched whole, so "AudioServiceOutOfProcessX" does not
// count as "AudioServiceOutOfProcess". When both switches are already there, the value stays as
// given.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineSwitches,
    testing::Values(
        LayoutCase{"process_layout_nothing_given", layout, std::nullopt, "--no-unsandboxed-zygote --disable-features=AudioServiceOutOfProcess"},
        LayoutCase{"process_layout_other_switches_stay_in_front", layout, "--use-fake-device-for-media-stream --enable-features=Foo",
                   "--use-fake-device-for-media-stream --enable-features=Foo --no-unsandboxed-zygote --disable-features=AudioServiceOutOfProcess"},
        // Chromium keeps only the last list of a switch given twice: a second list would drop the user's.
        LayoutCase{"process_layout_joins_the_users_list", layout, "--disable-features=Translate --js-flags=--expose-gc",
                   "--disable-features=Translate,AudioServiceOutOfProcess --js-flags=--expose-gc --no-unsandboxed-zygote"},
        LayoutCase{"process_layout_joins_the_list_that_counts", layout, "--disable-features=A --disable-features=B",
                   "--disable-features=A --disable-features=B,AudioServiceOutOfProcess --no-unsandboxed-zygote"},
        LayoutCase{"process_layout_fills_an_empty_list", layout, "--disable-features=", "--disable-features=AudioServiceOutOfProcess --no-unsandboxed-zygote"},
        LayoutCase{"process_layout_already_given", layout, "--no-unsandboxed-zygote --disable-features=Translate,AudioServiceOutOfProcess",
                   "--no-unsandboxed-zygote --disable-features=Translate,AudioServiceOutOfProcess"},
        LayoutCase{"process_layout_a_longer_name_is_another_feature", layout, "--disable-features=AudioServiceOutOfProcessX",
                   "--disable-features=AudioServiceOutOfProcessX,AudioServiceOutOfProcess --no-unsandboxed-zygote"},
        LayoutCase{"site_isolation_nothing_given", sites, std::nullopt, "--site-per-process --enable-blink-features=BlockingFocusWithoutUserActivation"},
        // A second list would make the engine drop the user's own blink features.
        LayoutCase{"site_isolation_joins_the_users_list", sites, "--enable-blink-features=CSSFoo",
                   "--enable-blink-features=CSSFoo,BlockingFocusWithoutUserActivation --site-per-process"}),
    [](const testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.label); });

// A folder standing for the host's installation, and the helper variable saved and put back.
class EngineHelper : public testing::Test {
protected:
    // The folder is named after the running test and cleared first, so leftovers from an earlier
    // run cannot place a helper by accident; the helper variable starts unset.
    void SetUp() override {
        if (const char* value = std::getenv(tomiza::host::engine_helper_variable)) m_saved = value;
        unsetenv(tomiza::host::engine_helper_variable);
        m_folder = std::filesystem::temp_directory_path() /
                   ("engine-helper-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_folder);
        if (m_saved) {
            setenv(tomiza::host::engine_helper_variable, m_saved->c_str(), 1);
        } else {
            unsetenv(tomiza::host::engine_helper_variable);
        }
    }
    // Writes a regular file under the helper's name; its content does not matter, only that a file
    // is there.
    void place_helper() const { std::ofstream(m_folder / tomiza::host::engine_helper_name) << "program"; }
    static std::string value() {
        const char* text = std::getenv(tomiza::host::engine_helper_variable);
        return text ? text : "<unset>";
    }

    std::filesystem::path m_folder;
    std::optional<std::string> m_saved;
};

TEST_F(EngineHelper, TheHelperBesideTheExecutableIsUsed) {
    place_helper();
    // The executable path need not exist; the helper is looked for in the folder that contains it.
    use_engine_helper(m_folder / "tomiza");
    EXPECT_EQ(value(), (m_folder / tomiza::host::engine_helper_name).string());
}

TEST_F(EngineHelper, WithoutAHelperQtKeepsItsOwn) {
    use_engine_helper(m_folder / "tomiza");
    EXPECT_EQ(value(), "<unset>");
    // A folder of that name is no program.
    std::filesystem::create_directories(m_folder / tomiza::host::engine_helper_name);
    use_engine_helper(m_folder / "tomiza");
    EXPECT_EQ(value(), "<unset>");
    // Without a known executable path, the variable is left alone.
    use_engine_helper(std::nullopt);
    EXPECT_EQ(value(), "<unset>");
}

TEST_F(EngineHelper, TheUsersOwnProgramStays) {
    place_helper();
    // A variable the user already set wins over a helper placed beside the executable.
    setenv(tomiza::host::engine_helper_variable, "/opt/engine/process", 1);
    use_engine_helper(m_folder / "tomiza");
    EXPECT_EQ(value(), "/opt/engine/process");
}

}  // namespace
