#pragma once

#include "mail/DefaultRecipients.h"
#include "state/ContestKind.h"

#include <string>
#include <string_view>

namespace tarvo {

// What the window and the command line write into a log's mail, alike.

// "Till:" for a contest: the shipped address, or the yearly reminder for SAC and NRAU;
// empty leaves the box as it was.
std::string ContestRecipient(const TDefaultRecipients& to, ContestKindCode kind, bool nac28);

// The prepared message text, lines joined by CR LF: the attachment, the contest's greeting
// and the signature.
std::string MailBodyText(ContestKindCode kind, std::string_view attachmentName,
                         std::string_view name, std::string_view ownCall);

// The box after a successful send, lines joined by CR LF.
std::string MailSuccessText(ContestKindCode kind, bool nac28);

} // namespace tarvo
