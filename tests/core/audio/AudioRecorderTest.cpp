// The QSO recorder's window logic over fake devices and real files: its states and what
// each command does in each, recordings and their list, failures, playing and the mixer.
#include "audio/AudioRecorder.h"
#include "audio/WavHeader.h"
#include "audio/WavWriter.h"

#include "support/FakeAudio.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sys/resource.h>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

class RecorderView final : public AudioRecorderView {
public:
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, bool, std::less<>> enabled, checked;
    std::map<std::string, std::vector<std::string>, std::less<>> items;
    std::map<std::string, int, std::less<>> current;
    std::map<std::string, std::pair<int, int>, std::less<>> sliders; // maximum, value
    std::map<int, std::string> status;
    bool timer = false;
    int rowChanges = 0;
    std::optional<int> chosen;
    std::vector<std::string> chooseAsked; // title, then the items
    std::pair<std::string, std::string> details;

    void setText(std::string_view c, std::string_view t) override {
        texts[std::string(c)] = std::string(t);
    }
    void setEnabled(std::string_view c, bool on) override { enabled[std::string(c)] = on; }
    void setChecked(std::string_view c, bool on) override { checked[std::string(c)] = on; }
    void setItems(std::string_view c, const std::vector<std::string>& i, int cur) override {
        items[std::string(c)] = i;
        current[std::string(c)] = cur;
    }
    void setSlider(std::string_view c, int maximum, int value) override {
        sliders[std::string(c)] = {maximum, value};
    }
    void setStatus(int panel, std::string_view text) override { status[panel] = text; }
    void setTimerRunning(bool on) override { timer = on; }
    void rowsChanged() override { ++rowChanges; }
    std::optional<int> chooseItem(std::string_view title, const std::vector<std::string>& i,
                                  int cur) override {
        chooseAsked = {std::string(title), std::to_string(cur)};
        chooseAsked.insert(chooseAsked.end(), i.begin(), i.end());
        return chosen;
    }
    void showDetails(std::string_view title, std::string_view text) override {
        details = {std::string(title), std::string(text)};
    }

    // The enabled buttons, in the window's order.
    std::string Buttons() const {
        std::string on;
        for (const char* b : {"btnRecord", "btnStop", "btnPlay", "btnFormat"})
            if (enabled.contains(b) && enabled.at(b))
                on += on.empty() ? b : std::string(" ") + b;
        return on;
    }
};

// Local time is UTC in these tests, so names follow the fake clock directly.
class AudioRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ"))
            oldTz_ = tz;
        setenv("TZ", "UTC", 1);
        fs::remove_all(TestFolder());
        home_ = TestFolder("prog.dir");
        folder_ = home_ / LiveAudioFolder;
        clock_.now = sys_days{2024y / 6 / 17} + 15h + 31min + 5s;
        mixer_.lines = {{"tarvo_out", "Högtalare", true, true, 2, true, true},
                        {"tarvo_in", "Mikrofon", false, true, 1, true, true}};
        mixer_.volumes = {{"tarvo_out", 30000}};
        mixer_.mutes = {{"tarvo_out", false}, {"tarvo_in", false}};
    }
    void TearDown() override {
        recorder_.reset();
        oldTz_ ? setenv("TZ", oldTz_->c_str(), 1) : unsetenv("TZ");
        tzset();
    }

    // A closed recording of `frames` frames of silence in format 3.
    fs::path Recorded(const std::string& name, std::size_t frames) {
        fs::create_directories(folder_);
        TWavWriter writer(folder_ / name, *AudioFormat(3), TWavWriter::TMode::New);
        EXPECT_TRUE(writer.Write(std::vector<std::int16_t>(frames, 0)));
        EXPECT_EQ(writer.Close(), "");
        return folder_ / name;
    }

    void Start() {
        recorder_ = std::make_unique<TAudioRecorder>(
            home_, TAudioRecorder::Devices{capture_, player_, &mixer_}, dialogs_, clock_, view_,
            [this](std::function<void()> f) { posted_.push_back(std::move(f)); });
        recorder_->FormCreate();
    }

    // Seconds of a 48 kHz stereo capture, in blocks of a tenth of a second.
    void Capture(int tenths) {
        for (int i = 0; i < tenths; ++i)
            capture_.Feed(std::vector<std::int16_t>(9600, 1000));
    }

    std::vector<std::string> Told() const {
        std::vector<std::string> told;
        for (const auto& a : dialogs_.asked)
            told.push_back(a.text);
        return told;
    }

    std::optional<TLiveAudioRow> RowOf(const fs::path& file) const {
        for (const TLiveAudioRow& r : recorder_->Rows())
            if (r.FilePath == file.string())
                return r;
        return std::nullopt;
    }

    fs::path home_, folder_;
    std::optional<std::string> oldTz_;
    FakeCapture capture_;
    FakeWavePlayer player_;
    FakeMixer mixer_;
    ScriptedDialogs dialogs_;
    FakeClock clock_;
    RecorderView view_;
    std::vector<std::function<void()>> posted_;
    std::unique_ptr<TAudioRecorder> recorder_;
};

