#include "MainWindowFixture.h"

#include "audio/TfrmVoiceKeyer.h"
#include "audio/WavWriter.h"
#include "platform/IniFile.h"
#include "session/EntryLine.h"
#include "settings/TfrmProperty.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::test;

namespace {

std::vector<int> LptBytes(const RecordingKeyLines& lines) {
    std::vector<int> bytes;
    for (const TLineChange& c : lines.Changes())
        if (c.Line == "LPT")
            bytes.push_back(c.Value);
    return bytes;
}

// A second of a tone in format 3, as an operator records one with another program.
void WriteMessage(const std::filesystem::path& file) {
    TWavWriter w(file, *AudioFormat(3), TWavWriter::TMode::Replace);
    std::vector<std::int16_t> samples(8000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i % 16 < 8 ? 8000 : -8000);
    w.Write(samples);
    w.Close();
}

} // namespace

// The voice keyer in the real main window over the private sound server the test runs under.
class VoiceKeyerWindowTest : public QObject {
    Q_OBJECT

private slots:
    // A new user: a profile and a log, the keyer's window from the menu, a message chosen
    // for F1 from another folder, the keyer and its PTT ticked, phone, and F1 in the
    // callsign field plays it with PTT on until its end; closing the window keeps the slot.
    void aNewUserPlaysAMessageOnF1InPhone() {
        MainWindowFixture w{MainWindowFixture::WatchKeyLines{}};
        TSession& s = w.frm->session();
        w.frm->show();
        QTRY_VERIFY_WITH_TIMEOUT(s.Display.SettingsApplied, 5000);

        w.MenuAction({"V&erktyg", "&Programinställningar"})->trigger();
        TfrmProperty& settings = *w.frm->frmProperty();
        w.dialogs.files = {(w.appFolder() / "Profiles" / "op").string()};
        qobject_cast<QPushButton*>(settings.control("btnNewProfile"))->click();
        QTest::keyClicks(qobject_cast<QLineEdit*>(settings.control("edOwnCall")), "sm5xyz");
        QTest::keyClicks(qobject_cast<QLineEdit*>(settings.control("edLocator")), "jo89wk");
        QVERIFY(settings.close());
        w.dialogs.files.push_back((w.appFolder() / "Loggar" / "SM5XYZ_MT2612.bin").string());
        w.MenuAction({"&Logg", "Skapa ny logg"})->trigger();
        QVERIFY(s.Logg.LogOpen);

        QAction* item = w.MenuAction({"&Visa", "Voice Keyer"});
        QVERIFY(item != nullptr && item->isEnabled());
        item->trigger();
        TfrmVoiceKeyer* vk = w.frm->frmVoiceKeyer();
        QTRY_VERIFY(vk->isVisible());
        QCOMPARE(vk->windowTitle(), QStringLiteral("Tarvo VoiceKeyer"));
        // The server's default output and input are the sliders' lines.
        QVERIFY(vk->slider(VKSlider::trcbPlayLevel)->isEnabled());
        QVERIFY(vk->slider(VKSlider::trcbRecordLevel)->isEnabled());

        const std::filesystem::path elsewhere = w.dir.filePath("inspelat").toStdString();
        std::filesystem::create_directories(elsewhere);
        WriteMessage(elsewhere / "cq.wav");
        w.dialogs.files.push_back((elsewhere / "cq.wav").string());
        vk->slotButton(1)->click();
        QCOMPARE(vk->slot(1)->text(), QStringLiteral("cq.wav"));
        QVERIFY(std::filesystem::exists(w.appFolder() / "AudioFiles" / "cq.wav"));
        vk->checkBox(VKBox::cbxVKEnabled)->click();
        vk->checkBox(VKBox::cbxVKPTT)->click();

        w.frm->button(Button::btnMode)->click();
        QCOMPARE(s.Logg.Mode, std::string("PH"));
        QVERIFY(s.Logg.VoiceKeyerOn);

        w.frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.frm.get()));
        w.frm->setFocus(Field::edCall);
        QLineEdit* call = w.frm->entryLine().edit(Field::edCall);
        QTRY_VERIFY(call->hasFocus());
        QTest::keyClicks(call, "sm5abc");
        w.watchedLines->Clear();
        w.dialogs.asked.clear();
        QTest::keyClick(call, Qt::Key_F1);
        QTRY_VERIFY_WITH_TIMEOUT(w.frm->voiceKeyer().VK().VoicePlaying, 15000);
        QCOMPARE(LptBytes(*w.watchedLines), std::vector<int>{VoicePttOn});
        QVERIFY(!vk->playButton(1)->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!w.frm->voiceKeyer().VoicePlaying(), 15000);
        QCOMPARE(LptBytes(*w.watchedLines), (std::vector<int>{VoicePttOn, VoicePttOff}));
        QVERIFY(vk->playButton(1)->isEnabled());
        QVERIFY(w.dialogs.asked.empty());

        QVERIFY(vk->close());
        const TIniFile profile(w.appFolder() / "Profiles" / "op.pro");
        QCOMPARE(profile.ReadString("VoiceKey", "FKey1", ""), std::string("cq.wav"));
        QVERIFY(profile.ReadBool("VoiceKey", "VKEnabled", false));
        QVERIFY(profile.ReadBool("VoiceKey", "VKPTT", false));
    }

    // The sliders stand upside down over the server's volumes: the top is full volume.
    void theSlidersSetTheServersVolumesUpsideDown() {
        MainWindowFixture w;
        w.frm->show();
        w.MenuAction({"&Visa", "Voice Keyer"})->trigger();
        TfrmVoiceKeyer* vk = w.frm->frmVoiceKeyer();
        const struct {
            VKSlider slider;
            std::string kind;
            const char* line;
        } lines[] = {{VKSlider::trcbPlayLevel, "sink", "@DEFAULT_SINK@"},
                     {VKSlider::trcbRecordLevel, "source", "@DEFAULT_SOURCE@"}};
        // Position 0 is the server's full volume, 65536.
        for (const auto& l : lines)
            for (const int position : {0, MaxLevel, 20000}) {
                vk->slider(l.slider)->setValue(position);
                const int expected = position == 0 ? 65536 : MaxLevel - position;
                QTRY_COMPARE_WITH_TIMEOUT(ServerVolume(l.kind, l.line), QString::number(expected),
                                          10000);
            }
        // A change made elsewhere is read back onto the slider.
        SetServerVolume("sink", "@DEFAULT_SINK@", 65536);
        QTRY_COMPARE_WITH_TIMEOUT(vk->slider(VKSlider::trcbPlayLevel)->value(), 0, 10000);
        SetServerVolume("sink", "@DEFAULT_SINK@", 0);
        QTRY_COMPARE_WITH_TIMEOUT(vk->slider(VKSlider::trcbPlayLevel)->value(), MaxLevel, 10000);
    }

private:
    // The first channel's volume of a sink or source, as the server counts it (0..65536).
    static QString ServerVolume(const std::string& kind, const char* name) {
        QProcess pactl;
        pactl.start("pactl", {QString::fromStdString("get-" + kind + "-volume"), name});
        pactl.waitForFinished(10000);
        const QString out = QString::fromUtf8(pactl.readAllStandardOutput());
        // "Volume: front-left: 42000 /  64% / ..."
        const QStringList words = out.simplified().split(' ');
        return words.size() > 2 ? words[2] : out;
    }
    static void SetServerVolume(const std::string& kind, const char* name, int volume) {
        QProcess::execute("pactl", {QString::fromStdString("set-" + kind + "-volume"), name,
                                    QString::number(volume)});
    }
};

QTEST_MAIN(VoiceKeyerWindowTest)
#include "VoiceKeyerWindowTest.moc"
