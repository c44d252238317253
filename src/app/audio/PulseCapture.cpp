#include "audio/PulseCapture.h"
#include "audio/PulseConnection.h"

#include <QObject>

#include <cstring>

namespace tarvo {

namespace {

constexpr int BlocksPerSecond = 10;

std::string NoInput(const std::string& why) {
    return "Det finns ingen ljudingång att spela in från: " + why;
}

} // namespace

PulseCapture::PulseCapture() : owner_(std::make_unique<QObject>()) {}

PulseCapture::~PulseCapture() {
    Stop();
    pulse_.reset();
}

std::string PulseCapture::Start(BlockHandler onBlock, ErrorHandler onError) {
    Stop();
    // A connection lost since the last Start (the server restarted) is made anew.
    const auto connected = [this] {
        if (pulse_ == nullptr)
            return false;
        PulseLock lock(*pulse_);
        return pulse_->Ready();
    };
    if (!connected())
        pulse_ = std::make_unique<PulseConnection>("Tarvo recorder");
    if (!connected())
        return NoInput("ingen ljudserver svarar (" + pulse_->Error() + ")");

    ++turn_;
    PulseLock lock(*pulse_);
    onBlock_ = std::move(onBlock);
    onError_ = std::move(onError);
    const std::string why = Connect();
    if (!why.empty()) {
        onBlock_ = nullptr;
        onError_ = nullptr;
        return NoInput(why);
    }
    active_ = true;
    paused_ = false;
    return {};
}

void PulseCapture::Stop() {
    if (!active_)
        return;
    {
        PulseLock lock(*pulse_);
        // What the server has already sent still belongs to the recording.
        Read();
        if (!pending_.empty())
            onBlock_(pending_);
        Disconnect();
        onBlock_ = nullptr;
        onError_ = nullptr;
    }
    ++turn_;
    active_ = paused_ = false;
}

void PulseCapture::SetPaused(bool paused) {
    if (!active_ || paused == paused_)
        return;
    paused_ = paused;
    PulseLock lock(*pulse_);
    pulse_->Finish(pa_stream_cork(
        stream_, paused ? 1 : 0,
        [](pa_stream*, int, void* pulse) { static_cast<PulseConnection*>(pulse)->Signal(); },
        pulse_.get()));
}

// With the lock held: a stream from the default input in its own rate and channels.
std::string PulseCapture::Connect() {
    const pa_sample_spec wanted{PA_SAMPLE_S16LE, 48000, 2};
    stream_ = pa_stream_new(pulse_->Context(), "Tarvo", &wanted, nullptr);
    if (stream_ == nullptr)
        return pulse_->LastError();
    pa_stream_set_state_callback(stream_, &PulseCapture::OnState, this);
    pa_stream_set_read_callback(stream_, &PulseCapture::OnRead, this);
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.fragsize =
        static_cast<std::uint32_t>(pa_usec_to_bytes(PA_USEC_PER_SEC / BlocksPerSecond, &wanted));
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_FIX_RATE | PA_STREAM_FIX_CHANNELS |
                                                      PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_record(stream_, nullptr, &buffer, flags) < 0) {
        const std::string why = pulse_->LastError();
        Disconnect();
        return why;
    }
    const bool answered = pulse_->Wait([this] {
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    if (pa_stream_get_state(stream_) != PA_STREAM_READY) {
        const std::string why = answered ? pulse_->LastError() : "ljudservern svarar inte";
        Disconnect();
        return why;
    }
    const pa_sample_spec* spec = pa_stream_get_sample_spec(stream_);
    format_ = {static_cast<int>(spec->rate), spec->channels};
    blockSamples_ = static_cast<std::size_t>(format_.SampleRate / BlocksPerSecond) *
                    static_cast<std::size_t>(format_.Channels);
    rest_.clear();
    pending_.clear();
    ready_ = true;
    return {};
}

// With the lock held: no callback of the stream comes after.
void PulseCapture::Disconnect() {
    if (stream_ == nullptr)
        return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    ready_ = false;
}

// With the lock held: takes what the server has sent and hands over the whole blocks.
void PulseCapture::Read() {
    while (stream_ != nullptr && pa_stream_readable_size(stream_) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream_, &data, &bytes) < 0 || bytes == 0)
            break;
        const auto* from = static_cast<const std::uint8_t*>(data);
        // A hole in the input is silence.
        const std::vector<std::uint8_t> silence(data == nullptr ? bytes : 0);
        if (data == nullptr)
            from = silence.data();
        rest_.insert(rest_.end(), from, from + bytes);
        pa_stream_drop(stream_);
    }
    const std::size_t whole = rest_.size() / sizeof(std::int16_t);
    const std::size_t old = pending_.size();
    pending_.resize(old + whole);
    std::memcpy(pending_.data() + old, rest_.data(), whole * sizeof(std::int16_t));
    rest_.erase(rest_.begin(),
                rest_.begin() + static_cast<std::ptrdiff_t>(whole * sizeof(std::int16_t)));
    std::size_t done = 0;
    for (; pending_.size() - done >= blockSamples_; done += blockSamples_)
        onBlock_(std::span<const std::int16_t>(pending_.data() + done, blockSamples_));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
}

void PulseCapture::OnState(pa_stream* stream, void* self) {
    auto* capture = static_cast<PulseCapture*>(self);
    capture->pulse_->Signal();
    if (!capture->ready_ || PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        return;
    QMetaObject::invokeMethod(
        capture->owner_.get(),
        [capture, turn = capture->turn_.load(), onError = capture->onError_,
         why = capture->pulse_->LastError()] {
            if (turn == capture->turn_ && onError)
                onError("Ljudingången försvann under inspelningen: " + why);
        },
        Qt::QueuedConnection);
}

void PulseCapture::OnRead(pa_stream*, size_t, void* self) {
    static_cast<PulseCapture*>(self)->Read();
}

} // namespace tarvo
