#pragma once

#include "callsigns/MasterData.h"
#include "logstore/TDM1.h"
#include "settings/TStationSettings.h"
#include "state/MainView.h"

#include <string>
#include <string_view>

namespace tarvo {

// Cut numbers. With shortZero each "0" becomes "T " (a T and a word space); with shortNine
// each "9" becomes "N".
std::string ConvSerial(std::string_view text, bool shortZero);
std::string ConvRST(std::string_view text, bool shortNine);

// The macros of the CW messages: "%C", "%R", "%N" and "%M" come from the entry line while a
// call is typed, otherwise from the last logged QSO; "%O" and "%L" from the station
// settings; "%F" from the station register. Expanding never moves a cursor that a grid
// follows.
class TCwMessages {
public:
    TCwMessages(const TStationSettings& station, const TMasterData& master, TDM1& dm,
                const EntryLineView& entry);

    std::string Parse_Msg(std::string_view text) const;
    // One token: "%" and a letter; what follows the letter is dropped.
    std::string ParseMacro(std::string_view token) const;

private:
    // The entry field, or the trimmed field of the last logged QSO when no call is typed.
    std::string FromEntry(Field entryField, std::string_view logField) const;
    std::string LastLogged(std::string_view field) const;
    // The register's current name when its record belongs to the call being typed.
    std::string MasterName() const;

    const TStationSettings& station_;
    const TMasterData& master_;
    TDM1& dm_;
    const EntryLineView& entry_;
};

} // namespace tarvo
