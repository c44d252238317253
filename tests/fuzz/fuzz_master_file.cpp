// Any bytes as master.dta: a refused file changes nothing, an accepted one is searched within
// its bounds.
#include "callsigns/MasterCallDB.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    TMasterCallDB mc;
    if (!mc.LoadMasterBytes(MakeMasterFile("SM5ABC\n"), "master.dta").empty())
        std::abort();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool loaded = mc.LoadMasterBytes(bytes, "master.dta").empty();
    for (const char* pattern : {"SM5", "?M5A", "AB", "55", "//", "Z9"})
        mc.FindPartial(pattern);
    if (!loaded && (!mc.FindPartial("SM5") || mc.MatchList().front() != "SM5ABC"))
        std::abort(); // a refused file left the earlier one
    return 0;
}
