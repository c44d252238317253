/*
 * Tests the report preview window, the page splitting and the PDF and printer output, using a log
 * built from the shipped SSA MT definition. FillMtLog appends numbered rows to a data set,
 * MtReport turns them into a prepared report through ReadReportDefinition and PrepareReport, and
 * PdfText reads a written PDF back as text through the external pdftotext tool. The preview window
 * is modal, so WhileShown queues the checks on a zero-delay timer that fires inside the window's
 * own event loop and then closes it. One test drives the real main window from its menus; the
 * others build the window or the pages directly.
 */
#include "MainWindowFixture.h"

#include "export/TfrmRaveReport.h"
#include "report/ReportPages.h"
#include "settings/TfrmProperty.h"
#include "support/FileBytes.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace tarvo;
using namespace tarvo::test;

namespace {

namespace fs = std::filesystem;

// An MT log of `rows` QSOs, each with its own call "SM5Q001" ... .
void FillMtLog(TDataSet& log, int rows) {
    // Calls are padded to three digits, so "SM5Q001" up to "SM5Q150" have the same width and each
    // call is found once in the text; no call is a prefix of another.
    for (int i = 1; i <= rows; ++i) {
        char call[16];
        std::snprintf(call, sizeof call, "SM5Q%03d", i);
        log.Append();
        // Every row gets the same date, time, band, mode, reports and locators; only Call and
        // NumSe differ, so each row is told apart by its call alone.
        for (const auto& [field, value] : {std::pair{"Date", "2026-12-24"},
                                           {"UTC", "1830"},
                                           {"Band", "80"},
                                           {"Mode", "CW"},
                                           {"RstSe", "599"},
                                           {"RstRe", "579"},
                                           {"MsgSe", "JO89WK"},
                                           {"MsgRe", "JO99BM"}})
            log.SetText(field, value);
        log.SetText("Call", call);
        log.SetText("NumSe", std::to_string(i));
        // The row is kept only by Post, after all its fields are set.
        log.Post();
    }
}

TReport MtReport(int rows) {
    TDM1 dm;
    dm.CreateLogTable();
    FillMtLog(dm.Logg, rows);
    // The definition comes from the source tree's data folder, not from a program folder, so these
    // tests need no seeded program folder.
    const TReportDefinitionResult read =
        ReadReportDefinition(fs::path(TARVO_DATA_DIR) / "Reports" / "ssa_mt.rav");
    return PrepareReport(
        *read.Definition, dm.Logg,
        {{"Contest", "SSA Månadstest"}, {"OwnCall", "SM5XYZ"}, {"AntalQSO", std::to_string(rows)}});
}

QString PdfText(const fs::path& pdf) {
    QProcess p;
    // "-layout" keeps the page's columns in their places and "-" sends the text to standard
    // output. If pdftotext can't be started, the output is empty and the text checks that follow
    // fail.
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs `drive` inside the modal window once it is shown; the window is closed after.
void WhileShown(TfrmRaveReport* frm, const std::function<void()>& show,
                const std::function<void()>& drive) {
    bool ran = false;
    // A zero-delay single shot runs only once an event loop turns, and for a modal window that
    // loop runs inside show(), so drive runs while the window is up. Because frm is the timer's
    // context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, frm, [&] {
        drive();
        ran = true;
        // This button should close the window and so let show() return; the checks below confirm
        // that it did.
        frm->button("sBitBtn1")->click();
    });
    show();
    // ran stays false if show() came back without ever running the event loop.
    QVERIFY(ran);
    QVERIFY(!frm->isVisible());
    QCOMPARE(frm->pages(), nullptr); // the pages go with the window
}

} // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT

