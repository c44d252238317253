#include "audio/PulseConnection.h"

namespace tarvo {

namespace {

// How long the server may keep silent: long enough for a loaded desktop, short enough not
// to hold up the program's start or freeze a window.
constexpr pa_usec_t AnswerTimeout = 2 * PA_USEC_PER_SEC;

} // namespace

PulseConnection::PulseConnection(const char* client) {
    loop_ = pa_threaded_mainloop_new();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), client);
    pa_context_set_state_callback(context_, &PulseConnection::OnState, this);
    pa_threaded_mainloop_start(loop_);

    PulseLock lock(*this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        error_ = LastError();
        return;
    }
    const bool answered =
        Wait([this] { return Ready() || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); });
    if (!answered) {
        error_ = "ljudservern svarar inte";
        pa_context_disconnect(context_);
    } else if (!Ready()) {
        error_ = LastError();
    }
}

PulseConnection::~PulseConnection() {
    {
        PulseLock lock(*this);
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
    }
    pa_threaded_mainloop_stop(loop_);
    pa_context_unref(context_);
    pa_threaded_mainloop_free(loop_);
}

bool PulseConnection::Ready() const {
    return pa_context_get_state(context_) == PA_CONTEXT_READY;
}

bool PulseConnection::Wait(const std::function<bool()>& done) {
    struct TAlarm {
        PulseConnection* Pulse;
        bool Rung = false;
    } alarm{this};
    pa_time_event* timer = pa_context_rttime_new(
        context_, pa_rtclock_now() + AnswerTimeout,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* a) {
            auto* alarm = static_cast<TAlarm*>(a);
            alarm->Rung = true;
            alarm->Pulse->Signal();
        },
        &alarm);
    while (!done() && !alarm.Rung)
        pa_threaded_mainloop_wait(loop_);
    pa_threaded_mainloop_get_api(loop_)->time_free(timer);
    return done();
}

bool PulseConnection::Finish(pa_operation* operation) {
    if (operation == nullptr)
        return false;
    Wait([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_operation_cancel(operation);
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return done;
}

std::string PulseConnection::LastError() const {
    return pa_strerror(pa_context_errno(context_));
}

void PulseConnection::OnState(pa_context* context, void* self) {
    auto* pulse = static_cast<PulseConnection*>(self);
    // A broken connection cancels every operation: wake their waiters.
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) && pulse->error_.empty())
        pulse->error_ = pulse->LastError();
    pulse->Signal();
}

} // namespace tarvo
