// The cluster companion: keeps a telnet connection to a DX-cluster node and hands each spot
// to the running logger, one datagram on its spot socket.
#include "callsigns/CallParser.h"
#include "geo/Locator.h"
#include "platform/SpotSocket.h"
#include "text/Text.h"
#include "tools/CurrentProfile.h"
#include "tools/Recount.h"
#include "tools/StopSignals.h"
#include "tools/telnet/Companion.h"
#include "tools/telnet/SpotReader.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tarvo;
namespace fs = std::filesystem;

// Printed to standard output for --help and to standard error after an argument error, which exits
// with code 2.
constexpr std::string_view Usage =
    R"(Användning: tarvo-telnet [--call ANROP] [--socket SÖKVÄG] VÄRD PORT

Håller en telnetförbindelse med DX-klusternoden VÄRD:PORT och lämnar varje spot till det
körande loggprogrammet. En förbindelse som inte kommer till stånd eller bryts tas upp igen
efter 2 s, sedan efter dubbelt så lång tid, högst en minut.

  --call ANROP      anropssignalen att logga in med (annars den egna anropssignalen i
                    den aktuella profilen)
  --socket SÖKVÄG   loggprogrammets spot-socket (annars $XDG_RUNTIME_DIR/tarvo/spots.sock,
                    utan $XDG_RUNTIME_DIR /tmp/tarvo-UID/spots.sock)
  --help            visa denna hjälp

Avstånd och riktning till spottarnas länder räknas från den aktuella profilens lokator,
länderna ur prefix.lst i programmappen. SIGINT och SIGTERM avslutar (slutkod 0); fel i
argumenten ger slutkod 2.

Programmappen är $TARVO_HOME, annars $XDG_DATA_HOME/tarvo.
)";

void Tell(std::string_view message) {
    std::cerr << "tarvo-telnet: " << message << "\n";
}

struct TArguments {
    std::optional<std::string> Call;
    std::optional<std::string> Socket;
    // Every positional argument is collected; main accepts exactly two, host then port.
    std::vector<std::string> Node; // host and port
    bool Help = false;
};

// None when an option is unknown or lacks its value.
std::optional<TArguments> ReadArguments(int argc, char* argv[]) {
    TArguments a;
    // Parsing stops at the first bad argument; --help only sets a flag, so the other arguments
    // must still parse for help to be shown.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::optional<std::string>* option = arg == "--call"     ? &a.Call
                                             : arg == "--socket" ? &a.Socket
                                                                 : nullptr;
        // An option at the end without a value is refused; a lone "-" is not treated as an option
        // but collected as a positional argument.
        if (option != nullptr && i + 1 < argc)
            *option = argv[++i];
        else if (arg == "--help")
            a.Help = true;
        else if (option != nullptr || (arg.starts_with("-") && arg.size() > 1))
            return std::nullopt;
        else
            a.Node.emplace_back(arg);
    }
    return a;
}

// The port as a number's text; none for anything but 1 to 65535.
std::optional<std::string> PortText(std::string_view text) {
    // The port is rewritten from the parsed number rather than passed as typed, and 0 or anything
    // above 65535 is refused.
    const std::optional<int> port = ParseInteger(text);
    if (!port || *port < 1 || *port > 65535)
        return std::nullopt;
    return std::to_string(*port);
}

// The node reads it as one word, ended by CR LF.
bool IsLoginCall(std::string_view call) {
    // Every byte must be printable ASCII above the space: spaces, control characters such as CR or
    // LF, and non-ASCII bytes are refused, whether char is signed or not.
    return !call.empty() && std::ranges::all_of(call, [](char c) { return c > ' ' && c < 0x7f; });
}

// Both fields stay empty when no current profile can be read.
struct TOwnStation {
    std::string Call;
    std::string Locator;
};

// From the current profile, as the program has it; nothing without one.
TOwnStation ReadOwnStation(const fs::path& app) {
    const std::optional<fs::path> profile = cli::ProfilePath(app, std::nullopt);
    // Without a current profile, or when its file is gone, the station is empty rather than an
    // error; main decides what is missing.
    if (!profile || !fs::exists(*profile))
        return {};
    TStationSettings station;
    TLogg logg;
    // ReadStation fills the log settings too; only the station fields are used here.
    cli::ReadStation(app, std::nullopt, station, logg);
    // The call is trimmed and upper-cased; the locator is only trimmed, and main upper-cases it
    // just for the validity check.
    return {AsciiUpper(Trim(station.edOwnCall)), Trim(station.edLocator)};
}

int BadArguments(std::string_view why) {
    // An empty reason prints only the usage text.
    if (!why.empty())
        Tell(why);
    std::cerr << Usage;
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    // Held for the whole run and handed to RunCompanion; whether its descriptor works is checked
    // only after the arguments and files.
    const cli::TStopSignals signals;
    const std::optional<TArguments> args = ReadArguments(argc, argv);
    if (args && args->Help) {
        std::cout << Usage;
        return 0;
    }
    if (!args || args->Node.size() != 2)
        return BadArguments("");
    const std::optional<std::string> port = PortText(args->Node[1]);
    if (args->Node[0].empty() || !port)
        return BadArguments("ogiltig nod: " + args->Node[0] + " " + args->Node[1]);

    const fs::path app = cli::PreparedAppFolder(argv[0]);
    const TOwnStation own = ReadOwnStation(app);
    // --call overrides the profile's call; the profile is still read because its locator is
    // needed.
    const std::string call = args->Call ? AsciiUpper(*args->Call) : own.Call;
    if (call.empty())
        return BadArguments("ingen anropssignal att logga in med: ange --call ANROP, eller skriv "
                            "in din anropssignal i den aktuella profilen");
    // Checked after upper-casing, so the call is tested as it will be sent.
    if (!IsLoginCall(call))
        return BadArguments("ogiltig anropssignal: \"" + call + "\"");

    // With no --socket, SpotSocketPlace chooses the default path described in the usage text.
    const TSpotSocketPlace place =
        SpotSocketPlace(args->Socket ? std::optional<fs::path>(*args->Socket) : std::nullopt);
    if (!place.Error.empty()) {
        Tell(place.Error);
        return 1;
    }
    TCallParser parser;
    parser.SetPrefixFile("prefix.lst", app);
    // A missing prefix list is only a warning; the companion still runs and every country comes
    // out unknown.
    if (parser.EntryCount() == 0)
        Tell("prefix.lst saknas i programmappen; alla länder blir okända");
    // Also only a warning: spots are still forwarded, just without distance and bearing.
    if (!IsValidLocator(AsciiUpper(own.Locator)))
        Tell("ingen giltig lokator i den aktuella profilen; spottarna får varken avstånd eller "
             "riktning");
    if (signals.Fd() < 0) {
        Tell("kan inte ta emot SIGINT och SIGTERM");
        return 1;
    }
    telnet::TSpotReader spots(parser, own.Locator);
    // Exit code 0 once RunCompanion returns, which the usage text gives as the result of SIGINT
    // and SIGTERM.
    telnet::RunCompanion({args->Node[0], *port, call, place.Path}, spots, signals);
    return 0;
}
