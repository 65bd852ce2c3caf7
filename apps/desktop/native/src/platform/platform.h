#pragma once

// The small interfaces through which shared code reaches the operating system. Each concern has a
// header of its own beside this one; the backend in linux/ or windows/ implements it.
#include "platform/child_process.h"
#include "platform/paths.h"
#include "platform/update_platform.h"
#include "platform/key_state.h"
#include "platform/memory_trim.h"
#include "platform/os_info.h"
#include "platform/precise_sleep.h"
#include "platform/process_snapshot.h"
#include "platform/stack_thread.h"
#include "platform/termination.h"
