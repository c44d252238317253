// tarvo-cli mail against a real SMTP server on 127.0.0.1, with a program folder of its own.
#include "support/CliProcess.h"
#include "support/FileBytes.h"
#include "support/Rigctld.h"
#include "support/SmtpServer.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view Success = "Din logg har nu skickats felfritt från programmet!\n\n"
                                     "Kontrollera ändå att din brandvägg inte har stoppat "
                                     "mailet!\n\nTack för att du deltog i ";

class MailCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = test::TestFolder("home");
        fs::remove_all(home_.parent_path());
        fs::create_directories(home_ / "Profiles");
        fs::create_directories(home_ / "IniFiles");
        fs::create_directories(home_ / "logs");
        cert_ = test::MakeCertificate(home_.parent_path() / "cert");
        std::ofstream(home_ / "IniFiles" / "logmail.ini")
            << "[To]\nMT=M\xe5nadstestet <mt@example.se>\nNAC=nac@example.se\n"; // Windows-1252
    }

    // The profile "test" with its mail section pointing at `port`.
    void Profile(int port, bool login, const std::string& address = "sm5xyz@example.se") {
        fs::copy_file(TARVO_FIXTURES_DIR "/cli/test.pro", home_ / "Profiles" / "test.pro",
                      fs::copy_options::overwrite_existing);
        std::ofstream(home_ / "Profiles" / "test.pro", std::ios::app)
            << "[LogMail]\nHost=127.0.0.1\nPort=" << port << "\nAddress=" << address
            << "\nFromName=Kalle Anka\nUserName=sm5xyz\nAutentic=" << (login ? 1 : 0)
            << "\nCC=klubben@example.se\nBCC=arkiv@example.se\n";
    }

    // logs/NAME.bin from a fixture: a binary log as it is, a Cabrillo file imported.
    fs::path Log(const std::string& fixture, const std::string& name) {
        const auto from = fs::path(TARVO_FIXTURES_DIR) / fixture;
        const auto log = home_ / "logs" / (name + ".bin");
        if (from.extension() == ".bin") {
            fs::copy_file(from, log, fs::copy_options::overwrite_existing);
        } else {
            auto import = test::TCliProcess(
                TARVO_CLI, {"import", from.string(), "-o", log.string()},
                {"TARVO_HOME=" + home_.string(), "TARVO_DATA_DIR=" TARVO_DATA_DIR});
            EXPECT_EQ(import.Wait(), 0) << import.err;
        }
        return log;
    }

    test::TCliProcess Cli(std::vector<std::string> args, const std::string& password = "") {
        args.insert(args.begin(), "mail");
        std::vector<std::string> env{"TARVO_HOME=" + home_.string(),
                                     "TARVO_DATA_DIR=" TARVO_DATA_DIR};
        if (!password.empty())
            env.push_back("TARVO_SMTP_PASSWORD=" + password);
        return test::TCliProcess(TARVO_CLI, args, env);
    }

    fs::path home_, cert_;
};

