#pragma once

#include <string>
#include <string_view>

// UTF-8 <-> UTF-16 without the system's code pages, so the same rules hold on every build host and
// a name the system hands over that is not valid UTF-16 still becomes readable text.
namespace tomiza::platform::windows {

// Invalid UTF-8 (stray continuation bytes, overlong or truncated sequences, encoded surrogates)
// becomes U+FFFD, one per maximal bad subsequence.
std::u16string utf8_to_utf16(std::string_view text);

// An unpaired surrogate becomes U+FFFD; everything else converts exactly.
std::string utf16_to_utf8(std::u16string_view text);

// Like utf16_to_utf8, but an unpaired surrogate keeps its own three-byte form (ED A0..BF xx),
// which no UTF-8 reader accepts: text that was not valid stays recognisably invalid instead of
// turning into a valid look-alike.
std::string utf16_to_wtf8(std::u16string_view text);

// True when every surrogate is part of a high-low pair.
bool is_valid_utf16(std::u16string_view text);

}  // namespace tomiza::platform::windows