enum class S { Idle, Recording, Playing, Paused };
enum class Do { SpelaIn, Stop, SpelaUpp, Delete, DoubleClick };

const char* const BusyRecording = "Kan ej göra begärd funktion under inspelning";
const char* const BusyDeleting = "Kan ej tag bort filen under in-/avspelning!";

// Every command from every state, as the operator gives it: a button only when enabled, the
// row's commands always. The row is a recording of one second.
TEST_F(AudioRecorderTest, EveryCommandFromEveryState) {
    struct Case {
        S from;
        Do command;
        S to;
        std::string told;
        std::string buttons;
        bool rowKept;
    };
    const std::string busy = "btnStop btnPlay";
    const std::string idle = "btnRecord btnPlay btnFormat";
    const std::vector<Case> cases = {
        {S::Idle, Do::SpelaIn, S::Recording, "", "btnStop", true},
        {S::Idle, Do::Stop, S::Idle, "", "btnRecord btnFormat", true},
        {S::Idle, Do::SpelaUpp, S::Idle, "", "btnRecord btnFormat", true},
        {S::Idle, Do::Delete, S::Idle, "", "btnRecord btnFormat", false},
        {S::Idle, Do::DoubleClick, S::Playing, "", busy, true},
        {S::Recording, Do::SpelaIn, S::Recording, "", "btnStop", true},
        {S::Recording, Do::Stop, S::Idle, "", idle, true},
        {S::Recording, Do::SpelaUpp, S::Recording, "", "btnStop", true},
        {S::Recording, Do::Delete, S::Recording, BusyDeleting, "btnStop", true},
        {S::Recording, Do::DoubleClick, S::Recording, BusyRecording, "btnStop", true},
        {S::Playing, Do::SpelaIn, S::Playing, "", busy, true},
        {S::Playing, Do::Stop, S::Idle, "", idle, true},
        {S::Playing, Do::SpelaUpp, S::Paused, "", busy, true},
        {S::Playing, Do::Delete, S::Playing, BusyDeleting, busy, true},
        {S::Playing, Do::DoubleClick, S::Paused, "", busy, true},
        {S::Paused, Do::SpelaIn, S::Paused, "", busy, true},
        {S::Paused, Do::Stop, S::Idle, "", idle, true},
        {S::Paused, Do::SpelaUpp, S::Playing, "", busy, true},
        {S::Paused, Do::Delete, S::Paused, BusyDeleting, busy, true},
        {S::Paused, Do::DoubleClick, S::Playing, "", busy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from) << " x " << int(c.command));
        TearDown();
        SetUp();
        view_ = RecorderView();
        dialogs_.asked.clear();
        player_ = FakeWavePlayer();
        const fs::path row = Recorded("2024-06-17 10_00_00.wav", 8000);
        Start();
        ASSERT_TRUE(RowOf(row));
        const std::size_t record = RowOf(row)->Record;
        if (c.from == S::Recording)
            recorder_->btnRecordClick();
        if (c.from == S::Playing || c.from == S::Paused)
            recorder_->PlayRow(record);
        if (c.from == S::Paused)
            recorder_->btnPlayClick();
        ASSERT_TRUE(dialogs_.asked.empty()) << dialogs_.asked[0].text;

        const auto click = [&](const char* button, void (TAudioRecorder::*f)()) {
            if (view_.enabled[button])
                (recorder_.get()->*f)();
        };
        switch (c.command) {
        case Do::SpelaIn:
            click("btnRecord", &TAudioRecorder::btnRecordClick);
            break;
        case Do::Stop:
            click("btnStop", &TAudioRecorder::btnStopClick);
            break;
        case Do::SpelaUpp:
            click("btnPlay", &TAudioRecorder::btnPlayClick);
            break;
        case Do::Delete:
            recorder_->DeleteRow(record);
            break;
        case Do::DoubleClick:
            recorder_->PlayRow(record);
            break;
        }

        const S state = recorder_->State() == TAudioRecorder::Activity::Recording ? S::Recording
                        : recorder_->State() == TAudioRecorder::Activity::Idle    ? S::Idle
                        : recorder_->Paused()                                     ? S::Paused
                                                                                  : S::Playing;
        EXPECT_EQ(state, c.to);
        EXPECT_EQ(Told(),
                  c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
        EXPECT_EQ(view_.Buttons(), c.buttons);
        EXPECT_EQ(view_.texts["btnPlay"], c.to == S::Playing ? "Paus" : "Spela upp");
        // "Mute Mic" follows playing, and mutes the default input with it.
        EXPECT_EQ(view_.checked["cbMuteMic"], c.to == S::Playing);
        EXPECT_EQ(mixer_.mutes["tarvo_in"], c.to == S::Playing);
        EXPECT_EQ(player_.active, c.to == S::Playing || c.to == S::Paused);
        EXPECT_EQ(capture_.active, c.to == S::Recording);
        EXPECT_EQ(RowOf(row).has_value(), c.rowKept);
        EXPECT_EQ(fs::exists(row), c.rowKept);
        if (c.command == Do::Stop && c.from != S::Idle) {
            EXPECT_EQ(view_.status[0], "Stoppad");
            EXPECT_EQ(view_.sliders["tbPosition"].second, 0);
            EXPECT_FALSE(view_.timer);
        }
    }
}

