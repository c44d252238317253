#include "tools/CwRecord.h"

#include "cw/Morse.h"
#include "cw/RecordingKeyLines.h"
#include "platform/ConsoleSideTone.h"
#include "platform/MonotonicClock.h"
#include "text/Text.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace tarvo::cli {

namespace {

constexpr std::string_view CwRecordUsage =
    "tarvo-cli: cw-record TEXT [--speed TECKEN/MIN] [--weight STRECK/PUNKT]\n";
// Above this a dot would last no whole millisecond.
constexpr int MaxSpeed = 6000;
constexpr int MinSpeed = 10;

// The monotonic clock, noting its first reading on another thread than its creator's:
// the keying thread reads it once as it starts, to count its deadlines from.
class TransmissionClock final : public MorseClock {
public:
    std::int64_t NowMicros() const override {
        const std::int64_t now = clock_.NowMicros();
        std::int64_t none = -1;
        if (std::this_thread::get_id() != owner_)
            start_.compare_exchange_strong(none, now);
        return now;
    }
    void SleepUntil(std::int64_t micros) override { clock_.SleepUntil(micros); }
    std::optional<std::int64_t> Start() const {
        const std::int64_t start = start_.load();
        return start >= 0 ? std::optional(start) : std::nullopt;
    }

private:
    MonotonicClock clock_;
    const std::thread::id owner_ = std::this_thread::get_id();
    mutable std::atomic<std::int64_t> start_{-1};
};

struct Options {
    std::string text;
    std::optional<int> speed;
    std::optional<double> weight;
};

// The options, or nothing after telling what is wrong.
std::optional<Options> ParseOptions(int argc, char* argv[]) {
    Options o;
    bool haveText = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        if ((a == "--speed" || a == "--weight") && i + 1 < argc) {
            const std::string_view value = argv[++i];
            if (a == "--speed") {
                o.speed = ParseInteger(value);
                if (!o.speed || *o.speed < MinSpeed || *o.speed > MaxSpeed) {
                    std::cerr << "tarvo-cli: ogiltig fart " << value << " (ett heltal från "
                              << MinSpeed << " till " << MaxSpeed << " tecken per minut)\n";
                    return std::nullopt;
                }
            } else {
                o.weight = ParseDecimal(value, ".,");
                if (!o.weight || *o.weight <= 0) {
                    std::cerr << "tarvo-cli: ogiltig vikt " << value
                              << " (strecklängden i punkter, ett tal större än 0)\n";
                    return std::nullopt;
                }
            }
        } else if (!haveText && !a.starts_with("--")) {
            o.text = a;
            haveText = true;
        } else {
            std::cerr << CwRecordUsage;
            return std::nullopt;
        }
    }
    if (!haveText) {
        std::cerr << CwRecordUsage;
        return std::nullopt;
    }
    return o;
}

} // namespace

int CwRecord(int argc, char* argv[]) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options)
        return 2;

    TransmissionClock clock;
    RecordingKeyLines lines(clock);
    SilentSideTone tone;
    UnattendedDialogs dialogs{
        [](std::string_view text) { std::cerr << "tarvo-cli: " << text << "\n"; }};
    {
        TMorse morse({lines, tone, clock, dialogs, {}});
        morse.SetKey(TKey::DTR);
        if (options->speed)
            morse.SetSpeed(*options->speed);
        if (options->weight)
            morse.SetWeight(*options->weight);
        morse.OpenPort();
        lines.Clear(); // opening clears DTR and RTS, before the transmission
        morse.SendMorse(options->text);
        while (!morse.Ready())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    const std::vector<TLineChange> changes = lines.Changes();
    const std::int64_t start = clock.Start().value_or(changes.empty() ? 0 : changes.front().Micros);
    for (const TLineChange& c : changes)
        std::cout << c.Micros - start << ' ' << c.Line << ' ' << c.Value << '\n';
    return 0;
}

} // namespace tarvo::cli
