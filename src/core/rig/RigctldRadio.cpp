/*
 * Keeps one rigctld connection alive on a worker thread, sends queued writes, polls frequency,
 * mode, RIT and split, and publishes each round's result. Callers queue writes under Mutex and
 * raise Wake. The worker empties the queue before every poll round, so a poll follows each write,
 * and it answers each write's promise. Last is shared under Mutex for State(), while Told belongs
 * to the worker and limits OnChanged to real changes. The destructor sets Stopping and raises
 * Stop, which ends WaitUntil's poll and, because Link was given Stop's fd, any socket wait inside
 * the connection.
 */
#include "rig/RigctldRadio.h"

#include "rig/RigctldConnection.h"
#include "rig/RigctldReply.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tarvo {

namespace {

using Clock = std::chrono::steady_clock;

// The pause between rounds while offline; online rounds use Poll instead.
constexpr std::chrono::milliseconds RetryInterval{1000};
// Writes the operator cannot have meant to wait behind each other; more are refused.
constexpr std::size_t MaxQueuedWrites = 32;

// An eventfd that stays readable once signalled until drained.
class TSignal {
public:
    // Non-blocking, so Drain on a zero counter returns at once instead of hanging the worker.
    TSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~TSignal() {
        if (fd_ >= 0)
            close(fd_);
    }
    TSignal(const TSignal&) = delete;
    TSignal& operator=(const TSignal&) = delete;
    int Fd() const { return fd_; }
    // Adds 1 to the eventfd counter; several raises before a drain still give a single wakeup.
    void Raise() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
    }
    // Without EFD_SEMAPHORE one read returns the whole counter and resets it to zero, so one read
    // drains any number of raises.
    void Drain() const {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(fd_, &count, sizeof count);
    }

private:
    int fd_;
};

// What one question of a poll gave: its value, nothing when the rig refused it (with the
// refusal's code), or why the poll fails.
template <typename T> struct TAnswer {
    std::optional<T> Value;
    // Meaningful only when Value and Error are both empty: the RPRT number of the refusal.
    int Code = 0;
    std::string Error;
};

// The value of `key` in the reply to `command`, read by `read`. A value that does not read
// as one is no rigctld talking: the poll fails on it.
template <typename Read>
auto Ask(TRigctldConnection& link, std::string_view command, std::string_view key, Read read)
    -> TAnswer<typename std::invoke_result_t<Read, std::string_view>::value_type> {
    // Three outcomes, checked in this order: no reply at all (Exchange has closed the link and
    // Error says why), a nonzero RPRT (a refusal, with Value and Error empty), or a value that
    // must be present under `key` and parse. For example, "Frequency: 14074000.000" read by
    // ParseRigHz gives Value 14074000. The return type is the value_type of what `read` returns.
    const TRigctldConnection::TResult r = link.Exchange(command);
    if (!r.Reply)
        return {std::nullopt, 0, r.Error};
    if (r.Reply->Code != 0)
        return {std::nullopt, r.Reply->Code, {}};
    const std::optional<std::string_view> text = RigReplyValue(*r.Reply, key);
    auto value = text ? read(*text) : std::nullopt;
    if (!value)
        return {std::nullopt, 0, RigUnreadableText(command)};
    return {std::move(value), 0, {}};
}

// Adapts IsRigModeToken to Ask's reader shape, which returns an optional value.
std::optional<std::string> ModeToken(std::string_view text) {
    return IsRigModeToken(text) ? std::optional<std::string>(text) : std::nullopt;
}

// Anything other than "0" or "1" makes the poll fail as unreadable.
std::optional<std::string> SplitFlag(std::string_view text) {
    return text == "0" || text == "1" ? std::optional<std::string>(text) : std::nullopt;
}

struct TCommand {
    std::string Name;
    std::string Args;
};

// One caller's commands, sent back to back. Done is answered by SendWrites after the commands run,
// or by FailWrites when the worker gives up on the queue.
struct TWrite {
    std::vector<TCommand> Commands;
    std::promise<std::string> Done;
};

// A future that already holds its text, for writes refused before they reach the queue.
std::future<std::string> Ready(std::string text) {
    std::promise<std::string> p;
    p.set_value(std::move(text));
    return p.get_future();
}

} // namespace

struct TRigctldRadio::TImpl {
    // Link takes Stop.Fd(), so Stop must be declared before Link and built first. The Status set
    // here shows until the first round publishes.
    TImpl(TRigAddress address, std::chrono::milliseconds poll, Changed changed)
        : Address(std::move(address)), Poll(poll), OnChanged(std::move(changed)), Link(Stop.Fd()) {
        Last.Status = "Ansluter till " + Address.Host + ":" + std::to_string(Address.Port);
    }