TEST_F(MailCliTest, AnMtLogIsWrittenBesideItAndSentOverStartTlsWithLogin) {
    test::TSmtpServer server(home_.parent_path() / "inbox",
                             {.Certificate = cert_, .Auth = "sm5xyz:hemligt"});
    ASSERT_GT(server.Port(), 0) << server.Errors();
    Profile(server.Port(), true);
    const auto log = Log("cabrillo/mt-ssb.log", "mt");
    auto cli = Cli({log.string(), "--profile", "test", "--cacert", cert_.string()}, "hemligt");
    EXPECT_EQ(cli.Wait(30s), 0) << cli.err;
    EXPECT_TRUE(cli.out.starts_with(std::string(Success) + "Månadstesten!")) << cli.out;

    const auto written = home_ / "logs" / "mt.log";
    ASSERT_TRUE(fs::exists(written));
    const auto received = server.Messages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(test::FileBytes(received[0].parent_path() / "001.env"),
              "sm5xyz@example.se\nmt@example.se\nklubben@example.se\narkiv@example.se\n");
    const auto summary = test::ReadMail(received[0], home_.parent_path() / "read");
    EXPECT_NE(summary.find("Subject: mt\nFrom: Kalle Anka <sm5xyz@example.se>\n"
                           "To: Månadstestet <mt@example.se>\nCc: klubben@example.se\nBcc: \n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("| Bifogar min loggfil mt.log\n| \n| Det var verkligen kul att köra "
                           "MånadsTest!\n| \n| 73 de Kalle Anka/SM5XYZ\n| ---\n| Created with "
                           "Tarvo Ver 0.981 - 12 Januari 2008\nAttachment: mt.log\n"),
              std::string::npos)
        << summary;
    EXPECT_EQ(test::FileBytes(home_.parent_path() / "read" / "mt.log"), test::FileBytes(written));
    EXPECT_NE(test::FileBytes(written).find("CONTEST: SSA-MT"), std::string::npos);
}

TEST_F(MailCliTest, ANacLogGoesWithItsEdiFileAndThePasswordFromStandardInput) {
    test::TSmtpServer server(home_.parent_path() / "inbox",
                             {.Certificate = cert_, .Auth = "sm5xyz:lösen med mellanslag"});
    ASSERT_GT(server.Port(), 0) << server.Errors();
    Profile(server.Port(), true);
    const auto log = Log("recognition/nac144.bin", "nac144");
    const auto extra = home_ / "logs" / "extra.txt";
    std::ofstream(extra) << "Soapbox\n";
    test::TCliProcess cli("/bin/sh",
                          {"-c", "printf 'lösen med mellanslag\\nnästa rad\\n' | '" TARVO_CLI
                                 "' mail '" +
                                     log.string() + "' --profile test --cacert '" + cert_.string() +
                                     "' --to 'Ann <ann@example.se>; bo@example.se' --cc '' "
                                     "--attach '" +
                                     extra.string() + "' --password-stdin -v"},
                          {"TARVO_HOME=" + home_.string(), "TARVO_DATA_DIR=" TARVO_DATA_DIR});
    EXPECT_EQ(cli.Wait(30s), 0) << cli.err;
    EXPECT_TRUE(cli.out.starts_with(std::string(Success) + "testen!")) << cli.out;
    EXPECT_NE(cli.err.find("250 2.0.0 Ok: queued"), std::string::npos) << cli.err;
    const auto received = server.Messages();
    ASSERT_EQ(received.size(), 1u);
    const auto summary = test::ReadMail(received[0], home_.parent_path() / "read");
    EXPECT_NE(summary.find("Subject: nac144\nFrom: Kalle Anka <sm5xyz@example.se>\n"
                           "To: Ann <ann@example.se>, bo@example.se\nCc: \n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("| Bifogar min loggfil nac144.edi\n| \n| Det var verkligen kul att "
                           "köra NAC test!\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Attachment: nac144.edi\nAttachment: extra.txt\n"), std::string::npos)
        << summary;
    EXPECT_EQ(test::FileBytes(home_.parent_path() / "read" / "nac144.edi"),
              test::FileBytes(home_ / "logs" / "nac144.edi"));
}

TEST_F(MailCliTest, SaveWritesTheMessageAndSendsNothing) {
    test::TSmtpServer server(home_.parent_path() / "inbox");
    Profile(server.Port(), true);
    const auto eml = home_.parent_path() / "mt.eml";
    auto cli = Cli(
        {Log("cabrillo/mt-ssb.log", "mt").string(), "--profile", "test", "--save", eml.string()});
    EXPECT_EQ(cli.Wait(30s), 0) << cli.err;
    EXPECT_TRUE(server.Messages().empty());
    const auto summary = test::ReadMail(eml, home_.parent_path() / "read");
    EXPECT_TRUE(
        summary.starts_with("Subject: mt\nFrom: Kalle Anka <sm5xyz@example.se>\nTo: "
                            "Månadstestet <mt@example.se>\nCc: klubben@example.se\nBcc: \n"))
        << summary;
    EXPECT_EQ(test::FileBytes(home_.parent_path() / "read" / "mt.log"),
              test::FileBytes(home_ / "logs" / "mt.log"));
}

