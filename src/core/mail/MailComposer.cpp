/*
 * Builds the complete message that is sent or saved. ComposeMail parses the four address boxes,
 * refuses a message without exactly one sender or without any recipient, fills the envelope, and
 * then appends the headers, the quoted-printable body and footer, and one base64 part per
 * attachment into one string reserved from ExpectedSize. Attachments are read from disk in pieces
 * while the message is built. One random salt feeds both the boundary and the Message-ID. An
 * unreadable attachment resets the result so that only the error and the file are left.
 */
#include "mail/MailComposer.h"

#include "mail/HeaderWords.h"
#include "mail/MailAddress.h"
#include "state/Version.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>

namespace tarvo {
namespace {

constexpr std::array<std::string_view, 7> Days{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> Months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view Crlf = "\r\n";
// 1024 base64 lines of 57 bytes: the file is read in pieces, never held beside the message.
constexpr std::size_t ReadPiece = 57 * 1024;

// Pairs a box with its caption, which starts every refusal message for that box.
struct TBox {
    MailBox Box;
    std::string_view Caption;
};
constexpr TBox FromBox{MailBox::From, "Från  Adress:"};
constexpr TBox ToBox{MailBox::To, "Till:"};
constexpr TBox CcBox{MailBox::Cc, "CC:"};
constexpr TBox BccBox{MailBox::Bcc, "BCC:"};

// Sixteen zero-padded lowercase hex digits; the 17th element holds the terminating null.
std::string Hex(std::uint64_t v) {
    std::array<char, 17> text{};
    std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(v));
    return text.data();
}

// Splits at CR LF, a lone CR or a lone LF. Inner empty lines are kept, but a final break adds no
// line: "a\r\n\r\nb\n" gives "a", "", "b", and empty text gives no lines.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Quoted-printable, so that plain text stays readable in a saved file.
void AppendQuotedPrintable(std::string& out, std::string_view line) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const bool last = i + 1 == line.size();
        std::string token;
        // Printable characters except '=' go literally, and so do space and tab unless they end
        // the line. Anything else becomes =XX, e.g. UTF-8 "é" → "=C3=A9".
        if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last)) {
            token = static_cast<char>(c);
        } else {
            std::array<char, 4> code{};
            std::snprintf(code.data(), code.size(), "=%02X", c);
            token = code.data();
        }
        // Inserts a soft break "=" CR LF before a token that would pass 75 characters, so lines
        // stay within 76 and a =XX is never split.
        if (width + token.size() > 75) {
            out += "=\r\n";
            width = 0;
        }
        out += token;
        width += token.size();
    }
    out += Crlf;
}

bool AttrChar(unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// RFC 2231 when the name is not plain, so any file name arrives as it is.
std::string FileNameParameter(const std::string& name) {
    // A name made only of these characters and spaces is quoted as it is. Otherwise each other
    // byte is percent-encoded, e.g. "SM5 å.log" → filename*=UTF-8''SM5%20%C3%A5.log.
    bool plain = true;
    for (const unsigned char c : name)
        plain = plain && (AttrChar(c) || c == ' ');
    if (plain)
        return "filename=\"" + name + "\"";
    std::string out = "filename*=UTF-8''";
    for (const unsigned char c : name) {
        if (AttrChar(c) && c != '%') {
            out += static_cast<char>(c);
        } else {
            std::array<char, 4> code{};
            std::snprintf(code.data(), code.size(), "%%%02X", c);
            out += code.data();
        }
    }
    return out;
}

bool AppendAttachment(std::string& out, const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file, a directory or a file that cannot be opened all fail.
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string piece(ReadPiece, '\0');
    // The last read is short and ends the loop; gcount gives the bytes it actually read, and zero
    // bytes append nothing.
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        AppendBase64Lines(out,
                          std::string_view(piece.data(), static_cast<std::size_t>(in.gcount())));
    }
    // Success needs the stream to have stopped at end of file without a read error.
    return in.eof() && !in.bad();
}

// The message's size, so that it is built in one block and never copied as it grows.
std::size_t ExpectedSize(const TMailMessage& message) {
    // 4096 for headers, and three times the body for its quoted-printable worst case (=XX per
    // byte). Each attachment adds 1024 for its part header plus base64 and CR LF per 57 bytes:
    // 57000 bytes → 1024 + 76000 + 2000 = 79024. A file whose size cannot be read adds nothing.
    std::size_t size = 4096 + message.Body.size() * 3;
    for (const auto& file : message.Attachments) {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(file, ec);
        if (!ec)
            size += 1024 + (bytes + 2) / 3 * 4 + bytes / 57 * 2;
    }
    return size;
}

