/*
 * Drives the mail window's logic, TMailForm, against a fake view and a fake sender, so boxes,
 * dialogs and sends can be checked without a real window or network. MailFixture builds a program
 * folder with a profile file and a default-recipients file. It wires the form to the session,
 * store, secrets, dialogs and clock of ProfileFixture, plus the two fakes. Each test calls the
 * form's handlers in the order a window would: show, activate, button clicks, sender events, then
 * close or destroy. It then reads back the fake view's fields, what the sender recorded, the
 * dialogs asked and the profile file.
 */
#include "mail/MailForm.h"
#include "mail/DefaultRecipients.h"
#include "support/FileBytes.h"
#include "support/ProfileFixture.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::ProfileFixture;

// Keeps each setting from the form in a plain field, so a test can preset what the window shows
// and inspect what the form changed. text returns an empty string for a box never set, as an empty
// edit box would.
struct FakeMailView final : MailView {
    std::map<MailField, std::string> boxes;
    bool autent = false;
    bool autInfoEnabled = false;
    bool autInfoShown = false;
    std::string memoText;
    bool attachRow = false;
    std::vector<std::string> attachments;
    std::vector<int> selected;
    bool attachmentItems = false;
    std::vector<std::string> status;
    int progress = -1;
    bool busy = false;
    std::optional<MailField> focus;
    // Preset by the test. chooseAttachments returns it unchanged and records the folder it was
    // asked to open in.
    std::vector<std::string> chosen; // what the attach dialog returns
    std::string attachDialogFolder;
    std::vector<std::string> opened, printed;

    std::string text(MailField f) const override {
        const auto it = boxes.find(f);
        return it == boxes.end() ? "" : it->second;
    }
    void setText(MailField f, std::string_view t) override { boxes[f] = t; }
    void setFocus(MailField f) override { focus = f; }
    bool autentChecked() const override { return autent; }
    void setAutentChecked(bool on) override { autent = on; }
    void setAutInfoEnabled(bool on) override { autInfoEnabled = on; }
    void setAutInfoShown(bool shown) override { autInfoShown = shown; }
    std::string memo() const override { return memoText; }
    void setMemo(std::string_view t) override { memoText = t; }
    void setAttachRowVisible(bool on) override { attachRow = on; }
    void addAttachment(std::string_view name) override { attachments.emplace_back(name); }
    // The index is a position in attachments at the time of the call, so later positions shift
    // down after each erase.
    void removeAttachment(int i) override { attachments.erase(attachments.begin() + i); }
    void clearAttachments() override { attachments.clear(); }
    std::vector<int> selectedAttachments() const override { return selected; }
    void fitAttachRow() override {}
    void setAttachmentItemsEnabled(bool on) override { attachmentItems = on; }
    void addStatus(std::string_view line) override { status.emplace_back(line); }
    void clearStatus() override { status.clear(); }
    void setProgress(int p) override { progress = p; }
    void setBusy(bool b) override { busy = b; }
    std::vector<std::string> chooseAttachments(const std::string& folder, std::string_view,
                                               std::string_view) override {
        attachDialogFolder = folder;
        return chosen;
    }
    void openFile(const std::string& p) override { opened.push_back(p); }
    void printFile(const std::string& p) override { printed.push_back(p); }
    // Fixed placement, whose width the closing test expects to find written to the profile.
    MailPlacement placement() const override { return {10, 20, 640, 480}; }
};

// Records each send and save instead of contacting a server. Send sets busy and only Abort clears
// it, so a test ends a send by clearing busy itself or by aborting.
struct FakeSender final : MailSender {
    std::vector<std::pair<TSmtpSettings, TMailMessage>> sent;
    std::vector<fs::path> saved;
    bool busy = false;
    bool aborted = false;
    // The time point is ignored, and every send is accepted.
    bool Send(const TSmtpSettings& s, const TMailMessage& m,
              std::chrono::system_clock::time_point) override {
        sent.emplace_back(s, m);
        busy = true;
        return true;
    }
    void Abort() override {
        aborted = true;
        busy = false;
    }
    bool Busy() const override { return busy; }
    // Returns an empty string, the same result that TSendMail::Save gives on success in the send
    // tests.
    std::string Save(const TMailMessage&, std::chrono::system_clock::time_point,
                     const fs::path& file) override {
        saved.push_back(file);
        return "";
    }
};

