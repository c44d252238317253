#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo {

// The one codec between the program's UTF-8 text and the single-byte Windows-1252 of
// the files it shares with other programs.

// Characters that Windows-1252 cannot hold become "?".
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view bytes);
// Little-endian UTF-16 code units; unpaired surrogates become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);

bool IsValidUtf8(std::string_view text);
// Whether every byte is below 0x80: the same text in both encodings.
bool IsAscii(std::string_view bytes);

// Upper case for the letters of Windows-1252 (a-z, à-þ, š œ ž ÿ); others unchanged.
std::string Utf8UpperCase(std::string_view utf8);

// Number of characters (code points) of UTF-8 text, and its first `count` characters.
std::size_t Utf8Length(std::string_view utf8);
std::string Utf8Left(std::string_view utf8, std::size_t count);

} // namespace tarvo
