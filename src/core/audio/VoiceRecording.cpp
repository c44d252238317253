#include "audio/VoiceRecording.h"

#include <algorithm>
#include <cstdlib>

namespace tarvo {

TVoiceRecording::TVoiceRecording(AudioCapture& capture, std::filesystem::path file,
                                 const TAudioFormat& format)
    : capture_(capture), file_(std::move(file)), format_(format) {}

TVoiceRecording::~TVoiceRecording() {
    if (started_)
        Stop();
}

std::string TVoiceRecording::Named(const std::string& why) const {
    return file_.string() + " " + why;
}

std::string TVoiceRecording::Start(AudioCapture::ErrorHandler onError) {
    {
        std::lock_guard lock(mutex_);
        writer_.emplace(file_, format_, TWavWriter::TMode::Replace);
        if (!writer_->Ok()) {
            const std::string why = Named(writer_->Error());
            writer_.reset();
            return why;
        }
    }
    const std::string refused = capture_.Start(
        [this](std::span<const std::int16_t> samples) { Feed(samples); }, std::move(onError));
    std::lock_guard lock(mutex_);
    if (!refused.empty()) {
        writer_->Close();
        writer_.reset();
        return refused;
    }
    // Blocks that came before the capture told its format are not kept: a few ms at most.
    converter_ = std::make_unique<TAudioConverter>(capture_.Format(), format_);
    started_ = true;
    return {};
}

void TVoiceRecording::Feed(std::span<const std::int16_t> samples) {
    int peak = 0;
    for (const std::int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    level_ = peak * 100 / 32768;
    std::lock_guard lock(mutex_);
    if (!converter_ || !writer_ || !failure_.empty())
        return;
    block_.clear();
    converter_->Convert(samples, block_);
    if (!writer_->Write(block_))
        failure_ = Named(writer_->Error());
    frames_ = writer_->Frames();
}

std::string TVoiceRecording::Failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

std::string TVoiceRecording::Stop() {
    if (!started_)
        return {};
    started_ = false;
    // No block comes once the capture has stopped, so the rest needs no lock against it.
    capture_.Stop();
    std::string why = failure_;
    if (why.empty() && converter_) {
        block_.clear();
        converter_->Flush(block_);
        if (!writer_->Write(block_))
            why = Named(writer_->Error());
        frames_ = writer_->Frames();
    }
    if (const std::string closed = writer_->Close(); why.empty() && !closed.empty())
        why = Named(closed);
    writer_.reset();
    level_ = 0;
    return why;
}

} // namespace tarvo