    void Run();
    std::string Connect();
    std::string SendWrites();
    std::string PollRound(TRigState& s);
    void Publish(const TRigState& s);
    void FailWrites(const std::string& why);
    void WaitUntil(Clock::time_point until, bool online);
    std::future<std::string> Queue(std::vector<TCommand> commands);

    const TRigAddress Address;
    const std::chrono::milliseconds Poll;
    const Changed OnChanged;
    TSignal Stop;
    TSignal Wake;
    // Read by the worker's loops. Raising Stop is what wakes a blocked wait so that this flag is
    // seen.
    std::atomic<bool> Stopping{false};

    mutable std::mutex Mutex; // guards Last and Writes
    TRigState Last;
    std::deque<TWrite> Writes;

    // The worker's own.
    TRigctldConnection Link;
    // Filled from dump_caps on each connect and copied into every online state.
    std::string RigType;
    // Empty until the first Publish, so OnChanged is always called once at the start.
    std::optional<TRigState> Told;
    std::thread Worker;
};

// Each round connects if needed, sends writes and then polls. Any failure closes the link,
// publishes an offline state carrying the failure, and fails the queued writes. The next wait is
// measured from the round's start, so with Poll 500 ms a round taking 120 ms waits 380 ms more.
void TRigctldRadio::TImpl::Run() {
    while (!Stopping) {
        const Clock::time_point start = Clock::now();
        TRigState s;
        std::string failure;
        if (!Link.IsOpen())
            failure = Connect();
        if (failure.empty())
            failure = SendWrites();
        if (failure.empty())
            failure = PollRound(s);
        if (!failure.empty()) {
            Link.Close();
            // During shutdown the failure is not published; the remaining writes are failed after
            // the loop.
            if (Stopping)
                break;
            s = TRigState{};
            s.Status = failure;
            FailWrites("Radion är inte ansluten: " + failure);
        }
        Publish(s);
        WaitUntil(start + (s.Online ? Poll : RetryInterval), s.Online);
    }
    FailWrites("Radiolänken stängdes innan ändringen skickades");
    Link.Close();
}

// RigType is cleared first, so a failed reconnect leaves no stale type. dump_state checks that the
// server is rigctld, and the protocol is tested before the RPRT code. A refused dump_caps only
// leaves RigType empty.
std::string TRigctldRadio::TImpl::Connect() {
    RigType.clear();
    if (std::string error = Link.Open(Address); !error.empty())
        return error;
    const auto state = Link.Exchange("dump_state");
    if (!state.Reply)
        return state.Error;
    if (!IsRigctldProtocol(*state.Reply))
        return "Inte rigctld på " + Address.Host + ":" + std::to_string(Address.Port);
    if (state.Reply->Code != 0)
        return RigErrorText("dump_state", {}, state.Reply->Code);
    const auto caps = Link.Exchange("dump_caps");
    if (!caps.Reply)
        return caps.Error;
    // A server without the names is still a radio to work.
    if (caps.Reply->Code == 0)
        RigType = RigTypeOf(*caps.Reply);
    return {};
}

// Takes one write at a time under the lock but sends it without the lock, so Queue never waits on
// the network. Only the first refusal is reported. On a lost reply that write gets the error and
// the round fails.
std::string TRigctldRadio::TImpl::SendWrites() {
    for (;;) {
        TWrite w;
        {
            const std::lock_guard lock(Mutex);
            if (Writes.empty())
                return {};
            w = std::move(Writes.front());
            Writes.pop_front();
        }
        // Every command is sent even after a refusal: a rig without split still tunes.
        std::string refusal;
        for (const TCommand& c : w.Commands) {
            const auto r = Link.Exchange(c.Name, c.Args);
            if (!r.Reply) {
                w.Done.set_value(r.Error);
                return r.Error;
            }
            if (r.Reply->Code != 0 && refusal.empty())
                refusal = RigErrorText(c.Name, c.Args, r.Reply->Code);
        }
        w.Done.set_value(refusal);
    }
}

// TxHz starts equal to RxHz and changes only under split. get_freq must succeed, but refusals of
// get_mode, get_rit and get_split_vfo leave Mode empty, RitHz 0 and no split. Any Error ends the
// round.
std::string TRigctldRadio::TImpl::PollRound(TRigState& s) {
    const TAnswer rx = Ask(Link, "get_freq", "Frequency", ParseRigHz);
    if (!rx.Error.empty())
        return rx.Error;
    if (!rx.Value)
        return RigErrorText("get_freq", {}, rx.Code);
    s.RxHz = *rx.Value;
    s.TxHz = *rx.Value;

    const TAnswer mode = Ask(Link, "get_mode", "Mode", ModeToken);
    if (!mode.Error.empty())
        return mode.Error;
    if (mode.Value)
        s.Mode = *mode.Value;

    // A rig without RIT refuses the command: no offset.
    const TAnswer rit = Ask(Link, "get_rit", "RIT", ParseRigOffset);
    if (!rit.Error.empty())
        return rit.Error;
    if (rit.Value)
        s.RitHz = *rit.Value;

    const TAnswer split = Ask(Link, "get_split_vfo", "Split", SplitFlag);
    if (!split.Error.empty())
        return split.Error;
    // False both for "0" and for a refused get_split_vfo, whose optional is empty.
    if (split.Value == "1") {
        const TAnswer tx = Ask(Link, "get_split_freq", "TX Frequency", ParseRigHz);
        if (!tx.Error.empty())
            return tx.Error;
        if (tx.Value)
            s.TxHz = *tx.Value;
    }
    s.Online = true;
    s.Status = "On-line";
    s.RigType = RigType;
    return {};
}

