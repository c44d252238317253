#include "MainWindowFixture.h"

#include "export/TfrmCabrillo.h"
#include "geo/Locator.h"
#include "map/KartaView.h"
#include "scoring/CallMemo.h"
#include "scoring/TfrmWkdStns.h"
#include "session/EntryLine.h"
#include "session/TSession.h"
#include "settings/TfrmProperty.h"
#include "support/FileBytes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <fstream>
#include <set>

using namespace tarvo;
using namespace tarvo::test;

// The Cabrillo export through the menu, the settings window and the editor window.
class ExportWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cabrilloFromTheMenuToTheFile() {
        MainWindowFixture w;
        TSession& s = w.frm->session();
        s.Station.edOwnCall = "SM5XYZ";
        s.Station.edNamn = "Kalle Anka";
        s.Station.edLocator = "JO89WK";
        s.Logg.LogFileName = w.dir.filePath("SM5XYZ_MT2612_CW.bin").toStdString();
        s.Logg.LogOpen = true;
        w.frm->dm().CreateLogTable();
        TDataSet& log = w.frm->dm().Logg;
        for (const char* call : {"SM5ABC", "SM6XYZ"}) {
            log.Append();
            for (const auto& [field, value] : {std::pair{"Date", "2026-12-24"},
                                               {"UTC", "1830"},
                                               {"Band", "80"},
                                               {"Frq", "3525000"},
                                               {"Mode", "CW"},
                                               {"RstSe", "599"},
                                               {"RstRe", "579"},
                                               {"NumSe", "1"},
                                               {"NumRe", "12"},
                                               {"MsgSe", "JO89WK"},
                                               {"MsgRe", "JO99BM"}})
                log.SetText(field, value);
            log.SetText("Call", call);
            log.Post();
        }
        w.frm->show();

        w.MenuAction({"&Logg", "&Exportera / Skicka e-post logg", "Cabrillo"})->trigger();
        TfrmProperty* settings = w.frm->frmProperty();
        QTRY_VERIFY(settings->isVisible());
        QVERIFY(settings->isVisible("SoapMemo"));
        QVERIFY(settings->isVisible("Button3"));
        // The station as the operator has it in the window.
        settings->setText("edOwnCall", "SM5XYZ");
        settings->setText("edNamn", "Kalle Anka");
        settings->setText("edLocator", "JO89WK");
        settings->setText("SoapMemo", "Tack för testet");

        const std::string file = (w.appFolder() / "Loggar" / "ut.log").string();
        w.dialogs.files.push_back(file);
        auto* button3 = qobject_cast<QPushButton*>(settings->control("Button3"));
        QVERIFY(button3 != nullptr);
        button3->click();

