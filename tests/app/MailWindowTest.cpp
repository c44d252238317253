/*
 * Tests the mail window from end to end. A new user's profile, MT log and exported Cabrillo file
 * lead to the editor's mail button. LocalSmtpServer starts a Python aiosmtpd process on a free
 * local port and gathers its standard output, so the test can check what arrived. MailFromEditor
 * drives the modal window through a zero-delay timer that is queued before the button click,
 * because the click returns only once the window has closed. The three slots cover a full send and
 * save with what stays stored after closing and reopening, an abort against a listener that never
 * greets, and the refused yearly placeholder recipient.
 */
#include "MainWindowFixture.h"

#include "export/TfrmCabrillo.h"
#include "mail/TfrmSendMail.h"
#include "session/EntryLine.h"
#include "session/TSession.h"
#include "settings/TfrmProperty.h"
#include "support/FileBytes.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// A port nobody listens on just now.
quint16 FreePort() {
    // listen() with no port picks any free local port. The probe server is destroyed on return,
    // which frees the port for the SMTP process to bind.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// A plain local SMTP server (aiosmtpd, no TLS, no login) that prints what it receives.
struct LocalSmtpServer {
    // Holds the Python process. The destructor stops it, so it ends with the test object.
    QProcess process;
    // The port is chosen when the object is built, before Start, so the test can type the same
    // number into the window's port box.
    quint16 port = FreePort();
    QByteArray received;

    bool Start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Unbuffered Python writes what aiosmtpd prints as it happens. Output() then sees each
        // message without waiting for the process to exit.
        env.insert(QStringLiteral("PYTHONUNBUFFERED"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("/usr/bin/python3"),
                      {"-m", "aiosmtpd", "-n", "-l", QStringLiteral("127.0.0.1:%1").arg(port)});
        // waitForStarted only proves the process launched, not that it listens yet, so the connect
        // loop below follows.
        if (!process.waitForStarted(5000))
            return false;
        // Up to 100 tries, each a connect attempt of at most 100 ms plus a 50 ms wait. At worst
        // that is about 15 seconds before Start reports failure.
        for (int i = 0; i < 100; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            if (probe.waitForConnected(100))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    const QByteArray& Output() {
        // readAllStandardOutput drains what it returns, so the text is appended to received.
        // Repeated polling, as QTRY_VERIFY does, keeps everything seen so far.
        received += process.readAllStandardOutput();
        return received;
    }
    ~LocalSmtpServer() {
        // Waits up to 3 s after asking the process to stop, so the server does not outlive the
        // test.
        process.terminate();
        process.waitForFinished(3000);
    }
};

// The success box's text, as far as every contest has it.
const std::string SuccessBeginning = "Din logg har nu skickats felfritt från programmet!";

// True as soon as any recorded dialog's text starts with text, and false when no box was asked.
// The prefix match lets a check ignore the contest-specific rest of a message.
bool Told(const ScriptedDialogs& d, std::string_view text) {
    for (const auto& a : d.asked)
        if (a.text.starts_with(text))
            return true;
    return false;
}

} // namespace

// The mail window as a new user meets it: from the Cabrillo editor's mail button to the
// server, and back to empty recipient boxes.
class MailWindowTest : public QObject {
    Q_OBJECT

    // A fresh program folder; the operator makes a profile and a Cabrillo file, which the
    // editor shows, and saves the file somewhere of their own.
    static void NewUserWithCabrillo(MainWindowFixture& w, const std::string& cabrillo) {
        // Points the call parser at prefix.lst in TARVO_DATA_DIR, not at the one-line file the
        // fixture writes into its own data folder.
        TSession& s = w.frm->session();
        s.CallParser.SetPrefixFile("prefix.lst", TARVO_DATA_DIR);
        w.FastKeyer();
        w.frm->show();
        w.frm->activateWindow();
        w.NewProfile(
            "sven",
            {{"edOwnCall", "SM5XYZ"}, {"edNamn", "Sven Svensson"}, {"edLocator", "JO89WK"}});
        w.CloseSettings();
        w.NewLog("SM5XYZ_MT2612_CW.bin");
        w.frm->setFocus(Field::edCall);
        // Each field gets its text and Return. The loop waits for focus first, because Return
        // moves focus on to the next field. Together the three entries log one QSO.
        for (const auto& [field, text] : {std::pair{Field::edCall, "SM5ABC"},
                                          {Field::edNumRe, "12"},
                                          {Field::edMsgRe, "JO99BM"}}) {
            QLineEdit* edit = w.frm->entryLine().edit(field);
            QTRY_VERIFY(edit->hasFocus());
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        // The QSO is stored through the event loop, so the count is retried until it reaches 1.
        QTRY_COMPARE(w.frm->dm().Logg.RecordCount(), 1);

        w.MenuAction({"&Logg", "&Exportera / Skicka e-post logg", "Cabrillo"})->trigger();
        TfrmProperty* settings = w.frm->frmProperty();
        QTRY_VERIFY(settings->isVisible());
        // Answers the save dialog that Button3 opens, so the Cabrillo file lands at the caller's
        // path.
        w.dialogs.files = {cabrillo};
        qobject_cast<QPushButton*>(settings->control("Button3"))->click();
        QVERIFY(std::filesystem::exists(cabrillo));
        QVERIFY(w.frm->frmCabrillo()->isVisible());
    }

    // Presses "Skicka Mail" and runs `drive` in the modal mail window, which closes after.
    static void MailFromEditor(MainWindowFixture& w, const std::function<void()>& drive) {
        // The same window object is shown again later in each slot, so its state after closing can
        // be checked.
        TfrmSendMail* mail = w.frm->frmSendMail();
        bool ran = false;
        // The zero-delay timer fires inside the modal window's own event loop once click() has
        // opened it. Escape then closes the window, which lets click() return.
        QTimer::singleShot(0, mail, [&] {
            drive();
            ran = true;
            QTest::keyClick(mail, Qt::Key_Escape);
        });
        QPushButton* button = w.frm->frmCabrillo()->mailButton();
        QVERIFY(button->isEnabled());
        button->click();
        // The flag proves the drive code ran before the modal window returned control.
        QVERIFY(ran);
        QVERIFY(!mail->isVisible());
    }

    // Clearing first makes the typed text replace any prefilled value, such as the default
    // recipient in the yearly test.
    static void Type(TfrmSendMail* mail, MailField field, const QString& text) {
        mail->box(field)->clear();
        QTest::keyClicks(mail->box(field), text);
    }

private slots:
    // Uses a real SMTP exchange, then checks the saved message, the profile and secret store, and
    // two further ways of opening the window.
    void theEditorsButtonPreparesSendsAndTheWindowForgetsTheRecipients() {
        LocalSmtpServer server;
        QVERIFY(server.Start());
        MainWindowFixture w;
        // The file goes to "mina" rather than "Loggar", so the attachment must follow wherever the
        // operator saved it.
        const std::string cabrillo = (w.appFolder() / "mina" / "SM5XYZ.MT.log").string();
        std::filesystem::create_directories(w.appFolder() / "mina");
        NewUserWithCabrillo(w, cabrillo);
        // A failed check inside NewUserWithCabrillo only returns from that helper, so the slot
        // asks the test state and stops.
        if (QTest::currentTestFailed())
            return;
        TfrmSendMail* mail = w.frm->frmSendMail();
        QVERIFY(!mail->isVisible());

        MailFromEditor(w, [&] {
            QVERIFY(mail->isModal());
            QCOMPARE(mail->windowTitle(), QStringLiteral("Tarvo E-post 1.00"));
            // The file the operator saved, wherever it went.
            QCOMPARE(mail->attachView()->count(), 1);
            // Only the file name shows in the list, not the folder it was saved in.
            QCOMPARE(mail->attachView()->item(0)->text(), QStringLiteral("SM5XYZ.MT.log"));
            QCOMPARE(mail->box(MailField::SubjectEdit)->text(), QStringLiteral("SM5XYZ"));
            QVERIFY(mail->memoEdit()->toPlainText().startsWith(
                "Bifogar min loggfil SM5XYZ.MT.log\n\nDet var verkligen kul att köra MånadsTest!"));
            // A new profile has no stored password, so the box starts empty.
            QVERIFY(mail->box(MailField::edPassword)->text().isEmpty());

            Type(mail, MailField::ToEdit, "mt@example.org");
            Type(mail, MailField::CCEdit, "Klubben <klubb@example.org>");
            // A BCC address is given so that the checks below can show it never appears in what
            // the server or the saved file gets.
            Type(mail, MailField::BCCEdit, "arkiv@example.org");
            Type(mail, MailField::FromAddressEdit, "sm5xyz@example.org");
            Type(mail, MailField::FromNameEdit, "Sven");
            Type(mail, MailField::SMTPHostEdit, "127.0.0.1");
            Type(mail, MailField::SMTPPortEdit, QString::number(server.port));
            Type(mail, MailField::edPassword, "hemligt");
            QTest::mouseClick(mail->sendButton(), Qt::LeftButton);
            // The real send can take seconds, so the success box is awaited for up to 15 s. The
            // prefix match leaves out text that differs per contest.
            QTRY_VERIFY_WITH_TIMEOUT(Told(w.dialogs, SuccessBeginning), 15000);
            // The full success text for this contest, with CRLF line breaks as the box receives
            // it.
            QVERIFY(Told(w.dialogs, SuccessBeginning + "\r\n\r\nKontrollera ändå att din "
                                                       "brandvägg inte har stoppat mailet!\r\n\r\n"
                                                       "Tack för att du deltog i Månadstesten!"));
            // After the send the buttons are back to idle: Send enabled and Abort disabled.
            QVERIFY(mail->sendButton()->isEnabled());
            QVERIFY(!mail->abortButton()->isEnabled());
            QVERIFY(mail->statusList()->count() > 0);
            // The server's output is read only once the end marker of the message has arrived, so
            // all headers and the attachment are present.
            QTRY_VERIFY(server.Output().contains("END MESSAGE"));
            const QByteArray got = server.Output();
            QVERIFY2(got.contains("Subject: SM5XYZ"), got.constData());
            QVERIFY(got.contains("mt@example.org"));
            QVERIFY(got.contains("Klubben"));
            QVERIFY(got.contains("SM5XYZ.MT.log"));
            // No Bcc header reaches the server.
            QVERIFY(!got.contains("Bcc:"));
            // Exactly one signature line, so it was not added twice.
            QCOMPARE(got.count("Created with Tarvo"), 1);

            // Saved, the message is the one sent: the same headers and attachment.
            const std::string eml = (w.appFolder() / "mina" / "brev.eml").string();
            // Answers the file dialog that SaveBtn opens.
            w.dialogs.files = {eml};
            QTest::mouseClick(mail->findChild<QPushButton*>("SaveBtn"), Qt::LeftButton);
            const std::string saved = FileBytes(eml);
            for (const char* part :
                 {"Subject: SM5XYZ", "mt@example.org", "SM5XYZ.MT.log", "Created with Tarvo"})
                QVERIFY2(saved.find(part) != std::string::npos, part);
            // The saved file does not contain the BCC address at all.
            QVERIFY(saved.find("arkiv@example.org") == std::string::npos);
        });

        // Closed: the recipient boxes are empty, the password is in the keyring only.
        for (const MailField f :
             {MailField::ToEdit, MailField::CCEdit, MailField::BCCEdit, MailField::SubjectEdit})
            QVERIFY(mail->box(f)->text().isEmpty());
        // The profile gets a LogMail section with the host, but neither a Password key nor the
        // value. The value is found only in w.secrets, under the profile's file name.
        const std::string profile = FileBytes(w.appFolder() / "Profiles" / "sven.pro");
        QVERIFY(profile.find("[LogMail]") != std::string::npos);
        QVERIFY(profile.find("Host=127.0.0.1") != std::string::npos);
        QVERIFY(profile.find("Password") == std::string::npos);
        QVERIFY(profile.find("hemligt") == std::string::npos);
        QCOMPARE(w.secrets.secrets["LogMail/sven.pro"], std::string("hemligt"));

        // Reopened from the menu: the stored settings, no recipients, nothing prepared.
        QAction* menu = w.MenuAction({"&Logg", "&Exportera / Skicka e-post logg",
                                      "Skicka logg  &till", "e-post mottagare "});
        // The caption path must match exactly, since MenuBarAction compares text with ==,
        // including the double space and the trailing space.
        QVERIFY(menu->isEnabled());
        menu->trigger();
        QTRY_VERIFY(mail->isVisible());
        QCOMPARE(mail->box(MailField::SMTPHostEdit)->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(mail->box(MailField::ToEdit)->text().isEmpty());
        // The password comes back from the secret store, while the recipients stay cleared.
        QCOMPARE(mail->box(MailField::edPassword)->text(), QStringLiteral("hemligt"));
        QVERIFY(mail->memoEdit()->toPlainText().isEmpty());
        QCOMPARE(mail->attachView()->count(), 0);
        mail->close();

        // The summary sheet's call: shown unprepared, its text as the message.
        mail->OpenWithText("Sammanfattning\r\nSM5XYZ 1 QSO");
        QTRY_VERIFY(mail->isVisible());
        // The \r\n of the given text shows as \n in the memo. No attachment is prepared on this
        // path.
        QCOMPARE(mail->memoEdit()->toPlainText(), QStringLiteral("Sammanfattning\nSM5XYZ 1 QSO"));
        QCOMPARE(mail->attachView()->count(), 0);
        mail->close();
    }

    // Shows that Abort ends a send that is stuck waiting for the SMTP greeting, without a success
    // box.
    void abortEndsASendToASilentServer() {
        // The server listens but never accepts or writes, so the client's connection waits for a
        // greeting that never comes.
        QTcpServer silent; // takes the connection and never greets
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        MainWindowFixture w;
        const std::string cabrillo = (w.appFolder() / "Loggar" / "SM5XYZ.log").string();
        NewUserWithCabrillo(w, cabrillo);
        if (QTest::currentTestFailed())
            return;
        TfrmSendMail* mail = w.frm->frmSendMail();

        MailFromEditor(w, [&] {
            Type(mail, MailField::ToEdit, "mt@example.org");
            Type(mail, MailField::FromAddressEdit, "sm5xyz@example.org");
            Type(mail, MailField::SMTPHostEdit, "127.0.0.1");
            Type(mail, MailField::SMTPPortEdit, QString::number(silent.serverPort()));
            QTest::mouseClick(mail->sendButton(), Qt::LeftButton);
            // Right after the click the window is in its sending state, so sending runs without
            // blocking this code.
            QVERIFY(mail->abortButton()->isEnabled());
            QVERIFY(!mail->sendButton()->isEnabled());
            // Gives the client time to connect and sit waiting before Abort is pressed.
            QTest::qWait(300);
            QTest::mouseClick(mail->abortButton(), Qt::LeftButton);
            // The abort is reported within 1.5 s, and the buttons then return to idle.
            QTRY_VERIFY_WITH_TIMEOUT(Told(w.dialogs, "Meddelandet avbrutet!"), 1500);
            QTRY_VERIFY_WITH_TIMEOUT(mail->sendButton()->isEnabled(), 1500);
            QVERIFY(!mail->abortButton()->isEnabled());
            QVERIFY(!Told(w.dialogs, SuccessBeginning));
        });
    }

    // Shows that the placeholder recipient for SAC is refused with an error box, and that focus is
    // placed in the To box for correcting it.
    void yearlyReminderIsRefusedWithFocusInTheBox() {
        MainWindowFixture w;
        const std::string cabrillo = (w.appFolder() / "Loggar" / "SM5XYZ.log").string();
        NewUserWithCabrillo(w, cabrillo);
        if (QTest::currentTestFailed())
            return;
        // The contest kind is set after setup and before the window opens, so the window's prefill
        // uses the SAC placeholder recipient.
        w.frm->session().ContestKind = ckSAC;
        TfrmSendMail* mail = w.frm->frmSendMail();
        MailFromEditor(w, [&] {
            QCOMPARE(mail->box(MailField::ToEdit)->text(), QStringLiteral("OBS! Olika varje år!"));
            Type(mail, MailField::FromAddressEdit, "sm5xyz@example.org");
            // Counting before the click shows that exactly one box, an error, results from it.
            const std::size_t before = w.dialogs.asked.size();
            QTest::mouseClick(mail->sendButton(), Qt::LeftButton);
            QCOMPARE(w.dialogs.asked.size(), before + 1);
            QCOMPARE(w.dialogs.asked.back().kind, DlgKind::Error);
            QCOMPARE(mail->focusWidget(), mail->box(MailField::ToEdit));
            QVERIFY(mail->sendButton()->isEnabled());
        });
    }
};

QTEST_MAIN(MailWindowTest)
#include "MailWindowTest.moc"
