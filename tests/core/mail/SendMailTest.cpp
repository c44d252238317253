/*
 * Runs TSendMail end to end against a test SMTP server on the loopback address. TMailEvents queues
 * each event as a UI thread would, and the test thread runs the queue until an end event. So the
 * handlers run on the test thread, and their lines are compared with what each case expects. The
 * server stores each accepted message in its inbox. ReadMail turns one into a summary and extracts
 * the attachments, so the arrived bytes can be compared with those sent. The cases are STARTTLS
 * with login, TLS on port 465, a plain server, each refusal, abort, destroying the sender
 * mid-send, and failures before connecting.
 */
#include "mail/SendMail.h"
#include "MailEvents.h"
#include "support/FileBytes.h"
#include "support/Rigctld.h"
#include "support/SmtpServer.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every byte value, so that the attachment shows any change of its bytes.
std::string AllBytes() {
    // Forty rounds of all 256 values make 10240 bytes, so the encoded attachment spans many lines.
    std::string bytes;
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
    return bytes;
}

class SendMailTest : public ::testing::Test {
protected:
    // Each test starts from an empty folder, so an inbox or attachment left by an earlier run
    // cannot count.
    void SetUp() override {
        folder_ = test::TestFolder();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }

    std::filesystem::path Attachment(const std::string& name, const std::string& bytes) {
        const auto file = folder_ / "log" / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // An empty path means openssl failed. EXPECT rather than ASSERT lets the caller go on and fail
    // on its own checks.
    std::filesystem::path Certificate() {
        auto cert = test::MakeCertificate(folder_ / "cert");
        EXPECT_FALSE(cert.empty()) << "openssl could not make a certificate";
        return cert;
    }

    // The 5 s timeout keeps each send well inside the test bounds, which also allow for timeout
    // plus 3 s.
    TSmtpSettings Server(int port) {
        TSmtpSettings s;
        s.Host = "127.0.0.1";
        s.Port = port;
        s.Timeout = 5s;
        return s;
    }

    // Fills every recipient box, Bcc included, and uses non-ASCII names, so the envelope and
    // header encoding are both exercised.
    static TMailMessage Mt(const std::filesystem::path& attachment) {
        TMailMessage m;
        m.FromAddress = "sm5abc@example.se";
        m.FromName = "Åsa Öberg";
        m.To = "Månadstest <mt@example.se>";
        m.Cc = "klubben@example.se";
        m.Bcc = "arkiv@example.se";
        m.Subject = "SM5ABC";
        m.Body = "Bifogar min loggfil SM5ABC.log\r\n\r\nDet var verkligen kul att köra "
                 "MånadsTest!\r\n\r\n73 de Åsa/SM5ABC";
        m.Attachments = {attachment};
        return m;
    }

    // Sends and runs the events until the end; the lines the events wrote.
    std::vector<std::string> SendAndWait(const TSmtpSettings& s, const TMailMessage& m,
                                         Clock::duration bound) {
        // Each call makes a new TSendMail but shares events_, so a test that sends twice must
        // Reset between sends. elapsed_ spans from Send to the end event.
        TSendMail mail(events_.Post());
        mail.SetEvents(events_.Events());
        const auto start = Clock::now();
        EXPECT_TRUE(mail.Send(s, m, std::chrono::system_clock::now()));
        EXPECT_TRUE(events_.RunUntilEnd(bound)) << "no end within the bound";
        elapsed_ = Clock::now() - start;
        EXPECT_FALSE(mail.Busy());
        return events_.Lines;
    }

    std::filesystem::path folder_;
    test::TMailEvents events_;
    Clock::duration elapsed_{};
};

TEST_F(SendMailTest, AnMtLogGoesThroughStartTlsAndLoginAndArrivesAsComposed) {
    test::TSmtpServer server(folder_ / "inbox",
                             {.Certificate = Certificate(), .Auth = "sm5abc:hemligt lösen"});
    ASSERT_GT(server.Port(), 0) << server.Errors();
    auto s = Server(server.Port());
    s.CaFile = folder_ / "cert" / "cert.pem";
    s.Authenticate = true;
    s.UserName = "sm5abc";
    s.Password = "hemligt lösen";
    const auto bytes = AllBytes();
    const auto message = Mt(Attachment("SM5ABC MT-år.log", bytes));

    EXPECT_EQ(SendAndWait(s, message, 20s), std::vector<std::string>{"success"});
    EXPECT_EQ(events_.Percent, 100);
    ASSERT_FALSE(events_.Replies.empty());
    EXPECT_TRUE(events_.Replies.front().starts_with("220 ")) << events_.Replies.front();
    EXPECT_TRUE(events_.Replies.back().starts_with("250 2.0.0 Ok: queued"))
        << events_.Replies.back();

    const auto received = server.Messages();
    ASSERT_EQ(received.size(), 1u);
    // The envelope lists the sender, then To, Cc and Bcc in that order. Bcc is there even though
    // the summary shows an empty Bcc header.
    EXPECT_EQ(test::FileBytes(received[0].parent_path() / "001.env"),
              "sm5abc@example.se\nmt@example.se\nklubben@example.se\narkiv@example.se\n");
    const auto summary = test::ReadMail(received[0], folder_ / "read");
    EXPECT_EQ(summary, "Subject: SM5ABC\n"
                       "From: Åsa Öberg <sm5abc@example.se>\n"
                       "To: Månadstest <mt@example.se>\n"
                       "Cc: klubben@example.se\n"
                       "Bcc: \n"
                       "Date: True\n"
                       "Message-ID: True\n"
                       "Type: multipart/mixed\n"
                       "Body: text/plain\n"
                       "| Bifogar min loggfil SM5ABC.log\n"
                       "| \n"
                       "| Det var verkligen kul att köra MånadsTest!\n"
                       "| \n"
                       "| 73 de Åsa/SM5ABC\n"
                       "| ---\n"
                       "| Created with Tarvo Ver 0.981 - 12 Januari 2008\n"
                       "Attachment: SM5ABC MT-år.log\n");
    // A file name with a space and a non-ASCII letter survives, and all bytes arrive unchanged.
    EXPECT_EQ(test::FileBytes(folder_ / "read" / "SM5ABC MT-år.log"), bytes);
}

// Skipped when port 465 is taken or the server cannot bind it, so this case depends on the
// machine.
TEST_F(SendMailTest, Port465SpeaksTlsFromTheFirstByte) {
    if (test::Accepts(465))
        GTEST_SKIP() << "127.0.0.1:465 is taken";
    test::TSmtpServer server(
        folder_ / "inbox",
        {.Certificate = Certificate(), .Auth = "sm5abc:hemligt", .Port = 465, .ImplicitTls = true});
    if (server.Port() != 465)
        GTEST_SKIP() << "no server on 127.0.0.1:465: " << server.Errors();
    auto s = Server(465);
    s.CaFile = folder_ / "cert" / "cert.pem";
    s.Authenticate = true;
    s.UserName = "sm5abc";
    s.Password = "hemligt";
    EXPECT_EQ(SendAndWait(s, Mt(Attachment("SM5ABC.log", "QSO\n")), 20s),
              std::vector<std::string>{"success"});
    EXPECT_EQ(server.Messages().size(), 1u);
}

// The body has bare LF line ends and no sender name, and the plain server offers neither TLS nor
// login.
TEST_F(SendMailTest, ANacLogToAPlainServerArrivesAsItsSavedFileReads) {
    test::TSmtpServer server(folder_ / "inbox");
    ASSERT_GT(server.Port(), 0) << server.Errors();
    TMailMessage m;
    m.FromAddress = "sm5abc@example.se";
    m.To = "nac@example.se";
    m.Subject = "KONTEST";
    m.Body = "Bifogar min loggfil KONTEST.edi\n\nDet var verkligen kul att köra NAC test!\n\n73 "
             "de Åsa/SM5ABC\n";
    m.Attachments = {Attachment("KONTEST.edi", "[REG1TEST;1]\r\nTName=NAC\r\n")};

    EXPECT_EQ(SendAndWait(Server(server.Port()), m, 20s), std::vector<std::string>{"success"});
    const auto received = server.Messages();
    ASSERT_EQ(received.size(), 1u);
    const auto summary = test::ReadMail(received[0], folder_ / "read");
    EXPECT_NE(summary.find("Subject: KONTEST\nFrom: sm5abc@example.se\nTo: nac@example.se\nCc: \n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("| Det var verkligen kul att köra NAC test!\n| \n| 73 de Åsa/SM5ABC\n| "
                           "---\n"),
              std::string::npos)
        << summary;
    EXPECT_EQ(test::FileBytes(folder_ / "read" / "KONTEST.edi"), "[REG1TEST;1]\r\nTName=NAC\r\n");

    // This Post runs each function at once. Saving the same message must read back to the same
    // summary as the sent copy.
    TSendMail saver([](std::function<void()> f) { f(); });
    ASSERT_EQ(saver.Save(m, std::chrono::system_clock::now(), folder_ / "saved.eml"), "");
    EXPECT_EQ(test::ReadMail(folder_ / "saved.eml", folder_ / "read-saved"), summary);
}

// One refusal: the server's options, a change to the settings or message, and the expected event
// lines in order.
struct TRefusal {
    std::string Name;
    test::TSmtpOptions Options;
    std::function<void(TSmtpSettings&, TMailMessage&)> Change;
    std::vector<std::string> Lines; // each a start of the event line at its place
};

TEST_F(SendMailTest, EachRefusalEndsWithItsMessageInTimeAndNothingSent) {
    const auto cert = Certificate();
    const auto login = [&](TSmtpSettings& s, TMailMessage&) {
        s.CaFile = cert;
        s.Authenticate = true;
        s.UserName = "sm5abc";
        s.Password = "rätt";
    };
    const std::vector<TRefusal> refusals{
        {"wrong password",
         {.Certificate = cert, .Auth = "sm5abc:annat"},
         login,
         {"smtp: 535 ", "error: Servern vägrade: 535 "}},
        {"login without STARTTLS", {}, login, {"error: Servern erbjuder ingen TLS (STARTTLS)"}},
        {"untrusted certificate",
         {.Certificate = cert},
         [](TSmtpSettings&, TMailMessage&) {},
         {"error: Serverns certifikat kunde inte verifieras"}},
        {"one refused recipient",
         {.Refuse = {"nej@example.se"}},
         [](TSmtpSettings&, TMailMessage& m) { m.Cc = "ja@example.se, nej@example.se"; },
         {"smtp: 550 5.1.1 <nej@example.se>", "error: Servern vägrade: 550"}},
        {"451 after the data",
         {.DataReply = "451 4.3.0 Try again later"},
         [](TSmtpSettings&, TMailMessage&) {},
         {"smtp: 451 4.3.0 Try again later", "error: Servern vägrade: 451"}},
        {"silent server",
         {.Silent = true},
         [](TSmtpSettings& s, TMailMessage&) { s.Timeout = 2s; },
         {"unreachable", "error: Angiven SMTP server kan ej kontaktas"}},
        {"silent after the greeting",
         {.Stall = true},
         [](TSmtpSettings& s, TMailMessage&) { s.Timeout = 2s; },
         {"error: Servern svarade inte inom 2 s."}},
        {"hung up after the greeting",
         {.Drop = true},
         [](TSmtpSettings&, TMailMessage&) {},
         {"lost", "error: Förbindelsen bruten"}},
        {"closed port",
         {},
         [](TSmtpSettings& s, TMailMessage&) { s.Port = test::FreeLoopbackPort(); },
         {"unreachable", "error: Angiven SMTP server kan ej kontaktas"}},
    };
    // Each refusal gets its own inbox, and events_ is reset so that only this send's lines are
    // compared.
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.Name);
        const auto inbox = folder_ / r.Name;
        test::TSmtpServer server(inbox, r.Options);
        ASSERT_GT(server.Port(), 0) << server.Errors();
        auto s = Server(server.Port());
        auto m = Mt(Attachment("SM5ABC.log", "QSO: 1\n"));
        r.Change(s, m);
        events_.Reset();
        const auto lines = SendAndWait(s, m, 15s);
        ASSERT_EQ(lines.size(), r.Lines.size()) << ::testing::PrintToString(lines);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].starts_with(r.Lines[i])) << lines[i];
        // Every refusal must end within its timeout plus 3 s, including the silent and stalled
        // servers.
        EXPECT_LT(elapsed_, s.Timeout + 3s);
        EXPECT_TRUE(server.Messages().empty());
    }
}

