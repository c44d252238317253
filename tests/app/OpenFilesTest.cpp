/*
 * Checks that opening something that is not a usable log, whether through the recent-file list,
 * the .bin open or the .log open, raises exactly one error dialog and leaves the log already open
 * untouched. The data function crosses three ways with seven kinds of input and gives each row the
 * expected start and content of the message; Make then creates the bad file on disk. The nested
 * Window starts with kept.bin created and one QSO logged. The test then checks that the log file,
 * the folder listing and the next QSO are all as they should be.
 */
#include "MainWindowFixture.h"

#include "logstore/LogFile.h"
#include "logstore/TDM1.h"
#include "session/TSession.h"
#include "support/FileBytes.h"

#include <QLineEdit>

#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvo;
using namespace tarvo::test;

namespace fs = std::filesystem;

// The kinds of bad file built by Make; each one is tried with every Way.
enum class Input { Folder, Fifo, Unreadable, Empty, Truncated, Random, Text };
enum class Way { RecentFile, OpenBin, OpenCabrillo };
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(Way)

// Files that are no log, opened every way the window opens a log, while a log is open.
class OpenFilesTest : public QObject {
    Q_OBJECT

private:
    // Before each test, logs one QSO into a new kept.bin, so there is a real file whose bytes can
    // be compared.
    struct Window : MainWindowFixture {
        Window() {
            TSession& s = frm->session();
            s.Station.edOwnCall = "SM5XYZ";
            s.Station.edLocator = "JO89WK";
            FastKeyer();
            frm->show();
            frm->activateWindow();
            // The next file dialog answers with kept.bin, which becomes the new log.
            dialogs.files.push_back(kept().string());
            MenuAction({"&Logg", "Skapa ny logg"})->trigger();
            frm->setFocus(Field::edCall);
            LogQso("SM5ABC");
        }
        fs::path logs() const { return appFolder() / "Loggar"; }
        fs::path kept() const { return logs() / "kept.bin"; }
        void LogQso(const QString& call) const {
            for (const auto& [field, text] : {std::pair{Field::edCall, call},
                                              {Field::edNumRe, QStringLiteral("12")},
                                              {Field::edMsgRe, QStringLiteral("JO89AB")}}) {
                QLineEdit* edit = frm->entryLine().edit(field);
                QTRY_VERIFY(edit->hasFocus());
                QTest::keyClicks(edit, text);
                QTest::keyClick(edit, Qt::Key_Return);
            }
        }
        // Queues the path as the file dialog's answer and opens it through the same menu entry,
        // whether it ends in .bin or .log.
        void Open(const fs::path& path) {
            dialogs.files.push_back(path.string());
            MenuAction({"&Logg", "&Öppna befintlig logg"})->trigger();
        }
        // Names of the files in the logs folder, so a test can see that nothing was created,
        // removed or renamed.
        std::set<std::string> LogFolder() const {
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(logs()))
                names.insert(entry.path().filename().string());
            return names;
        }
    };

    // Creates the bad input at path; a .log extension selects Cabrillo-shaped contents. Folder and
    // Fifo return early because nothing is written into them.
    static void Make(Input input, const fs::path& path, const std::string& goodLog) {
        const bool cabrillo = path.extension() == ".log";
        // A fixed seed gives the same random bytes on every run.
        std::mt19937 random(1234);
        std::string bytes;
        switch (input) {
        case Input::Folder:
            fs::create_directory(path);
            return;
        case Input::Fifo:
            QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
            return;
        case Input::Unreadable:
            // An unreadable file holds valid content, so only its permissions can make the open
            // fail.
            bytes = cabrillo ? "START-OF-LOG: 3.0\r\n" : goodLog;
            break;
        case Input::Empty:
            break;
        case Input::Truncated:
            bytes = cabrillo ? "START-OF-LOG: 3.0\r\nCONTEST: SSA-MT-CW\r\n"
                               "QSO:  3510 CW 2026-12-24 1830 SM5XYZ        599 001 JO89"
                             : goodLog.substr(0, goodLog.size() / 2);
            break;
        case Input::Random:
            // A binary log's signature first, so that its reader goes on into the bytes.
            bytes = cabrillo ? "" : "TPF0";
            for (int i = 0; i < 4000; ++i)
                bytes += static_cast<char>(random() & 0xFF);
            break;
        case Input::Text:
            bytes = "Hej!\r\nDetta är ingen logg, bara en anteckning.\r\n";
            break;
        }
        // An empty string writes zero bytes, leaving an empty file. Permissions are removed only
        // after writing, since a file with none could not be written.
        std::ofstream(path, std::ios::binary) << bytes;
        if (input == Input::Unreadable)
            fs::permissions(path, fs::perms::none);
    }

