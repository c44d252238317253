/*
 * Builds the texts written into a log's mail: the default recipient for a contest, the prepared
 * message body and the note shown after a successful send. Each is chosen by switching on the
 * contest kind, and lines are joined with CR LF throughout.
 */
#include "mail/MailTexts.h"

#include "mail/MailAddress.h"

#include <vector>

namespace tarvo {

namespace {

constexpr std::string_view SuccessBeginning =
    "Din logg har nu skickats felfritt från programmet!\r\n\r\nKontrollera ändå att din "
    "brandvägg inte har stoppat mailet!\r\n\r\nTack för att du deltog i ";
constexpr std::string_view SuccessGreeting = "\r\n\r\nVi hörs i nästa test! 73";

// Returns empty for any kind without its own greeting. MailBodyText still keeps that line, so the
// body then has three empty lines in a row before the signature.
std::string_view Greeting(ContestKindCode kind) {
    switch (kind) {
    case ckMT:
        return "Det var verkligen kul att köra MånadsTest!";
    case ckNAC:
        return "Det var verkligen kul att köra NAC test!";
    case ckJultest:
        return "Jultesten är min favorit - lika kul varje år!";
    case ckNRAU:
        return "NRAU-Baltic - the pleasant way to start a new contest year!";
    default:
        return {};
    }
}

} // namespace

std::string ContestRecipient(const TDefaultRecipients& to, ContestKindCode kind, bool nac28) {
    switch (kind) {
    case ckMT:
        return to.MT;
    case ckNAC:
        return nac28 ? to.NAC28 : to.NAC;
    case ckJultest:
        return to.Jultest;
    case ckSAC:
    case ckNRAU:
        return std::string(YearlyAddressReminder);
    default:
        return {};
    }
}

std::string MailBodyText(ContestKindCode kind, std::string_view attachmentName,
                         std::string_view name, std::string_view ownCall) {
    const std::string file(attachmentName);
    std::vector<std::string> lines;
    // When neither branch applies, the list starts with the empty line pushed next, so the text
    // begins with CR LF.
    if (kind < 4)
        lines.push_back("Bifogar min loggfil " + file);
    else if (kind == ckSAC || kind == ckNRAU)
        lines.push_back("The log file " + file + " is attached");
    lines.emplace_back();
    lines.emplace_back(Greeting(kind));
    lines.emplace_back();
    lines.push_back("73 de " + std::string(name) + "/" + std::string(ownCall));

    // Starting from the first element and prefixing the rest avoids a separator at the start or
    // end.
    std::string text = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i)
        text += "\r\n" + lines[i];
    return text;
}

// Starts from generic wording and replaces both the contest name and the results line for MT,
// Jultest, NAC with nac28 set, and NRAU. Plain NAC, SAC and any other kind keep the generic pair.
std::string MailSuccessText(ContestKindCode kind, bool nac28) {
    std::string contest = "testen!";
    std::string results = "Resultaten publiceras på respektive tests webbplats och i "
                          "föreningens tidning.";
    if (kind == ckMT || kind == ckJultest) {
        contest = kind == ckMT ? "Månadstesten!" : "Jultesten!";
        results = "Resultaten publiceras på arrangörens webbplats, normalt inom ett par dagar.";
    } else if (kind == ckNAC && nac28) {
        contest = "NAC 28 MHz testen!";
        results = "Resultaten publiceras på arrangörens webbplats, normalt dagen efter testen.";
    } else if (kind == ckNRAU) {
        contest = "NRAU-testen!";
        results = "Resultaten publiceras på arrangörernas webbplats så snart de är klara.";
    }
    return std::string(SuccessBeginning) + contest + "\r\n\r\n" + results +
           std::string(SuccessGreeting);
}

} // namespace tarvo