// The mail window's logic on a program folder with a profile and the default recipients.
struct MailFixture : ProfileFixture {
    // The recipients file gives MT a named address, leaves the NAC28 key present but empty, gives
    // NAC a bare address, and has no Jultest key. PrepareCases depends on all three.
    MailFixture() : ProfileFixture(test::TestFolder("app")) {
        session.Logg.ProfileFile = "test.pro";
        std::ofstream(Profile("test.pro"), std::ios::binary) << "[User]\r\nCall=SM5XYZ\r\n";
        WriteRecipients("[To]\r\nMT=SSA MT <mt@example.org>\r\nNAC28=\r\nNAC=nac@example.org\r\n");
        session.Logg.OwnCall = "SM5XYZ";
        session.Station.edNamn = "Sven";
    }
    void WriteRecipients(const std::string& text) const {
        std::ofstream(app / "IniFiles" / "logmail.ini", std::ios::binary) << text;
    }
    // Sets the contest kind and NAC 28 flag that the form reads to choose recipient, attachment,
    // subject and memo.
    void Contest(ContestKindCode kind, bool nac28 = false) {
        session.ContestKind = kind;
        session.Logg.IsNac28 = nac28;
    }
    // Setting MailOrigin to "frmCabrillo" before showing is the editor's request to prepare a
    // message.
    void AskFromEditor() {
        mail.MailOrigin = "frmCabrillo";
        form.FormShow();
        form.FormActivate();
    }

    TMail mail;
    FakeMailView v;
    FakeSender sender;
    // form is declared after mail, v and sender, so those members are constructed before it.
    TMailForm form{{mail, session.Logg, session.ContestKind, session.Station, store, secrets,
                    sender, dialogs, clock, app},
                   v};
};

// One contest's expected result after the editor's request. An empty attachment means nothing is
// attached.
struct PrepareCase {
    const char* name;
    ContestKindCode kind;
    bool nac28;
    const char* to;         // after activation; "Till:" held "gammal@example.org" before
    const char* attachment; // file name in the log folder; empty: nothing attached
    const char* subject;
    const char* memo;
};

// NAC attaches KONTEST.edi beside the KONTEST.bin log, while the other contests attach the
// Cabrillo file, and the subject is the attachment's stem. An empty NAC28 key and a missing
// Jultest key leave the old To. SAC and NRAU put a text in To that the address parser refuses, so
// the operator must replace it. Portabel attaches nothing and leaves the subject empty.
const PrepareCase PrepareCases[] = {
    {"MT", ckMT, false, "SSA MT <mt@example.org>", "SM5XYZ_MT.log", "SM5XYZ_MT",
     "Bifogar min loggfil SM5XYZ_MT.log\r\n\r\nDet var verkligen kul att köra MånadsTest!"
     "\r\n\r\n73 de Sven/SM5XYZ"},
    {"NAC 144", ckNAC, false, "nac@example.org", "KONTEST.edi", "KONTEST",
     "Bifogar min loggfil KONTEST.edi\r\n\r\nDet var verkligen kul att köra NAC test!"
     "\r\n\r\n73 de Sven/SM5XYZ"},
    {"NAC 28, empty key", ckNAC, true, "gammal@example.org", "KONTEST.edi", "KONTEST",
     "Bifogar min loggfil KONTEST.edi\r\n\r\nDet var verkligen kul att köra NAC test!"
     "\r\n\r\n73 de Sven/SM5XYZ"},
    {"Jultest, missing key", ckJultest, false, "gammal@example.org", "SM5XYZ_MT.log", "SM5XYZ_MT",
     "Bifogar min loggfil SM5XYZ_MT.log\r\n\r\nJultesten är min favorit - lika kul varje år!"
     "\r\n\r\n73 de Sven/SM5XYZ"},
    {"SAC", ckSAC, false, "OBS! Olika varje år!", "SM5XYZ_MT.log", "SM5XYZ_MT",
     "The log file SM5XYZ_MT.log is attached\r\n\r\n\r\n\r\n73 de Sven/SM5XYZ"},
    {"NRAU", ckNRAU, false, "OBS! Olika varje år!", "SM5XYZ_MT.log", "SM5XYZ_MT",
     "The log file SM5XYZ_MT.log is attached\r\n\r\nNRAU-Baltic - the pleasant way to start a "
     "new contest year!\r\n\r\n73 de Sven/SM5XYZ"},
    {"Portabel", ckPortabel, false, "gammal@example.org", "", "", "\r\n\r\n\r\n73 de Sven/SM5XYZ"},
};

