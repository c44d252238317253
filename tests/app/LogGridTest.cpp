/*
 * Tests the QSO grid at two levels. The first builds the table models over a LogStoreFixture and
 * drives setData/submit/revert directly. The others use a shown main window holding three logged
 * QSOs and type into cell editors the way an operator does. Each test then checks the dataset
 * state (Edit while a row is open, Browse after), the rows the models show, the log file read back
 * from disk and the dialogs asked.
 */
#include "MainWindowFixture.h"

#include "logstore/LogFile.h"
#include "logstore/LogGridView.h"
#include "support/FakeMainView.h"
#include "support/LogStoreFixture.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>

using namespace tarvo;
using namespace tarvo::test;

class LogGridTest : public QObject {
    Q_OBJECT

private:
    // A window with an open log of three QSOs, shown and active.
    struct Window : MainWindowFixture {
        // The log file sits in the fixture's folder, and the table must be created before any
        // record is appended.
        Window() {
            frm->session().Logg.LogFileName = dir.filePath("SM5XYZ-MT-CW.bin").toStdString();
            frm->dm().CreateLogTable();
            for (const char* call : {"SM5ABC", "OH2XX", "ES1Q"}) {
                TDataSet& log = frm->dm().Logg;
                log.Append();
                // All three rows share date, time, band and locator, so only Call tells them
                // apart.
                for (const auto& [field, value] : {std::pair{"Date", "2026-12-24"},
                                                   {"UTC", "1840"},
                                                   {"Band", "80"},
                                                   {"Frq", "3510000"},
                                                   {"MsgRe", "JO89WK"},
                                                   {"Grid", "JO89"}})
                    log.SetText(field, value);
                log.SetText("Call", call);
                // Each row is posted before the next Append, leaving the dataset in Browse when
                // the window opens.
                log.Post();
            }
            // Shown and active, so that edit(), the editors' focus and the simulated keys reach
            // the widgets.
            frm->show();
            frm->activateWindow();
        }
        TLogGridView& grid() const { return *frm->logGrid(); }
        QString Cell(int row, std::string_view field) const {
            return grid().model()->index(row, GridColumn(field)).data().toString();
        }
        // Types into a cell as the operator does and presses a key in its editor.
        void TypeInto(int row, std::string_view field, const QString& text, Qt::Key key) {
            const QModelIndex index = grid().model()->index(row, GridColumn(field));
            grid().setCurrentIndex(index);
            // The editor opened by edit() is looked up as a QLineEdit inside the viewport.
            // selectAll makes the typed text replace the old value instead of adding to it.
            grid().edit(index);
            auto* editor = grid().viewport()->findChild<QLineEdit*>();
            QVERIFY(editor != nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, key);
        }
    };

private slots:
    void modelsFollowTheLogAndItsDuplicateView() {
        LogStoreFixture f(QDir::temp().filePath("tarvo-loggrid-model").toStdString());
        FakeMainView view;
        // Only the log model gets the editor object. The duplicate model gets nullptr, and the
        // flags checks below show that it is then read-only.
        TLogGrid editor(f.dm, f.store, f.session.ContestKind, f.dialogs, view, f.events);
        TLogTableModel logModel(f.dm.Logg, &editor);
        TLogTableModel dupeModel(f.dm.DU, nullptr);
        QAbstractItemModelTester t1(&logModel,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(&dupeModel,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);

        QCOMPARE(logModel.columnCount(), 22);
        QCOMPARE(logModel.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Datum"));
        QCOMPARE(logModel.headerData(14, Qt::Horizontal).toString(), QStringLiteral("Frekv. Hz"));
        QCOMPARE(logModel.headerData(21, Qt::Horizontal).toString(), QStringLiteral("Tx"));
        f.AddQso("SM5ABC");
        f.AddQso("OH2XX", "40", "1840", "KP20LE");
        f.AddQso("SM5ABC", "40", "1850");
        // Filtering the duplicate view on SM5ABC leaves two of the three QSOs, the second of them
        // on 40.
        f.dm.DU.SetFilter({{"CALL", "SM5ABC"}});
        QCOMPARE(logModel.rowCount(), 3);
        QCOMPARE(dupeModel.rowCount(), 2);
        QCOMPARE(dupeModel.index(1, GridColumn("BAND")).data().toString(), QStringLiteral("40"));
        QVERIFY(logModel.flags(logModel.index(0, 0)) & Qt::ItemIsEditable);
        QVERIFY(!(dupeModel.flags(dupeModel.index(0, 0)) & Qt::ItemIsEditable));

        // Changing OH2XX to SM5ABC alters only the pending row. The duplicate view counts it only
        // after submit posts it, going from 2 to 3.
        QVERIFY(logModel.setData(logModel.index(1, GridColumn("CALL")), "SM5ABC"));
        QCOMPARE(dupeModel.rowCount(), 2); // not posted yet
        QVERIFY(logModel.submit());
        QCOMPARE(dupeModel.rowCount(), 3);
        // "tio" is refused for PO. revert then drops the pending edit, so nothing half-edited is
        // left for the delete below.
        QVERIFY(!logModel.setData(logModel.index(1, GridColumn("PO")), "tio"));
        logModel.revert();
        // The queued Ok answers the delete confirmation. Removing row 0 (an SM5ABC) takes one row
        // from both models.
        f.dialogs.answers = {DlgResult::Ok};
        editor.DeleteRow(0);
        QCOMPARE(logModel.rowCount(), 2);
        QCOMPARE(dupeModel.rowCount(), 2);
        // Closing the dataset empties both models, so neither keeps stale rows.
        f.dm.Logg.Close();
        QCOMPARE(logModel.rowCount(), 0);
        QCOMPARE(dupeModel.rowCount(), 0);
    }

    void anInvalidTimeIsToldAndTheOldValueComesBack() {
        Window w;
        w.TypeInto(1, "UTC", "2360", Qt::Key_Return);
        // QTRY waits for the asynchronous report. The short wait afterwards lets a second report
        // arrive before the count is checked again.
        QTRY_COMPARE(w.dialogs.asked.size(), std::size_t{1});
        QTest::qWait(50);
        QCOMPARE(w.dialogs.asked.size(), std::size_t{1}); // told once
        QCOMPARE(w.dialogs.asked[0].text, std::string("Ogiltig tid!"));
        // The rejected time is not kept. The cell shows the stored 1840, and the row is back in
        // Browse, not left in Edit.
        QCOMPARE(w.Cell(1, "UTC"), QStringLiteral("1840"));
        QCOMPARE(w.frm->dm().Logg.State(), TDataSetState::Browse);
    }

    void enterSavesTheEditedRow() {
        Window w;
        w.TypeInto(2, "CALL", "ES1QQ", Qt::Key_Return);
        // The editor commits after the key event, so the cell is polled until it shows the new
        // call.
        QTRY_COMPARE(w.Cell(2, "CALL"), QStringLiteral("ES1QQ")); // the editor commits later
        QCOMPARE(w.frm->dm().Logg.State(), TDataSetState::Browse);
        TMemTable saved;
        // The empty string from ReadLogFile is taken as success. Reading the file back shows that
        // Return saved the row to disk, not only to the model.
        QCOMPARE(ReadLogFile(saved, w.frm->session().Logg.LogFileName), std::string());
        saved.MoveTo(2);
        QCOMPARE(saved.Text("Call"), std::string("ES1QQ"));
        QCOMPARE(w.grid().currentIndex().row(), 2);
        QVERIFY(w.dialogs.asked.empty());
    }

    void enterAfterTabKeepsEveryCellOfTheRow() {
        Window w;
        // Tab commits the cell but keeps the row open in Edit and opens the next cell's editor.
        w.TypeInto(2, "CALL", "ES1QQ", Qt::Key_Tab);
        QTRY_COMPARE(w.frm->dm().Logg.State(), TDataSetState::Edit);
        QLineEdit* next = nullptr; // Tab opened the next cell's editor
        // The last visible line edit is taken, because the viewport may still hold the earlier,
        // hidden editor.
        for (QLineEdit* editor : w.grid().viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                next = editor;
        QVERIFY(next != nullptr);
        next->selectAll();
        QTest::keyClicks(next, "579");
        QTest::keyClick(next, Qt::Key_Return);
        QTRY_COMPARE(w.frm->dm().Logg.State(), TDataSetState::Browse);
        TMemTable saved;
        QCOMPARE(ReadLogFile(saved, w.frm->session().Logg.LogFileName), std::string());
        saved.MoveTo(2);
        // Both cells of the row reach the file. The cell after CALL is the one saved as RstSe.
        QCOMPARE(saved.Text("Call"), std::string("ES1QQ"));
        QCOMPARE(saved.Text("RstSe"), std::string("579"));
    }

    void escCancelsAndGivesTheFocusToTheCallsign() {
        Window w;
        // The entry panel is enabled and the window active, so the callsign field can take the
        // focus that Escape hands it.
        w.frm->setPanelEnabled(Panel::pnlEntry, true);
        QVERIFY(QTest::qWaitForWindowActive(w.frm.get()));
        w.TypeInto(0, "CALL", "XX", Qt::Key_Tab); // the row is being edited
        QTRY_COMPARE(w.frm->dm().Logg.State(), TDataSetState::Edit);
        QCOMPARE(w.Cell(0, "CALL"), QStringLiteral("XX"));
        QLineEdit* next = nullptr; // Tab opened the next cell's editor
        for (QLineEdit* editor : w.grid().viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                next = editor;
        QVERIFY(next != nullptr);
        // Escape in the second cell cancels the whole row, including the call "XX" that Tab had
        // already put in the model.
        QTest::keyClick(next, Qt::Key_Escape);
        QTRY_COMPARE(w.frm->dm().Logg.State(), TDataSetState::Browse);
        QCOMPARE(w.Cell(0, "CALL"), QStringLiteral("SM5ABC"));
        QTRY_VERIFY(w.frm->entryLine().control(Field::edCall)->hasFocus());
    }

    void arrowDownOnTheLastRowAddsNoRow() {
        Window w;
        w.grid().setCurrentIndex(w.grid().model()->index(2, 0));
        // Down on the last row moves nowhere. The model and the dataset both stay at three
        // records.
        QTest::keyClick(&w.grid(), Qt::Key_Down);
        QCOMPARE(w.grid().model()->rowCount(), 3);
        QCOMPARE(w.grid().currentIndex().row(), 2);
        QCOMPARE(w.frm->dm().Logg.RecordCount(), 3);
    }

    void popupCommandDeletesTheRowWhenConfirmed() {
        Window w;
        w.grid().setCurrentIndex(w.grid().model()->index(1, 0));
        QAction* remove = w.grid().findChild<QAction*>("RaderaLoggrad");
        QVERIFY(remove != nullptr);
        QCOMPARE(remove->text(), QStringLiteral("Radera loggrad"));
        // The first trigger meets Cancel and deletes nothing. The second meets Ok and removes
        // OH2XX, so ES1Q moves up to row 1.
        w.dialogs.answers = {DlgResult::Cancel, DlgResult::Ok};
        remove->trigger();
        QCOMPARE(w.grid().model()->rowCount(), 3);
        remove->trigger();
        QCOMPARE(w.grid().model()->rowCount(), 2);
        QCOMPARE(w.Cell(1, "CALL"), QStringLiteral("ES1Q"));
        QCOMPARE(w.dialogs.asked.back().title, std::string("Borttagning av QSO"));
        // The duplicate grid is still a child of the window after the deletion.
        QVERIFY(w.frm->findChild<TLogGridView*>("DupeGrid") != nullptr);
    }
};

QTEST_MAIN(LogGridTest)
#include "LogGridTest.moc"
