#include "MainWindowFixture.h"

#include "export/TfrmCabrillo.h"
#include "settings/TfrmProperty.h"
#include "support/FileBytes.h"

#include <QPlainTextEdit>
#include <QPushButton>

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
};

QTEST_MAIN(ExportWindowTest)
#include "ExportWindowTest.moc"
