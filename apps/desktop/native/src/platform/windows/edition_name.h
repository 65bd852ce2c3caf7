#pragma once

#include <optional>
#include <string>

namespace tomiza::platform::windows {

// The edition's name from the registry's "ProductName" and "CurrentBuildNumber". Windows 11 kept
// "Windows 10" in ProductName, so from build 22000 on every "Windows 10 " reads "Windows 11 ". A
// build that is not an unsigned 32-bit decimal (optional "+", digits only) changes nothing; no
// product name gives "windows".
std::string edition_name(const std::optional<std::string>& product_name, const std::optional<std::string>& build);

}  // namespace tomiza::platform::windows
