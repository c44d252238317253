#include "MainWindowFixture.h"

#include "logstore/LogRecognition.h"
#include "mail/TfrmSendMail.h"
#include "session/TSession.h"
#include "settings/TfrmProperty.h"
#include "summary/TfrmSummary.h"
#include "support/FileBytes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace tarvo;
using namespace tarvo::test;

// The contest summary sheet from the menu "&Utskrift", as the operator meets it.
class SummaryWindowTest : public QObject {
    Q_OBJECT

    static QLineEdit* Edit(MainWindowFixture& w, Field f) { return w.frm->entryLine().edit(f); }

    // A fresh program folder: a profile made in the settings window, a new MT log and the
    // QSOs typed into the entry line.
    static void NewUserWithMtLog(MainWindowFixture& w, int qsos) {
        w.FastKeyer();
        w.frm->show();
        w.frm->activateWindow();
        w.NewProfile("sven", {{"edOwnCall", "SM5XYZ"},
                              {"edEmail", "Sven <sven@example.se>"},
                              {"edLocator", "JO89WK"}});
        // QTest types ASCII only; the name comes as a keyboard layout with å would give it.
        qobject_cast<QLineEdit*>(w.frm->frmProperty()->control("edNamn"))
            ->insert(QString::fromUtf8("Sven Åström"));
        w.CloseSettings();
        w.NewLog("SM5XYZ_MT2612_CW.bin");
        w.frm->setFocus(Field::edCall);
        for (int i = 0; i < qsos; ++i) {
            const QString call = QStringLiteral("SM%1ABC").arg(i % 8);
            for (const auto& [field, text] : {std::pair{Field::edCall, call},
                                              {Field::edNumRe, QStringLiteral("12")},
                                              {Field::edMsgRe, QStringLiteral("JO99BM")}}) {
                QTRY_VERIFY(Edit(w, field)->hasFocus());
                QTest::keyClicks(Edit(w, field), text);
                QTest::keyClick(Edit(w, field), Qt::Key_Return);
            }
            QTRY_COMPARE(w.frm->dm().Logg.RecordCount(), i + 1);
        }
    }

    static QString PdfText(const QString& pdf, const QStringList& options) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static QString Collapsed(QString line) {
        return line.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "))
            .trimmed();
    }

private slots:
    void aNewUserGetsTheSheetAndTheKeysWorkAfterIt() {
        MainWindowFixture w;
        NewUserWithMtLog(w, 2);
        if (QTest::currentTestFailed())
            return;
        TSession& s = w.frm->session();
        const bool keysBefore = w.frm->actionListActive(ActionList::FunctionKeys);
        QVERIFY(w.frm->actionListActive(ActionList::Other));

        w.MenuAction({"&Utskrift", "&Sammanställning"})->trigger();
        TfrmSummary* sheet = w.frm->frmSummary();
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Contest Rapport Tarvo"));
        const QStringList lines = sheet->memo()->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("CONTEST SUMMARY"));
        for (const char* line :
             {"Contest             : SSA Månadstest", "Mode                : CW",
              "Callsign            : SM5XYZ", "Name                : Sven Åström",
              "E-Mail              : sven <sven@example.se>", "Locator             : JO89WK"})
            QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
        // The score as the panel counts it: two QSOs in one square on 80 m.
        QVERIFY(
            lines.contains(QStringLiteral("Score               : %1 Pts").arg(s.Score.MtScore)));
        QCOMPARE(s.Score.Qso80 + s.Score.Qso40, 2);
        QVERIFY(sheet->memo()->font().fixedPitch() ||
                QFontInfo(sheet->memo()->font()).fixedPitch());
        QVERIFY(!sheet->memo()->isReadOnly());
        const char* captions[] = {"&Utskrift till skrivare", "&Utskrift till &Textfil",
                                  "&Utskrift till &HTM fil", "&Stäng", "&E-Posta"};
        for (int b = 1; b <= 5; ++b)
            QCOMPARE(sheet->button(b)->text(), QString::fromUtf8(captions[b - 1]));
        // The 80/40 m sheet gives the lists back as soon as it is written.
        QCOMPARE(w.frm->actionListActive(ActionList::FunctionKeys), keysBefore);
        QVERIFY(w.frm->actionListActive(ActionList::Other));