TEST(MailForm, TheEditorsRequestPreparesTheMessageOfEachContestOnce) {
    for (const PrepareCase& c : PrepareCases) {
        SCOPED_TRACE(c.name);
        MailFixture f;
        f.Contest(c.kind, c.nac28);
        const fs::path logs = f.app / "Loggar";
        f.session.Logg.LogFileName = (logs / "KONTEST.bin").string();
        f.session.Logg.CabrilloFileName = (logs / "SM5XYZ_MT.log").string();
        f.v.boxes[MailField::ToEdit] = "gammal@example.org";
        f.v.memoText = "gammalt";
        // Preset so that preparing is seen to clear the status list and reset progress to 0.
        f.v.status = {"250 OK"};

        f.AskFromEditor();

        EXPECT_EQ(f.v.text(MailField::ToEdit), c.to);
        EXPECT_EQ(f.v.text(MailField::SubjectEdit), c.subject);
        EXPECT_EQ(f.v.memoText, c.memo);
        EXPECT_TRUE(f.v.status.empty());
        EXPECT_EQ(f.v.progress, 0);
        // Tests for an empty C string.
        if (*c.attachment) {
            EXPECT_EQ(f.v.attachments, std::vector<std::string>{c.attachment});
            // The form keeps the full path under the log folder, while the view lists only the
            // file name.
            EXPECT_EQ(f.form.Attachments(), std::vector<fs::path>{logs / c.attachment});
        } else {
            EXPECT_TRUE(f.v.attachments.empty());
            EXPECT_TRUE(f.form.Attachments().empty());
        }
        // MailOrigin is cleared once used, which is why the later activation below prepares
        // nothing.
        EXPECT_EQ(f.mail.MailOrigin, "");

        // A later activation leaves the message as the operator has it.
        f.v.memoText = "ändrat";
        f.v.boxes[MailField::ToEdit] = "ny@example.org";
        f.form.FormActivate();
        EXPECT_EQ(f.v.memoText, "ändrat");
        EXPECT_EQ(f.v.text(MailField::ToEdit), "ny@example.org");
    }
}

// Without MailOrigin, showing only loads the [LogMail] settings. An empty Port reads as 25, and
// the password comes from secrets under "LogMail/" plus the profile name. Keys absent from the
// file leave their boxes untouched.
TEST(MailForm, TheMenusMailCommandShowsTheSettingsWithoutPreparing) {
    MailFixture f;
    std::ofstream(f.Profile("test.pro"), std::ios::binary)
        << "[LogMail]\r\nHost=smtp.example.org\r\nPort=\r\nAddress=sm5xyz@example.org\r\n"
           "FromName=Sven\r\nAutentic=1\r\nTo=\r\n";
    f.secrets.secrets["LogMail/test.pro"] = "hemligt";
    f.v.boxes[MailField::edUserName] = "kvar";
    f.v.boxes[MailField::CCEdit] = "kvar@example.org";

    f.form.FormShow();
    f.form.FormActivate();

    EXPECT_EQ(f.v.text(MailField::SMTPHostEdit), "smtp.example.org");
    EXPECT_EQ(f.v.text(MailField::SMTPPortEdit), "25");
    EXPECT_EQ(f.v.text(MailField::FromAddressEdit), "sm5xyz@example.org");
    EXPECT_EQ(f.v.text(MailField::edPassword), "hemligt");
    EXPECT_EQ(f.v.text(MailField::edUserName), "kvar"); // absent keys leave their boxes
    EXPECT_EQ(f.v.text(MailField::CCEdit), "kvar@example.org");
    EXPECT_TRUE(f.v.autent);
    EXPECT_TRUE(f.v.autInfoEnabled);
    EXPECT_EQ(f.v.memoText, "");
    EXPECT_TRUE(f.v.attachments.empty());
    EXPECT_TRUE(f.dialogs.asked.empty());
}

