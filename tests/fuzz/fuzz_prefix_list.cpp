// Any text as a prefix list: loading and looking calls up never crash or read out of bounds.
#include "callsigns/CallParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TCallParser parser;
    parser.LoadList(text);
    TDxc dxc;
    for (const char* call : {"SM5ABC", "SM5ABC/P", "W1ABC/KH6", "OH/SM5ABC", "ADIF284", "K1"}) {
        parser.LookupCountry(dxc, call);
        if (dxc.DxccNr.empty())
            std::abort();
    }
    // The text itself as a callsign and as a mask.
    parser.ParseCall(text.substr(0, 20));
    TCallParser::MaskMatch("SM5ABC/P", text.substr(0, 20));
    return 0;
}
