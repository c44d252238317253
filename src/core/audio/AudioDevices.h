#pragma once

#include "audio/AudioConverter.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarvo {

// The sound system as the voice keyer and the QSO recorder use it: the desktop's default
// output and input and its volume controls. The program implements these over its sound
// server; tests use the real server (a private one) or fakes. Every event is delivered on
// the thread that made the object, unless it says otherwise.

// Plays one wave file on the default output.
class WavePlayer {
public:
    struct TEvents {
        // The device has started playing.
        std::function<void()> OnStart;
        // The last sample has been played out by the device (not only handed to it). Not
        // called after Stop.
        std::function<void()> OnEnd;
        // Playing failed after the start (a device lost, a read error); OnEnd follows.
        std::function<void(const std::string&)> OnError;
        // The loudness of what is being played, 0..100, some ten times a second.
        std::function<void(int)> OnLevel;
    };

    virtual ~WavePlayer() = default;
    virtual void SetEvents(TEvents events) = 0;
    // Starts playing the file from its start; empty on success, else why (Swedish, with the
    // file's path), and then nothing plays and no event follows.
    virtual std::string Play(const std::filesystem::path& file) = 0;
    // Ends playing at once and releases the device; no OnEnd follows.
    virtual void Stop() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool Active() const = 0;
    virtual bool Paused() const = 0;
    // The file's format, length and the frame the listener hears now.
    virtual std::optional<TAudioFormat> Format() const = 0;
    virtual std::uint64_t TotalFrames() const = 0;
    virtual std::uint64_t PositionFrames() const = 0;
    virtual std::int64_t PositionMs() const = 0;
    // Continues playing from this frame (clamped to the file).
    virtual void Seek(std::uint64_t frame) = 0;
    // The samples last played, interleaved 16-bit, for a level or an oscilloscope.
    virtual std::vector<std::int16_t> LastBlock() const = 0;
};

// Captures from the default input.
class AudioCapture {
public:
    // A block of interleaved samples in the capture's format. Called on the capture's own
    // thread: the handler must not touch widgets.
    using BlockHandler = std::function<void(std::span<const std::int16_t>)>;
    // The input failed or went away while capturing; on the owner's thread.
    using ErrorHandler = std::function<void(const std::string&)>;

    virtual ~AudioCapture() = default;
    // Starts capturing; empty on success, else why (Swedish). Blocks arrive some ten times a
    // second until Stop.
    virtual std::string Start(BlockHandler onBlock, ErrorHandler onError) = 0;
    // The format of the blocks; valid after a successful Start.
    virtual TCaptureFormat Format() const = 0;
    // Stops capturing; no block is delivered once it returns.
    virtual void Stop() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool Active() const = 0;
    virtual bool Paused() const = 0;
};

// One volume control of the sound server: an output (a sink) or an input (a source).
struct TMixerLine {
    std::string Name;        // the server's name, unique among the lines
    std::string Description; // what the desktop shows
    bool Output = true;      // an output (played to), else an input (recorded from)
    bool IsDefault = false;  // the default output or input
    int Channels = 2;
    bool HasVolume = true;
    bool HasMute = true;
};

// The sound server's volume controls; mixer 0 of the recorder's list is the server.
// Volumes are 0..65535 (the server's 65536, full volume, reads as 65535).
class Mixer {
public:
    virtual ~Mixer() = default;
    // A sound server answered.
    virtual bool Present() const = 0;
    // Its outputs, then its inputs, in the server's order.
    virtual std::vector<TMixerLine> Lines() const = 0;
    // The mean of the line's channels; none when it has no volume or is gone.
    virtual std::optional<int> Volume(const std::string& line) const = 0;
    // Sets every channel of the line; false when it cannot.
    virtual bool SetVolume(const std::string& line, int volume) = 0;
    virtual std::optional<bool> Muted(const std::string& line) const = 0;
    virtual bool SetMuted(const std::string& line, bool muted) = 0;
    // The server's description of itself and its lines, for "Mixer Debug".
    virtual std::string Details() const = 0;
    // Called after the server reports a change of a volume, a mute or the set of lines.
    virtual void SetOnChange(std::function<void()> onChange) = 0;
};

// The desktop's volume tool on one of its pages.
enum class VolumePage { Default, Recording, Playback };

class VolumeTool {
public:
    virtual ~VolumeTool() = default;
    // The tool is installed.
    virtual bool Available() const = 0;
    // What to install when it is not (for a hint).
    virtual std::string Package() const = 0;
    // Starts it; false when it could not start.
    virtual bool Open(VolumePage page) = 0;
};

} // namespace tarvo
