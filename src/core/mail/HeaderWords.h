#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// Header text as RFC 2047 words when it is not plain ASCII, else unchanged. `used` is how
// many characters of the header line come before it, so the words fold within 78.
std::string EncodeHeaderText(std::string_view text, std::size_t used);

// A display name as a header carries it: an atom, a quoted string, or RFC 2047 words.
std::string EncodeDisplayName(std::string_view name);

// Base64 of `bytes`, lines of 76 characters each ended by CR LF, appended to `out`.
void AppendBase64Lines(std::string& out, std::string_view bytes);
// Base64 without line breaks.
std::string Base64(std::string_view bytes);

} // namespace tarvo
