#pragma once

#include "platform/IniFile.h"
#include "settings/TStationSettings.h"
#include "state/TLogg.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The profile sections of the window and grid layout ("Layout", "Skins", "ClusGrid"),
// read and written at their place among the station settings.
class ProfileLayout {
public:
    virtual ~ProfileLayout() = default;
    virtual void LoadSection(std::string_view section, const TIniFile& ini) = 0;
    virtual void SaveSection(std::string_view section, TIniFile& ini) = 0;
    // The grids' columns, from a profile just chosen (an empty one gives the defaults).
    virtual void RestoreGrids(const TIniFile& ini) = 0;
    // The last step of loading: the skin on exactly when "Skins ON" is ticked.
    virtual void ApplySkin() = 0;
};

// Propagation modes by their "PRP"/"Index" number.
inline constexpr std::string_view PropModes[] = {"TR", "AUR", "AE", "ES",  "I0N", "MS", "EME",
                                                 "RS", "F2",  "AS", "TEP", "FAI", "SAT"};

// What a profile holds besides the controls.
struct TProfileExtras {
    bool EntryAtTop = false; // "Inmatning": "Top" and "Bottom"
};

// Reads the sections the settings own, in the program's order, into the settings, the
// session's propagation mode and the extras. Keys that are missing keep the defaults.
// Values that cannot be read are told in `problems`, and their keys keep what they had.
void ReadProfileSections(const TIniFile& ini, TStationSettings& st, TLogg& L,
                         TProfileExtras& extras, ProfileLayout& layout,
                         std::vector<std::string>& problems);
// Writes them, in the program's order; "LogMail", "Transverter" and "PRP" are written by
// their own pages and windows.
void WriteProfileSections(TIniFile& ini, const TStationSettings& st, const TProfileExtras& extras,
                          ProfileLayout& layout);

// The mail page's keys of "LogMail" (not the password).
void ReadMailSection(const TIniFile& ini, TStationSettings& st);
void WriteMailSection(TIniFile& ini, const TStationSettings& st);

// The voice keyer's "VoiceKey": the slots and its two tick boxes. Read with the other
// sections; written by the keyer's window when it closes.
void ReadVoiceKeySection(const TIniFile& ini, TStationSettings& st);
void WriteVoiceKeySection(TIniFile& ini, const TStationSettings& st);

// The rigctld of each radio; the poll interval's range, in ms.
inline constexpr std::string_view RigSection = "Rigctld";
inline constexpr int MinRigPoll = 250;
inline constexpr int MaxRigPoll = 500;

// The transverter keys of one band (0 = 50, 1 = 144, 2 = 432, 3 = 1296 MHz).
inline constexpr std::string_view IfKeys[] = {"if50", "if144", "if432", "if1296"};
inline constexpr std::string_view SignKeys[] = {"sgn50", "sgn2", "sgn70", "sgn23"};

// The old profiles' password scrambling: every byte b becomes 255 - b.
std::string Kryptera(std::string_view bytes);

} // namespace tarvo
