/*
 * Gives the command line access to the one or two radios of the current profile through rigctld,
 * using the program's TRigctldRadio. Parse checks the subcommand and flags, and RigCommand then
 * checks any frequency or mode value before the profile is read. Only after that does it pass the
 * chosen radios to Status, Watch or Write. Each of these creates its TRigctldRadio objects with
 * the profile's poll interval and its own state callback. Each destroys them again before it
 * prints its results or returns.
 */
#include "tools/RigCommand.h"

#include "radio/RigFormat.h"
#include "rig/RigctldRadio.h"
#include "settings/TStationSettings.h"
#include "state/TLogg.h"
#include "text/Text.h"
#include "tools/CurrentProfile.h"
#include "tools/Recount.h"
#include "tools/StopSignals.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>


namespace tarvo::cli {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view RigUsage =
    "tarvo-cli: rig status [--radio N] | rig watch [--radio N] [--seconds S] | "
    "rig freq HZ [--radio N] | rig mode MODE [--radio N]\n";

// How long "status" waits for a radio's first state; it is there within about a second
// even when a server does not answer.
constexpr auto FirstStateWait = 2500ms;
// A write waits for the connection, the greeting and its commands, each bounded.
constexpr auto WriteWait = 5s;

// These are the names that "rig mode" accepts. RigCommand upper-cases the word before looking it
// up, so "ssb-u" matches "SSB-U".
constexpr std::pair<std::string_view, RigMode> ModeNames[] = {{"CW-U", RigMode::CwUpper},
                                                              {"CW-L", RigMode::CwLower},
                                                              {"SSB-U", RigMode::SsbUpper},
                                                              {"SSB-L", RigMode::SsbLower},
                                                              {"DATA-U", RigMode::DataUpper},
                                                              {"DATA-L", RigMode::DataLower},
                                                              {"AM", RigMode::Am},
                                                              {"FM", RigMode::Fm}};

// Command is argv[2], and Values holds the plain words after it. Radio and Seconds are set only
// when their flag was given, and a flag given twice keeps its later value.
struct TOptions {
    std::string Command;
    std::vector<std::string> Values;
    std::optional<int> Radio;
    std::optional<double> Seconds;
};

// Number is 1 or 2, and RadiosAsked uses Number - 1 as the index into the profile's edRigHost and
// edRigPort.
struct TRadio {
    int Number = 1;
    TRigAddress Address;
};

// Every command-line error ends with exit code 2, and the usage line is printed after the message.
int Bad(const std::string& what) {
    std::cerr << "tarvo-cli: " << what << "\n" << RigUsage;
    return 2;
}

// The options, or the exit code after telling what is wrong.
std::variant<TOptions, int> Parse(int argc, char* argv[]) {
    if (argc < 3)
        return Bad("rig tar ett kommando");
    TOptions o;
    o.Command = argv[2];
    if (o.Command != "status" && o.Command != "watch" && o.Command != "freq" && o.Command != "mode")
        return Bad("okänt rig-kommando " + o.Command);
    for (int i = 3; i < argc; ++i) {
        const std::string_view a = argv[i];
        // "--seconds" is a flag only for watch. For any other command it falls to the unknown-flag
        // branch. A lone "-" is not a flag, because of the size check, so it counts as a value.
        if (a == "--radio" || (a == "--seconds" && o.Command == "watch")) {
            if (i + 1 >= argc)
                return Bad(std::string(a) + " saknar värde");
            const std::string_view value = argv[++i];
            if (a == "--radio") {
                if (value != "1" && value != "2")
                    return Bad("ogiltig radio " + std::string(value) + " (1 eller 2)");
                o.Radio = value == "1" ? 1 : 2;
            } else {
                // The decimal separator is ".". Zero, negative values and anything above 1e7
                // seconds are refused, so "0.5" gives half a second while "0" or "-1" end with
                // exit 2.
                const std::optional<double> s = ParseDecimal(value, ".");
                if (!s || *s <= 0 || *s > 1e7)
                    return Bad("ogiltig tid " + std::string(value) + " (sekunder, över 0)");
                o.Seconds = *s;
            }
        } else if (a.starts_with("-") && a.size() > 1) {
            return Bad("okänd flagga " + std::string(a));
        } else {
            o.Values.emplace_back(a);
        }
    }
    // freq and mode need exactly one plain value, while status and watch take none. So "rig freq"
    // with no number and "rig status 7" both stop here.
    const std::size_t wanted = o.Command == "freq" || o.Command == "mode" ? 1 : 0;
    if (o.Values.size() != wanted)
        return Bad(wanted == 1 ? "rig " + o.Command + " tar ett värde"
                               : "rig " + o.Command + " tar inga värden");
    return o;
}

// The whole hertz of a frequency the program may send, or nothing.
std::optional<std::int64_t> TuneHz(std::string_view text) {
    // The text may hold only digits, at most 10 of them, so stoll cannot overflow, and signs,
    // spaces and decimals are refused. For example, "7030000" passes if it lies within
    // MinTuneHz..MaxTuneHz, but "7.03e6" and "+7030000" do not.
    if (text.empty() || text.size() > 10 ||
        !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::int64_t hz = std::stoll(std::string(text));
    if (hz < MinTuneHz || hz > MaxTuneHz)
        return std::nullopt;
    return hz;
}

// The radios of the current profile; the program's defaults without one.
TStationSettings StationOf(const char* self) {
    const std::filesystem::path app = PreparedAppFolder(self);
    TStationSettings station;
    TLogg L;
    // The station is read only when a current profile exists. Otherwise the default-constructed
    // settings are returned. L only receives whatever ReadStation writes to it and is then
    // dropped.
    if (ProfilePath(app, std::nullopt))
        ReadStation(app, std::nullopt, station, L);
    return station;
}

// With no radio asked, both radios are returned in the order 1, 2. With 2 asked, only radio 2 is
// returned.
std::vector<TRadio> RadiosAsked(const TStationSettings& st, std::optional<int> only) {
    std::vector<TRadio> radios;
    for (int n = 1; n <= 2; ++n)
        if (!only || *only == n)
            radios.push_back({n,
                              {st.edRigHost[static_cast<std::size_t>(n - 1)],
                               st.edRigPort[static_cast<std::size_t>(n - 1)]}});
    return radios;
}

std::string RadioLine(int number, const TRigState& s) {
    std::string line = "radio=" + std::to_string(number);
    if (!s.Online)
        return line + " status=offline";
    return line + " status=online rx=" + std::to_string(s.RxHz) + " tx=" + std::to_string(s.TxHz) +
           " rit=" + std::to_string(s.RitHz) + " mode=" + std::string(RigModeText(s.Mode)) +
           " band=" + FreqToBand(s.RxHz) + " qrg=" + FormatFreq(s.RxHz) + " type=" + s.RigType;
}

int Status(const std::vector<TRadio>& radios, std::chrono::milliseconds poll) {
    // Each radio gets its own TFirst behind a unique_ptr. Its callback keeps a raw pointer to that
    // TFirst, and the pointer stays valid even when the firsts vector reallocates.
    struct TFirst {
        std::mutex Mutex;
        std::condition_variable Told;
        std::optional<TRigState> State;
    };
    std::vector<std::unique_ptr<TFirst>> firsts;
    std::vector<std::unique_ptr<TRigctldRadio>> live;
    // Both at once: a silent server delays only its own line.
    for (const TRadio& r : radios) {
        TFirst* first = firsts.emplace_back(std::make_unique<TFirst>()).get();
        live.push_back(
            std::make_unique<TRigctldRadio>(r.Address, poll, [first](const TRigState& s) {
                const std::lock_guard lock(first->Mutex);
                // Only the first state reported is kept. Later polls still notify, but they change
                // nothing.
                if (!first->State)
                    first->State = s;
                first->Told.notify_all();
            }));
    }
    // All radios share one deadline, so a radio waited on later gets only the time that is left.
    // The whole wait is therefore at most FirstStateWait, not 2.5 s for each radio.
    const auto deadline = std::chrono::steady_clock::now() + FirstStateWait;
    std::vector<TRigState> states;
    for (const auto& first : firsts) {
        std::unique_lock lock(first->Mutex);
        first->Told.wait_until(lock, deadline, [&] { return first->State.has_value(); });
        // A radio that never reported gets a default TRigState whose Status is "Inget svar". That
        // text goes to standard error if the radio is not online.
        TRigState s;
        s.Status = "Inget svar";
        states.push_back(first->State.value_or(s));
    }
    // The radios are dropped before anything is printed. The states vector holds copies, so the
    // output does not depend on the live objects.
    live.clear();
    bool allOnline = true;
    for (std::size_t i = 0; i < radios.size(); ++i) {
        std::cout << RadioLine(radios[i].Number, states[i]) << "\n";
        if (!states[i].Online)
            std::cerr << "tarvo-cli: radio " << radios[i].Number << ": " << states[i].Status
                      << "\n";
        allOnline = allOnline && states[i].Online;
    }
    // The exit code is 1 if any radio is not online, but every radio's line is still printed
    // first.
    return allOnline ? 0 : 1;
}

int Watch(const std::vector<TRadio>& radios, std::chrono::milliseconds poll,
          std::optional<double> seconds) {
    // Blocked before the radios' threads start, the signals are blocked there too and wake
    // this thread alone.
    const TStopSignals signals;
    // This mutex keeps lines from the two radios' callbacks whole. Each line is written and
    // flushed while the mutex is held.
    std::mutex out;
    std::vector<std::unique_ptr<TRigctldRadio>> live;
    for (const TRadio& r : radios)
        live.push_back(std::make_unique<TRigctldRadio>(
            r.Address, poll, [&out, number = r.Number](const TRigState& s) {
                // The stamp is monotonic seconds with microseconds. For example, tv_sec 12345 and
                // tv_nsec 678901234 give "12345.678901 ".
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                char stamp[40];
                std::snprintf(stamp, sizeof stamp, "%lld.%06ld ",
                              static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
                const std::string line = stamp + RadioLine(number, s) + "\n";
                const std::lock_guard lock(out);
                std::fwrite(line.data(), 1, line.size(), stdout);
                std::fflush(stdout);
            }));
    // Without --seconds the wait is -1 ms, which means no limit, so only SIGINT or SIGTERM ends
    // it. The duration_cast truncates, so 1.5 gives 1500 ms and 0.0004 gives 0 ms.
    signals.Sleep(seconds ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::duration<double>(*seconds))
                          : std::chrono::milliseconds(-1));
    live.clear();
    return 0;
}

// Here the radio has no state callback. The write call starts the command and returns a future
// holding an error text, which is empty on success.
int Write(const TRadio& r, std::chrono::milliseconds poll,
          const std::function<std::future<std::string>(TRigctldRadio&)>& write) {
    auto radio = std::make_unique<TRigctldRadio>(r.Address, poll, nullptr);
    std::future<std::string> done = write(*radio);
    // The wait is bounded by WriteWait whether or not the write finishes. Its outcome is read only
    // after the radio is gone.
    done.wait_for(WriteWait);
    // Going, the radio answers a write it has not finished.
    radio.reset();
    const std::string error = done.get();
    if (error.empty())
        return 0;
    std::cerr << "tarvo-cli: radio " << r.Number << ": " << error << "\n";
    return 1;
}

} // namespace

int RigCommand(int argc, char* argv[]) {
    const auto parsed = Parse(argc, argv);
    // Parse has already printed its message, so only the exit code is passed on.
    if (const int* exit = std::get_if<int>(&parsed))
        return *exit;
    const TOptions& o = std::get<TOptions>(parsed);

    // The arguments are checked before anything is read or sent.
    std::optional<std::int64_t> hz;
    std::optional<RigMode> mode;
    // The assignment inside the condition keeps the parsed hertz for later use. hz is set only for
    // freq.
    if (o.Command == "freq" && !(hz = TuneHz(o.Values[0])))
        return Bad("ogiltig frekvens " + o.Values[0] + " (hela hertz från " +
                   std::to_string(MinTuneHz) + " till " + std::to_string(MaxTuneHz) + ")");
    if (o.Command == "mode") {
        const std::string name = AsciiUpper(o.Values[0]);
        const auto known =
            std::ranges::find(ModeNames, name, &std::pair<std::string_view, RigMode>::first);
        if (known == std::end(ModeNames))
            return Bad("okänt trafiksätt " + o.Values[0] +
                       " (CW-U, CW-L, SSB-U, SSB-L, DATA-U, DATA-L, AM eller FM)");
        mode = known->second;
    }

    // The profile is read only after all arguments have passed, so a bad command line reads and
    // sends nothing.
    const TStationSettings station = StationOf(argv[0]);
    // edRigPoll is taken as milliseconds and used for every radio.
    const std::chrono::milliseconds poll(station.edRigPoll);
    if (o.Command == "status")
        return Status(RadiosAsked(station, o.Radio), poll);
    if (o.Command == "watch")
        return Watch(RadiosAsked(station, o.Radio), poll, o.Seconds);
    // freq and mode address one radio, which is radio 1 unless --radio 2 is given. Passing a
    // single number to RadiosAsked yields exactly one entry, so front() is valid.
    const TRadio radio = RadiosAsked(station, o.Radio.value_or(1)).front();
    // hz is set exactly when the command is freq. Otherwise the command is mode, and mode was set
    // above.
    if (hz)
        return Write(radio, poll, [&](TRigctldRadio& r) { return r.SetSimplexFrequency(*hz); });
    return Write(radio, poll, [&](TRigctldRadio& r) { return r.SetMode(*mode); });
}

} // namespace tarvo::cli
