// A contest identifier comes from a log file's name or contents: any text must switch
// the session to some contest or leave it, never crash.
#include "FakeMainView.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialogs.h"

#include "radio/BandMode.h"
#include "session/ContestCommands.h"
#include "session/EntryLayout.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    TSession session;
    test::FakeMainView view;
    test::ScriptedDialogs dialogs;
    test::FakeClock clock;
    TBandMode bandMode{session, view, view};
    TEntryLayout layout{session, view};
    TContestCommands contests{session, view, dialogs, clock, bandMode, layout};

    contests.SelectContestByName(std::string_view(reinterpret_cast<const char*>(data), size));
    if (session.ContestKind > ckNRAU || session.Logg.Mode.empty())
        std::abort();
    return 0;
}
