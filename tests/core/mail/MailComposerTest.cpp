/*
 * Tests the parsing of address boxes, the composing of one outgoing message, and the mail date.
 * ParseAddresses gets a table of box texts, and each result is checked by its header forms and,
 * for a refusal, by a part of its error. ComposeMail runs on a message built by Message with a
 * real attachment file. Its data is then scanned for CRLF line ends, line length, a missing Bcc
 * header and a single footer. A missing attachment or a refused box must leave the data empty and
 * name what failed.
 */
#include "mail/MailComposer.h"
#include "mail/MailAddress.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

using namespace std::chrono_literals;

// One row of the address table. An empty Refusal means the parse must succeed, and Header lists
// the expected forms in order.
struct TAddressCase {
    std::string Text;
    std::vector<std::string> Header; // the header forms, when accepted
    std::string Refusal;             // a part of the message, when refused
};

// The rows show the parsing rules. A bare address gets angle brackets, and both ";" and ","
// separate entries. Empty entries are dropped, and a quoted display name may hold a comma. A
// non-ASCII display name becomes a UTF-8 encoded word. A line break or control character refuses
// the whole box, so no entry can add a header line.
TEST(MailAddress, ReadsEachAddressOfABoxOrNamesWhyNot) {
    const std::vector<TAddressCase> cases{
        {"", {}, ""},
        {"  sm5abc@example.se ", {"<sm5abc@example.se>"}, ""},
        {"Kalle Anka <kalle@example.se>", {"Kalle Anka <kalle@example.se>"}, ""},
        {"a@x.se; b@y.se,c@z.se", {"<a@x.se>", "<b@y.se>", "<c@z.se>"}, ""},
        {"\"Anka, Kalle\" <k@x.se>, a@y.se", {"\"Anka, Kalle\" <k@x.se>", "<a@y.se>"}, ""},
        {"Åke Öst <ake@x.se>", {"=?UTF-8?B?w4VrZSDDlnN0?= <ake@x.se>"}, ""},
        {"a@x.se;;", {"<a@x.se>"}, ""},
        {"OBS! Olika varje år!", {}, "Till: \"OBS! Olika varje år!\" är ingen adress"},
        {"sm5abc", {}, "Till: \"sm5abc\" är ingen e-postadress: \"@\" saknas."},
        {"a@x.se\r\nBcc: spy@x.se", {}, "Till: En adress får inte innehålla radbrytningar"},
        {std::string("a\x01@x.se"), {}, "styrtecken"},
        {"@x.se", {}, "ingen giltig e-postadress"},
        {"Kalle <kalle at x.se>", {}, "\"@\" saknas"},
    };
    for (const auto& c : cases) {
        // The second argument is the box's label, and the refusal rows expect it at the start of
        // the error.
        const auto list = ParseAddresses(c.Text, "Till:");
        std::vector<std::string> header;
        for (const auto& a : list.Addresses)
            header.push_back(a.HeaderForm());
        // This is also checked for refusals, where the expected list is empty, so a refused box
        // must yield no addresses at all.
        EXPECT_EQ(header, c.Header) << c.Text;
        // A refusal is matched by a substring, so the rest of the error's wording may change
        // without breaking a case.
        if (c.Refusal.empty())
            EXPECT_TRUE(list.Ok()) << c.Text << ": " << list.Error;
        else
            EXPECT_NE(list.Error.find(c.Refusal), std::string::npos)
                << c.Text << ": " << list.Error;
    }
}

// Every box is filled. The sender name is non-ASCII, and the subject is long enough that its
// encoded header must be split. The body mixes CRLF with a bare LF, so the composer's line-end
// handling is exercised.
TMailMessage Message(const std::filesystem::path& attachment) {
    TMailMessage m;
    m.FromAddress = "sm5abc@example.se";
    m.FromName = "Åsa Öberg";
    m.To = "test@example.se";
    m.Cc = "kopia@example.se";
    m.Bcc = "dold@example.se";
    m.Subject = "Loggen från SM5ABC, en rad så lång att rubriken måste delas i flera ord";
    m.Body = "Bifogar min loggfil\r\n\n73 de Åsa/SM5ABC";
    m.Attachments = {attachment};
    return m;
}