TEST_F(AudioRecorderTest, RecordingsAreTimeStampedListedAtStopAndNeverOverwritten) {
    Start();
    EXPECT_EQ(view_.Buttons(), "btnRecord btnFormat") << "no Recorded.wav yet";
    recorder_->btnRecordClick();
    const fs::path first = folder_ / "2024-06-17 15_31_05.wav";
    EXPECT_EQ(recorder_->Audio().FilePath, first);
    // The provisional row until the rebuild.
    ASSERT_EQ(recorder_->Rows().size(), 1u);
    EXPECT_EQ(recorder_->Rows()[0].FileName, "2024-06-17 15:31:05");
    EXPECT_EQ(recorder_->Rows()[0].FilePath, folder_.string());
    EXPECT_EQ(view_.status[0], "Inspelning 00:00:00");
    EXPECT_EQ(view_.status[1], "8000 Hz, 16 bit, mono");
    EXPECT_TRUE(view_.timer);
    EXPECT_EQ(view_.items["lbSteps"].size(), 3u);

    Capture(20);
    EXPECT_GT(recorder_->RecordedFrames(), 15000u);
    clock_.now += 2s;
    recorder_->Timer1Timer();
    EXPECT_EQ(view_.status[0], "Inspelning 00:00:02");
    EXPECT_EQ(recorder_->Audio().ElapsedText, "00:00:02");
    recorder_->btnStopClick();
    EXPECT_EQ(view_.status[0], "Stoppad");
    ASSERT_TRUE(RowOf(first));
    EXPECT_EQ(RowOf(first)->Datum, "2024-06-17");
    EXPECT_EQ(RowOf(first)->Start, "15:31:05");
    EXPECT_EQ(RowOf(first)->FileName, "15_31_05");
    EXPECT_EQ(RowOf(first)->Length, "00:00:02");
    EXPECT_EQ(RowOf(first)->FileSize, "31"); // 16 000 frames of 2 bytes
    EXPECT_EQ(recorder_->Rows().size(), 1u) << "the provisional row is gone";

    // Format 20, chosen in the dialog, for a second recording in the same second.
    clock_.now -= 2s;
    view_.chosen = 19;
    recorder_->btnFormatClick();
    ASSERT_EQ(view_.chooseAsked.size(), 22u);
    EXPECT_EQ(view_.chooseAsked[0], "Välj inspelningsformat");
    EXPECT_EQ(view_.chooseAsked[1], "2") << "format 3 is offered first";
    EXPECT_EQ(view_.chooseAsked[21], "44100 Hz, 16 bit, stereo");
    recorder_->btnRecordClick();
    Capture(10);
    recorder_->btnStopClick();
    const fs::path second = folder_ / "2024-06-17 15_31_05_2.wav";
    const TWavInfo info = ReadWavInfo(second);
    EXPECT_EQ(info.Format.SampleRate, 44100u);
    EXPECT_EQ(info.Format.Channels, 2u);
    EXPECT_EQ(info.Frames, 44100u);
    EXPECT_EQ(ReadWavInfo(first).Frames, 16000u) << "the first is untouched";
    EXPECT_EQ(recorder_->Rows().size(), 2u);
    EXPECT_TRUE(dialogs_.asked.empty());
}

