#include "platform/allocator_tuning.h"

namespace tomiza::platform {

// The Windows heap gives freed memory back by itself and takes no such settings.
void tune_allocator() {}

}  // namespace tomiza::platform
