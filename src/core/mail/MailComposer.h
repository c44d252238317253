#pragma once

#include "mail/SendMail.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo {

// The box a refused message points at, so the window can put the focus there.
enum class MailBox { None, From, To, Cc, Bcc };

// A message ready for the server: its bytes (CR LF, not dot-stuffed) and its envelope.
struct TComposedMail {
    std::string Data;
    std::string EnvelopeFrom;            // the bare address
    std::vector<std::string> Recipients; // To, CC and BCC, bare
    // Why it could not be composed (Swedish); the box or the attachment it concerns.
    std::string Error;
    MailBox Box = MailBox::None;
    std::filesystem::path FailedAttachment;
    bool Ok() const { return Error.empty(); }
};

// The footer every message ends with.
std::string MailFooter();

// The whole message as it is sent and saved: multipart/mixed with the body as UTF-8 text
// followed by the footer, each attachment in base64 under its own file name, dated `now`
// in local time.
TComposedMail ComposeMail(const TMailMessage& message, std::chrono::system_clock::time_point now);

// "Mon, 14 Dec 2026 09:30:00 +0100": `now` in local time with its offset.
std::string MailDate(std::chrono::system_clock::time_point now);

} // namespace tarvo
