/*
 * Plays a wave file by pulling it from libsndfile into a sound-server stream as the server asks
 * for more. Play checks the file and the connection, then Connect builds a stream under the
 * connection's lock. From then on the connection's thread calls OnWrite, which hands frames over
 * and keeps the recent ones for LastBlock. At the file's end OnWrite drains the stream, OnDrained
 * asks for timing, and OnTiming arms a timer that calls Finish once the sink's latency has passed.
 * Callbacks reach the owner's thread only through Post, which drops events from an earlier turn;
 * pause and seek bump drainTurn_ so that a pending end is ignored.
 */
#include "audio/PulseWavePlayer.h"
#include "audio/PulseConnection.h"
#include "audio/WavHeader.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace tarvo {

namespace {

// What the server holds ahead of the loudspeaker.
constexpr pa_usec_t BufferUsec = 100 * PA_USEC_PER_MSEC;
// Kept of what was handed over, for LastBlock: more than the server can hold back.
constexpr std::uint64_t HistorySeconds = 4;
// Added to the server's word on when the last sample is heard, for the resampler's delay.
constexpr int EndMarginMs = 20;
constexpr int LevelIntervalMs = 100;

} // namespace

// The timer is a child of owner_, so it goes with it, and calls Level every 100 ms on the owner's
// thread while a file plays.
PulseWavePlayer::PulseWavePlayer() : owner_(std::make_unique<QObject>()) {
    levelTimer_ = new QTimer(owner_.get());
    levelTimer_->setInterval(LevelIntervalMs);
    QObject::connect(levelTimer_, &QTimer::timeout, owner_.get(), [this] { Level(); });
}

// Stop detaches the stream's callbacks under the lock; resetting pulse_ here then stops the
// connection's thread while every member its callbacks use still exists.
PulseWavePlayer::~PulseWavePlayer() {
    Stop();
    pulse_.reset();
}

void PulseWavePlayer::SetEvents(TEvents events) {
    events_ = std::move(events);
}

std::string PulseWavePlayer::Play(const std::filesystem::path& file) {
    // Stop releases any earlier file and stream and advances turn_, so events still queued from
    // the earlier play are dropped.
    Stop();
    std::error_code error;
    // The error_code overload keeps a filesystem error from throwing; such an error is reported as
    // the file not existing.
    if (!std::filesystem::exists(file, error))
        return Refuse(file, "finns inte");
    // The header is read only for its bit depth, which goes into format_; the samples always
    // arrive as 16-bit through sf_readf_short.
    const TWavInfo header = ReadWavInfo(file);
    if (!header.Ok())
        return Refuse(file, header.Error);
    SF_INFO info{};
    SNDFILE* opened = sf_open(file.c_str(), SFM_READ, &info);
    if (opened == nullptr)
        return Refuse(file, std::string("kan inte läsas: ") + sf_strerror(nullptr));
    // Always 16-bit little-endian, whatever the file holds, because OnWrite reads with
    // sf_readf_short; only the rate and channel count come from the file.
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(info.samplerate),
                              static_cast<std::uint8_t>(info.channels)};
    std::string why;
    if (info.frames <= 0)
        why = "innehåller inget ljud";
    else if (info.channels < 1 || static_cast<unsigned>(info.channels) > PA_CHANNELS_MAX ||
             pa_sample_spec_valid(&spec) == 0)
        why = "har ett format som inte kan spelas upp (" + std::to_string(info.samplerate) +
              " Hz, " + std::to_string(info.channels) + " kanaler)";
    // A connection lost since the last Play (the server restarted) is made anew.
    const auto connected = [this] {
        if (pulse_ == nullptr)
            return false;
        PulseLock lock(*pulse_);
        return pulse_->Ready();
    };
    // A missing or not-ready connection is replaced once; if the new one is not ready either, its
    // own error text goes into the refusal.
    if (why.empty() && !connected())
        pulse_ = std::make_unique<PulseConnection>("Tarvo");
    if (why.empty() && !connected())
        why = "kan inte spelas upp: ingen ljudserver svarar (" + pulse_->Error() + ")";
    if (!why.empty()) {
        sf_close(opened);
        return Refuse(file, why);
    }

    // Set before Connect, which builds the stream's sample spec and channel map from rate_ and
    // channels_.
    rate_ = info.samplerate;
    channels_ = info.channels;
    total_ = static_cast<std::uint64_t>(info.frames);
    const int bits = header.Format.BitsPerSample;
    const std::optional<int> number = AudioFormatNumber(rate_, bits, channels_);
    // A combination with no format number still gets a format, with number 0 and an empty name.
    format_ = number ? *AudioFormat(*number) : TAudioFormat{0, rate_, bits, channels_, ""};
    ++turn_;
    active_ = true;
    paused_ = ended_ = false;
    {
        // file_ and started_ are set under the lock because OnWrite and OnStarted read them on the
        // connection's thread; started_ is reset only here, so a seek posts no second start.
        PulseLock lock(*pulse_);
        file_ = opened;
        started_ = false;
        why = Connect(0);
        // Connect has already torn down its stream on failure; only the file is left to close.
        if (!why.empty()) {
            sf_close(file_);
            file_ = nullptr;
        }
    }
    if (!why.empty()) {
        active_ = false;
        return Refuse(file, "kan inte spelas upp: ljudutgången kan inte öppnas (" + why + ")");
    }
    levelTimer_->start();
    return {};
}

