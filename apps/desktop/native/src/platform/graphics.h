#pragma once

#include <optional>
#include <string>

namespace tomiza::platform {

// True when the machine offers a GPU for rendering (on Linux: a render node under /dev/dri).
bool has_gpu_render_node();

// The name of the OpenGL renderer that the system's graphics stack would hand out, such as
// "llvmpipe (LLVM 15.0.6, 256 bits)". It is asked in a short-lived separate process, so that
// neither a software renderer's libraries nor a hanging driver ever reach this one; nullopt when
// no renderer could be asked. Call it while the process has a single thread.
std::optional<std::string> probe_gl_renderer();

}  // namespace tomiza::platform