struct TCliRefusal {
    std::string Name;
    test::TSmtpOptions Server;
    std::string Log;
    std::vector<std::string> Args;
    std::string Password;
    int Exit;
    std::string Says; // on standard error
    bool ClosedPort = false;
    bool NoAddress = false;
};

TEST_F(MailCliTest, EachFailureExitsWithTheWindowsTextAndNothingSent) {
    const std::vector<TCliRefusal> refusals{
        {"wrong password",
         {.Certificate = cert_, .Auth = "sm5xyz:rätt"},
         "mt",
         {},
         "fel",
         1,
         "FEL: 535 "},
        {"closed port",
         {},
         "mt",
         {},
         "",
         1,
         "Angiven SMTP server kan ej kontaktas.\nKontrollera din Internetanslutning\n",
         true},
        {"refused recipient",
         {.Refuse = {"nej@example.se"}},
         "mt",
         {"--bcc", "nej@example.se"},
         "",
         1,
         "FEL: 550 5.1.1 <nej@example.se>"},
        {"SAC without --to",
         {},
         "sac",
         {},
         "",
         1,
         "Till: \"OBS! Olika varje år!\" är ingen adress"},
        {"no password",
         {.Certificate = cert_, .Auth = "sm5xyz:rätt"},
         "mt",
         {},
         "",
         1,
         "Inget lösenord"},
        {"missing attachment",
         {},
         "mt",
         {"--attach", "/nonexistent/extra.txt"},
         "",
         1,
         "Ett fel uppstod! Bilagan kan ej infogas! /nonexistent/extra.txt"},
        {"silent server",
         {.Silent = true},
         "mt",
         {"--timeout", "2"},
         "",
         1,
         "Angiven SMTP server kan ej kontaktas."},
        {"bad timeout", {}, "mt", {"--timeout", "snart"}, "", 2, "Användning: tarvo-cli mail"},
        {"unknown option", {}, "mt", {"--nonsense"}, "", 2, "Användning: tarvo-cli mail"},
        {"no recipient in logmail.ini", {}, "jultest", {}, "", 1, "ingen mottagare för tävlingen"},
        {"no sender", {}, "mt", {}, "", 1, "profilen har ingen avsändaradress", false, true},
        {"a CR LF in --to",
         {},
         "mt",
         {"--to", "a@x.se\r\nBcc: b@y.se"},
         "",
         1,
         "Till: En adress får inte innehålla radbrytningar"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.Name);
        test::TSmtpServer server(home_.parent_path() / ("inbox " + r.Name), r.Server);
        ASSERT_GT(server.Port(), 0) << server.Errors();
        Profile(r.ClosedPort ? test::FreeLoopbackPort() : server.Port(), !r.Server.Auth.empty(),
                r.NoAddress ? "" : "sm5xyz@example.se");
        std::vector<std::string> args{
            Log("cabrillo/" + (r.Log == "mt" ? "mt-ssb" : r.Log) + ".log", r.Log).string(),
            "--profile", "test", "--cacert", cert_.string()};
        args.insert(args.end(), r.Args.begin(), r.Args.end());
        const auto start = std::chrono::steady_clock::now();
        auto cli = Cli(args, r.Password);
        EXPECT_EQ(cli.Wait(30s), r.Exit) << cli.err;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        EXPECT_NE(cli.err.find(r.Says), std::string::npos) << cli.err;
        EXPECT_EQ(cli.out, "");
        EXPECT_TRUE(server.Messages().empty());
    }
}

} // namespace
} // namespace tarvo
