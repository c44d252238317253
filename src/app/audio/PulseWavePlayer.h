#pragma once

#include "audio/AudioDevices.h"

#include <pulse/pulseaudio.h>
#include <sndfile.h>

#include <atomic>
#include <memory>

class QObject;
class QTimer;

namespace tarvo {

class PulseConnection;

// Plays a wave file on the sound server's default output. It plays through the server's
// own client library rather than a Qt audio sink, because only the server knows when the
// last sample has left the loudspeaker: the end is reported then, so that PTT is not
// dropped under the tail of a message. The file is read with libsndfile as the server asks
// for more, so long recordings play without being loaded whole.
class PulseWavePlayer final : public WavePlayer {
public:
    // On the thread that runs the Qt event loop; the events are delivered there.
    PulseWavePlayer();
    ~PulseWavePlayer() override;

    void SetEvents(TEvents events) override;
    std::string Play(const std::filesystem::path& file) override;
    void Stop() override;
    void SetPaused(bool paused) override;
    bool Active() const override { return active_; }
    bool Paused() const override { return paused_; }
    std::optional<TAudioFormat> Format() const override { return format_; }
    std::uint64_t TotalFrames() const override { return total_; }
    std::uint64_t PositionFrames() const override;
    std::int64_t PositionMs() const override;
    void Seek(std::uint64_t frame) override;
    std::vector<std::int16_t> LastBlock() const override;

private:
    std::string Refuse(const std::filesystem::path& file, const std::string& why) const;
    std::string Connect(std::uint64_t frame);
    void Disconnect();
    std::uint64_t HeardFrame() const;
    void Post(std::function<void()> event);
    void Finish();
    void Fail(const std::string& why);
    void Level();

    static void OnState(pa_stream* stream, void* self);
    static void OnWrite(pa_stream* stream, size_t bytes, void* self);
    static void OnStarted(pa_stream* stream, void* self);
    static void OnDrained(pa_stream* stream, int success, void* self);
    static void OnTiming(pa_stream* stream, int success, void* self);

    std::unique_ptr<QObject> owner_; // on the owner's thread: the events are delivered there
    QTimer* levelTimer_ = nullptr;   // a child of owner_
    TEvents events_;
    // On the owner's thread only.
    bool active_ = false, paused_ = false, ended_ = false;
    std::optional<TAudioFormat> format_;
    std::uint64_t total_ = 0;
    int rate_ = 0, channels_ = 0;
    // Each Play and Stop starts a new turn: an event posted in an earlier one is dropped.
    std::atomic<std::uint64_t> turn_{0};
    // Each pause and seek does the same to a pending end.
    std::atomic<std::uint64_t> drainTurn_{0};

    // Under the connection's lock.
    SNDFILE* file_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::uint64_t streamStart_ = 0; // the file's frame the stream began with
    std::uint64_t written_ = 0;     // the file's next frame to hand over
    bool atEnd_ = false;            // the file is read to its end
    bool started_ = false;          // OnStart is posted
    bool ready_ = false;            // the stream has been connected
    // The frames handed over last, interleaved, the last of them frame written_ - 1.
    std::vector<std::int16_t> history_;

    std::unique_ptr<PulseConnection> pulse_; // last: its thread stops first
};

} // namespace tarvo
