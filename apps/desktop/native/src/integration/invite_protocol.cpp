/*
 * Registers the running executable as the link handler, and quietly does nothing when its path
 * cannot be read.
 */
#include "integration/invite_protocol.h"

#include "platform/desktop_registration.h"
#include "platform/paths.h"

namespace tomiza::host {

void register_invite_protocol() {
    if (const auto executable = platform::executable_path()) platform::register_invite_link_handler(*executable);
}

}  // namespace tomiza::host
