#pragma once

#include "audio/AudioConverter.h"
#include "audio/AudioDevices.h"
#include "audio/AudioFormats.h"
#include "audio/WavWriter.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

// One voice message recorded from the default input into the chosen file, which it
// replaces. The capture's blocks are converted and written on the capture's thread; a
// block the disk refuses ends the writing there, keeping what was written, and the owner
// learns of it through Failure().
// Thread contract: Start, Stop, Failure and the readings on the owner's thread.
class TVoiceRecording {
public:
    TVoiceRecording(AudioCapture& capture, std::filesystem::path file, const TAudioFormat& format);
    ~TVoiceRecording();
    TVoiceRecording(const TVoiceRecording&) = delete;
    TVoiceRecording& operator=(const TVoiceRecording&) = delete;

    // Opens the file and starts capturing; empty on success, else why (Swedish, with the
    // file's path), and then nothing records. `onError` is the capture's own failure.
    std::string Start(AudioCapture::ErrorHandler onError);
    // Stops capturing and completes the file; returns what failed, empty on success.
    std::string Stop();
    // Why writing stopped before Stop, once it has; empty while all goes well.
    std::string Failure() const;

    const std::filesystem::path& File() const { return file_; }
    const TAudioFormat& Format() const { return format_; }
    std::uint64_t Frames() const { return frames_.load(); }
    // The loudest sample of the last block, 0..100.
    int Level() const { return level_.load(); }

private:
    void Feed(std::span<const std::int16_t> samples);
    std::string Named(const std::string& why) const;

    AudioCapture& capture_;
    std::filesystem::path file_;
    TAudioFormat format_;
    mutable std::mutex mutex_; // guards what the capture thread writes
    std::optional<TWavWriter> writer_;
    std::unique_ptr<TAudioConverter> converter_;
    std::vector<std::int16_t> block_;
    std::string failure_;
    bool started_ = false;
    std::atomic<std::uint64_t> frames_{0};
    std::atomic<int> level_{0};
};

} // namespace tarvo
