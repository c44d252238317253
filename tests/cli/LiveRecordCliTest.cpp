// tarvo-cli live-record under a private sound server whose default input hears its default
// output: a tone played there with paplay is recorded, read back per channel, and listed
// by live-list; a recorder killed while recording leaves a file that the list measures.
#include "audio/AudioFormats.h"
#include "audio/LiveAudioList.h"
#include "audio/WavHeader.h"
#include "audio/WavWriter.h"

#include "support/CliProcess.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sndfile.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double LeftHz = 500, RightHz = 1500;

struct TCli : test::TCliProcess {
    TCli(const fs::path& home, const std::vector<std::string>& args)
        : TCliProcess(TARVO_CLI, args,
                      {"TARVO_HOME=" + home.string(), "TARVO_DATA_DIR=" TARVO_DATA_DIR}) {}
};

// paplay on the default output, until the test ends.
struct TPlayer : test::TCliProcess {
    explicit TPlayer(const fs::path& file) : TCliProcess("/usr/bin/paplay", {file.string()}, {}) {}
};

// Half a minute of a tone of its own on each channel, 44.1 kHz 16-bit stereo.
fs::path ToneFile(const fs::path& folder) {
    const fs::path file = folder / "tone.wav";
    TWavWriter writer(file, *AudioFormat(20), TWavWriter::TMode::Replace);
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 44100 * 30; ++i) {
        const double t = i / 44100.0;
        samples.push_back(
            static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * LeftHz * t)));
        samples.push_back(
            static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * RightHz * t)));
    }
    EXPECT_TRUE(writer.Write(samples));
    EXPECT_EQ(writer.Close(), "");
    return file;
}

struct TSound {
    int rate = 0, channels = 0;
    std::vector<std::vector<double>> channel;
};

TSound ReadSound(const fs::path& file) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    TSound s;
    if (sf == nullptr)
        return s;
    s.rate = info.samplerate;
    s.channels = info.channels;
    std::vector<double> all(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_double(sf, all.data(), info.frames);
    sf_close(sf);
    s.channel.resize(static_cast<std::size_t>(info.channels));
    for (std::size_t i = 0; i < all.size(); ++i)
        s.channel[i % static_cast<std::size_t>(info.channels)].push_back(all[i]);
    return s;
}

// The tone's strength in half a second from `from`.
double Goertzel(const std::vector<double>& x, std::size_t from, int rate, double hz) {
    const std::size_t n = static_cast<std::size_t>(rate / 2);
    const double k = 2 * std::cos(2 * std::numbers::pi * hz / rate);
    double s1 = 0, s2 = 0;
    for (std::size_t i = from; i < from + n && i < x.size(); ++i) {
        const double s0 = x[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - k * s1 * s2) / static_cast<double>(n);
}

// Where the sound is loudest: the server may take a second or two to pass the tone on.
std::size_t Loudest(const std::vector<double>& x, int rate) {
    const std::size_t n = static_cast<std::size_t>(rate / 2);
    std::size_t best = 0;
    double most = -1;
    for (std::size_t from = 0; from + n <= x.size(); from += n / 4) {
        double e = 0;
        for (std::size_t i = from; i < from + n; ++i)
            e += x[i] * x[i];
        if (e > most) {
            most = e;
            best = from;
        }
    }
    return best;
}

std::vector<std::vector<std::string>> Lines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::size_t at = 0;
        for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
            fields.push_back(line.substr(at, tab - at));
        fields.push_back(line.substr(at));
        lines.push_back(fields);
    }
    return lines;
}

class LiveRecordCli : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(test::TestFolder());
        fs::create_directories(test::TestFolder());
        home_ = test::TestFolder("tarvo.home");
    }
    fs::path home_;
};