private slots:
    void filesThatAreNoLogAreToldAndTheOpenLogStays_data() {
        QTest::addColumn<Way>("way");
        QTest::addColumn<Input>("input");
        QTest::addColumn<QString>("starts");
        QTest::addColumn<QString>("told");
        const std::pair<Input, const char*> inputs[] = {{Input::Folder, "folder"},
                                                        {Input::Fifo, "fifo"},
                                                        {Input::Unreadable, "unreadable"},
                                                        {Input::Empty, "empty"},
                                                        {Input::Truncated, "truncated"},
                                                        {Input::Random, "random"},
                                                        {Input::Text, "text"}};
        const std::pair<Way, const char*> ways[] = {{Way::RecentFile, "recent file"},
                                                    {Way::OpenBin, "open .bin"},
                                                    {Way::OpenCabrillo, "open .log"}};
        // How the message begins, and what it tells of the file.
        const auto message = [](Way way, Input input) -> std::pair<QString, QString> {
            const bool cab = way == Way::OpenCabrillo;
            // One opening line is shared by the failed .bin reads and another by the failed .log
            // reads. An empty start matches any text, so only the contained part is checked.
            const QString unread = cab ? "Cabrillofilen kunde inte läsas: "
                                       : "Loggfilen kunde inte läsas och har inte ändrats:\r\n";
            switch (input) {
            case Input::Folder:
                return {unread, "är en mapp, inte en fil"};
            case Input::Fifo:
                return {unread, "är en FIFO, inte en fil"};
            case Input::Unreadable:
                return {unread, "Permission denied"};
            case Input::Truncated:
                return cab ? std::pair<QString, QString>{"Fel i Cabrillofilen", "rad 3"}
                           : std::pair<QString, QString>{unread, "Loggfilen är avkortad"};
            case Input::Random:
                return cab ? std::pair<QString, QString>{"", ": filen är ingen Cabrillologg"}
                           : std::pair<QString, QString>{unread, "Loggfilen är skadad vid byte"};
            default:
                return cab ? std::pair<QString, QString>{"", ": filen är ingen Cabrillologg"}
                           : std::pair<QString, QString>{unread, "Filen är ingen loggfil"};
            }
        };
        // 3 ways × 7 inputs give 21 rows, or 18 when run as root, where the unreadable case is
        // skipped.
        for (const auto& [way, wayName] : ways)
            for (const auto& [input, inputName] : inputs)
                // Root reads a file whatever its mode.
                if (input != Input::Unreadable || ::geteuid() != 0) {
                    const auto [starts, told] = message(way, input);
                    QTest::addRow("%s, %s", wayName, inputName) << way << input << starts << told;
                }
    }

    void filesThatAreNoLogAreToldAndTheOpenLogStays() {
        QFETCH(Way, way);
        QFETCH(Input, input);
        QFETCH(QString, starts);
        QFETCH(QString, told);
        Window w;
        TSession& s = w.frm->session();
        QVERIFY(s.Logg.LogOpen);
        const std::string goodLog = FileBytes(w.kept());

        // A Cabrillo file beside the open log has its name: importing it would replace it.
        const fs::path bad = w.logs() / (way == Way::OpenCabrillo ? "kept.log" : "other.bin");
        // For the recent-file way, bad is first opened as a valid copy so it enters the recent
        // list. Then kept.bin is reopened and bad is deleted, to be replaced by the bad input.
        if (way == Way::RecentFile) {
            // The file was a log when it was opened; now it is not.
            std::ofstream(bad, std::ios::binary) << goodLog;
            w.Open(bad);
            QCOMPARE(s.Logg.LogFileName, bad.string());
            w.Open(w.kept());
            fs::remove(bad);
        }
        Make(input, bad, goodLog);
        // The snapshots are taken after Make, so the comparison covers only what the failed open
        // does.
        const std::string keptBytes = FileBytes(w.kept());
        const std::set<std::string> before = w.LogFolder();
        const std::size_t asked = w.dialogs.asked.size();

        if (way == Way::RecentFile) {
            QAction* recent = nullptr;
            for (QAction* a : w.frm->recentFileActions())
                if (a->text() == QStringLiteral("other.bin"))
                    recent = a;
            QVERIFY(recent != nullptr);
            recent->trigger();
        } else {
            w.Open(bad);
        }

        // Exactly one new dialog must appear, and it must be an error.
        QCOMPARE(w.dialogs.asked.size(), asked + 1);
        const ScriptedDialogs::Asked& message = w.dialogs.asked.back();
        const QString text = QString::fromStdString(message.text);
        QCOMPARE(message.kind, DlgKind::Error);
        QVERIFY2(text.startsWith(starts), qPrintable(text));
        QVERIFY2(text.contains(told), qPrintable(text));
        // A Cabrillo content error names the line rather than the path, so only the other messages
        // must contain the path.
        if (starts != "Fel i Cabrillofilen")
            QVERIFY2(text.contains(QString::fromStdString(bad.string())), qPrintable(text));

        // The open log is open, unchanged, and takes the next QSO.
        QVERIFY(s.Logg.LogOpen);
        QCOMPARE(s.Logg.LogFileName, w.kept().string());
        QVERIFY(FileBytes(w.kept()) == keptBytes);
        QVERIFY(w.LogFolder() == before);
        w.frm->setFocus(Field::edCall);
        // The next QSO must reach both the in-memory log and kept.bin on disk: 2 records, with an
        // empty error string from ReadLogFile.
        w.LogQso("SM6XYZ");
        QCOMPARE(w.frm->dm().Logg.RecordCount(), 2);
        TMemTable saved;
        QCOMPARE(ReadLogFile(saved, w.kept()), std::string());
        QCOMPARE(saved.RecordCount(), 2);
    }
};

QTEST_MAIN(OpenFilesTest)
#include "OpenFilesTest.moc"