std::string Boundary(std::uint64_t salt) {
    return "=_Tarvo_" + Hex(salt);
}

// Uses the nanoseconds since the epoch and the salt, and takes the domain from the sender's
// address, which has passed Refusal and so holds one '@'.
std::string MessageId(std::uint64_t salt, std::chrono::system_clock::time_point now,
                      const std::string& from) {
    const auto at = from.find('@');
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch());
    return "<" + Hex(static_cast<std::uint64_t>(ns.count())) + "." + Hex(salt) + "@" +
           from.substr(at + 1) + ">";
}

} // namespace

std::string MailFooter() {
    return "---\r\nCreated with Tarvo " + std::string(VersionText);
}

// Relies on localtime_r and tm_gmtoff. An offset of 3600 s → 60 min → "+0100", and -16200 s →
// "-0430".
std::string MailDate(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const long offset = local.tm_gmtoff / 60;
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                  Days[local.tm_wday].data(), local.tm_mday, Months[local.tm_mon].data(),
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                  offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return text.data();
}

TComposedMail ComposeMail(const TMailMessage& message, std::chrono::system_clock::time_point now) {
    TComposedMail mail;
    // Records the message and box and returns a copy. read reports through it, and the || chain
    // stops at the first bad box in the order From, To, Cc, Bcc.
    auto refuse = [&](const TBox& box, std::string why) {
        mail.Error = std::move(why);
        mail.Box = box.Box;
        return mail;
    };
    auto read = [&](const TBox& box, std::string_view text, TAddressList& list) {
        list = ParseAddresses(text, box.Caption);
        if (!list.Ok())
            refuse(box, list.Error);
        return list.Ok();
    };

    TAddressList from, to, cc, bcc;
    if (!read(FromBox, message.FromAddress, from) || !read(ToBox, message.To, to) ||
        !read(CcBox, message.Cc, cc) || !read(BccBox, message.Bcc, bcc))
        return mail;
    if (from.Addresses.size() != 1)
        return refuse(FromBox, std::string(FromBox.Caption) + " Ange en avsändaradress.");
    if (to.Addresses.empty() && cc.Addresses.empty() && bcc.Addresses.empty())
        return refuse(ToBox, std::string(ToBox.Caption) + " Ange minst en mottagare.");

    mail.EnvelopeFrom = from.Addresses.front().Address;
    // Recipients keep the order To, Cc, Bcc, and duplicates are kept. Bcc addresses are used only
    // here and never get a header.
    for (const auto* list : {&to, &cc, &bcc})
        for (const auto& a : list->Addresses)
            mail.Recipients.push_back(a.Address);

    std::random_device random;
    // Two draws form the high and low halves of the salt.
    const std::uint64_t salt = (std::uint64_t{random()} << 32) | random();
    const std::string boundary = Boundary(salt);
    auto joined = [](const TAddressList& list) {
        std::string text;
        for (const auto& a : list.Addresses)
            text += (text.empty() ? "" : ",\r\n ") + a.HeaderForm();
        return text;
    };
    const TMailAddress sender{message.FromName, mail.EnvelopeFrom};

    auto& out = mail.Data;
    out.reserve(ExpectedSize(message));
    out += "Date: " + MailDate(now) + "\r\n";
    out += "From: " + sender.HeaderForm() + "\r\n";
    if (!to.Addresses.empty())
        out += "To: " + joined(to) + "\r\n";
    if (!cc.Addresses.empty())
        out += "Cc: " + joined(cc) + "\r\n";
    // 9 is the length of "Subject: ".
    out += "Subject: " + EncodeHeaderText(message.Subject, 9) + "\r\n";
    out += "Message-ID: " + MessageId(salt, now, mail.EnvelopeFrom) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "X-Mailer: Tarvo E-post 1.00\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";

    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    for (const auto line : Lines(message.Body))
        AppendQuotedPrintable(out, line);
    const std::string footer = MailFooter();
    // The footer follows the body directly, encoded the same way.
    for (const auto line : Lines(footer))
        AppendQuotedPrintable(out, line);

    for (const auto& file : message.Attachments) {
        const std::string name = file.filename().string();
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; " + FileNameParameter(name) + "\r\n\r\n";
        // Resetting drops the partial data and the envelope, so the caller cannot send a
        // half-built message; Box stays None.
        if (!AppendAttachment(out, file)) {
            mail = {};
            mail.Error = "Bilagan kan inte läsas: " + file.string();
            mail.FailedAttachment = file;
            return mail;
        }
    }
    // The closing boundary ends the multipart body.
    out += "--" + boundary + "--\r\n";
    return mail;
}

} // namespace tarvo
