#include "audio/PulseConnection.h"

namespace tarvo {

namespace {

// Long enough for a loaded desktop, short enough not to hold up the program's start.
constexpr pa_usec_t ConnectTimeout = 2 * PA_USEC_PER_SEC;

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
    pa_time_event* timer = pa_context_rttime_new(context_, pa_rtclock_now() + ConnectTimeout,
                                                 &PulseConnection::OnTimeout, this);
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            error_ = LastError();
            break;
        }
        if (timedOut_) {
            error_ = "ljudservern svarar inte";
            pa_context_disconnect(context_);
            break;
        }
        pa_threaded_mainloop_wait(loop_);
    }
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    api->time_free(timer);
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

bool PulseConnection::Finish(pa_operation* operation) {
    if (operation == nullptr)
        return false;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(loop_);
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

void PulseConnection::OnTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                                void* self) {
    auto* pulse = static_cast<PulseConnection*>(self);
    pulse->timedOut_ = true;
    pulse->Signal();
}

} // namespace tarvo