// No input, a device lost, a disk that refuses more: each ends in idle with its reason, and
// what was written stays, listed with its length.
TEST_F(AudioRecorderTest, ARecordingCutShortKeepsWhatWasWritten) {
    Start();
    capture_.refuse = "Ingen ljudingång finns";
    recorder_->btnRecordClick();
    EXPECT_EQ(Told(), std::vector<std::string>{"Ingen ljudingång finns"});
    EXPECT_EQ(recorder_->State(), TAudioRecorder::Activity::Idle);
    EXPECT_FALSE(fs::exists(folder_ / "2024-06-17 15_31_05.wav"));
    capture_.refuse.clear();

    recorder_->btnRecordClick();
    Capture(10);
    capture_.onError("Ljudingången försvann");
    EXPECT_EQ(recorder_->State(), TAudioRecorder::Activity::Idle);
    ASSERT_EQ(dialogs_.asked.size(), 2u);
    EXPECT_NE(dialogs_.asked[1].text.find("Ljudingången försvann"), std::string::npos);
    const fs::path lost = folder_ / "2024-06-17 15_31_05.wav";
    ASSERT_TRUE(RowOf(lost));
    EXPECT_EQ(RowOf(lost)->Length, "00:00:01");
    EXPECT_EQ(view_.Buttons(), "btnRecord btnPlay btnFormat");

    // Files may grow to 20 000 bytes: the disk is full after some 1.2 s of format 3.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 20000;
    setrlimit(RLIMIT_FSIZE, &small);
    clock_.now += 1s;
    recorder_->btnRecordClick();
    Capture(20);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(recorder_->State(), TAudioRecorder::Activity::Recording)
        << "the capture thread only tells the owner";
    ASSERT_EQ(posted_.size(), 1u) << "told once, however many blocks follow";
    posted_[0]();
    EXPECT_EQ(recorder_->State(), TAudioRecorder::Activity::Idle);
    const fs::path full = folder_ / "2024-06-17 15_31_06.wav";
    ASSERT_EQ(dialogs_.asked.size(), 3u);
    EXPECT_EQ(dialogs_.asked[2].text.rfind("Inspelningen avbröts: " + full.string(), 0), 0u)
        << dialogs_.asked[2].text;
    ASSERT_TRUE(RowOf(full));
    EXPECT_EQ(RowOf(full)->Length, "00:00:01");
    EXPECT_TRUE(ReadWavInfo(full).HeaderComplete);
}

TEST_F(AudioRecorderTest, PlayingShowsSizeAndPercentAndSeeksWholeFrames) {
    const fs::path file = Recorded("2024-06-17 10_00_00.wav", 16000);
    std::ofstream(folder_ / "trasig.wav") << "no sound here";
    Start();
    recorder_->PlayRow(RowOf(file)->Record);
    EXPECT_EQ(player_.played, std::vector<std::string>{file.string()});
    EXPECT_EQ(view_.status[2], "Filstorlek : 31 KB");
    EXPECT_EQ(view_.sliders["tbPosition"], std::make_pair(16000, 0));
    player_.total = 16000;
    player_.position = 4000;
    recorder_->Timer1Timer();
    EXPECT_EQ(view_.status[0], "25 %");
    EXPECT_EQ(view_.status[1], "8000 Hz, 16 bit, mono");
    recorder_->PositionTick();
    EXPECT_EQ(view_.sliders["tbPosition"], std::make_pair(16000, 4000));
    recorder_->tbPositionChange(12345);
    EXPECT_EQ(player_.position, 12345u);
    EXPECT_EQ(recorder_->Scope().Samples, player_.LastBlock());

    player_.Failed("Uppspelningen avbröts");
    EXPECT_EQ(Told(), std::vector<std::string>{"Uppspelningen avbröts"});
    EXPECT_EQ(recorder_->State(), TAudioRecorder::Activity::Idle);
    EXPECT_EQ(view_.status[0], "Stoppad");
    EXPECT_EQ(view_.Buttons(), "btnRecord btnPlay btnFormat") << "the file played is current";

    // A file that is no wave file never reaches the player.
    recorder_->PlayRow(RowOf(folder_ / "trasig.wav")->Record);
    ASSERT_EQ(dialogs_.asked.size(), 2u);
    EXPECT_EQ(dialogs_.asked[1].text.rfind((folder_ / "trasig.wav").string() + " ", 0), 0u);
    EXPECT_EQ(player_.played.size(), 1u);
    EXPECT_EQ(recorder_->State(), TAudioRecorder::Activity::Idle);

    // Closing the window stops the status update only.
    recorder_->btnRecordClick();
    recorder_->FormClose();
    EXPECT_FALSE(view_.timer);
    EXPECT_EQ(recorder_->State(), TAudioRecorder::Activity::Recording);
    recorder_->FormShow();
    EXPECT_TRUE(view_.timer);
}

