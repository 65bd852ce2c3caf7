#include "updater/release_signature.h"

namespace tomiza::updater {

// Kept in a file of its own so that a new key rebuilds only this file.
std::string_view built_in_release_key() { return TOMIZA_RELEASE_PUBLIC_KEY; }

}  // namespace tomiza::updater
