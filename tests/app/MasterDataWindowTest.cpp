/*
 * Drives the main window and its master data editor through QtTest as an operator would, then
 * checks what ends up in the mtmaster.dbf register file. Each slot builds its own fixture. Most
 * use the nested Window, which seeds three stations and shows the window. The editor is reached
 * only after OpenEditor has triggered its menu entry. Helpers read back through the editor's model
 * (Calls, Title) or straight from the dbf file (StoredName), so a test can check both the view and
 * what was saved. One test restarts the window over the same folder and compares the register with
 * an external python3-dbf reader.
 */
#include "MainWindowFixture.h"

#include "callsigns/MasterGridView.h"
#include "callsigns/TfrmMasterData.h"
#include "session/TSession.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include <map>

using namespace tarvo;
using namespace tarvo::test;

// QtTest runs each private slot as its own test case. The slots share no state, because each one
// constructs a fresh fixture.
class MasterDataWindowTest : public QObject {
    Q_OBJECT

private:
    // A shown main window whose register holds three stations.
    struct Window : MainWindowFixture {
        // Seeds the register through the session's Master before the window is shown, so the
        // editor and the station grid open on three stations. OH2AAA gets an empty locator, which
        // comes last in the descending locator order checked later.
        Window() {
            TSession& s = frm->session();
            for (const auto& [call, loc] :
                 {std::pair{"SM5ABC", "JO89AB"}, {"SM6XYZ", "JO67AA"}, {"OH2AAA", ""}})
                s.Master.AddToMaster(ckMT, call, loc, s.Locator, "JO89WK");
            s.Station.edLocator = "JO89WK";
            frm->show();
            frm->activateWindow();
        }
        // Returns the main window's editor form by reference. It is only visible after OpenEditor.
        TfrmMasterData& editor() const { return *frm->frmMasterData(); }
        // Opens the editor by its menu texts, then waits until it really is the active window,
        // because later key clicks go to the active window.
        void OpenEditor() const {
            MenuAction({"V&erktyg", "&Redigera Master Data"})->trigger();
            QVERIFY(editor().isVisible());
            editor().activateWindow();
            QTRY_VERIFY(editor().isActiveWindow());
        }
        // Header text of an editor column. The sorted column carries a '>' prefix when ascending
        // and '<' when descending, e.g. '>Call' at start and '<Locator' after two clicks.
        QString Title(int column) const {
            return editor().model().headerData(column, Qt::Horizontal).toString();
        }
        // Clicks 4 pixels into the column's header section, measured from the section's left edge
        // in viewport coordinates, so the click hits that column even if the header is scrolled.
        void ClickTitle(int column) const {
            QHeaderView* header = editor().grid()->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 4, 4));
        }
        // Reads column 0 of every model row in order, giving the calls as the editor's current
        // sort and search show them.
        QStringList Calls() const {
            QStringList calls;
            for (int r = 0; r < editor().model().rowCount(); ++r)
                calls << editor().model().index(r, 0).data().toString();
            return calls;
        }
        // Reads the stored name from mtmaster.dbf on disk rather than from the session, so a test
        // sees only what was actually saved; column 0 holds the call and column 1 the name. The
        // "?" return marks a call not found, distinct from an empty stored name.
        std::string StoredName(const std::string& call) const {
            const TDbfTable t = TDbfTable::Open(appFolder() / "mtmaster.dbf");
            for (std::size_t r = 0; r < t.RecordCount(); ++r)
                if (t.Value(r, 0) == call)
                    return t.Value(r, 1);
            return "?";
        }
    };

    // Logs QSOs as the operator types them: call, number and locator, each with Enter.
    static void LogQsos(MainWindowFixture& w,
                        const std::vector<std::pair<std::string, std::string>>& qsos) {
        // Each field waits for focus before typing, because Enter in one field moves focus on to
        // the next and text typed too early would land in the wrong edit. The received number is
        // always "12".
        for (const auto& [call, locator] : qsos)
            for (const auto& [field, text] : {std::pair{Field::edCall, call},
                                              {Field::edNumRe, std::string("12")},
                                              {Field::edMsgRe, locator}}) {
                QLineEdit* edit = w.frm->entryLine().edit(field);
                QTRY_VERIFY(edit->hasFocus());
                QTest::keyClicks(edit, QString::fromStdString(text));
                QTest::keyClick(edit, Qt::Key_Return);
            }
    }

    // Own call and locator, as the settings window would have given them.
    static void SetStation(MainWindowFixture& w) {
        // Called after each new frm is built, because the station settings live in that window's
        // own session.
        TSession& s = w.frm->session();
        s.Station.edOwnCall = "SM5XYZ";
        s.Station.edLocator = "JO89WK";
        w.FastKeyer();
        w.frm->show();
        w.frm->activateWindow();
    }