private slots:
    // A new user: the shipped definitions seeded at start, a profile, a new log typed in,
    // and "&Loggutskrift" from the menu.
    void previewFromTheMenuOnAFreshProgramFolder() {
        MainWindowFixture w;
        // The shipped definitions go into the data folder before Start, and the check below shows
        // that start copies them into the program folder.
        fs::copy(fs::path(TARVO_DATA_DIR) / "Reports", w.dataFolder() / "Reports");
        w.Start();
        QVERIFY(fs::exists(w.appFolder() / "Reports" / "ssa_mt.rav"));
        TSession& s = w.frm->session();
        w.FastKeyer();
        w.frm->show();
        w.frm->activateWindow();
        // Printing stays disabled while the log is empty; it turns on after the first QSO is
        // posted.
        QVERIFY(!w.MenuAction({"&Utskrift"})->isEnabled());

        w.NewProfile("sven", {{"edOwnCall", "SM5XYZ"}, {"edLocator", "JO89WK"}});
        w.CloseSettings();
        w.NewLog("SM5XYZ_MT2612_CW.bin");
        // Each field is filled and ended with Return, which moves focus on; QTRY_VERIFY waits for
        // that focus before typing, or the keys would land in the previous field.
        const auto logQso = [&](const char* call, const char* nr, const char* loc) {
            w.frm->setFocus(Field::edCall);
            for (const auto& [field, text] :
                 {std::pair{Field::edCall, call}, {Field::edNumRe, nr}, {Field::edMsgRe, loc}}) {
                QLineEdit* edit = w.frm->entryLine().edit(field);
                QTRY_VERIFY(edit->hasFocus());
                QTest::keyClicks(edit, text);
                QTest::keyClick(edit, Qt::Key_Return);
            }
        };
        logQso("SM5ABC", "12", "JO99BM");
        QTRY_COMPARE(w.frm->dm().Logg.RecordCount(), 1);
        QVERIFY(w.MenuAction({"&Utskrift"})->isEnabled());

        TfrmRaveReport* frm = w.frm->frmRaveReport();
        // Only the dialogs raised from here on are counted, so earlier messages from setup do not
        // shift the indexes.
        const std::size_t asked = w.dialogs.asked.size();
        WhileShown(
            frm,
            [&] {
                w.MenuAction({"&Utskrift", "&Loggutskrift"})->trigger();
            },
            [&] {
                QVERIFY(frm->isModal());
                QCOMPARE(frm->windowTitle(), QStringLiteral("Tarvo - Loggutskrift"));
                // The doubled "&&" is the escaped form that shows a single ampersand in a group
                // box title.
                QCOMPARE(frm->group(0)->title(), QStringLiteral("Utskrift && sidinfo..."));
                for (int g = 0; g < 4; ++g)
                    QVERIFY(frm->group(g)->isEnabled());
                QVERIFY(!frm->button("btnHTML")->isEnabled());
                QVERIFY(!frm->button("btnRTF")->isEnabled());
                QVERIFY(frm->button("btnPDF")->isEnabled());
                QCOMPARE(frm->pageCount(), 1);
                QCOMPARE(frm->zoom(), 100);
                // Button13 raises the page count and Button4 the current page, each as one
                // message; the order of these two clicks sets the order of the messages checked
                // below.
                frm->button("Button13")->click();
                frm->button("Button4")->click();
            });
        QCOMPARE(w.dialogs.asked.size(), asked + 2);
        QCOMPARE(w.dialogs.asked[asked].text, std::string("Antal sidor : 1"));
        QCOMPARE(w.dialogs.asked[asked + 1].text, std::string("Aktuell sidnummer : 1"));
        // The groups are disabled again once the window has closed.
        for (int g = 0; g < 4; ++g)
            QVERIFY(!frm->group(g)->isEnabled());

        // The entry line takes the next QSO after the window has gone.
        w.frm->activateWindow();
        logQso("SM6XYZ", "13", "JO68AB");
        QTRY_COMPARE(w.frm->dm().Logg.RecordCount(), 2);

        // The portable test has no definition: the message, and no window.
        w.MenuAction({"&Contest", "SSA Portabeltest"})->trigger();
        // Choosing the portable test changes the contest kind while the same log stays open.
        QCOMPARE(s.ContestKind, ckPortabel);
        QVERIFY(s.Logg.LogOpen);
        const std::size_t before = w.dialogs.asked.size();
        w.MenuAction({"&Utskrift", "&Loggutskrift"})->trigger();
        QCOMPARE(w.dialogs.asked.size(), before + 1);
        QCOMPARE(w.dialogs.asked.back().text,
                 std::string("Rapportunderlag finns inte. Se på hjälpfilen"));
        QVERIFY(!frm->isVisible());
    }

    void pagesZoomAndWheel() {
        ScriptedDialogs dialogs;
        TfrmRaveReport frm(dialogs);
        const TReport report = MtReport(150);
        WhileShown(
            &frm, [&] { frm.showPreview(report); },
            [&] {
                // 150 rows fill three pages, numbered from 0.
                QCOMPARE(frm.pageCount(), 3);
                // Button5 moves on and Button7 back, Button9 jumps to the last page and Button8 to
                // the first. Pages don't wrap: from page 0, Button5 gives 1, Button9 gives 2,
                // Button5 stays at 2, Button7 gives 1, Button8 gives 0, Button7 stays at 0 and
                // Button9 gives 2 again.
                const std::pair<const char*, int> steps[] = {
                    {"Button5", 1}, {"Button9", 2}, {"Button5", 2}, {"Button7", 1},
                    {"Button8", 0}, {"Button7", 0}, {"Button9", 2}};
                for (const auto& [name, page] : steps) {
                    frm.button(name)->click();
                    QCOMPARE(frm.currentPage(), page);
                }
                // Left on page index 2, so the current-page message reads page 3: the message
                // counts from 1.
                frm.button("Button4")->click();
                frm.button("Button13")->click();

                QLabel* view = qobject_cast<QLabel*>(frm.scrollBox()->widget());
                const int width100 = view->width();
                // Each zoom step is 10 percent: Button2 takes 100 to 110, and Button3 twice takes
                // 110 to 100 and then 90. Button12 goes back to 100, and the width comes back
                // exactly.
                frm.button("Button2")->click();
                QCOMPARE(frm.zoom(), 110);
                QVERIFY(view->width() > width100);
                frm.button("Button3")->click();
                frm.button("Button3")->click();
                QCOMPARE(frm.zoom(), 90);
                frm.button("Button12")->click();
                QCOMPARE(frm.zoom(), 100);
                QCOMPARE(view->width(), width100);
                // Button10 fits the page to the viewport's width and Button11 to its height, with
                // the zoom rounded to whole percents.
                frm.button("Button10")->click();
                // Whole percents: the page fits, within one percent.
                const auto fits = [](int page, int box) {
                    // For a box of 800 pixels, a page from 784 to 800 pixels passes.
                    return page <= box && page * 100 >= box * 98;
                };
                QVERIFY(fits(view->width(), frm.scrollBox()->viewport()->width()));
                frm.button("Button11")->click();
                QVERIFY(fits(view->height(), frm.scrollBox()->viewport()->height()));

                // Back at 100 percent the page is taller than the viewport, so the bar's range is
                // large enough for three wheel steps.
                frm.button("Button12")->click();
                QScrollBar* bar = frm.scrollBox()->verticalScrollBar();
                QVERIFY(bar->maximum() > 30);
                bar->setValue(0);
                QWidget* viewport = frm.scrollBox()->viewport();
                // The event is sent straight to the viewport, with a vertical angle delta of one
                // notch.
                const auto wheel = [&](int delta) {
                    QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)),
                                      QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                                      Qt::NoScrollPhase, false);
                    QApplication::sendEvent(viewport, &event);
                };
                // Traced from 0: one notch down (-120) gives 15, a second gives 30, and one notch
                // up (+120) gives 15 again.
                wheel(-120);
                QCOMPARE(bar->value(), 15);
                wheel(-120);
                QCOMPARE(bar->value(), 30);
                wheel(120);
                QCOMPARE(bar->value(), 15);

                // The print button's message is checked only on a machine with no default printer;
                // elsewhere it would open printing.
                if (QPrinterInfo::defaultPrinter().isNull()) {
                    frm.button("Button6")->click();
                    QCOMPARE(dialogs.asked.back().text,
                             std::string("Ingen skrivare installerad..."));
                }
            });
        // These are the two messages from Button4 and Button13 in that order, the first naming
        // page 3.
        QCOMPARE(dialogs.asked.at(0).text, std::string("Aktuell sidnummer : 3"));
        QCOMPARE(dialogs.asked.at(1).text, std::string("Antal sidor : 3"));
    }

    // Three pages of an MT log: each QSO once, in order, the titles on every page.
    void threePageMtReportHoldsEveryRowOnce() {
        const TReportPages pages(MtReport(150));
        QCOMPARE(pages.PageCount(), 3);
        int next = 0;
        for (int p = 0; p < 3; ++p) {
            // PageRows gives inclusive row bounds, so the pages must follow on with no gap or
            // overlap: each page starts at the last one's last + 1, and the three together end at
            // row 149.
            const auto [first, last] = pages.PageRows(p);
            QCOMPARE(first, next);
            QVERIFY(last >= first);
            next = last + 1;
        }
        QCOMPARE(next, 150);

        QTemporaryDir dir;
        const fs::path pdf = dir.filePath("tre.pdf").toStdString();
        // An empty string from WriteReportPdf means the file was written.
        QCOMPARE(WriteReportPdf(pages, pdf), std::string());
        const QString text = PdfText(pdf);
        int at = 0;
        // Each call must appear once and later than the one before, so no row is lost, repeated or
        // moved between pages.
        for (int i = 1; i <= 150; ++i) {
            const QString call = QString("SM5Q%1").arg(i, 3, 10, QChar('0'));
            QCOMPARE(text.count(call), 1);
            const int found = text.indexOf(call);
            QVERIFY2(found > at, qPrintable(call));
            at = found;
        }
        // The column heading "MsgRe" appears once on each of the three pages.
        QCOMPARE(text.count("MsgRe"), 3);
        // "Skriv ut" prints the same pages on a printer: here one that writes PDF.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("skrivare.pdf"));
        printer.setFullPage(true);
        QVERIFY(pages.Print(printer));
        // The printer output's text must equal the exported PDF's text, page for page.
        QCOMPARE(PdfText(dir.filePath("skrivare.pdf").toStdString()), text);
        QCOMPARE(text.count("SSA Månadstest"), 1);
        QCOMPARE(text.count("Antal QSO: 150"), 1);
        // The title and the QSO count appear once, after the last call, so they belong to the end
        // of the report and not to each page.
        QVERIFY(text.indexOf("Antal QSO: 150") > at);
    }

    // "PDF" writes ssa_mt.pdf in the current folder and opens it only after success; a
    // second export replaces it; a failure names the file and leaves what was there.
    void pdfExportReplacesOrLeavesWhatWasThere() {
        QTemporaryDir dir;
        const QString was = QDir::currentPath();
        // The export writes into the current folder, so it is pointed at the temporary folder and
        // set back afterwards.
        QDir::setCurrent(dir.path());
        const fs::path target = dir.filePath("ssa_mt.pdf").toStdString();
        ScriptedDialogs dialogs;
        TfrmRaveReport frm(dialogs);
        std::vector<fs::path> opened;
        // Opening is recorded instead of launching a viewer, so the test can count how often it
        // happens.
        frm.openFile = [&](const fs::path& file) { opened.push_back(file); };

        // A file with other content is already in place, and the export must replace it with a
        // PDF.
        std::ofstream(target) << "förra rapporten";
        WhileShown(
            &frm, [&] { frm.showPreview(MtReport(3)); }, [&] { frm.button("btnPDF")->click(); });
        QCOMPARE(opened, std::vector<fs::path>{target});
        QVERIFY(FileBytes(target).starts_with("%PDF"));
        QVERIFY(PdfText(target).contains("SM5Q003"));
        QVERIFY(dialogs.asked.empty());

        fs::remove(target);
        // Making the target path a folder that is not empty makes the write fail.
        fs::create_directories(target / "upptagen");
        WhileShown(
            &frm, [&] { frm.showPreview(MtReport(3)); }, [&] { frm.button("btnPDF")->click(); });
        QDir::setCurrent(was);
        // The failed export opens nothing: the only entry is the one from the first export.
        QCOMPARE(opened.size(), std::size_t{1});
        QCOMPARE(dialogs.asked.size(), std::size_t{1});
        QVERIFY2(dialogs.asked[0].text.starts_with("Kan inte skriva ssa_mt.pdf: "),
                 dialogs.asked[0].text.c_str());
        QVERIFY(fs::is_directory(target / "upptagen"));
        QCOMPARE(std::distance(fs::directory_iterator(dir.path().toStdString()),
                               fs::directory_iterator()),
                 1); // no temporary file left behind
    }
};

QTEST_MAIN(ReportWindowTest)
#include "ReportWindowTest.moc"
