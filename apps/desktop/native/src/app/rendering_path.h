#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tomiza::host {

// How the window and the web view draw: through the GPU's OpenGL, or on the CPU without any GL.
// A software OpenGL (Mesa's llvmpipe and its kin) costs far more memory and CPU than drawing
// without GL at all, so it is never chosen.
enum class RenderingPath { gpu, software };

// The environment setting that forces a path: "gpu" or "software"; anything else lets the
// machine's graphics decide.
inline constexpr const char* rendering_path_variable = "TOMIZA_RENDERING";

// What the choice needs to know of the machine. Asking for the renderer is costly (it starts a
// driver), so it is asked only when a GPU is there at all.
struct GraphicsProbe {
    std::function<bool()> has_gpu_render_node;
    std::function<std::optional<std::string>()> gl_renderer;
};

// True for the names of OpenGL renderers that draw on the CPU.
bool is_software_renderer(std::string_view renderer);

// The forced path when the setting names one; otherwise the GPU path only with a render node
// and a renderer that is not a software one. A GPU whose renderer cannot be asked keeps GL.
RenderingPath choose_rendering_path(std::optional<std::string_view> forced, const GraphicsProbe& probe);

// Tells Qt and Chromium how to draw; settings the user already gave are left as they are.
// Must run before the application object exists.
void apply_rendering_path(RenderingPath path);

// Leaves out the web engine's helper processes that only hold memory here: its unsandboxed zygote,
// and the audio service's own process (the service runs in the main process instead). Sandboxed
// processes stay as they are, and the user's own switches stay in front. Must run before the
// application object exists.
void apply_engine_process_layout();

// The program beside the host's executable that the web engine's helper processes start from in
// place of Qt's own (built from src/engine_helper), and the variable through which Qt is told.
inline constexpr const char* engine_helper_name = "tomiza-engine-helper";
inline constexpr const char* engine_helper_variable = "QTWEBENGINEPROCESS_PATH";

// Points the engine at the helper program beside `executable` when it is there and the user named
// no program of their own; otherwise Qt's own starts the helpers. Must run before the application
// object exists.
void use_engine_helper(const std::optional<std::filesystem::path>& executable);

// Chooses the path for this machine and this environment and applies it: the run sequence's one
// call, made while the process still has a single thread.
RenderingPath prepare_rendering_path();

}  // namespace tomiza::host