TEST(MailComposer, OneMessageOfCrLfLinesWithTheFooterOnceAndNoBccHeader) {
    const auto folder = test::TestFolder();
    std::filesystem::create_directories(folder);
    const auto file = folder / "SM5ABC.log";
    std::ofstream(file, std::ios::binary) << "QSO: 1\n";
    const auto mail = ComposeMail(Message(file), std::chrono::system_clock::now());
    ASSERT_TRUE(mail.Ok()) << mail.Error;
    const auto& d = mail.Data;
    // Every LF must follow a CR, so the bare LF in Message's body must come out as CRLF.
    for (std::size_t i = 0; i < d.size(); ++i)
        if (d[i] == '\n')
            ASSERT_TRUE(i > 0 && d[i - 1] == '\r') << "a bare LF at " << i;
    // Walks the data one line at a time. Each line, without its CRLF, must be at most 78
    // characters, which forces the long subject to be folded.
    for (std::size_t start = 0, end; (end = d.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        ASSERT_LE(end - start, 78u) << d.substr(start, end - start);
    // Bcc addresses stay out of the data but do appear in Recipients below, since only the
    // envelope carries them.
    EXPECT_EQ(d.find("Bcc"), std::string::npos);
    EXPECT_EQ(d.find("dold@"), std::string::npos);
    EXPECT_EQ(mail.Recipients,
              (std::vector<std::string>{"test@example.se", "kopia@example.se", "dold@example.se"}));
    EXPECT_EQ(mail.EnvelopeFrom, "sm5abc@example.se");
    const auto footer = d.find("---\r\nCreated with Tarvo Ver 0.981 - 12 Januari 2008\r\n");
    ASSERT_NE(footer, std::string::npos);
    // Searching again past the first footer shows that it is added only once.
    EXPECT_EQ(d.find("Created with", footer + 10), std::string::npos);
    EXPECT_NE(d.find("\r\nSubject: =?UTF-8?B?"), std::string::npos);
    EXPECT_NE(d.find("filename=\"SM5ABC.log\""), std::string::npos);
}

TEST(MailComposer, AMissingAttachmentOrARefusedBoxComposesNothing) {
    const auto folder = test::TestFolder();
    auto m = Message(folder / "saknas.log");
    auto mail = ComposeMail(m, std::chrono::system_clock::now());
    // The failing path is reported both in FailedAttachment and in the error text, and nothing is
    // composed.
    EXPECT_EQ(mail.FailedAttachment, folder / "saknas.log");
    EXPECT_TRUE(mail.Data.empty());
    EXPECT_NE(mail.Error.find("saknas.log"), std::string::npos);

    // The path exists but is a directory, and it must still be refused as an attachment.
    m.Attachments = {folder}; // a folder is no file
    EXPECT_EQ(ComposeMail(m, std::chrono::system_clock::now()).FailedAttachment, folder);

    // Each change spoils one box of an otherwise sendable message, paired with the box the failure
    // must name. The last row blanks all three recipient boxes, and the failure falls on To.
    const std::vector<std::pair<std::function<void(TMailMessage&)>, MailBox>> refusals{
        {[](TMailMessage& x) { x.FromAddress = ""; }, MailBox::From},
        {[](TMailMessage& x) { x.To = "OBS! Olika varje år!"; }, MailBox::To},
        {[](TMailMessage& x) { x.Cc = "kopia"; }, MailBox::Cc},
        {[](TMailMessage& x) { x.Bcc = "a@x.se\nb@y.se"; }, MailBox::Bcc},
        {[](TMailMessage& x) { x.To = x.Cc = x.Bcc = " "; }, MailBox::To},
    };
    for (const auto& [change, box] : refusals) {
        // Message({}) holds one empty path, so the attachments are cleared to keep an attachment
        // failure from coming before the box under test.
        auto bad = Message({});
        bad.Attachments.clear();
        change(bad);
        mail = ComposeMail(bad, std::chrono::system_clock::now());
        EXPECT_EQ(mail.Box, box) << mail.Error;
        EXPECT_FALSE(mail.Ok());
        EXPECT_TRUE(mail.Data.empty());
    }
}

TEST(MailComposer, TheDateIsLocalTimeWithItsOffset) {
    // Fixing TZ and calling tzset makes MailDate's local time independent of the machine. Both are
    // undone at the end, so later tests see the normal zone.
    setenv("TZ", "Europe/Stockholm", 1);
    tzset();
    // 2026-07-01 10:00:00 UTC is noon in summer time, 2026-01-15 10:00 UTC 11 in winter.
    EXPECT_EQ(MailDate(std::chrono::system_clock::from_time_t(1782900000)),
              "Wed, 01 Jul 2026 12:00:00 +0200");
    EXPECT_EQ(MailDate(std::chrono::system_clock::from_time_t(1768471200)),
              "Thu, 15 Jan 2026 11:00:00 +0100");
    unsetenv("TZ");
    tzset();
}

} // namespace
} // namespace tarvo