TEST_F(SendMailTest, AbortEndsASendToASilentServerWithinASecond) {
    test::TSmtpServer server(folder_ / "inbox", {.Silent = true});
    ASSERT_GT(server.Port(), 0) << server.Errors();
    TSendMail mail(events_.Post());
    mail.SetEvents(events_.Events());
    ASSERT_TRUE(mail.Send(Server(server.Port()), Mt(Attachment("SM5ABC.log", "QSO\n")),
                          std::chrono::system_clock::now()));
    EXPECT_TRUE(mail.Busy());
    // A second Send while the first is busy must be refused, without posting an end event of its
    // own.
    EXPECT_FALSE(mail.Send(Server(server.Port()), Mt({}), std::chrono::system_clock::now()));
    // Gives the send time to connect to the silent server before aborting.
    std::this_thread::sleep_for(300ms);
    const auto start = Clock::now();
    mail.Abort();
    ASSERT_TRUE(events_.RunUntilEnd(1s));
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(events_.Lines, std::vector<std::string>{"aborted"});
    EXPECT_FALSE(mail.Busy());
}

// Destroying the sender mid-send must stop all events. Running whatever was queued afterwards must
// reach no handler.
TEST_F(SendMailTest, NoEventComesAfterTheSenderIsGone) {
    test::TSmtpServer server(folder_ / "inbox", {.Silent = true});
    {
        TSendMail mail(events_.Post());
        mail.SetEvents(events_.Events());
        ASSERT_TRUE(mail.Send(Server(server.Port()), Mt(Attachment("SM5ABC.log", "QSO\n")),
                              std::chrono::system_clock::now()));
        std::this_thread::sleep_for(100ms);
    }
    events_.RunQueued();
    EXPECT_TRUE(events_.Lines.empty()) << ::testing::PrintToString(events_.Lines);
}

// Both failures end within 1 s without a reply from the server. A missing attachment reports the
// failed file and then the error. Authentication without a password is refused before connecting.
TEST_F(SendMailTest, WhatCannotBeComposedOrHasNoPasswordEndsAtOnceWithoutAConnection) {
    test::TSmtpServer server(folder_ / "inbox");
    auto s = Server(server.Port());
    auto m = Mt(folder_ / "borta.log");
    EXPECT_EQ(SendAndWait(s, m, 1s),
              (std::vector<std::string>{"attachment: " + (folder_ / "borta.log").string(),
                                        "error: Bilagan kan inte läsas: " +
                                            (folder_ / "borta.log").string()}));
    events_.Reset();
    s.Authenticate = true;
    EXPECT_EQ(SendAndWait(s, Mt(Attachment("SM5ABC.log", "QSO\n")), 1s),
              std::vector<std::string>{"error: Inget lösenord: servern kräver inloggning."});
    EXPECT_TRUE(events_.Replies.empty());
    EXPECT_TRUE(server.Messages().empty());
}

} // namespace
} // namespace tarvo
