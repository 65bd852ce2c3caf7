#pragma once

namespace tomiza::host {

// Registers the running executable as the handler of "tomiza://" links, at every start, so a
// moved executable is found again. Reports nothing; without the executable's path it does nothing.
void register_invite_protocol();

}  // namespace tomiza::host