private slots:
    // Each start reads the register anew: stations logged after a restart are stored whole,
    // beside those it held, as the register's own reader and python3-dbf both see them.
    void registerKeepsEveryStationAcrossRestarts() {
        MainWindowFixture w;
        const std::filesystem::path file = w.appFolder() / "mtmaster.dbf";
        std::map<std::string, std::string> expected{{"SM0OLD", "JO99BM"}, {"OH1OLD", "KP20LE"}};
        // The fixture's window is dropped before rows are appended to the file directly, so the
        // next start has to read them from disk.
        w.frm.reset();
        {
            // Scoped so the table object is gone before any window opens the same file.
            TDbfTable register_ = TDbfTable::Open(file);
            for (const auto& [call, locator] : expected) {
                // Records have 15 fields. Only the call (0), the locator (11) and field 14 are
                // filled here, and the OLD suffix lets the later column-12 check exempt these two
                // rows.
                std::vector<std::string> row(15);
                row[0] = call;
                row[11] = locator;
                row[14] = "sedan 2019";
                register_.Append(row);
            }
        }
        // Builds a new main window from the same fixture dependencies and folders, so each call
        // acts as a program restart over the same files.
        const auto start = [&w] {
            w.frm = std::make_unique<TfrmMain>(TfrmMain::Deps{
                w.dialogs, w.clock, w.appFolder(), w.dataFolder(), w.secrets, w.network});
            SetStation(w);
        };
        start();
        const std::string log = (w.appFolder() / "Loggar" / "SM5XYZ_MT2612_CW.bin").string();
        // The file dialog is scripted: the next one returns this path as the new log's name.
        w.dialogs.files.push_back(log);
        w.MenuAction({"&Logg", "Skapa ny logg"})->trigger();
        QVERIFY(w.frm->session().Logg.LogOpen);
        w.frm->setFocus(Field::edCall);
        const std::vector<std::pair<std::string, std::string>> first{
            {"SM5ABC", "JO89AB"}, {"SM6XYZ", "JO67AA"}, {"SM7QQQ", "JO65PP"}};
        LogQsos(w, first);

        // Restart, then reopen the same log through the first recent-file entry, which creating
        // the log put there.
        w.frm.reset();
        start();
        w.frm->recentFileActions().at(0)->trigger();
        QVERIFY(w.frm->session().Logg.LogOpen);
        w.frm->setFocus(Field::edCall);
        const std::vector<std::pair<std::string, std::string>> second{{"SM2BBB", "KP15CR"},
                                                                      {"SM4DDD", "JO79AA"}};
        LogQsos(w, second);
        // Three QSOs from before the restart plus two after make 5, so the reopened log kept the
        // first three.
        QCOMPARE(w.frm->dm().Logg.RecordCount(), 5);
        // The register offers what it holds to the next start.
        QCOMPARE(w.frm->session().Master.Lookup("sm6xyz")->Locator, std::string("JO67AA"));
        // Closing the log finds every logged locator in the register: nothing to ask.
        const std::size_t asked = w.dialogs.asked.size();
        w.MenuAction({"&Logg", "&Stäng logg"})->trigger();
        QVERIFY(!w.frm->session().Logg.LogOpen);
        for (std::size_t i = asked; i < w.dialogs.asked.size(); ++i)
            QVERIFY2(w.dialogs.asked[i].text.find("avviker") == std::string::npos,
                     w.dialogs.asked[i].text.c_str());
        // The window is dropped so that the file is read only after it is gone.
        w.frm.reset();

        // Later QSOs would overwrite earlier map entries of the same call. Here all five calls are
        // new, so 2 + 5 = 7 records are expected.
        for (const auto& qsos : {first, second})
            for (const auto& [call, locator] : qsos)
                expected[call] = locator;
        const TDbfTable stored = TDbfTable::Open(file);
        std::map<std::string, std::string> ours;
        for (std::size_t r = 0; r < stored.RecordCount(); ++r) {
            // No record may be marked deleted or have an empty call.
            QVERIFY(!stored.IsDeleted(r));
            QVERIFY2(!stored.Value(r, 0).empty(), ("blank record " + std::to_string(r)).c_str());
            ours[stored.Value(r, 0)] = stored.Value(r, 11);
            // Column 12 must be filled for every station the program added. Only the two rows
            // written directly, whose calls end in OLD, may leave it empty.
            QVERIFY(!stored.Value(r, 12).empty() || stored.Value(r, 0).ends_with("OLD"));
        }
        // Count and map together catch duplicates: a call stored twice would leave the map at 7
        // entries but raise RecordCount above 7.
        QCOMPARE(stored.RecordCount(), expected.size());
        QVERIFY(ours == expected);

        QProcess python;
        // The fixture script is given the register's path and is expected to print one
        // tab-separated call and locator per record.
        python.start("/usr/bin/python3",
                     {TARVO_FIXTURES_DIR "/dbase/read_register.py", QString::fromStdString(file)});
        // Waits up to 30 s. Exit code 3 is the script's sign that python3-dbf is missing, and the
        // test then ends having checked the file with our own reader only.
        QVERIFY(python.waitForFinished(30000));
        if (python.exitCode() == 3) {
            qInfo("python3-dbf is not installed: the register was checked by our reader only");
            return;
        }
        QCOMPARE(python.exitCode(), 0);
        std::map<std::string, std::string> theirs;
        const QStringList lines =
            QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QStringList fields = line.split('\t');
            QCOMPARE(fields.size(), 2);
            theirs[fields[0].toStdString()] = fields[1].toStdString();
        }
        // The line count is compared too, because a call printed twice would be folded into a
        // single map entry.
        QCOMPARE(lines.size(), static_cast<qsizetype>(expected.size()));
        QVERIFY(theirs == expected);
    }

    void modelsPassTheModelTester() {
        Window w;
        // Each tester watches its model for the rest of the test and fails it on inconsistent
        // signals or data, so the sort, typed search and filter that follow exercise both models.
        QAbstractItemModelTester mainGrid(w.frm->masterGrid()->model(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
        w.OpenEditor();
        QAbstractItemModelTester editorGrid(&w.editor().model(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        w.ClickTitle(2);
        QTest::keyClicks(w.editor().searchEdit(), "S");
        // A filter on Call with "SM" leaves SM5ABC and SM6XYZ in the main grid, 2 of the 3 rows.
        w.frm->session().Master.MasterFilter.SetFilter({{"Call", "SM", true}});
        QCOMPARE(w.frm->masterGrid()->model()->rowCount(), 2);
    }

    void editorOpensSortedAndTitlesTurnTheOrder() {
        Window w;
        w.OpenEditor();
        QCOMPARE(w.editor().windowTitle(), QStringLiteral("MT Master Data"));
        // The record label shows the three seeded stations, and the sort starts ascending on Call
        // with that header bold.
        QCOMPARE(w.editor().recordLabel()->text(), QStringLiteral("3"));
        QCOMPARE(w.Title(0), QStringLiteral(">Call"));
        QVERIFY(
            w.editor().model().headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(w.Calls(), (QStringList{"OH2AAA", "SM5ABC", "SM6XYZ"}));
        // While the editor is open, either the entry panel is disabled or no log is open, and the
        // status timer is stopped; the save test checks that closing restarts it.
        QVERIFY(!w.frm->isPanelEnabled(Panel::pnlEntry) || !w.frm->session().Logg.LogOpen);
        QVERIFY(!w.frm->timerRunning(Timer::Status));

        // Clicking a new column sorts it ascending and drops the marker from the old column.
        // Clicking it again turns it descending: JO89AB, JO67AA, then the empty locator.
        w.ClickTitle(11);
        QCOMPARE(w.Title(11), QStringLiteral(">Locator"));
        QCOMPARE(w.Title(0), QStringLiteral("Call"));
        w.ClickTitle(11);
        QCOMPARE(w.Title(11), QStringLiteral("<Locator"));
        QCOMPARE(w.editor().searchLabel()->text(), QStringLiteral("Locator"));
        QCOMPARE(w.Calls(), (QStringList{"SM5ABC", "SM6XYZ", "OH2AAA"}));

        // Typed search with the range ticked shows only the matching stations.
        QTest::keyClicks(w.editor().searchEdit(), "jo8");
        // The search runs on the sorted Locator column, which the search label names, and only
        // SM5ABC's JO89AB matches "jo8".
        QCOMPARE(w.Calls(), (QStringList{"SM5ABC"}));
        // With the range box cleared, the search no longer hides rows and all three stations are
        // back.
        w.editor().rangeBox()->setChecked(false);
        QCOMPARE(w.Calls().size(), 3);
    }

    void fieldsEditTheRowAndClosingAsksToSave() {
        Window w;
        w.OpenEditor();
        // Row 1 in the ascending call order is SM5ABC, so the form fields load that station.
        w.editor().grid()->setCurrentIndex(w.editor().model().index(1, 0));
        QLineEdit* name = w.editor().edit("edFNamn");
        QCOMPARE(w.editor().edit("edCall1")->text(), QStringLiteral("SM5ABC"));
        name->setFocus();
        QTest::keyClicks(name, "Kalle");
        QLineEdit* town = w.editor().edit("edPostOrt");
        town->setFocus();
        QTest::keyClicks(town, "nora");
        // The town field turns typed text into upper case.
        QCOMPARE(town->text(), QStringLiteral("NORA"));

        // The locator rule: distance and bearing as whole numbers.
        QLineEdit* loc = w.editor().edit("edLoc");
        loc->setFocus();
        loc->selectAll();
        QTest::keyClicks(loc, "jo99bm");
        QTest::keyClick(loc, Qt::Key_Return); // Enter goes on to the next field
        QVERIFY(!loc->hasFocus());
        // The distance is filled once the locator field is left, and it must be a whole number
        // with no decimal comma.
        QVERIFY(w.editor().edit("edQRB")->text().toInt() > 0);
        QVERIFY(!w.editor().edit("edQRB")->text().contains(','));

        // The scripted dialog answers Yes to the save question, so this close writes the row.
        // Afterwards the status timer runs again and the search field is empty.
        w.dialogs.answers = {DlgResult::Yes};
        w.editor().findChild<QPushButton*>("Button2")->click();
        QCOMPARE(w.dialogs.asked.back().text, std::string("Spara ändringar?"));
        QVERIFY(!w.editor().isVisible());
        QCOMPARE(w.StoredName("SM5ABC"), std::string("Kalle"));
        QVERIFY(w.frm->timerRunning(Timer::Status));
        QCOMPARE(w.editor().searchEdit()->text(), QString());
    }

    void escapeGoesToTheSearchFieldAndCancelDiscards() {
        Window w;
        w.OpenEditor();
        QLineEdit* name = w.editor().edit("edFNamn");
        name->setFocus();
        QTest::keyClicks(name, "Olle");
        // Escape in a form field moves focus to the search field but keeps the editor open.
        QTest::keyClick(name, Qt::Key_Escape);
        QTRY_VERIFY(w.editor().searchEdit()->hasFocus());
        QVERIFY(w.editor().isVisible());

        // Cancel to the save question closes the editor without writing. The first row, OH2AAA,
        // keeps its empty stored name on disk.
        w.dialogs.answers = {DlgResult::Cancel};
        w.editor().close();
        QVERIFY(!w.editor().isVisible());
        QCOMPARE(w.StoredName("OH2AAA"), std::string(""));
    }

    void stationListAndGridHandOverToTheCallField() {
        Window w;
        // Sets a log as open and enables the entry panel directly, so the call field can take the
        // station.
        w.frm->session().Logg.LogOpen = true;
        w.frm->setPanelEnabled(Panel::pnlEntry, true);
        w.frm->masterList()->addItem(QStringLiteral("SM5ABC"));
        QListWidget* list = w.frm->masterList();
        w.frm->setPanelVisible(Panel::MasterLV, true);
        // Waits until the list is shown and laid out, because an item has no valid rectangle
        // before that.
        QTRY_VERIFY(list->isVisible() && list->visualItemRect(list->item(0)).isValid());
        const QRect item = list->visualItemRect(list->item(0));
        // The operator's double-click comes after a first click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
        // The double-click copies the item's text into the call field.
        QCOMPARE(w.frm->text(Field::edCall), std::string("SM5ABC"));
        list->setFocus();
        // Escape in either the list or the grid hands focus back to the call field.
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(w.frm->entryLine().control(Field::edCall)->hasFocus());

        TMasterGridView* grid = w.frm->masterGrid();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Escape);
        QTRY_VERIFY(w.frm->entryLine().control(Field::edCall)->hasFocus());
    }

    void stationGridPostsAnEditOnEnter() {
        Window w;
        TMasterGridView* grid = w.frm->masterGrid();
        QAbstractItemModel* model = grid->model();
        // Row 1, column 2 is SM5ABC's first name. Both the header and the call are checked before
        // editing, so the edit goes to the intended cell.
        const QModelIndex name = model->index(1, 2); // "Förnamn" of SM5ABC
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Förnamn"));
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("SM5ABC"));
        grid->setFocus();
        grid->setCurrentIndex(name);
        grid->edit(name);
        // While a cell is being edited, its line edit is a child of the grid's viewport.
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, "Kalle");
        QTest::keyClick(editor, Qt::Key_Return); // the cell's editor commits after the key
        // QTRY waits because the commit reaches the file only after the key event. The filter
        // dataset must end back in the Browse state.
        QTRY_COMPARE(w.StoredName("SM5ABC"), std::string("Kalle"));
        QCOMPARE(w.frm->session().Master.MasterFilter.State(), TDataSetState::Browse);
    }

    void wholeLogGoesIntoTheRegisterFromTheMenu() {
        Window w;
        w.frm->session().Logg.LogOpen = true;
        // Builds the log table directly and fills two QSOs: one for the unknown ES1Q and one for
        // SM5ABC, which is already in the register.
        w.frm->dm().CreateLogTable();
        TDataSet& log = w.frm->dm().Logg;
        for (const char* call : {"ES1Q", "SM5ABC"}) {
            log.Append();
            for (const auto& [field, value] : {std::pair{"Date", "2026-12-24"},
                                               {"UTC", "1840"},
                                               {"Band", "80"},
                                               {"Frq", "3510000"},
                                               {"MsgRe", "KO29AA"},
                                               {"Grid", "KO29"}})
                log.SetText(field, value);
            log.SetText("Call", call);
            QVERIFY(log.Post());
        }
        QAction* add = w.MenuAction({"V&erktyg", "&QSO'n till Master Data"});
        add->trigger();
        QVERIFY(w.frm->session().Master.IsInMaster("ES1Q"));
        // Three seeded stations plus ES1Q make four records, so SM5ABC was not added a second
        // time.
        QCOMPARE(w.frm->session().Master.tblMTMaster.RecordCount(), 4);
    }
};

QTEST_MAIN(MasterDataWindowTest)
#include "MasterDataWindowTest.moc"
