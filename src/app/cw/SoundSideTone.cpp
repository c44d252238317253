#include "cw/SoundSideTone.h"
#include "platform/ConsoleSideTone.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

constexpr int SampleRate = 48000;
// Long enough to take the click out of an edge, short against a 20-ms dot.
constexpr double RampSeconds = 0.004;
// What the sound card buffers ahead: the delay of the tone behind the key.
constexpr double BufferSeconds = 0.02;
constexpr double Volume = 0.5;

QAudioFormat ToneFormat(const QAudioDevice& device) {
    QAudioFormat format;
    format.setSampleRate(SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return device.isFormatSupported(format) ? format : device.preferredFormat();
}

// One sample of `value` (-1 .. 1) in the format's sample type.
void WriteSample(char* at, QAudioFormat::SampleFormat type, double value) {
    switch (type) {
    case QAudioFormat::UInt8: {
        const auto v = static_cast<quint8>(std::lround(128 + 127 * value));
        std::memcpy(at, &v, sizeof v);
        break;
    }
    case QAudioFormat::Int16: {
        const auto v = static_cast<qint16>(std::lround(32767 * value));
        std::memcpy(at, &v, sizeof v);
        break;
    }
    case QAudioFormat::Int32: {
        const auto v = static_cast<qint32>(std::lround(2147483647.0 * value));
        std::memcpy(at, &v, sizeof v);
        break;
    }
    case QAudioFormat::Float: {
        const auto v = static_cast<float>(value);
        std::memcpy(at, &v, sizeof v);
        break;
    }
    default:
        std::memset(at, 0, 1);
        break;
    }
}

} // namespace

// Pulled by the audio sink: a sine at the frequency the keying thread last set, its
// amplitude ramped towards on or off so that no edge clicks.
class SoundSideTone::Generator final : public QIODevice {
public:
    Generator(const std::atomic<int>& hz, const QAudioFormat& format)
        : hz_(hz), format_(format), step_(1.0 / (RampSeconds * format.sampleRate())) {
        // Unbuffered: a read-ahead would hold the tone back behind the key.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 16; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const int frameBytes = format_.bytesPerFrame();
        const int sampleBytes = format_.bytesPerSample();
        if (frameBytes <= 0)
            return 0;
        const qint64 frames = maxSize / frameBytes;
        for (qint64 f = 0; f < frames; ++f) {
            const double value = NextValue();
            char* frame = data + f * frameBytes;
            for (int c = 0; c < format_.channelCount(); ++c)
                WriteSample(frame + c * sampleBytes, format_.sampleFormat(), value);
        }
        return frames * frameBytes;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    double NextValue() {
        const int hz = hz_.load(std::memory_order_relaxed);
        // The tone keeps its last pitch while it fades out.
        if (hz > 0)
            pitch_ = hz;
        const double target = hz > 0 ? 1.0 : 0.0;
        amplitude_ = amplitude_ < target ? std::min(target, amplitude_ + step_)
                                         : std::max(target, amplitude_ - step_);
        if (amplitude_ == 0.0)
            return 0.0;
        phase_ = std::fmod(phase_ + 2 * std::numbers::pi * pitch_ / format_.sampleRate(),
                           2 * std::numbers::pi);
        return Volume * amplitude_ * std::sin(phase_);
    }

    const std::atomic<int>& hz_;
    const QAudioFormat format_;
    const double step_;
    double amplitude_ = 0.0;
    double phase_ = 0.0;
    int pitch_ = 0;
};

SoundSideTone::SoundSideTone(const QAudioDevice& device, QObject* parent) : QObject(parent) {
    const QAudioFormat format = ToneFormat(device);
    generator_ = std::make_unique<Generator>(hz_, format);
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->setBufferSize(format.bytesForDuration(static_cast<qint64>(BufferSeconds * 1e6)));
    sink_->start(generator_.get());
}

SoundSideTone::~SoundSideTone() {
    sink_->stop();
}

void SoundSideTone::Start(int hz) {
    hz_.store(hz > 0 ? hz : 0, std::memory_order_relaxed);
}

void SoundSideTone::Stop() {
    hz_.store(0, std::memory_order_relaxed);
}

std::unique_ptr<SideTone> MakeSideTone() {
    if (auto speaker = ConsoleSideTone::Open())
        return speaker;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (!output.isNull())
        return std::make_unique<SoundSideTone>(output);
    return std::make_unique<SilentSideTone>();
}

} // namespace tarvo