TEST_F(AudioRecorderTest, DeletingAFileThatIsGoneKeepsItsRow) {
    const fs::path file = Recorded("2024-06-17 10_00_00.wav", 8000);
    Start();
    fs::remove(file);
    recorder_->DeleteRow(RowOf(file)->Record);
    EXPECT_EQ(Told(),
              std::vector<std::string>{"Fil : " + file.string() + " gick inte att ta bort!"});
    EXPECT_TRUE(RowOf(file));
}

TEST_F(AudioRecorderTest, MixerPanelShowsTheServersLinesAndWhatEachCanDo) {
    mixer_.lines.push_back({"fixed", "Utan reglage", true, false, 1, false, false});
    Start();
    EXPECT_EQ(view_.items["cbMixer"], std::vector<std::string>{"Mixer 0"});
    EXPECT_EQ(view_.items["cbDestination"],
              (std::vector<std::string>{"Högtalare", "Mikrofon", "Utan reglage"}));
    EXPECT_EQ(view_.current["cbDestination"], 0);
    EXPECT_EQ(view_.sliders["tbVolume"], std::make_pair(65535, 30000));
    EXPECT_TRUE(view_.enabled["tbVolume"]);
    EXPECT_EQ(view_.texts["lblVolume"], "");
    EXPECT_EQ(view_.texts["lblChannels"], "- stereo -");

    recorder_->tbVolumeChange(65535);
    EXPECT_EQ(mixer_.volumes["tarvo_out"], 65535);
    recorder_->cbMuteClick(true);
    EXPECT_TRUE(mixer_.mutes["tarvo_out"]);
    mixer_.Change("tarvo_out", 123);
    EXPECT_EQ(view_.sliders["tbVolume"].second, 123);
    EXPECT_TRUE(view_.checked["cbMute"]);
    EXPECT_EQ(view_.current["cbDestination"], 0);

    // An input whose volume the mixer does not know, and a line with neither control.
    recorder_->cbDestinationChange(1);
    EXPECT_EQ(view_.texts["lblChannels"], "- mono -");
    EXPECT_FALSE(view_.enabled["tbVolume"]);
    EXPECT_EQ(view_.texts["lblVolume"], "Kan ej sätta volym");
    EXPECT_TRUE(view_.enabled["cbMute"]);
    recorder_->cbDestinationChange(2);
    EXPECT_EQ(view_.texts["lblMute"], "Kan ej sätta Mut/Select");
    EXPECT_FALSE(view_.enabled["cbMute"]);
    // The server forgets a volume that the panel shows.
    recorder_->cbDestinationChange(0);
    mixer_.volumes.clear();
    recorder_->tbVolumeChange(100);
    EXPECT_EQ(view_.texts["lblVolume"], "Kan ej sätta volym");

    recorder_->btnDetaljerClick();
    EXPECT_EQ(view_.details, std::make_pair(std::string("Mixer Debug"), std::string("fake mixer")));
    EXPECT_TRUE(dialogs_.asked.empty());
}

TEST_F(AudioRecorderTest, WithoutAMixerThePanelIsDisconnected) {
    mixer_.present = false;
    Start();
    EXPECT_EQ(Told(), std::vector<std::string>{"No mixer present in the system !"});
    for (const char* c : {"cbMixer", "cbDestination", "tbVolume", "cbMute", "btnDetaljer"})
        EXPECT_FALSE(view_.enabled[c]) << c;
    recorder_->tbVolumeChange(100);
    recorder_->cbMuteClick(true);
    recorder_->cbMuteMicClick(true);
    recorder_->btnDetaljerClick();
    mixer_.Change("tarvo_out", 1);
    EXPECT_FALSE(view_.sliders.contains("tbVolume"));
    EXPECT_FALSE(mixer_.mutes["tarvo_in"]);
    EXPECT_EQ(view_.details.first, "");
    EXPECT_TRUE(view_.checked["cbMuteMic"]) << "the tick box itself still works";
    // Recording needs no mixer.
    recorder_->btnRecordClick();
    EXPECT_EQ(recorder_->State(), TAudioRecorder::Activity::Recording);
}

} // namespace
} // namespace tarvo::test