        TfrmCabrillo* editor = w.frm->frmCabrillo();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->windowTitle(), QStringLiteral("Tarvo - Cabrillo Export"));
        QVERIFY(!settings->isVisible());
        QVERIFY(!settings->isVisible("Button3"));
        const std::string text = FileBytes(file);
        for (const char* line :
             {"START-OF-LOG: 3.0\r\n", "CONTEST: SSA-MT-CW\r\n", "CALLSIGN: SM5XYZ\r\n",
              "CATEGORY-OPERATOR: SINGLE-OP\r\n", "NAME: Kalle Anka\r\n",
              "SOAPBOX: Tack f\xf6r testet\r\n",
              "QSO:  3525 CW 2026-12-24 1830 SM5XYZ        599 001 JO89WK SM5ABC        579 "
              "012 JO99BM\r\n",
              "END-OF-LOG:\r\n"})
            QVERIFY2(text.find(line) != std::string::npos, line);
        QVERIFY(!text.ends_with("\r\n\r\n"));
        QVERIFY(!editor->mailButton()->isEnabled() || editor->text()->blockCount() > 12);
    }

    // A new user opens a long Cabrillo log: first the station is asked for, then the log
    // opens at once and the editor shows it whole, as the file has it, however soon it is
    // read, and unchanged.
    void aLongCabrilloLogOpensWhole() {
        MainWindowFixture w;
        w.frm->show();
        w.MenuAction({"&Logg", "&Öppna befintlig logg"})->trigger();
        QVERIFY(!w.dialogs.asked.empty());
        QVERIFY(w.dialogs.asked.back().text.starts_with("Propertys Error"));
        TfrmProperty* settings = w.frm->frmProperty();
        QTRY_VERIFY(settings->isVisible());
        for (const auto& [name, text] :
             {std::pair{"edOwnCall", "SM5XYZ"}, {"edLocator", "JO89WK"}}) {
            auto* edit = qobject_cast<QLineEdit*>(settings->control(name));
            QVERIFY(edit != nullptr);
            QTest::keyClicks(edit, text);
        }
        QVERIFY(settings->close());
        TfrmCabrillo* editor = w.frm->frmCabrillo();
        for (const int qsos : {1200, 1700}) {
            std::vector<std::string> lines{"START-OF-LOG: 3.0", "CONTEST: SSA-MT-CW",
                                           "CALLSIGN: SM5XYZ"};
            std::set<std::string> calls;
            for (int i = 0; i < qsos; ++i) {
                const std::string call = "SM" + std::to_string(i % 8) +
                                         static_cast<char>('A' + i / 8 % 26) +
                                         static_cast<char>('A' + i / 208 % 26) + "B";
                calls.insert(call);
                lines.push_back("QSO:  3525 CW 2026-01-13 1830 SM5XYZ        599 " +
                                std::to_string(i + 1) + " JO89WK " + call +
                                "         579 007 JO99BM");
            }
            // Without a received locator: no points, and so not among the worked stations.
            lines.push_back("QSO:  7012 CW 2026-01-13 1915 SM5XYZ        599 9999 JO89WK "
                            "SM7QQQ         599 012");
            lines.push_back("END-OF-LOG:");
            const std::string file =
                (w.appFolder() / "Loggar" / ("mt" + std::to_string(qsos) + ".log")).string();
            std::ofstream out(file, std::ios::binary);
            for (const std::string& line : lines)
                out << line << "\r\n";
            out.close();

            w.dialogs.files.push_back(file);
            w.MenuAction({"&Logg", "&Öppna befintlig logg"})->trigger();
            QVERIFY(editor->isVisible());
            QCOMPARE(w.frm->dm().Logg.RecordCount(), qsos + 1);
            if (qsos == 1200) {
                QVERIFY(editor->lines() == lines);
            } else {
                QTRY_COMPARE(editor->text()->blockCount(), static_cast<int>(lines.size()));
                QVERIFY(editor->lines() == lines);
            }
            QCOMPARE(editor->status(1)->text(), QString());
            QVERIFY(!editor->text()->document()->isModified());
            QVERIFY(!editor->text()->document()->isUndoAvailable());

            // The 80 m memo lists every call once, in call order, wrapped to its width;
            // Esc in it goes back to the callsign.
            QString worked;
            for (const std::string& call : calls)
                worked += QString::fromStdString(call) + QStringLiteral("  ");
            auto* memo80 = w.frm->findChild<TCallMemo*>("WkdMemo80");
            QCOMPARE(memo80->toPlainText(), worked);
            QVERIFY(memo80->visualLines().size() > 1);
            QCOMPARE(memo80->visualLines().join(QString()), worked);
            QCOMPARE(w.frm->findChild<TCallMemo*>("WkdMemo40")->toPlainText(), QString());
            // The worked list, its count and the memos agree.
            QCOMPARE(w.frm->dm().tblWS.RecordCount(), static_cast<int>(calls.size()));
            QCOMPARE(w.frm->wkdStns()->footer()->text(),
                     QStringLiteral("Unika : %1 st").arg(calls.size()));
            w.frm->activateWindow();
            memo80->setFocus();
            QTRY_VERIFY(memo80->hasFocus());
            QTest::keyClick(memo80, Qt::Key_Escape);
            QTRY_VERIFY(w.frm->entryLine().edit(Field::edCall)->hasFocus());
        }
        // The map lay behind its tab meanwhile; shown, it has the log's dots.
        QTabBar* tabs = w.frm->tabs().tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        TKartaView* karta = w.frm->kartaView();
        QTRY_VERIFY(karta->isVisible());
        const TMapScale& scale = w.frm->karta().Scale();
        QCOMPARE(karta->picture().Image().pixelColor(scale.LonToX(LocToLon("JO99BM")),
                                                     scale.LatToY(LocToLat("JO99BM"))),
                 QColor(255, 0, 0));
    }
};

QTEST_MAIN(ExportWindowTest)
#include "ExportWindowTest.moc"
