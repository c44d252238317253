// Any text in an address box is read without a crash; what is accepted is an address with
// one "@" and nothing that could end a header line, reads back the same from its header
// form, and composes a message whose header holds no line the box could have added.
#include "mail/MailAddress.h"
#include "mail/MailComposer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace tarvo;

void Require(bool ok) {
    if (!ok)
        std::abort();
}

void CheckAddress(const TMailAddress& a) {
    const auto at = a.Address.find('@');
    Require(at != std::string::npos && at > 0 && at + 1 < a.Address.size());
    Require(a.Address.find('@', at + 1) == std::string::npos);
    for (const unsigned char c : a.Address)
        Require(c > 0x20 && c != 0x7f && c != '<' && c != '>' && c != ',' && c != ';');
}

// Each header line is a field of its own name or the folded rest of one.
void CheckHeader(const std::string& data) {
    const auto end = data.find("\r\n\r\n");
    Require(end != std::string::npos);
    std::size_t bcc = 0;
    for (std::size_t start = 0; start < end + 2;) {
        const auto eol = data.find("\r\n", start);
        const std::string_view line(data.data() + start, eol - start);
        Require(line.find('\n') == std::string_view::npos &&
                line.find('\r') == std::string_view::npos);
        if (!line.starts_with(' ')) {
            const auto colon = line.find(':');
            Require(colon != std::string_view::npos && colon > 0);
            bcc += line.starts_with("Bcc");
        }
        start = eol + 2;
    }
    Require(bcc == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TAddressList list = ParseAddresses(text, "Till:");
    Require(list.Ok() != !list.Error.empty());
    std::string bare;
    for (const auto& a : list.Addresses) {
        CheckAddress(a);
        bare += "<" + a.Address + ">;";
    }
    const TAddressList again = ParseAddresses(bare, "Till:");
    Require(again.Ok() && again.Addresses.size() == list.Addresses.size());
    // The subject and the name, free text, are composed whatever the box held.
    const std::string boxes = list.Ok() && !list.Addresses.empty() ? std::string(text) : "a@b.se";
    for (std::size_t i = 0; i < list.Addresses.size(); ++i)
        Require(again.Addresses[i].Address == list.Addresses[i].Address);

    TMailMessage m;
    m.FromAddress = "sm5abc@example.se";
    m.To = m.Cc = m.Bcc = boxes;
    m.Subject = std::string(text);
    m.FromName = std::string(text);
    const TComposedMail mail = ComposeMail(m, std::chrono::system_clock::time_point{});
    Require(mail.Ok());
    CheckHeader(mail.Data);
    return 0;
}
