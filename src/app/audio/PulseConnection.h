#pragma once

#include <pulse/pulseaudio.h>

#include <functional>
#include <string>

namespace tarvo {

// A connection to the sound server, served by a thread of its own. It never starts a
// server: on a desktop without one it fails at once, and a server that does not answer
// is given up after a short wait, so that the program starts fast either way.
class PulseConnection {
public:
    explicit PulseConnection(const char* client);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // The server answered and the connection still stands; take the lock first.
    bool Ready() const;
    // Why it failed, when it did.
    const std::string& Error() const { return error_; }
    pa_context* Context() const { return context_; }
    pa_threaded_mainloop* Loop() const { return loop_; }

    // With the lock held: waits until `done` holds, or until the server has kept silent for
    // a short while, as a hung one does; false then.
    bool Wait(const std::function<bool()>& done);
    // With the lock held: waits until the operation has ended, and releases it. False when
    // it was cancelled, as when the connection broke, or the server did not answer.
    bool Finish(pa_operation* operation);
    // Wakes whoever waits in Finish or on the loop; for callbacks.
    void Signal() { pa_threaded_mainloop_signal(loop_, 0); }

    // The text of the context's last error.
    std::string LastError() const;

private:
    static void OnState(pa_context* context, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::string error_;
};

// Holds the connection's lock for a scope.
class PulseLock {
public:
    explicit PulseLock(const PulseConnection& pulse) : loop_(pulse.Loop()) {
        pa_threaded_mainloop_lock(loop_);
    }
    ~PulseLock() { pa_threaded_mainloop_unlock(loop_); }
    PulseLock(const PulseLock&) = delete;
    PulseLock& operator=(const PulseLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

} // namespace tarvo
