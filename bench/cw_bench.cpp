// Keying accuracy with real sleeps: 500 characters at 200 characters a minute (dot 30 ms)
// keyed on DTR, every edge against the ideal schedule worked out here from the Morse
// alphabet and the keyer's durations, without the engine's own code.
#include "cw/Morse.h"
#include "cw/RecordingKeyLines.h"
#include "platform/ConsoleSideTone.h"
#include "platform/MonotonicClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tarvo;

constexpr int Speed = 200;
constexpr int TextLength = 500;
// The engine's defaults: weight 3.0, element pause 1.0, character pause 2.0, word pause 4.
constexpr int DashPct = 300;
constexpr int ElementPausePct = 100;
constexpr int CharPausePct = 200;
constexpr int WordPause = 4;

struct Code {
    char c;
    const char* morse;
};

constexpr std::array<Code, 36> Alphabet{{
    {'A', ".-"},    {'B', "-..."},  {'C', "-.-."},  {'D', "-.."},   {'E', "."},     {'F', "..-."},
    {'G', "--."},   {'H', "...."},  {'I', ".."},    {'J', ".---"},  {'K', "-.-"},   {'L', ".-.."},
    {'M', "--"},    {'N', "-."},    {'O', "---"},   {'P', ".--."},  {'Q', "--.-"},  {'R', ".-."},
    {'S', "..."},   {'T', "-"},     {'U', "..-"},   {'V', "...-"},  {'W', ".--"},   {'X', "-..-"},
    {'Y', "-.--"},  {'Z', "--.."},  {'0', "-----"}, {'1', ".----"}, {'2', "..---"}, {'3', "...--"},
    {'4', "....-"}, {'5', "....."}, {'6', "-...."}, {'7', "--..."}, {'8', "---.."}, {'9', "----."},
}};

const char* MorseOf(char c) {
    for (const Code& code : Alphabet)
        if (code.c == c)
            return code.morse;
    std::abort();
}

// Contest exchanges, repeated to the length; no space at either end or twice in a row.
std::string BenchText() {
    const std::string phrase = "CQ TEST SM5ABC 599 001 JO89WK TU OH2XYZ 5NN 0123 KP20LE ";
    std::string text;
    while (text.size() < TextLength)
        text += phrase;
    text.resize(TextLength);
    while (text.back() == ' ')
        text.back() = 'E';
    return text;
}

// The times (µs from the first key-down) of every DTR edge: down, up, down, ...
std::vector<std::int64_t> IdealEdges(const std::string& text) {
    const std::int64_t dot = 6000 / Speed;
    const std::int64_t dash = dot * DashPct / 100;
    std::vector<std::int64_t> edges;
    std::int64_t ms = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            ms += dot * WordPause;
            continue;
        }
        for (const char* e = MorseOf(text[i]); *e != '\0'; ++e) {
            edges.push_back(ms * 1000);
            ms += *e == '.' ? dot : dash;
            edges.push_back(ms * 1000);
            ms += dot * ElementPausePct / 100;
        }
        // No end-of-character pause before a space or after the last character.
        if (i + 1 < text.size() && text[i + 1] != ' ')
            ms += dot * CharPausePct / 100;
    }
    return edges;
}

std::vector<std::int64_t> KeyedEdges(const std::string& text) {
    MonotonicClock clock;
    RecordingKeyLines lines(clock);
    SilentSideTone tone;
    UnattendedDialogs dialogs;
    TMorse morse({lines, tone, clock, dialogs, {}});
    morse.SetKey(TKey::DTR);
    morse.SetSpeed(Speed);
    morse.OpenPort();
    lines.Clear();
    morse.SendMorse(text);
    while (!morse.Ready())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::int64_t> edges;
    for (const TLineChange& c : lines.Changes())
        if (c.Line == "DTR")
            edges.push_back(c.Micros);
    return edges;
}

// Whether the keying thread gets the real-time scheduling it asks for.
bool RealtimeGranted() {
    bool granted = false;
    std::thread([&] { granted = RequestRealtimePriority(); }).join();
    return granted;
}

std::int64_t Percentile(std::vector<std::int64_t> values, double p) {
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(p * (values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

void BM_KeyingAccuracy(benchmark::State& state) {
    const std::string text = BenchText();
    const std::vector<std::int64_t> ideal = IdealEdges(text);
    std::vector<std::int64_t> keyed;
    for (auto _ : state)
        keyed = KeyedEdges(text);
    if (keyed.size() != ideal.size()) {
        state.SkipWithError("the keyer keyed another number of edges than the schedule");
        return;
    }
    // The first key-down is the start of the schedule.
    std::vector<std::int64_t> errors;
    for (std::size_t i = 0; i < keyed.size(); ++i)
        errors.push_back(std::abs(keyed[i] - keyed.front() - ideal[i]));
    state.counters["edges"] = static_cast<double>(keyed.size());
    state.counters["median_error_us"] = static_cast<double>(Percentile(errors, 0.5));
    state.counters["p99_error_us"] = static_cast<double>(Percentile(errors, 0.99));
    state.counters["max_error_us"] = static_cast<double>(Percentile(errors, 1.0));
    state.counters["drift_at_end_us"] =
        static_cast<double>(keyed.back() - keyed.front() - ideal.back());
    state.counters["realtime"] = RealtimeGranted() ? 1 : 0;
}
BENCHMARK(BM_KeyingAccuracy)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
