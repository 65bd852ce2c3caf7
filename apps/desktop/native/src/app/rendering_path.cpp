#include "app/rendering_path.h"

#include "app/engine_switches.h"
#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace tomiza::host {
namespace {

std::string lower_case(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void set_unless_given(const char* name, const char* value) { setenv(name, value, 0); }

}  // namespace

bool is_software_renderer(std::string_view renderer) {
    static constexpr std::array<std::string_view, 4> software_names{"llvmpipe", "softpipe", "swrast", "software"};
    const std::string lower = lower_case(renderer);
    return std::any_of(software_names.begin(), software_names.end(),
                       [&lower](std::string_view name) { return lower.find(name) != std::string::npos; });
}

RenderingPath choose_rendering_path(std::optional<std::string_view> forced, const GraphicsProbe& probe) {
    if (forced) {
        const std::string choice = lower_case(*forced);
        if (choice == "gpu") return RenderingPath::gpu;
        if (choice == "software") return RenderingPath::software;
    }
    if (!probe.has_gpu_render_node()) return RenderingPath::software;
    const auto renderer = probe.gl_renderer();
    return renderer && is_software_renderer(*renderer) ? RenderingPath::software : RenderingPath::gpu;
}

void apply_rendering_path(RenderingPath path) {
    // The allocator's thresholds, which both paths need, were set before (platform::tune_allocator).
    if (path == RenderingPath::gpu) return;
    // Qt Quick (which hosts the web view's output) draws with its software backend, the X11
    // platform loads no GL at all, and Chromium composites on the CPU.
    set_unless_given("QT_QUICK_BACKEND", "software");
    set_unless_given("QT_XCB_GL_INTEGRATION", "none");
    add_engine_switch("--disable-gpu");
}

void apply_engine_process_layout() {
    // Chromium keeps a second zygote, without a sandbox, from the start for helpers that run
    // unsandboxed. It holds its own relocated copy of the engine library and whatever its start
    // touched (8-10 MB of the tree) while nothing is forked from it; without it such a helper is
    // started directly. Renderers still come from the sandboxed zygote.
    add_engine_switch("--no-unsandboxed-zygote");
    // The audio service otherwise runs in a helper process of its own from the first call on, as
    // unconfined as the main process, so running it there confines nothing less and saves that
    // process (about 9 MB in a call).
    add_engine_list_entry("--disable-features", "AudioServiceOutOfProcess");
}

void use_engine_helper(const std::optional<std::filesystem::path>& executable) {
    if (!executable || environment(engine_helper_variable)) return;
    const auto helper = executable->parent_path() / engine_helper_name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(helper, error)) return;
    setenv(engine_helper_variable, helper.c_str(), 0);
}

RenderingPath prepare_rendering_path() {
    const auto forced = environment(rendering_path_variable);
    const RenderingPath path = choose_rendering_path(
        forced ? std::optional<std::string_view>(*forced) : std::nullopt,
        GraphicsProbe{platform::has_gpu_render_node, platform::probe_gl_renderer});
    apply_rendering_path(path);
    return path;
}

}  // namespace tomiza::host
