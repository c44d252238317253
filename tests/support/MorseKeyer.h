#pragma once

#include "support/ScriptedDialogs.h"
#include "support/TestMorseClock.h"

#include "cw/Morse.h"
#include "cw/RecordingKeyLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::test {

constexpr std::int64_t Ms = 1000; // the keyer clock counts microseconds

inline double ToMs(std::int64_t micros) {
    return micros / double(Ms);
}

// Traces read "DTR1@0 DTR0@60": what happened, then when in ms from the start.
inline std::string Join(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items)
        joined += (joined.empty() ? "" : " ") + item;
    return joined;
}

inline std::string At(std::string what, double ms) {
    std::ostringstream os;
    os << what << '@' << ms;
    return os.str();
}

// The speaker: "on440@0" for a start, "off@60" for a stop.
class RecordingSideTone final : public SideTone {
public:
    explicit RecordingSideTone(const MorseClock& clock) : clock_(clock) {}
    void Start(int hz) override { Add("on" + std::to_string(hz)); }
    void Stop() override { Add("off"); }

    std::vector<std::pair<std::int64_t, std::string>> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    void Add(std::string what) {
        const std::int64_t now = clock_.NowMicros();
        std::lock_guard lock(mutex_);
        calls_.emplace_back(now, std::move(what));
    }

    const MorseClock& clock_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::int64_t, std::string>> calls_;
};

// One raised event, with the number of line changes made by then, which tells whether
// it came before or after its line.
struct Event {
    std::int64_t Micros;
    std::string Name;
    std::size_t LinesSeen;
};

// An engine on recording lines, a recording speaker and the test clock, with every
// event recorded. Speed 100, so that a dot is 60 ms.
struct Keyer {
    explicit Keyer(bool stepped = false) : clock(stepped) {
        HookEvents();
        morse.SetSpeed(100);
    }
    // A stepped thread still asleep must be able to end before the engine joins it.
    ~Keyer() { clock.RunFree(); }

    void UseSerial(TKey key) {
        morse.SetKey(key);
        EXPECT_TRUE(morse.OpenPort());
        lines.Clear();
    }

    // Sends a text and waits for its end; returns the clock at its start.
    std::int64_t Send(std::string_view text) {
        const std::int64_t start = clock.NowMicros();
        morse.SendMorse(text);
        EXPECT_TRUE(WaitReady()) << text;
        return start;
    }

    bool WaitFor(const std::function<bool()>& done) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool WaitReady() const {
        return WaitFor([this] { return morse.Ready(); });
    }

    // Stepped: lets the thread run to its end.
    bool Finish() {
        clock.RunFree();
        return WaitReady();
    }

    // Stepped: advances the clock until `done` holds while the keying thread sleeps.
    bool StepUntil(const std::function<bool()>& done) {
        for (int step = 0; step < 20000; ++step) {
            if (!clock.WaitForSleeper())
                return done();
            if (done())
                return true;
            clock.Step();
        }
        return false;
    }

    // Stepped: advances the clock until the keying thread sleeps until `deadline`.
    bool StepToSleepUntil(std::int64_t deadline) {
        for (int step = 0; step < 20000; ++step) {
            std::int64_t sleepsUntil = 0;
            if (!clock.WaitForSleeper(&sleepsUntil))
                return false;
            if (sleepsUntil == deadline)
                return true;
            clock.Step();
        }
        return false;
    }

    std::string Trace(std::int64_t start, std::string_view line = {}) const {
        std::vector<std::string> items;
        for (const TLineChange& c : lines.Changes())
            if (line.empty() || c.Line == line)
                items.push_back(At(c.Line + std::to_string(c.Value), ToMs(c.Micros - start)));
        return Join(items);
    }

    // The times (ms) at which a line took a value.
    std::vector<double> LineTimes(std::string_view line, int value) const {
        std::vector<double> times;
        for (const TLineChange& c : lines.Changes())
            if (c.Line == line && c.Value == value)
                times.push_back(ToMs(c.Micros));
        return times;
    }

    std::string ToneTrace(std::int64_t start, std::size_t from = 0) const {
        const auto calls = tone.Calls();
        std::vector<std::string> items;
        for (std::size_t i = from; i < calls.size(); ++i)
            items.push_back(At(calls[i].second, ToMs(calls[i].first - start)));
        return Join(items);
    }

    // "KeyDown@0/1": the events whose names begin with `prefix`, with the line changes
    // seen when `linesSeen`.
    std::string EventTrace(std::int64_t start, std::string_view prefix = {},
                           bool linesSeen = false) const {
        std::lock_guard lock(mutex);
        std::vector<std::string> items;
        for (const Event& e : events)
            if (e.Name.starts_with(prefix))
                items.push_back(At(e.Name, ToMs(e.Micros - start)) +
                                (linesSeen ? "/" + std::to_string(e.LinesSeen) : ""));
        return Join(items);
    }

    std::vector<std::string> Names(std::string_view prefix = {}, std::size_t from = 0) const {
        std::lock_guard lock(mutex);
        std::vector<std::string> names;
        for (std::size_t i = from; i < events.size(); ++i)
            if (events[i].Name.starts_with(prefix))
                names.push_back(events[i].Name);
        return names;
    }

    std::vector<double> Times(std::string_view name) const {
        std::lock_guard lock(mutex);
        std::vector<double> times;
        for (const Event& e : events)
            if (e.Name == name)
                times.push_back(ToMs(e.Micros));
        return times;
    }

    std::size_t EventCount() const {
        std::lock_guard lock(mutex);
        return events.size();
    }

    TestMorseClock clock;
    RecordingKeyLines lines{clock, {"COM7"}};
    RecordingSideTone tone{clock};
    ScriptedDialogs dialogs;
    int messagesProcessed = 0;
    std::function<void()> onProcessMessages;
    mutable std::mutex mutex;
    std::vector<Event> events;
    TMorse morse{{lines, tone, clock, dialogs, [this] {
                      ++messagesProcessed;
                      if (onProcessMessages)
                          onProcessMessages();
                  }}};

private:
    void Add(std::string name) {
        const std::int64_t now = clock.NowMicros();
        const std::size_t seen = lines.Changes().size();
        std::lock_guard lock(mutex);
        events.push_back({now, std::move(name), seen});
    }

    std::function<void()> Recorder(const char* name) {
        return [this, name] { Add(name); };
    }

    void HookEvents() {
        TMorseEvents& e = morse.Events;
        e.OnCharSent = [this](const std::string& sent, int count) {
            Add("CharSent(" + sent + "," + std::to_string(count) + ")");
        };
        e.OnSpeedChanged = [this](int step, int speed) {
            Add("SpeedChanged(" + std::to_string(step) + "," + std::to_string(speed) + ")");
        };
        e.OnPTTStart = Recorder("PTTStart");
        e.OnPTTReady = Recorder("PTTReady");
        e.OnMorseStart = Recorder("MorseStart");
        e.OnMorseReady = Recorder("MorseReady");
        e.OnSToneStart = Recorder("SToneStart");
        e.OnSToneStop = Recorder("SToneStop");
        e.OnKeyDown = Recorder("KeyDown");
        e.OnKeyUp = Recorder("KeyUp");
    }
};

} // namespace tarvo::test
