#pragma once

#include "platform/KeyLines.h"

#include <QAudioDevice>
#include <QObject>

#include <atomic>
#include <memory>

class QAudioSink;

namespace tarvo {

// The side tone as a sine through the sound card. The audio stream runs from creation,
// silent between elements, so that a tone starts without opening a device. Start and
// Stop come from the keying thread and only set what the generator reads.
class SoundSideTone final : public QObject, public SideTone {
public:
    // On the user-interface thread.
    explicit SoundSideTone(const QAudioDevice& device, QObject* parent = nullptr);
    ~SoundSideTone() override;

    void Start(int hz) override;
    void Stop() override;

    class Generator;

private:
    std::atomic<int> hz_{0};
    std::unique_ptr<Generator> generator_;
    std::unique_ptr<QAudioSink> sink_;
};

// The best side tone this machine has: the PC speaker, else the default sound output,
// else none. On the user-interface thread, with the application created.
std::unique_ptr<SideTone> MakeSideTone();

} // namespace tarvo
