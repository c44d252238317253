/*
 * Listens on the spot socket and prints one line per datagram, showing what JudgeSpot makes of it
 * under the profile's band filter. Parse checks the flags, BandsOf loads the filter and
 * SpotSocketPlace resolves the path. Then SIGPIPE is ignored, the stop signals are blocked and the
 * receiver is bound, in that order, before the loop begins. The loop waits on the socket and the
 * stop descriptor together and drains every waiting datagram. It ends on the count, the timeout or
 * a stop with 0, and on a broken socket or a failed write with 1.
 */
#include "tools/SpotsCommand.h"

#include "platform/IniFile.h"
#include "platform/SpotSocket.h"
#include "spots/SpotBands.h"
#include "spots/SpotIntake.h"
#include "text/Cp1252.h"
#include "text/Text.h"
#include "tools/CurrentProfile.h"
#include "tools/Recount.h"
#include "tools/StopSignals.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <poll.h>

namespace tarvo::cli {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view SpotsUsage =
    "tarvo-cli: spots listen [--socket SÖKVÄG] [--count N] [--timeout SEKUNDER]\n";

// Each field stays unset when its flag is absent. Count is parsed as an int, even though it is
// stored as a long.
struct TOptions {
    std::optional<fs::path> Socket;
    std::optional<long> Count;
    std::optional<double> Seconds;
};

int Bad(const std::string& what) {
    std::cerr << "tarvo-cli: " << what << "\n" << SpotsUsage;
    return 2;
}

// The options, or the exit code after telling what is wrong.
std::variant<TOptions, int> Parse(int argc, char* argv[]) {
    if (argc < 3)
        return Bad("spots tar ett kommando");
    if (std::string_view(argv[2]) != "listen")
        return Bad("okänt spots-kommando " + std::string(argv[2]));
    TOptions o;
    for (int i = 3; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Every word must be one of the three flags, followed by its value. A plain word or an
        // unknown flag ends with exit 2, and a flag given twice keeps its later value.
        if (a != "--socket" && a != "--count" && a != "--timeout")
            return Bad(a.starts_with("-") ? "okänd flagga " + std::string(a)
                                          : "spots listen tar inga värden: " + std::string(a));
        if (i + 1 >= argc)
            return Bad(std::string(a) + " saknar värde");
        const std::string_view value = argv[++i];
        if (a == "--socket") {
            if (value.empty())
                return Bad("--socket saknar sökväg");
            o.Socket = fs::path(value);
        } else if (a == "--count") {
            // The count must be a whole number of at least 1, so "0", "-3" and "2.5" are all
            // refused.
            const std::optional<int> n = ParseInteger(value);
            if (!n || *n < 1)
                return Bad("ogiltigt antal " + std::string(value) + " (ett heltal över 0)");
            o.Count = *n;
        } else {
            const std::optional<double> s = ParseDecimal(value, ".");
            if (!s || *s <= 0 || *s > 1e7)
                return Bad("ogiltig tid " + std::string(value) + " (sekunder, över 0)");
            o.Seconds = *s;
        }
    }
    return o;
}

// The band filter of the current profile. Without one every band passes, as in a profile
// that was never given a filter; a note says so, since the lines depend on it.
TSpotBands BandsOf(const char* self) {
    const fs::path app = PreparedAppFolder(self);
    TSpotBands bands;
    const std::optional<fs::path> profile = ProfilePath(app, std::nullopt);
    if (!profile)
        std::cerr << "tarvo-cli: ingen aktuell profil; alla band släpps igenom\n";
    else if (!fs::exists(*profile))
        std::cerr << "tarvo-cli: profilen " << profile->string()
                  << " finns inte; alla band släpps igenom\n";
    // Without a profile, the filter is loaded from a TIniFile of an empty path.
    bands.LoadSpotBands(TIniFile(profile.value_or(fs::path())));
    return bands;
}

// One line: what became of the datagram, then the record's fields or why it was ignored.
std::string Line(const TSpotReceipt& r) {
    // An ignored datagram prints only "ignored" and the reason. Every other outcome prints its
    // word, then each field listed in SpotFieldPlaces, converted from CP1252 to UTF-8 and
    // separated by tabs.
    if (r.Outcome == SpotOutcome::Ignored)
        return "ignored\t" + r.Message + "\n";
    std::string line = r.Outcome == SpotOutcome::Filtered  ? "filtered"
                       : r.Outcome == SpotOutcome::Refused ? "refused"
                                                           : "stored";
    for (const TSpotFieldPlace& p : SpotFieldPlaces) {
        std::string text = Cp1252ToUtf8(r.Record[p.Field]);
        // A field must not split the line or its columns.
        std::ranges::replace_if(
            text, [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
        line.append("\t").append(text);
    }
    return line + "\n";
}

// This returns true only when the whole line was written and flushed. With SIGPIPE ignored, a
// closed reader shows up here as false, with errno set.
bool Print(const std::string& line) {
    return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
           std::fflush(stdout) == 0;
}

} // namespace

int SpotsCommand(int argc, char* argv[]) {
    const auto parsed = Parse(argc, argv);
    if (const int* exit = std::get_if<int>(&parsed))
        return *exit;
    const TOptions& o = std::get<TOptions>(parsed);

    const TSpotBands bands = BandsOf(argv[0]);
    // A bad socket place ends the command with exit 1 before any signal is touched or any socket
    // is bound.
    const TSpotSocketPlace place = SpotSocketPlace(o.Socket);
    if (!place.Error.empty()) {
        std::cerr << "tarvo-cli: " << place.Error << "\n";
        return 1;
    }

    // A closed output ends the listening with an error instead of killing the process
    // before the receiver removes its socket file.
    std::signal(SIGPIPE, SIG_IGN);
    const TStopSignals signals;
    // A negative Fd means that blocking the signals or creating the signalfd failed. Without it,
    // SIGINT and SIGTERM could not end the loop through Wait.
    if (signals.Fd() < 0) {
        std::cerr << "tarvo-cli: kan inte ta emot SIGINT och SIGTERM\n";
        return 1;
    }
    TSpotReceiver receiver;
    if (receiver.Bind(place.Path) != TSpotReceiver::Bound::Yes) {
        std::cerr << "tarvo-cli: " << receiver.Error() << "\n";
        return 1;
    }
    // The deadline is computed once, so the time spent printing counts toward --timeout.
    const std::optional<Clock::time_point> until =
        o.Seconds ? std::optional(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(*o.Seconds)))
                  : std::nullopt;
    long received = 0;
    for (;;) {
        // Rounding up makes 2.4 ms left into 3 ms, so the wait never ends just before the deadline
        // and then has to spin through a 0 ms poll.
        const auto left = until
                              ? std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now())
                              : std::chrono::milliseconds(-1);
        if (until && left.count() <= 0)
            return 0;
        pollfd socket{receiver.Fd(), POLLIN, 0};
        // A stop wins over waiting datagrams, and it ends the command with 0 without reading them.
        if (signals.Wait(socket, left))
            return 0;
        if ((socket.revents & (POLLERR | POLLNVAL)) != 0) {
            std::cerr << "tarvo-cli: spot-socketen " << place.Path.string() << " gick sönder\n";
            return 1;
        }
        // This drains until Receive returns nothing, so one wakeup may print several lines. The
        // count check inside stops after exactly N lines, even in the middle of a drain.
        while (const auto datagram = receiver.Receive()) {
            if (!Print(Line(JudgeSpot(*datagram, bands)))) {
                std::cerr << "tarvo-cli: kan inte skriva: " << std::strerror(errno) << "\n";
                return 1;
            }
            if (o.Count && ++received >= *o.Count)
                return 0;
        }
    }
}

} // namespace tarvo::cli
