#pragma once

#include "audio/AudioDevices.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <cstdint>
#include <memory>

class QObject;

namespace tarvo {

class PulseConnection;

// Captures the sound server's default input in the input's own rate and channels, as
// signed 16-bit samples. The blocks are handed over on the connection's thread, so that a
// busy window loses no sound; the last one, the rest at Stop, on the thread that stops.
// Never two at once. It records through the server's client library, not a Qt
// audio source, because the server tells it when the input goes away mid-recording.
class PulseCapture final : public AudioCapture {
public:
    // On the thread that runs the Qt event loop; errors are reported there.
    PulseCapture();
    ~PulseCapture() override;

    std::string Start(BlockHandler onBlock, ErrorHandler onError) override;
    TCaptureFormat Format() const override { return format_; }
    void Stop() override;
    void SetPaused(bool paused) override;
    bool Active() const override { return active_; }
    bool Paused() const override { return paused_; }

private:
    std::string Connect();
    void Disconnect();
    void Read();

    static void OnState(pa_stream* stream, void* self);
    static void OnRead(pa_stream* stream, size_t bytes, void* self);

    std::unique_ptr<QObject> owner_; // on the owner's thread: errors are delivered there
    // On the owner's thread only.
    bool active_ = false, paused_ = false;
    TCaptureFormat format_;
    // Each Start and Stop: an error of an earlier capture is dropped.
    std::atomic<std::uint64_t> turn_{0};

    // Under the connection's lock.
    BlockHandler onBlock_;
    ErrorHandler onError_;
    pa_stream* stream_ = nullptr;
    bool ready_ = false;
    std::size_t blockSamples_ = 0;
    std::vector<std::uint8_t> rest_;    // bytes of a sample not yet whole
    std::vector<std::int16_t> pending_; // samples of the block not yet whole

    std::unique_ptr<PulseConnection> pulse_; // last: its thread stops first
};

} // namespace tarvo