// Formats 3 and 20: the header, a length of at least the seconds asked for, and the tone of
// each channel where it belongs; then the list's row, as live-list prints it and as
// python3-dbf reads the table.
TEST_F(LiveRecordCli, RecordsTheDefaultInputInTheFormatAskedFor) {
    TPlayer tone(ToneFile(test::TestFolder()));
    struct Case {
        int format;
        std::string args;
    };
    std::vector<std::string> recorded;
    for (const Case& c : {Case{3, ""}, Case{20, "20"}}) {
        SCOPED_TRACE(c.format);
        std::vector<std::string> args = {"live-record", "3"};
        if (!c.args.empty())
            args.insert(args.end(), {"--format", c.args});
        TCli cli(home_, args);
        ASSERT_EQ(cli.Wait(60s), 0) << cli.err;
        EXPECT_EQ(cli.err, "");
        ASSERT_FALSE(cli.out.empty());
        const fs::path file = cli.out.substr(0, cli.out.size() - 1);
        recorded.push_back(file.string());
        EXPECT_EQ(file.parent_path(), home_ / "LiveAudioFiles");
        const TAudioFormat f = *AudioFormat(c.format);
        const TWavInfo info = ReadWavInfo(file);
        ASSERT_TRUE(info.Ok()) << info.Error;
        EXPECT_EQ(info.Format.SampleRate, static_cast<unsigned>(f.SampleRate));
        EXPECT_EQ(info.Format.Channels, static_cast<unsigned>(f.Channels));
        EXPECT_EQ(info.Format.BitsPerSample, static_cast<unsigned>(f.Bits));
        EXPECT_GE(info.Frames, 3u * f.SampleRate);
        EXPECT_LT(info.Frames, 4u * f.SampleRate);

        const TSound sound = ReadSound(file);
        ASSERT_EQ(sound.channels, f.Channels);
        const std::size_t at = Loudest(sound.channel[0], sound.rate);
        const auto strength = [&](std::size_t ch, double hz) {
            return Goertzel(sound.channel[ch], at, sound.rate, hz);
        };
        if (f.Channels == 1) {
            EXPECT_GT(strength(0, LeftHz), 0.05);
            EXPECT_GT(strength(0, RightHz), 0.05);
        } else {
            EXPECT_GT(strength(0, LeftHz), 10 * strength(0, RightHz));
            EXPECT_GT(strength(1, RightHz), 10 * strength(1, LeftHz));
            EXPECT_GT(strength(0, LeftHz), 0.05);
        }
    }

    TCli list(home_, {"live-list"});
    ASSERT_EQ(list.Wait(30s), 0) << list.err;
    const auto rows = Lines(list.out);
    ASSERT_EQ(rows.size(), 2u) << list.out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 7u);
        EXPECT_EQ(rows[i][4], "00:00:03");
        EXPECT_EQ(rows[i][5], recorded[i]);
        const TWavInfo info = ReadWavInfo(recorded[i]);
        // Kilobytes rounded half to even, as the list writes them.
        EXPECT_EQ(rows[i][6],
                  std::to_string(static_cast<long long>(std::nearbyint(info.DataBytes / 1024.0))));
        EXPECT_EQ(fs::path(recorded[i]).filename().string().substr(11, 8), rows[i][3]);
    }

    test::TCliProcess python("/usr/bin/python3",
                             {TARVO_FIXTURES_DIR "/audio/read_dbf.py",
                              (home_ / "LiveAudioFiles" / "LiveAudio.dbf").string()},
                             {});
    const int read = python.Wait(30s);
    if (read == 77)
        GTEST_SKIP() << "python3-dbf missing: apt-get install python3-dbf";
    ASSERT_EQ(read, 0) << python.err;
    const auto table = Lines(python.out.substr(python.out.find("\n\n") + 2));
    std::vector<std::vector<std::string>> printed = rows;
    EXPECT_EQ(table, printed);
}

// A recorder killed while recording: its file is listed with the length that reached the
// disk, at most a second short of what was written.
TEST_F(LiveRecordCli, AKilledRecordingIsListedWithItsLength) {
    TPlayer tone(ToneFile(test::TestFolder()));
    TCli cli(home_, {"live-record", "600"});
    const fs::path folder = home_ / "LiveAudioFiles";
    std::uintmax_t size = 0;
    fs::path file;
    // 2.5 s of format 3 reached the file.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (size < 44 + 40000 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(50ms);
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".wav") {
                file = e.path();
                size = fs::file_size(file, ec);
            }
    }
    ASSERT_GE(size, 44u + 40000u) << "nothing recorded in a minute: " << cli.err;
    cli.Signal(SIGKILL);
    EXPECT_EQ(cli.Wait(10s), -1);
    size = fs::file_size(file);

    TCli list(home_, {"live-list"});
    ASSERT_EQ(list.Wait(30s), 0) << list.err;
    const auto rows = Lines(list.out);
    ASSERT_EQ(rows.size(), 1u) << list.out;
    const TWavInfo info = ReadWavInfo(file);
    ASSERT_TRUE(info.Ok());
    EXPECT_TRUE(info.HeaderComplete);
    EXPECT_GE(info.DataBytes + 16000, size - 44) << "at most a second lost";
    EXPECT_EQ(rows[0][4], LengthText(info.WholeSeconds()));
    EXPECT_GE(info.Frames, 20000u);
}

TEST_F(LiveRecordCli, WithoutAnInputItFailsWithItsReason) {
    test::TCliProcess cli(TARVO_CLI, {"live-record", "1"},
                          {"TARVO_HOME=" + home_.string(), "TARVO_DATA_DIR=" TARVO_DATA_DIR,
                           "PULSE_SERVER=unix:/nowhere/native"},
                          {"TARVO_", "XDG_RUNTIME_DIR=", "PULSE_SERVER="});
    EXPECT_EQ(cli.Wait(60s), 1) << cli.err;
    EXPECT_TRUE(cli.err.starts_with("tarvo-cli: ")) << cli.err;
    EXPECT_EQ(cli.out, "");
}

TEST_F(LiveRecordCli, RefusesWhatIsNoLengthOrFormat) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"live-record"},
                                                 {"live-record", "0"},
                                                 {"live-record", "tre"},
                                                 {"live-record", "3", "--format", "21"},
                                                 {"live-record", "3", "--format"},
                                                 {"live-record", "3", "4"}}) {
        TCli cli(home_, args);
        EXPECT_EQ(cli.Wait(30s), 2) << args.back();
        EXPECT_EQ(cli.err, "tarvo-cli: live-record SEKUNDER [--format N]\n");
        EXPECT_FALSE(fs::exists(home_ / "LiveAudioFiles")) << args.back();
    }
}

} // namespace
} // namespace tarvo
