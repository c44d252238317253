/*
 * Converts between UTF-8 and Windows-1252, and counts, cuts and upper-cases UTF-8. Bytes below
 * 0x80 and from 0xA0 to 0xFF are the code point of the same number; only 0x80–0x9F go through the
 * High table. NextCodePoint is the single decoder the other routines step with, so a malformed
 * byte is counted, cut and converted the same way everywhere: it becomes U+FFFD and only that one
 * byte is consumed. AppendUtf8 is the matching encoder.
 */
#include "text/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tarvo {

namespace {

// Code points of bytes 0x80..0x9F; 0 where Windows-1252 leaves the byte undefined (such
// bytes are kept as the C1 control of the same number, as Windows does).
constexpr std::array<char32_t, 32> High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t ByteToCodePoint(unsigned char b) {
    // A byte whose slot holds 0, such as 0x81, is returned as its own number.
    if (b >= 0x80 && b < 0xA0 && High[b - 0x80] != 0)
        return High[b - 0x80];
    return b;
}

int CodePointToByte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    // A linear search of the 32 slots; a code point found there maps back to 0x80 plus its slot.
    for (std::size_t i = 0; i < High.size(); ++i)
        if (High[i] == cp)
            return static_cast<int>(0x80 + i);
    // A C1 code point with no table entry becomes the byte of the same number, which
    // ByteToCodePoint reads back unchanged for the undefined slots.
    if (cp >= 0x80 && cp < 0xA0)
        return static_cast<int>(cp);
    // No Windows-1252 byte exists; callers write '?'.
    return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Two bytes carry 11 bits; U+00E9 gives 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at `i` and advances past it; a malformed sequence yields
// U+FFFD for its first byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80)
        return b0;
    // The lead byte fixes the continuation count: C2–DF one, E0–EF two, F0–F4 three; 80–C1 are
    // continuations or overlong leads. F5–FF get 2 here but are rejected below.
    const int extra = b0 >= 0xF0 && b0 < 0xF5 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 ? 1 : -1;
    // A sequence cut short at the end yields U+FFFD with only its lead byte consumed, so the
    // remaining bytes are decoded one by one.
    if (extra < 0 || (b0 >= 0xF5) || i + static_cast<std::size_t>(extra) > s.size())
        return 0xFFFD;
    // The lead byte's payload mask is 0x1F, 0x0F or 0x07 for one, two or three continuations.
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (b & 0x3F);
    }
    constexpr char32_t Min[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (E0 80 80 decodes below 0x800), values past U+10FFFF and surrogates
    // (ED A0 80).
    if (cp < Min[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
        return 0xFFFD;
    // Continuation bytes are consumed only when the whole sequence is valid.
    i += static_cast<std::size_t>(extra);
    return cp;
}

} // namespace

// Eight bytes at a time: a text is told ASCII in a fraction of a step a byte.
bool IsAscii(std::string_view bytes) {
    // A nonzero AND means some byte has its top bit set; memcpy avoids unaligned reads, and byte
    // order does not matter because every byte is tested.
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if ((word & HighBits) != 0)
            return false;
    }
    // The last zero to seven bytes are checked one at a time.
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // A malformed byte decodes to U+FFFD, which has no byte, so each becomes one '?'.
        const int b = CodePointToByte(NextCodePoint(utf8, i));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    // Runs of ASCII, most of any file, are the same in both and are copied whole; a text
    // of nothing else, most of a log's values, is copied at once.
    if (IsAscii(bytes))
        return std::string(bytes);
    const auto isHigh = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        // Each pass copies one ASCII run whole, then converts the single high byte that ends it.
        const auto high = std::ranges::find_if(bytes, isHigh);
        const auto ascii = static_cast<std::size_t>(high - bytes.begin());
        out.append(bytes.substr(0, ascii));
        if (ascii == bytes.size())
            break;
        AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(bytes[ascii])));
        bytes.remove_prefix(ascii + 1);
    }
    return out;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
    const auto unit = [&](std::size_t k) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                     static_cast<unsigned char>(bytes[2 * k + 1]) << 8);
    };
    // An odd last byte is dropped.
    const std::size_t n = bytes.size() / 2;
    std::string out;
    for (std::size_t k = 0; k < n; ++k) {
        const char16_t u = unit(k);
        // A high surrogate followed by a low one joins them; D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = U+1F600.
        if (u >= 0xD800 && u < 0xDC00 && k + 1 < n && unit(k + 1) >= 0xDC00 &&
            unit(k + 1) < 0xE000) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
            ++k;
        } else if (u >= 0xD800 && u < 0xE000) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string Utf8UpperCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t at = i;
        char32_t cp = NextCodePoint(utf8, i);
        // After a malformed byte, i has moved one byte, so exactly that byte is copied; a real
        // U+FFFD is copied as its own three bytes.
        if (cp == 0xFFFD) { // keep what is not UTF-8 as it was
            out.append(utf8.substr(at, i - at));
            continue;
        }
        // Latin-1 lower case à–þ sits 0x20 above upper case, except ÷ (0xF7); é 0xE9 becomes É
        // 0xC9.
        if ((cp >= 'a' && cp <= 'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7))
            cp -= 0x20;
        else if (cp == 0x161 || cp == 0x153 || cp == 0x17E)
            cp -= 1; // š œ ž
        else if (cp == 0xFF)
            cp = 0x178; // ÿ
        AppendUtf8(out, cp);
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        // A correctly encoded U+FFFD also decodes to 0xFFFD, so its three bytes are told apart
        // from a malformed byte.
        if (NextCodePoint(text, i) == 0xFFFD && text.substr(at, 3) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t count = 0;
    // Each malformed byte counts as one character, just as it is skipped elsewhere.
    for (std::size_t i = 0; i < utf8.size(); ++count)
        NextCodePoint(utf8, i);
    return count;
}

std::string Utf8Left(std::string_view utf8, std::size_t count) {
    std::size_t i = 0;
    // The cut falls only between decoded sequences; a count beyond the text's length returns the
    // whole text.
    for (std::size_t n = 0; n < count && i < utf8.size(); ++n)
        NextCodePoint(utf8, i);
    return std::string(utf8.substr(0, i));
}

} // namespace tarvo
