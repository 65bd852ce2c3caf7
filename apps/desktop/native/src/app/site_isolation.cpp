/*
 * Adds the engine switches for per-site render processes and blocked focus without user
 * activation.
 */
#include "app/site_isolation.h"

#include "app/engine_switches.h"

namespace tomiza::host {

void isolate_sites() {
    add_engine_switch("--site-per-process");
    add_engine_list_entry("--enable-blink-features", "BlockingFocusWithoutUserActivation");
}

}  // namespace tomiza::host