void PulseWavePlayer::Stop() {
    levelTimer_->stop();
    // Stop may run before any Play, while pulse_ is still null; then there is no stream or file to
    // release.
    if (pulse_ != nullptr) {
        PulseLock lock(*pulse_);
        Disconnect();
        if (file_ != nullptr)
            sf_close(file_);
        file_ = nullptr;
    }
    // A new turn drops every event already posted; ended_ is cleared here, so Finish and Fail set
    // it only after calling Stop.
    ++turn_;
    active_ = paused_ = ended_ = false;
}

void PulseWavePlayer::SetPaused(bool paused) {
    if (!active_ || paused == paused_)
        return;
    paused_ = paused;
    // Bumping drainTurn_ cancels an end timer armed before this pause or resume; a resumed stream
    // that had read to its end is drained again below.
    ++drainTurn_;
    PulseLock lock(*pulse_);
    if (stream_ == nullptr)
        return;
    // Corking holds the stream without closing it; paused_ was set first, so it also governs a
    // stream built by a later seek.
    pa_operation_unref(pa_stream_cork(stream_, paused ? 1 : 0, nullptr, nullptr));
    // An end reckoned before the pause no longer holds: ask again.
    if (!paused && atEnd_)
        pa_operation_unref(pa_stream_drain(stream_, &PulseWavePlayer::OnDrained, this));
}

std::uint64_t PulseWavePlayer::PositionFrames() const {
    if (!active_)
        return ended_ ? total_ : 0;
    PulseLock lock(*pulse_);
    return HeardFrame();
}

std::int64_t PulseWavePlayer::PositionMs() const {
    // Whole milliseconds: 22050 frames at 44100 Hz give 500.
    return rate_ == 0 ? 0 : static_cast<std::int64_t>(PositionFrames() * 1000 / rate_);
}

void PulseWavePlayer::Seek(std::uint64_t frame) {
    if (!active_)
        return;
    // A pending end is cancelled, since the new stream reads on from the new frame.
    ++drainTurn_;
    std::string why;
    {
        PulseLock lock(*pulse_);
        // A new stream from that frame: what the server holds of the old one is dropped.
        why = Connect(std::min(frame, total_));
    }
    // A seek that cannot build its stream ends the play through Fail, which reports the error and
    // then the end.
    if (!why.empty())
        Fail("Uppspelningen kunde inte fortsätta: " + why);
}

std::vector<std::int16_t> PulseWavePlayer::LastBlock() const {
    if (!active_)
        return {};
    PulseLock lock(*pulse_);
    // A window of up to a tenth of a second ending at the heard frame, clipped to what history_
    // still holds. At 8000 Hz mono with 6000 frames written and kept and 5000 heard, from is 4200
    // and the 800 samples of frames 4200 to 4999 come back.
    const std::uint64_t heard = HeardFrame();
    const std::uint64_t kept = history_.size() / static_cast<std::size_t>(channels_);
    const std::uint64_t first = written_ - kept;
    // The inner min keeps heard minus rate_/10 from wrapping below zero early in the stream.
    const std::uint64_t from = std::max(first, heard - std::min<std::uint64_t>(heard, rate_ / 10));
    if (heard <= from)
        return {};
    const auto begin = history_.begin() + static_cast<std::ptrdiff_t>((from - first) * channels_);
    return {begin, begin + static_cast<std::ptrdiff_t>((heard - from) * channels_)};
}

std::string PulseWavePlayer::Refuse(const std::filesystem::path& file,
                                    const std::string& why) const {
    // The reason is appended to the quoted file name, so each reason reads as the rest of one
    // sentence.
    return "Ljudfilen \"" + file.string() + "\" " + why;
}

