// A contest identifier comes from a log file's name or contents: any text must switch
// the session to some contest or leave it, never crash.
#include "support/TestSession.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    test::TestSession s;

    s.contests.SelectContestByName(std::string_view(reinterpret_cast<const char*>(data), size));
    if (s.session.ContestKind > ckNRAU || s.session.Logg.Mode.empty())
        std::abort();
    return 0;
}
