#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// Symbols of an element string: '1' dot, '0' dash, '#' end of character, WordSpace,
// '_' half word space, '>' faster, '<' slower.
inline constexpr char WordSpace = '\xA4';

// The element pattern of a Windows-1252 character; empty when it has none.
std::string_view MorsePattern(unsigned char code);
// The element string of a Windows-1252 text in send mode.
std::string BuildElementString(std::string_view text);

} // namespace tarvo