// Last is updated every round, so State() stays current even when nothing changed. OnChanged runs
// on the worker thread without the lock held, and only when the state differs from Told.
void TRigctldRadio::TImpl::Publish(const TRigState& s) {
    {
        const std::lock_guard lock(Mutex);
        Last = s;
    }
    if (Told && *Told == s)
        return;
    Told = s;
    if (OnChanged)
        OnChanged(s);
}

// Swaps the whole queue out under the lock and answers the promises after releasing it.
void TRigctldRadio::TImpl::FailWrites(const std::string& why) {
    std::deque<TWrite> failed;
    {
        const std::lock_guard lock(Mutex);
        failed.swap(Writes);
    }
    for (TWrite& w : failed)
        w.Done.set_value(why);
}

// When online, a queued write ends the wait early so it is sent and then polled. When offline,
// writes are failed with the last published Status. The remaining time is rounded up, so 0.4 ms
// left waits 1 ms instead of spinning. Wake is drained but Stop is not, so Stop stays readable
// until the loop sees Stopping.
void TRigctldRadio::TImpl::WaitUntil(Clock::time_point until, bool online) {
    while (!Stopping) {
        bool queued = false;
        {
            const std::lock_guard lock(Mutex);
            queued = !Writes.empty();
        }
        if (queued && online)
            return;
        // Offline, a write is told so at once rather than after the next attempt.
        if (queued) {
            std::string status;
            {
                const std::lock_guard lock(Mutex);
                status = Last.Status;
            }
            FailWrites("Radion är inte ansluten: " + status);
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return;
        std::array<pollfd, 2> fds{{{Stop.Fd(), POLLIN, 0}, {Wake.Fd(), POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) > 0 && fds[1].revents != 0)
            Wake.Drain();
    }
}

// With MaxQueuedWrites (32) already waiting, a new write is answered at once and never queued.
// Wake is raised after the lock is released.
std::future<std::string> TRigctldRadio::TImpl::Queue(std::vector<TCommand> commands) {
    std::promise<std::string> p;
    std::future<std::string> f = p.get_future();
    {
        const std::lock_guard lock(Mutex);
        if (Writes.size() >= MaxQueuedWrites) {
            p.set_value("För många ändringar väntar på radion");
            return f;
        }
        Writes.push_back({std::move(commands), std::move(p)});
    }
    Wake.Raise();
    return f;
}

// The thread starts only after impl_ is fully built; the lambda reaches TImpl through this->impl_.
TRigctldRadio::TRigctldRadio(TRigAddress address, std::chrono::milliseconds poll, Changed changed)
    : impl_(std::make_unique<TImpl>(std::move(address), poll, std::move(changed))) {
    impl_->Worker = std::thread([this] { impl_->Run(); });
}

// Stopping is set before Stop is raised, so the woken worker sees it. join waits for the final
// FailWrites and Close.
TRigctldRadio::~TRigctldRadio() {
    impl_->Stopping = true;
    impl_->Stop.Raise();
    impl_->Worker.join();
}

TRigState TRigctldRadio::State() const {
    const std::lock_guard lock(impl_->Mutex);
    return impl_->Last;
}

// Sends the mode token followed by a passband argument of " 0".
std::future<std::string> TRigctldRadio::SetMode(RigMode mode) {
    return impl_->Queue({{"set_mode", std::string(RigctldModeToken(mode)) + " 0"}});
}

// Out-of-range frequencies are answered at once and never queued. Otherwise split off on VFOA and
// set_freq travel as one write; because SendWrites continues after a refusal, a rig without split
// still tunes.
std::future<std::string> TRigctldRadio::SetSimplexFrequency(std::int64_t hz) {
    if (hz < MinTuneHz || hz > MaxTuneHz)
        return Ready("Frekvensen " + std::to_string(hz) +
                     " Hz ligger utanför 100 000 – 1 396 000 000 Hz och skickas inte");
    return impl_->Queue({{"set_split_vfo", "0 VFOA"}, {"set_freq", std::to_string(hz)}});
}

} // namespace tarvo