// With the lock held: a stream that plays the file from `frame`; empty, or why not.
std::string PulseWavePlayer::Connect(std::uint64_t frame) {
    // Any older stream goes first; the file position, written_ and streamStart_ all restart at
    // frame, and history_ is cleared so its last sample stays that of frame written_ - 1.
    Disconnect();
    sf_seek(file_, static_cast<sf_count_t>(frame), SEEK_SET);
    streamStart_ = written_ = frame;
    atEnd_ = false;
    history_.clear();

    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(rate_),
                              static_cast<std::uint8_t>(channels_)};
    pa_channel_map map;
    // WAVEEX order is the channel order of wave files, so a multichannel file's channels reach the
    // matching positions.
    pa_channel_map_init_extend(&map, static_cast<unsigned>(channels_), PA_CHANNEL_MAP_WAVEEX);
    stream_ = pa_stream_new(pulse_->Context(), "Tarvo", &spec, &map);
    if (stream_ == nullptr)
        return pulse_->LastError();
    pa_stream_set_state_callback(stream_, &PulseWavePlayer::OnState, this);
    pa_stream_set_write_callback(stream_, &PulseWavePlayer::OnWrite, this);
    pa_stream_set_started_callback(stream_, &PulseWavePlayer::OnStarted, this);
    // All but the target length is left to the server with -1. The target is 100 ms in bytes: at
    // 44100 Hz stereo, 4410 frames of 4 bytes give 17640.
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(BufferUsec, &spec));
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    // Automatic and interpolated timing let HeardFrame read the stream's clock without a round
    // trip to the server; ADJUST_LATENCY makes the target length the whole latency.
    int flags =
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY;
    // A seek while paused builds the new stream corked, so it stays paused.
    if (paused_)
        flags |= PA_STREAM_START_CORKED;
    if (pa_stream_connect_playback(stream_, nullptr, &buffer, static_cast<pa_stream_flags_t>(flags),
                                   nullptr, nullptr) < 0) {
        const std::string why = pulse_->LastError();
        Disconnect();
        return why;
    }
    // Waits until the stream is ready or has failed; a false result from Wait is reported as the
    // server not answering.
    const bool answered = pulse_->Wait([this] {
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    if (pa_stream_get_state(stream_) != PA_STREAM_READY) {
        const std::string why = answered ? pulse_->LastError() : "ljudservern svarar inte";
        Disconnect();
        return why;
    }
    // ready_ is set only after READY, so OnState leaves the states passed while connecting to Wait
    // and reacts only to a loss afterward.
    ready_ = true;
    return {};
}

// With the lock held. Operations still pending on the stream are cancelled with it, so
// none of its callbacks comes after.
void PulseWavePlayer::Disconnect() {
    if (stream_ == nullptr)
        return;
    // Callbacks are detached before disconnecting, so the stream's own termination does not reach
    // OnState as a failure.
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_started_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    ready_ = false;
}

// With the lock held: the frame at the loudspeaker, by the server's clock.
std::uint64_t PulseWavePlayer::HeardFrame() const {
    // With no stream or no clock yet, the heard frame is streamStart_. From frame 1000 with 0.5 s
    // played at 48000 Hz it is 1000 + 24000 = 25000, then capped by written_ and total_.
    pa_usec_t usec = 0;
    if (stream_ == nullptr || pa_stream_get_time(stream_, &usec) < 0)
        usec = 0;
    const std::uint64_t heard =
        streamStart_ + usec * static_cast<std::uint64_t>(rate_) / PA_USEC_PER_SEC;
    return std::min({heard, written_, total_});
}

// From either thread: runs the event on the owner's thread, unless Play or Stop came first.
void PulseWavePlayer::Post(std::function<void()> event) {
    // turn_ is read when posting, so a Play or Stop between posting and running turns the event
    // into nothing; the active_ check also drops events of a Play whose stream could not be
    // opened.
    QMetaObject::invokeMethod(
        owner_.get(),
        [this, turn = turn_.load(), event = std::move(event)] {
            if (turn == turn_ && active_)
                event();
        },
        Qt::QueuedConnection);
}

void PulseWavePlayer::Finish() {
    // Stop clears ended_, so it is set afterward; PositionFrames then answers total_.
    Stop();
    ended_ = true;
    if (events_.OnEnd)
        events_.OnEnd();
}

void PulseWavePlayer::Fail(const std::string& why) {
    // A second failure in the same play finds active_ already cleared by Stop and is ignored.
    if (!active_)
        return;
    Stop();
    ended_ = true;
    if (events_.OnError)
        events_.OnError(why);
    if (events_.OnEnd)
        events_.OnEnd();
}

void PulseWavePlayer::Level() {
    if (!events_.OnLevel)
        return;
    int peak = 0;
    for (const std::int16_t sample : LastBlock())
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    // The peak is rounded to a percentage: 16384 gives (1638400 + 16384) / 32768 = 50; the min
    // holds -32768, whose magnitude is 32768, at 100.
    events_.OnLevel(std::min(100, (peak * 100 + 16384) / 32768));
}

void PulseWavePlayer::OnState(pa_stream* stream, void* self) {
    auto* player = static_cast<PulseWavePlayer*>(self);
    // Signal comes first and for every stream, because Connect's Wait depends on it before ready_
    // is set.
    player->pulse_->Signal();
    if (stream != player->stream_ || !player->ready_)
        return;
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        player->Post([player, why = player->pulse_->LastError()] {
            player->Fail("Ljudutgången försvann under uppspelningen: " + why);
        });
}

void PulseWavePlayer::OnWrite(pa_stream* stream, size_t bytes, void* self) {
    auto* player = static_cast<PulseWavePlayer*>(self);
    if (stream != player->stream_ || player->atEnd_)
        return;
    const auto channels = static_cast<std::size_t>(player->channels_);
    // Bytes the server asks for become whole frames: 17640 bytes of stereo give 4410.
    const std::size_t frames = bytes / (channels * sizeof(std::int16_t));
    std::vector<std::int16_t> block(frames * channels);
    const sf_count_t read =
        frames == 0 ? 0
                    : sf_readf_short(player->file_, block.data(), static_cast<sf_count_t>(frames));
    if (read > 0) {
        const auto samples = static_cast<std::size_t>(read) * channels;
        // With no free callback, pa_stream_write copies the data, so block may go when OnWrite
        // returns.
        pa_stream_write(stream, block.data(), samples * sizeof(std::int16_t), nullptr, 0,
                        PA_SEEK_RELATIVE);
        player->written_ += static_cast<std::uint64_t>(read);
        std::vector<std::int16_t>& history = player->history_;
        history.insert(history.end(), block.begin(),
                       block.begin() + static_cast<std::ptrdiff_t>(samples));
        // history_ keeps four seconds, trimmed from the front: at 48000 Hz stereo that is 384000
        // samples.
        const std::size_t keep =
            HistorySeconds * static_cast<std::size_t>(player->rate_) * channels;
        if (history.size() > keep)
            history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(keep));
    }
    // A full read means more remains; a short one is the file's end or a read error, and atEnd_
    // stops any further reading.
    if (frames == 0 || read == static_cast<sf_count_t>(frames))
        return;
    player->atEnd_ = true;
    if (sf_error(player->file_) != SF_ERR_NO_ERROR) {
        player->Post([player, why = std::string(sf_strerror(player->file_))] {
            player->Fail("Ljudfilen kunde inte läsas: " + why);
        });
        return;
    }
    // The drain reports once the server has taken every sample written.
    pa_operation_unref(pa_stream_drain(stream, &PulseWavePlayer::OnDrained, self));
}

