#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tomiza::assets {

// One directive of the policy with its sources, in the order they are written.
struct CspDirective {
    std::string name;
    std::vector<std::string> sources;
};

// The policy text: directives joined by "; ", sources by one blank, with the hash sources added
// to the end of script-src.
std::string content_security_policy(const std::vector<CspDirective>& directives,
                                    const std::vector<std::string>& script_hashes);

// The page with <meta http-equiv="Content-Security-Policy"> as the first thing inside <head>,
// so the policy covers every script and frame the page declares. A page without <head> gets it
// at its very start.
std::string insert_csp_meta(std::string_view html, std::string_view policy);

}  // namespace tomiza::assets
