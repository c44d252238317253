/*
 * Base64 and header encoding for outgoing mail. AppendBase64 is the single encoder:
 * AppendBase64Lines feeds it 57-byte slices to get 76-character lines, Base64 uses it unbroken,
 * and EncodeHeaderText wraps its output in "=?UTF-8?B?…?=" words. EncodeHeaderText sizes each word
 * to the room left on its header line and uses CharacterCut so that no UTF-8 character is split
 * between words. EncodeDisplayName chooses between an atom, a quoted string and encoded words.
 */
#include "mail/HeaderWords.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tarvo {
namespace {

constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Shared by the base64 body lines and the folding of header words.
constexpr std::size_t LineLength = 76;
constexpr std::string_view WordStart = "=?UTF-8?B?";
constexpr std::string_view WordEnd = "?=";

void AppendBase64(std::string& out, std::string_view bytes) {
    std::size_t i = 0;
    // Each three bytes become one 24-bit value that is read as four 6-bit indices, e.g. "Man" =
    // 0x4D616E → 19, 22, 5, 46 → "TWFu".
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        const std::array<char, 4> quad{Alphabet[v >> 18], Alphabet[(v >> 12) & 63],
                                       Alphabet[(v >> 6) & 63], Alphabet[v & 63]};
        out.append(quad.data(), quad.size());
    }
    // A tail of one byte gives two characters plus "==", and a tail of two bytes gives three plus
    // "=", so the output length is always a multiple of 4.
    if (const auto rest = bytes.size() - i; rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
}

// "=?" counts as not plain because a reader would take it for the start of an encoded word. Empty
// text is plain.
bool PlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c >= 0x20 && c < 0x7f; }) &&
           text.find("=?") == std::string_view::npos;
}

// The longest start of `text` of at most `budget` bytes that does not cut a UTF-8 character.
std::size_t CharacterCut(std::string_view text, std::size_t budget) {
    // Steps back over continuation bytes (10xxxxxx). If it reaches 0, it returns the budget
    // itself, so a word is never empty and the caller's loop keeps moving.
    if (text.size() <= budget)
        return text.size();
    std::size_t cut = budget;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut == 0 ? budget : cut;
}

} // namespace

void AppendBase64Lines(std::string& out, std::string_view bytes) {
    // 76 / 4 * 3 = 57 bytes, which encode to exactly 76 characters.
    constexpr std::size_t perLine = LineLength / 4 * 3;
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4 + bytes.size() / perLine * 2 + 2);
    // Empty input appends nothing, not even CR LF.
    for (std::size_t i = 0; i < bytes.size(); i += perLine) {
        AppendBase64(out, bytes.substr(i, perLine));
        out += "\r\n";
    }
}

std::string Base64(std::string_view bytes) {
    std::string out;
    AppendBase64(out, bytes);
    return out;
}

std::string EncodeHeaderText(std::string_view text, std::size_t used) {
    if (PlainAscii(text))
        return std::string(text);
    std::string out;
    // Example: "Subject: " gives used = 9, so room = 66. A header already at or past the limit
    // gets 0.
    std::size_t room = LineLength > used + 1 ? LineLength - used - 1 : 0;
    while (!text.empty()) {
        // Takes off the 12 characters of the word's frame but keeps at least 4. Traced: room 66 →
        // codeRoom 54 → 54/4*3 = 39 bytes → 52 characters, a 64-character word. Later lines: 75 →
        // 63 → 45 bytes → 60 characters.
        const std::size_t codeRoom = room > WordStart.size() + WordEnd.size() + 4
                                         ? room - WordStart.size() - WordEnd.size()
                                         : 4;
        const auto cut = CharacterCut(text, codeRoom / 4 * 3);
        if (!out.empty())
            out += "\r\n ";
        out += WordStart;
        AppendBase64(out, text.substr(0, cut));
        out += WordEnd;
        text.remove_prefix(cut);
        // A continuation line begins with the folding space, so it has one character less.
        room = LineLength - 1;
    }
    return out;
}

// Space is allowed in the atom set, so "Anna Berg" stays bare. '.' and ',' are not allowed, so "A.
// Berg" is quoted, with '"' and '\' escaped.
std::string EncodeDisplayName(std::string_view name) {
    if (!PlainAscii(name))
        return EncodeHeaderText(name, 0);
    constexpr std::string_view atext = "!#$%&'*+-/=?^_`{|}~ ";
    const bool atoms = std::all_of(name.begin(), name.end(), [&](unsigned char c) {
        return std::isalnum(c) || atext.find(static_cast<char>(c)) != std::string_view::npos;
    });
    if (atoms)
        return std::string(name);
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace tarvo
