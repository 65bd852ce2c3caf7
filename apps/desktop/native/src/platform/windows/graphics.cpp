#include "platform/graphics.h"

namespace tomiza::platform {

// The Windows web view chooses its own rendering path: a GPU counts as there, and no renderer
// needs to be asked.
bool has_gpu_render_node() { return true; }

std::optional<std::string> probe_gl_renderer() { return std::nullopt; }

}  // namespace tomiza::platform