        // The command again only brings the open window to the front.
        sheet->memo()->appendPlainText(QStringLiteral("Tack!"));
        w.MenuAction({"&Utskrift", "&Sammanställning"})->trigger();
        QVERIFY(sheet->memo()->toPlainText().endsWith(QStringLiteral("Tack!")));

        // The text file in "Loggar", with the operator's line.
        w.dialogs.files = {(w.appFolder() / "Loggar" / "sammanst").string()};
        sheet->button(2)->click();
        const std::string txt = FileBytes(w.appFolder() / "Loggar" / "sammanst.txt");
        QVERIFY(txt.starts_with("CONTEST SUMMARY\r\n"));
        QVERIFY(txt.find("Name                : Sven \xC5str\xF6m\r\n") != std::string::npos);
        QVERIFY(txt.ends_with("Tack!\r\n"));
        QCOMPARE(w.dialogs.fileFilters.back(), std::string("Textfil (*.txt)|*.txt"));

        sheet->button(4)->click();
        QVERIFY(!sheet->isVisible());
        QCOMPARE(w.frm->actionListActive(ActionList::FunctionKeys), keysBefore);
        QVERIFY(w.frm->actionListActive(ActionList::Other));
        // A keyboard command of the main window: Ctrl+B steps the band.
        w.frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.frm.get()));
        const std::string band = s.Logg.Band;
        QTest::keyClick(Edit(w, Field::edCall), Qt::Key_B, Qt::ControlModifier);
        QTRY_VERIFY(s.Logg.Band != band);
    }

    void anEmptyLogGivesTheWarning() {
        MainWindowFixture w;
        QVERIFY(!w.MenuAction({"&Utskrift"})->isEnabled());
        NewUserWithMtLog(w, 0);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(w.MenuAction({"&Utskrift"})->isEnabled());
        w.dialogs.asked.clear();
        w.MenuAction({"&Utskrift", "&Sammanställning"})->trigger();
        QCOMPARE(w.dialogs.asked.size(), std::size_t{1});
        QCOMPARE(w.dialogs.asked[0].text, std::string("Loggfilen är tom! "));
        QVERIFY(w.dialogs.asked[0].kind == DlgKind::Warning);
        QVERIFY(!w.frm->frmSummary()->isVisible());
    }

    // NAC keeps the main window's keys off until the sheet's window closes, however closed.
    void aNacSheetHoldsTheKeysUntilItCloses() {
        MainWindowFixture w;
        TSession& s = w.frm->session();
        w.FastKeyer();
        w.frm->show();
        w.frm->contests().NAC1441Click();
        w.frm->session().Station.edOwnCall = "SM5XYZ";
        w.frm->session().Station.edLocator = "JO89WK";
        // The name the program offers, which tells the band when the log is opened again.
        w.dialogs.files = {(w.appFolder() / "Loggar" /
                            (DefaultLogName("SM5XYZ", ckNAC, s.Logg, "2026-12-24") + ".bin"))
                               .string()};
        w.MenuAction({"&Logg", "Skapa ny logg"})->trigger();
        QVERIFY(s.Logg.LogOpen);
        w.frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.frm.get()));
        w.frm->setFocus(Field::edCall);
        for (const auto& [field, text] :
             {std::pair{Field::edCall, "OH2BBB"}, {Field::edMsgRe, "KP20LE"}}) {
            QTRY_VERIFY(Edit(w, field)->hasFocus());
            QTest::keyClicks(Edit(w, field), text);
            QTest::keyClick(Edit(w, field), Qt::Key_Return);
        }
        QTRY_COMPARE(w.frm->dm().Logg.RecordCount(), 1);
        const bool keysBefore = w.frm->actionListActive(ActionList::FunctionKeys);

        w.MenuAction({"&Utskrift", "&Sammanställning"})->trigger();
        TfrmSummary* sheet = w.frm->frmSummary();
        QTRY_VERIFY(sheet->isVisible());
        const QString text = sheet->memo()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Contest       : NAC 144 MHz CW")));
        QVERIFY(text.contains(QStringLiteral("  Top ranking (1 QSO)")));
        QVERIFY(!w.frm->actionListActive(ActionList::FunctionKeys));
        QVERIFY(!w.frm->actionListActive(ActionList::Other));
        // The log keeps no index of the sheet's.
        QVERIFY(w.frm->dm().Logg.FindIndex("Qrb") == nullptr);

        // The mail window gets the sheet as its message.
        sheet->button(5)->click();
        TfrmSendMail* mail = w.frm->frmSendMail();
        QTRY_VERIFY(mail->isVisible());
        QCOMPARE(mail->memoEdit()->toPlainText(), text);
        mail->close();

        QVERIFY(sheet->close());
        QCOMPARE(w.frm->actionListActive(ActionList::FunctionKeys), keysBefore);
        QVERIFY(w.frm->actionListActive(ActionList::Other));
    }

    // The printed sheet: one-inch margins, one printed line for each line of the sheet,
    // and a new page when the page is full.
    void theSheetPrintsOnAPdfPrinter() {
        MainWindowFixture w;
        NewUserWithMtLog(w, 1);
        if (QTest::currentTestFailed())
            return;
        w.MenuAction({"&Utskrift", "&Sammanställning"})->trigger();
        TfrmSummary* sheet = w.frm->frmSummary();
        QTRY_VERIFY(sheet->isVisible());
        const QString pdf = w.dir.filePath(QStringLiteral("sheet.pdf"));
        const auto print = [&] {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            return sheet->printTo(printer);
        };
        QVERIFY(print());
        const QStringList sheetLines = sheet->memo()->toPlainText().split(QLatin1Char('\n'));
        QStringList printed = PdfText(pdf, {QStringLiteral("-layout")}).split(QLatin1Char('\n'));
        QStringList expected;
        for (const QString& line : sheetLines)
            if (!Collapsed(line).isEmpty())
                expected << Collapsed(line);
        QStringList got;
        for (const QString& line : printed)
            if (!Collapsed(line).isEmpty())
                got << Collapsed(line);
        QCOMPARE(got, expected);

        // Every word inside the margins, the first at the left margin (A4: 595 x 842 pt).
        const QString boxes = PdfText(pdf, {QStringLiteral("-bbox")});
        const QRegularExpression word(QStringLiteral(
            "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\""));
        double left = 1e9, top = 1e9, right = 0, bottom = 0;
        for (auto m = word.globalMatch(boxes); m.hasNext();) {
            const auto found = m.next();
            left = std::min(left, found.captured(1).toDouble());
            top = std::min(top, found.captured(2).toDouble());
            right = std::max(right, found.captured(3).toDouble());
            bottom = std::max(bottom, found.captured(4).toDouble());
        }
        QVERIFY2(left >= 71 && left <= 74, qPrintable(QString::number(left)));
        QVERIFY2(top >= 71 && top <= 80, qPrintable(QString::number(top)));
        QVERIFY(right <= 595 - 72 + 1);
        QVERIFY(bottom <= 842 - 72 + 1);

        // A long sheet goes on over pages, each line once and in order.
        QStringList numbered;
        for (int i = 1; i <= 150; ++i)
            numbered << QStringLiteral("Rad %1").arg(i, 3, 10, QLatin1Char('0'));
        sheet->memo()->setPlainText(numbered.join(QLatin1Char('\n')) + QStringLiteral("\n\n  \n"));
        QVERIFY(print());
        const QString text = PdfText(pdf, {QStringLiteral("-layout")});
        QStringList rows;
        for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\n\f]"))))
            if (!line.trimmed().isEmpty())
                rows << line.trimmed();
        QCOMPARE(rows, numbered);
        QCOMPARE(text.count(QLatin1Char('\f')), 3); // three pages, each ended by a form feed
    }

    void withoutAPrinterTheButtonSaysSo() {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer");
        MainWindowFixture w;
        NewUserWithMtLog(w, 1);
        if (QTest::currentTestFailed())
            return;
        w.MenuAction({"&Utskrift", "&Sammanställning"})->trigger();
        TfrmSummary* sheet = w.frm->frmSummary();
        QTRY_VERIFY(sheet->isVisible());
        w.dialogs.asked.clear();
        sheet->button(1)->click();
        QCOMPARE(w.dialogs.asked.size(), std::size_t{1});
        QCOMPARE(w.dialogs.asked[0].text, std::string("Ingen skrivare installerad..."));
        QVERIFY(sheet->isVisible());
    }
};

QTEST_MAIN(SummaryWindowTest)
#include "SummaryWindowTest.moc"
