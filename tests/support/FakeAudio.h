#pragma once

#include "audio/AudioDevices.h"

#include <map>
#include <string>
#include <vector>

namespace tarvo::test {

// A player that plays nothing: the test says when the device starts and ends.
class FakeWavePlayer final : public WavePlayer {
public:
    TEvents events;
    std::vector<std::string> played; // every file Play was given
    std::string refuse;              // what Play answers, when set
    bool active = false, paused = false;
    int stops = 0;
    std::uint64_t total = 8000, position = 0;

    void SetEvents(TEvents e) override { events = std::move(e); }
    std::string Play(const std::filesystem::path& file) override {
        played.push_back(file.string());
        if (!refuse.empty())
            return refuse;
        active = true;
        paused = false;
        position = 0;
        return {};
    }
    void Stop() override {
        ++stops;
        active = paused = false;
    }
    void SetPaused(bool p) override { paused = p; }
    bool Active() const override { return active; }
    bool Paused() const override { return paused; }
    std::optional<TAudioFormat> Format() const override { return AudioFormat(DefaultAudioFormat); }
    std::uint64_t TotalFrames() const override { return total; }
    std::uint64_t PositionFrames() const override { return position; }
    std::int64_t PositionMs() const override {
        return static_cast<std::int64_t>(position * 1000 / 8000);
    }
    void Seek(std::uint64_t frame) override { position = std::min(frame, total); }
    std::vector<std::int16_t> LastBlock() const override { return {0, 1000, -1000}; }

    // The device started; then, unless told otherwise, it plays to the end.
    void Started() {
        if (events.OnStart)
            events.OnStart();
    }
    void Ended() {
        active = paused = false;
        position = total;
        if (events.OnEnd)
            events.OnEnd();
    }
    void Failed(const std::string& why) {
        if (events.OnError)
            events.OnError(why);
        Ended();
    }
};

// A capture whose blocks the test feeds.
class FakeCapture final : public AudioCapture {
public:
    BlockHandler onBlock;
    ErrorHandler onError;
    std::string refuse;
    TCaptureFormat format{48000, 2};
    bool active = false, paused = false;

    std::string Start(BlockHandler b, ErrorHandler e) override {
        if (!refuse.empty())
            return refuse;
        onBlock = std::move(b);
        onError = std::move(e);
        active = true;
        return {};
    }
    TCaptureFormat Format() const override { return format; }
    void Stop() override {
        active = paused = false;
        onBlock = nullptr;
    }
    void SetPaused(bool p) override { paused = p; }
    bool Active() const override { return active; }
    bool Paused() const override { return paused; }

    void Feed(const std::vector<std::int16_t>& samples) {
        if (onBlock)
            onBlock(samples);
    }
};

// A mixer with the lines the test gives it.
class FakeMixer final : public Mixer {
public:
    bool present = true;
    std::vector<TMixerLine> lines;
    std::map<std::string, int> volumes;
    std::map<std::string, bool> mutes;
    std::function<void()> onChange;

    bool Present() const override { return present; }
    std::vector<TMixerLine> Lines() const override { return lines; }
    std::optional<int> Volume(const std::string& line) const override {
        const auto it = volumes.find(line);
        return it == volumes.end() ? std::nullopt : std::optional<int>(it->second);
    }
    bool SetVolume(const std::string& line, int volume) override {
        if (!volumes.contains(line))
            return false;
        volumes[line] = volume;
        return true;
    }
    std::optional<bool> Muted(const std::string& line) const override {
        const auto it = mutes.find(line);
        return it == mutes.end() ? std::nullopt : std::optional<bool>(it->second);
    }
    bool SetMuted(const std::string& line, bool muted) override {
        if (!mutes.contains(line))
            return false;
        mutes[line] = muted;
        return true;
    }
    std::string Details() const override { return "fake mixer"; }
    void SetOnChange(std::function<void()> f) override { onChange = std::move(f); }

    // The server changed a volume behind the program's back.
    void Change(const std::string& line, int volume) {
        volumes[line] = volume;
        if (onChange)
            onChange();
    }
};

class FakeVolumeTool final : public VolumeTool {
public:
    bool available = true;
    std::vector<VolumePage> opened;
    bool Available() const override { return available; }
    std::string Package() const override { return "pavucontrol"; }
    bool Open(VolumePage page) override {
        if (!available)
            return false;
        opened.push_back(page);
        return true;
    }
};

} // namespace tarvo::test