void PulseWavePlayer::OnStarted(pa_stream* stream, void* self) {
    auto* player = static_cast<PulseWavePlayer*>(self);
    // started_ is reset only by Play, so after a seek or a drain this posts nothing again.
    if (stream != player->stream_ || player->started_)
        return;
    player->started_ = true;
    player->Post([player] {
        if (player->events_.OnStart)
            player->events_.OnStart();
    });
}

// The server has taken the last sample from the stream; the loudspeaker plays it once
// what the sink holds ahead of it has played.
void PulseWavePlayer::OnDrained(pa_stream* stream, int success, void* self) {
    auto* player = static_cast<PulseWavePlayer*>(self);
    // A failed drain, or one of a replaced stream, arms no end.
    if (stream != player->stream_ || success == 0)
        return;
    // Should the server report no start for a file shorter than its buffer, the start
    // still comes before the end.
    OnStarted(stream, self);
    // Fresh timing info is needed for OnTiming's estimate of how long the sink still plays.
    pa_operation_unref(pa_stream_update_timing_info(stream, &PulseWavePlayer::OnTiming, self));
}

void PulseWavePlayer::OnTiming(pa_stream* stream, int success, void* self) {
    auto* player = static_cast<PulseWavePlayer*>(self);
    if (stream != player->stream_)
        return;
    pa_usec_t left = 0;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream);
    if (success != 0 && timing != nullptr) {
        // When the sink's latency was measured, plus that latency.
        const pa_usec_t heard =
            pa_timeval_load(&timing->timestamp) + timing->transport_usec + timing->sink_usec;
        struct timeval now;
        const pa_usec_t at = pa_timeval_load(pa_gettimeofday(&now));
        // With the latency measured at T, 2 ms transport and 80 ms sink, and now at T + 10 ms, 72
        // ms remain and the timer waits 92 ms.
        left = heard > at ? heard - at : 0;
    }
    const int ms = static_cast<int>(left / PA_USEC_PER_MSEC) + EndMarginMs;
    // drainTurn_ is captured at the drain's timing answer and turn_ when the timer is armed; a
    // change to either, or a Stop, before it fires keeps Finish from running.
    player->Post([player, ms, drain = player->drainTurn_.load()] {
        QTimer::singleShot(ms, player->owner_.get(), [player, drain, turn = player->turn_.load()] {
            if (turn == player->turn_ && drain == player->drainTurn_ && player->active_)
                player->Finish();
        });
    });
}

} // namespace tarvo