// The profile named by the session does not exist, so there is one warning and no box is
// overwritten.
TEST(MailForm, UnreadableSettingsWarnAndKeepTheBoxes) {
    MailFixture f;
    f.session.Logg.ProfileFile = "saknas.pro";
    f.v.boxes[MailField::SMTPHostEdit] = "kvar";
    f.form.FormShow();
    ASSERT_EQ(f.dialogs.asked.size(), 1u);
    EXPECT_EQ(f.dialogs.asked[0].text,
              "Kan ej hitta inställningarna för E-post! \r\nFyll i alla nödvändiga uppgifter så "
              "sparas de i filen för framtida användning");
    EXPECT_EQ(f.dialogs.asked[0].kind, DlgKind::Warning);
    EXPECT_EQ(f.dialogs.asked[0].title, "Fel vid läsning av e-post inställningar");
    EXPECT_EQ(f.v.text(MailField::SMTPHostEdit), "kvar");
}

// The cases cover trimming of addresses and the host, and list entries rejoined with ", ". A port
// that is not a number, 70000 or 0 falls back to 25. With the authentication box unticked, the
// password is not handed to the sender.
TEST(MailForm, SendCopiesTheBoxesWrappingBareAddressesAndNeverAddsAFooter) {
    struct Case {
        const char* to;
        const char* cc;
        const char* port;
        const char* sentTo;
        const char* sentCc;
        int sentPort;
    };
    const Case cases[] = {
        {" sm5abc@example.org ", "", "587", "<sm5abc@example.org>", "", 587},
        {"SSA MT <mt@example.org>", "a@example.org; B <b@example.org>", "tjugofem",
         "SSA MT <mt@example.org>", "<a@example.org>, B <b@example.org>", 25},
        {"<x@example.org>", " ", "70000", "<x@example.org>", "", 25},
        {"x@example.org", "", "0", "<x@example.org>", "", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        MailFixture f;
        f.v.boxes = {{MailField::ToEdit, c.to},
                     {MailField::CCEdit, c.cc},
                     {MailField::SMTPPortEdit, c.port},
                     {MailField::SMTPHostEdit, " smtp.example.org "},
                     {MailField::FromAddressEdit, "sm5xyz@example.org"},
                     {MailField::FromNameEdit, "Sven"},
                     {MailField::SubjectEdit, "SM5XYZ_MT"},
                     {MailField::edUserName, "sven"},
                     {MailField::edPassword, "hemligt"}};
        f.v.memoText = "Bifogar\r\n\r\n73";

        f.form.SendBtnClick();
        ASSERT_EQ(f.sender.sent.size(), 1u);
        const auto& [server, message] = f.sender.sent[0];
        EXPECT_EQ(message.To, c.sentTo);
        EXPECT_EQ(message.Cc, c.sentCc);
        EXPECT_EQ(message.Bcc, "");
        EXPECT_EQ(server.Port, c.sentPort);
        EXPECT_EQ(server.Host, "smtp.example.org");
        EXPECT_FALSE(server.Authenticate);
        EXPECT_EQ(server.Password, ""); // no password leaves without authentication
        EXPECT_EQ(message.Body, "Bifogar\r\n\r\n73");
        EXPECT_TRUE(f.v.busy);

        // A retry after a failure sends the same text.
        f.form.SendBtnClick(); // busy: nothing
        // Clearing busy first mirrors a sender that has failed; OnError must then clear the view's
        // busy state.
        f.sender.busy = false;
        f.form.OnError("Tidsgränsen överskreds");
        EXPECT_FALSE(f.v.busy);
        f.v.autent = true;
        // The retry with authentication ticked must send the memo unchanged, since the footer is
        // left to ComposeMail.
        f.form.SendBtnClick();
        ASSERT_EQ(f.sender.sent.size(), 2u);
        EXPECT_EQ(f.sender.sent[1].second.Body, "Bifogar\r\n\r\n73");
        EXPECT_EQ(f.v.memoText, "Bifogar\r\n\r\n73");
        EXPECT_TRUE(f.sender.sent[1].first.Authenticate);
        EXPECT_EQ(f.sender.sent[1].first.UserName, "sven");
        EXPECT_EQ(f.sender.sent[1].first.Password, "hemligt");
    }
}

// Each case runs for both Send and Save. A case may be a text that is no address, an empty To, a
// line break that would add a header, or one bad entry in a list. It may also be a control
// character or an empty From. Each must give one error dialog, with nothing sent or saved and the
// focus in the offending box.
TEST(MailForm, SendAndSaveRefuseWhatIsNoAddressWithFocusInItsBox) {
    struct Case {
        MailField field;
        const char* text;
    };
    const Case cases[] = {
        {MailField::ToEdit, "OBS! Olika varje år!"},
        {MailField::ToEdit, ""},
        {MailField::ToEdit, "mt@example.org\nBcc: x@example.org"},
        {MailField::CCEdit, "ok@example.org, inte en adress"},
        {MailField::BCCEdit, "a@exam\x01ple.org"},
        {MailField::FromAddressEdit, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const bool save : {false, true}) {
            MailFixture f;
            f.v.boxes = {{MailField::ToEdit, "mt@example.org"},
                         {MailField::FromAddressEdit, "sm5xyz@example.org"}};
            f.v.boxes[c.field] = c.text;
            // A file name is queued for the save dialog, so a refusal cannot come from a cancelled
            // dialog.
            f.dialogs.files.push_back((f.app / "brev.eml").string());
            save ? f.form.SaveBtnClick() : f.form.SendBtnClick();
            EXPECT_TRUE(f.sender.sent.empty());
            EXPECT_TRUE(f.sender.saved.empty());
            ASSERT_EQ(f.dialogs.asked.size(), 1u);
            EXPECT_EQ(f.dialogs.asked[0].kind, DlgKind::Error);
            EXPECT_EQ(f.v.focus, c.field);
        }
    }
}

// The title and filter given to the file dialog are recorded, and the chosen path must reach the
// sender unchanged.
TEST(MailForm, SaveAsksForTheFileAndHandsTheMessageToTheSender) {
    MailFixture f;
    f.v.boxes = {{MailField::ToEdit, "mt@example.org"},
                 {MailField::FromAddressEdit, "sm5xyz@example.org"}};
    f.dialogs.files.push_back((f.app / "brev.eml").string());
    f.form.SaveBtnClick();
    EXPECT_EQ(f.sender.saved, std::vector<fs::path>{f.app / "brev.eml"});
    EXPECT_EQ(f.dialogs.fileTitles, std::vector<std::string>{"Spara som"});
    EXPECT_EQ(f.dialogs.fileFilters,
              std::vector<std::string>{"Mail (*.eml)|*.eml|Text fil (*.txt)|*.txt"});
}

// Responses and errors go to the status list, with errors marked "FEL: ". An OnError whose text
// repeats the preceding OnSmtpError adds no second line.
TEST(MailForm, EventsReachTheStatusListAndTheOperator) {
    MailFixture f;
    f.form.OnResponse("250 OK");
    f.form.OnProgress(40);
    EXPECT_EQ(f.v.progress, 40);
    // A refusal with its own line: no second one from the error that follows.
    f.form.OnSmtpError("550 5.1.1 Okänd mottagare");
    f.form.OnError("550 5.1.1 Okänd mottagare");
    // A failure with no message of its own.
    f.form.OnError("Certifikatet kunde inte verifieras");
    EXPECT_EQ(f.v.status, (std::vector<std::string>{"250 OK", "FEL: 550 5.1.1 Okänd mottagare",
                                                    "FEL: Certifikatet kunde inte verifieras"}));

    // The OnError after OnHostUnreachable adds neither a dialog nor a status line. The four
    // dialogs come from the unreachable host, the abort, the lost connection and the failed
    // attachment. The unreachable host also moves focus to the host box.
    f.form.OnHostUnreachable();
    f.form.OnError("ingen anslutning");
    f.form.OnAborted();
    f.form.OnConnectionLost();
    f.form.OnAttachmentFailed("/saknas/x.log");
    ASSERT_EQ(f.dialogs.asked.size(), 4u);
    EXPECT_EQ(f.dialogs.asked[0].text,
              "Angiven SMTP server kan ej kontaktas.\r\n\nKontrollera din "
              "Internetanslutning\r\neller välj annan SMTP-värd eller/och port.");
    EXPECT_EQ(f.dialogs.asked[0].title, "Serverfel!");
    EXPECT_EQ(f.dialogs.asked[0].kind, DlgKind::Error);
    EXPECT_EQ(f.v.focus, MailField::SMTPHostEdit);
    EXPECT_EQ(f.dialogs.asked[1].text, "Meddelandet avbrutet!");
    EXPECT_EQ(f.dialogs.asked[2].text, "Förbindelsen bruten!");
    EXPECT_EQ(f.dialogs.asked[3].text, "Ett fel uppstod! Bilagan kan ej infogas!");
    EXPECT_EQ(f.v.status.size(), 4u); // the attachment's path, not the unreachable host
}

// Each contest gets its own thanks. NAC without the 28 MHz flag and SAC get only the generic word.
// Progress must return to 0.
TEST(MailForm, TheSuccessBoxThanksForEachContest) {
    const std::string beginning =
        "Din logg har nu skickats felfritt från programmet!\r\n\r\nKontrollera ändå att din "
        "brandvägg inte har stoppat mailet!\r\n\r\nTack för att du deltog i ";
    const std::tuple<ContestKindCode, bool, std::string> cases[] = {
        {ckMT, false, "Månadstesten!"},  {ckJultest, false, "Jultesten!"},
        {ckNRAU, false, "NRAU-testen!"}, {ckNAC, true, "NAC 28 MHz testen!"},
        {ckNAC, false, "testen!"},       {ckSAC, false, "testen!"},
    };
    for (const auto& [kind, nac28, contest] : cases) {
        SCOPED_TRACE(contest);
        MailFixture f;
        f.Contest(kind, nac28);
        f.v.progress = 80;
        f.form.OnSuccess();
        ASSERT_EQ(f.dialogs.asked.size(), 1u);
        // The length covers the fixed beginning, the contest's words and the CRLF after them,
        // leaving the rest of the box's text free.
        EXPECT_EQ(f.dialogs.asked[0].text.substr(0, beginning.size() + contest.size() + 2),
                  beginning + contest + "\r\n");
        EXPECT_EQ(f.dialogs.asked[0].kind, DlgKind::Information);
        EXPECT_EQ(f.v.progress, 0);
    }
}

// Closing clears To, CC, BCC, subject, memo and attachments. It writes the settings with To and CC
// empty, the typed port, the authentication flag and the window width from placement. The new
// password goes to the secrets store, and the raw bytes show it appears nowhere in the profile.
TEST(MailForm, ClosingEmptiesTheRecipientsAndKeepsThePasswordOutOfTheFile) {
    MailFixture f;
    std::ofstream(f.Profile("test.pro"), std::ios::binary)
        << "[LogMail]\r\nHost=smtp.example.org\r\nTo=kvar@example.org\r\n";
    f.secrets.secrets["LogMail/test.pro"] = "gammalt";
    f.form.FormShow();
    f.v.boxes[MailField::CCEdit] = "cc@example.org";
    f.v.boxes[MailField::BCCEdit] = "bcc@example.org";
    f.v.boxes[MailField::SubjectEdit] = "SM5XYZ_MT";
    f.v.boxes[MailField::edPassword] = "nytt";
    f.v.boxes[MailField::SMTPPortEdit] = "587";
    f.v.autent = true;
    f.v.memoText = "text";
    f.v.attachments = {"a.log"};

    f.form.FormClose();

    for (const MailField box :
         {MailField::ToEdit, MailField::CCEdit, MailField::BCCEdit, MailField::SubjectEdit})
        EXPECT_EQ(f.v.text(box), "");
    EXPECT_EQ(f.v.memoText, "");
    EXPECT_TRUE(f.v.attachments.empty());
    const TIniFile ini(f.Profile("test.pro"));
    EXPECT_EQ(ini.ReadString("LogMail", "To", "?"), "");
    EXPECT_EQ(ini.ReadString("LogMail", "CC", "?"), "");
    EXPECT_EQ(ini.ReadString("LogMail", "Port", "?"), "587");
    EXPECT_TRUE(ini.ReadBool("LogMail", "Autentic", false));
    EXPECT_EQ(ini.ReadInteger("Placement", "Width", 0), 640);
    EXPECT_FALSE(ini.ValueExists("LogMail", "Password"));
    EXPECT_EQ(test::FileBytes(f.Profile("test.pro")).find("nytt"), std::string::npos);
    EXPECT_EQ(f.secrets.secrets["LogMail/test.pro"], "nytt");

    // Reopened, the recipient boxes are empty whatever was typed before.
    f.v.boxes[MailField::ToEdit] = "skrivet@example.org";
    // Text typed into To before reopening must still be emptied by FormShow, while the password
    // comes back from the secrets store.
    f.form.FormShow();
    EXPECT_EQ(f.v.text(MailField::ToEdit), "");
    EXPECT_EQ(f.v.text(MailField::edPassword), "nytt");
}

// FormDestroy before any FormShow must leave the profile byte for byte. After a show, destroying
// writes the boxes back.
TEST(MailForm, ProgramExitKeepsTheProfileOfAWindowNeverShown) {
    MailFixture f;
    const std::string profile = "[LogMail]\r\nHost=smtp.example.org\r\n";
    std::ofstream(f.Profile("test.pro"), std::ios::binary) << profile;
    f.form.FormDestroy();
    EXPECT_EQ(test::FileBytes(f.Profile("test.pro")), profile);

    f.form.FormShow();
    f.v.boxes[MailField::SMTPHostEdit] = "smtp.example.se";
    f.form.FormDestroy();
    EXPECT_EQ(TIniFile(f.Profile("test.pro")).ReadString("LogMail", "Host", ""), "smtp.example.se");
}

// The dialog returns full paths, and the view lists only file names. An empty choice adds nothing,
// and the next dialog opens in the folder of the last files chosen. A selection enables open and
// print on the selected file.
TEST(MailForm, AttachmentsAreAddedRemovedAndHandedToTheDesktop) {
    MailFixture f;
    f.v.chosen = {"/loggar/a.log", "/loggar/b.edi", "/loggar/c.txt"};
    f.form.AttachBtnClick();
    EXPECT_EQ(f.v.attachments, (std::vector<std::string>{"a.log", "b.edi", "c.txt"}));
    EXPECT_TRUE(f.v.attachRow);
    f.v.chosen = {};
    f.form.AttachBtnClick();
    EXPECT_EQ(f.v.attachDialogFolder, "/loggar");

    f.form.AttachmentSelectionChanged();
    EXPECT_FALSE(f.v.attachmentItems);
    f.v.selected = {1};
    f.form.AttachmentSelectionChanged();
    EXPECT_TRUE(f.v.attachmentItems);
    f.form.OpenAttachment();
    f.form.PrintAttachment();
    EXPECT_EQ(f.v.opened, std::vector<std::string>{"/loggar/b.edi"});
    EXPECT_EQ(f.v.printed, std::vector<std::string>{"/loggar/b.edi"});

    // Both indices refer to the list as shown before removing, and only b.edi must remain.
    // Removing the last one hides the attach row.
    f.v.selected = {0, 2};
    f.form.RemoveAttachments();
    EXPECT_EQ(f.v.attachments, std::vector<std::string>{"b.edi"});
    EXPECT_EQ(f.form.Attachments(), std::vector<fs::path>{"/loggar/b.edi"});
    f.v.selected = {0};
    f.form.RemoveAttachments();
    EXPECT_TRUE(f.form.Attachments().empty());
    EXPECT_FALSE(f.v.attachRow);
}

// The authentication box enables the info button, and each click on it shows or hides the info row
// in turn.
TEST(MailForm, AuthenticationBoxEnablesTheInfoButtonWhichTogglesTheRow) {
    MailFixture f;
    f.v.autent = true;
    f.form.cbxAutentClick();
    EXPECT_TRUE(f.v.autInfoEnabled);
    f.form.PanelAutInfoClick();
    EXPECT_TRUE(f.v.autInfoShown);
    f.form.PanelAutInfoClick();
    EXPECT_FALSE(f.v.autInfoShown);
    f.v.autent = false;
    f.form.cbxAutentClick();
    EXPECT_FALSE(f.v.autInfoEnabled);
}

// Aborting must reach the sender and clear the view's busy state without waiting for an event.
TEST(MailForm, AbortStopsTheSenderAndRefreshesTheButtons) {
    MailFixture f;
    f.v.boxes = {{MailField::ToEdit, "mt@example.org"},
                 {MailField::FromAddressEdit, "sm5xyz@example.org"}};
    f.form.SendBtnClick();
    EXPECT_TRUE(f.v.busy);
    f.form.AbortBtnClick();
    EXPECT_TRUE(f.sender.aborted);
    EXPECT_FALSE(f.v.busy);
}

// Reads the recipients file shipped in the data directory. All four keys must exist, even when
// empty. A folder without the file gives empty strings.
TEST(DefaultRecipients, ShippedFileHasEveryKeyAndAnEmptyOneReadsEmpty) {
    const TIniFile shipped(fs::path(TARVO_DATA_DIR) / "IniFiles" / "logmail.ini");
    for (const char* key : {"MT", "NAC28", "NAC", "Jultest"})
        EXPECT_TRUE(shipped.ValueExists("To", key)) << key;
    const TDefaultRecipients none = ReadDefaultRecipients(test::TestFolder("saknas"));
    EXPECT_EQ(none.MT, "");
    EXPECT_EQ(none.Jultest, "");
}

} // namespace
} // namespace tarvo
