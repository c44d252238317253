#include "settings/Profile.h"

#include "text/Cp1252.h"
#include "text/Text.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace tarvo {

namespace {

constexpr std::string_view TransverterNone[] = {"cb50", "cb144", "cb432", "cb1296"};

struct StringKey {
    const char* Key;
    std::string TStationSettings::*Field;
};

constexpr StringKey UserKeys[] = {
    {"Call", &TStationSettings::edOwnCall},
    {"Namn", &TStationSettings::edNamn},
    {"Adr1", &TStationSettings::edAdr1},
    {"Adr2", &TStationSettings::edAdr2},
    {"Adr3", &TStationSettings::edAdr3},
    {"PostNr", &TStationSettings::edPostNr},
    {"Cty", &TStationSettings::edLand},
    {"Email", &TStationSettings::edEmail},
    {"Operators", &TStationSettings::edOperators},
    {"Locator", &TStationSettings::edLocator},
    {"Laen", &TStationSettings::edLaen},
};

constexpr StringKey NacKeys[] = {
    {"TxEq", &TStationSettings::edTxEq},     {"Power", &TStationSettings::edPower},
    {"RxEq", &TStationSettings::edRxEq},     {"AntH", &TStationSettings::edAntH},
    {"Antenn", &TStationSettings::edAntenn}, {"AntHAsl", &TStationSettings::edAntHasl},
    {"Op2", &TStationSettings::edOp2},       {"Klubb", &TStationSettings::edNacKlubb},
};

constexpr StringKey ExchangeKeys[] = {
    {"Exch", &TStationSettings::edExc},
    {"SPExch", &TStationSettings::edSPExc},
    {"CfmExch", &TStationSettings::edCfm},
    {"QsoB4Exch", &TStationSettings::edQSOB4},
};

struct IntKey {
    const char* Key;
    int TStationSettings::*Field;
};

constexpr IntKey ContestKeys[] = {
    {"Operator", &TStationSettings::CategoryCombo}, {"Transmitter", &TStationSettings::TxCombo},
    {"Mode", &TStationSettings::ModeCombo},         {"Band", &TStationSettings::BandCombo},
    {"Power", &TStationSettings::PowerCombo},       {"Station", &TStationSettings::StationCombo},
    {"Overlay", &TStationSettings::OverlayCombo},
};

// "CW" in the order it is saved; "AutoCQ" comes first and "CWSpeed" last.
struct CwKey {
    const char* Key;
    int TStationSettings::*Number;
    bool TStationSettings::*Flag;
};

constexpr CwKey CwKeys[] = {
    {"CWPort", &TStationSettings::ComboBox1, nullptr},
    {"LPTBase", nullptr, nullptr}, // text
    {"PTT", nullptr, &TStationSettings::CheckBox4},
    {"PTTDelay", &TStationSettings::SpinEdit3, nullptr},
    {"Threshold", &TStationSettings::SpinEdit4, nullptr},
    {"ClearShortCut", &TStationSettings::grpBoxRensaStyle, nullptr},
    {"AutoComplete", nullptr, &TStationSettings::CCCB},
    {"LeadZeros", &TStationSettings::NollRG, nullptr},
    {"Sidetone", nullptr, &TStationSettings::CheckBox1},
    {"ToneFrq", &TStationSettings::TrackBar2, nullptr},
    {"Burst", &TStationSettings::SpinEdit1, nullptr},
    {"CWStep", &TStationSettings::SpinEdCWSteg, nullptr},
    {"CWSpeed", &TStationSettings::CWSpeed, nullptr},
};

// The keying group, kept so that a start does not lose the operator's keying: the
// decimals as the window shows them ("3,00").
constexpr StringKey KeyingDecimals[] = {
    {"Weight", &TStationSettings::ComboBox3},
    {"CharPause", &TStationSettings::ComboBox4},
    {"ElementPause", &TStationSettings::ComboBox5},
};

std::string MemKey(std::size_t i) {
    return "Mem" + std::to_string(i + 1);
}

// The values the tables give for missing keys.
const TStationSettings Defaults{};

void ReadStrings(const TIniFile& ini, std::string_view section, const auto& keys,
                 TStationSettings& st) {
    for (const StringKey& k : keys)
        st.*k.Field = ini.ReadString(section, k.Key, Defaults.*k.Field);
}

void WriteStrings(TIniFile& ini, std::string_view section, const auto& keys,
                  const TStationSettings& st) {
    for (const StringKey& k : keys)
        ini.WriteString(section, k.Key, st.*k.Field);
}

void ReadCw(const TIniFile& ini, TStationSettings& st, std::vector<std::string>& problems) {
    const std::string autoCq =
        ini.ReadString("CW", "AutoCQ", FormatShortestDecimal(Defaults.edAutoCQDelay));
    // "2,5": the profile's one decimal number, with the decimal comma.
    if (const auto delay = ParseDecimal(autoCq, ","))
        st.edAutoCQDelay = *delay;
    else
        problems.push_back("\"" + autoCq + "\" i [CW] AutoCQ är inget decimaltal");
    for (const CwKey& k : CwKeys) {
        if (k.Number != nullptr)
            st.*k.Number = ini.ReadInteger("CW", k.Key, Defaults.*k.Number);
        else if (k.Flag != nullptr)
            st.*k.Flag = ini.ReadBool("CW", k.Key, Defaults.*k.Flag);
        else
            st.edLptBaseAddress = ini.ReadString("CW", k.Key, Defaults.edLptBaseAddress);
    }
    for (const StringKey& k : KeyingDecimals) {
        const std::string value = ini.ReadString("CW", k.Key, Defaults.*k.Field);
        if (ParseDecimal(value, ","))
            st.*k.Field = value;
        else
            problems.push_back("\"" + value + "\" i [CW] " + k.Key + " är inget decimaltal");
    }
    st.SpinEdit2 = ini.ReadInteger("CW", "WordPause", Defaults.SpinEdit2);
    st.CheckBox3 = ini.ReadBool("CW", "Reverse", Defaults.CheckBox3);
    st.CheckBox2 = ini.ReadBool("CW", "KeyingOn", Defaults.CheckBox2);
}

void WriteCw(TIniFile& ini, const TStationSettings& st) {
    ini.WriteString("CW", "AutoCQ", FormatShortestDecimal(st.edAutoCQDelay));
    for (const CwKey& k : CwKeys) {
        if (k.Number != nullptr)
            ini.WriteInteger("CW", k.Key, st.*k.Number);
        else if (k.Flag != nullptr)
            ini.WriteBool("CW", k.Key, st.*k.Flag);
        else
            ini.WriteString("CW", k.Key, st.edLptBaseAddress);
    }
    ini.WriteString("CW", "Weight", st.ComboBox3);
    ini.WriteInteger("CW", "WordPause", st.SpinEdit2);
    ini.WriteString("CW", "CharPause", st.ComboBox4);
    ini.WriteString("CW", "ElementPause", st.ComboBox5);
    ini.WriteBool("CW", "Reverse", st.CheckBox3);
    ini.WriteBool("CW", "KeyingOn", st.CheckBox2);
}

void ReadMinnen(const TIniFile& ini, TStationSettings& st) {
    ReadStrings(ini, "Minnen", ExchangeKeys, st);
    st.chbQSOB4 = ini.ReadBool("Minnen", "SendQsoB4", Defaults.chbQSOB4);
    for (std::size_t i = 0; i < st.Mem.size(); ++i)
        st.Mem[i] = ini.ReadString("Minnen", MemKey(i), Defaults.Mem[i]);
}

void WriteMinnen(TIniFile& ini, const TStationSettings& st) {
    WriteStrings(ini, "Minnen", ExchangeKeys, st);
    ini.WriteBool("Minnen", "SendQsoB4", st.chbQSOB4);
    for (std::size_t i = 0; i < st.Mem.size(); ++i)
        ini.WriteString("Minnen", MemKey(i), st.Mem[i]);
}

void ReadInmatning(const TIniFile& ini, TStationSettings& st, TProfileExtras& extras) {
    extras.EntryAtTop = ini.ReadBool("Inmatning", "Top", false);
    st.cbRR = ini.ReadBool("Inmatning", "TabStopRstRe", Defaults.cbRR);
    st.cbSR = ini.ReadBool("Inmatning", "TabStopRstSe", Defaults.cbSR);
    st.cbSMsg = ini.ReadBool("Inmatning", "TabStopSMsg", Defaults.cbSMsg);
    st.edDefRSTS = ini.ReadString("Inmatning", "DefSeRST", Defaults.edDefRSTS);
    st.edDefRSTR = ini.ReadString("Inmatning", "DefReRST", Defaults.edDefRSTR);
}

void WriteInmatning(TIniFile& ini, const TStationSettings& st, const TProfileExtras& extras) {
    ini.WriteBool("Inmatning", "Top", extras.EntryAtTop);
    ini.WriteBool("Inmatning", "Bottom", !extras.EntryAtTop);
    ini.WriteBool("Inmatning", "TabStopRstRe", st.cbRR);
    ini.WriteBool("Inmatning", "TabStopRstSe", st.cbSR);
    ini.WriteBool("Inmatning", "TabStopSMsg", st.cbSMsg);
    ini.WriteString("Inmatning", "DefSeRST", st.edDefRSTS);
    ini.WriteString("Inmatning", "DefReRST", st.edDefRSTR);
}

} // namespace

void ReadMailSection(const TIniFile& ini, TStationSettings& st) {
    st.edEpost = st.edEmail;
    st.edUser = ini.ReadString("LogMail", "UserName", "Användarnamn");
    st.edHost = ini.ReadString("LogMail", "Host", "SMTP Server");
    st.cbxEpost = ini.ReadBool("LogMail", "Autentic", false);
    st.edAvsNamn = ini.ReadString("LogMail", "FromName", "Ditt namn");
    st.edPort = ini.ReadString("LogMail", "Port", "25");
    if (st.edPort.empty())
        st.edPort = "25";
}

void WriteMailSection(TIniFile& ini, const TStationSettings& st) {
    ini.WriteString("LogMail", "Host", st.edHost);
    ini.WriteString("LogMail", "Port", st.edPort);
    ini.WriteString("LogMail", "Address", st.edEpost);
    ini.WriteString("LogMail", "FromName", st.edAvsNamn);
    ini.WriteString("LogMail", "UserName", st.edUser);
    ini.WriteBool("LogMail", "Autentic", st.cbxEpost);
}

void ReadVoiceKeySection(const TIniFile& ini, TStationSettings& st) {
    for (std::size_t i = 0; i < st.FKey.size(); ++i)
        st.FKey[i] = ini.ReadString("VoiceKey", "FKey" + std::to_string(i + 1), Defaults.FKey[i]);
    st.cbxVKEnabled = ini.ReadBool("VoiceKey", "VKEnabled", Defaults.cbxVKEnabled);
    st.cbxVKPTT = ini.ReadBool("VoiceKey", "VKPTT", Defaults.cbxVKPTT);
}

void WriteVoiceKeySection(TIniFile& ini, const TStationSettings& st) {
    for (std::size_t i = 0; i < st.FKey.size(); ++i)
        ini.WriteString("VoiceKey", "FKey" + std::to_string(i + 1), st.FKey[i]);
    ini.WriteBool("VoiceKey", "VKEnabled", st.cbxVKEnabled);
    ini.WriteBool("VoiceKey", "VKPTT", st.cbxVKPTT);
}

// A number the section holds, or the default where it is missing or out of range.
int ReadInRange(const TIniFile& ini, std::string_view key, int low, int high, int fallback) {
    const int value = ini.ReadInteger(RigSection, key, fallback);
    return value >= low && value <= high ? value : fallback;
}

void ReadRigctld(const TIniFile& ini, TStationSettings& st) {
    for (std::size_t r = 0; r < st.edRigHost.size(); ++r) {
        const std::string n = std::to_string(r + 1);
        st.edRigHost[r] = ini.ReadString(RigSection, "Host" + n, Defaults.edRigHost[r]);
        st.edRigPort[r] = ReadInRange(ini, "Port" + n, 1, 65535, Defaults.edRigPort[r]);
        st.cbRigStart[r] = ini.ReadBool(RigSection, "Start" + n, false);
        st.edRigModel[r] = ReadInRange(ini, "Model" + n, 1, 999999, Defaults.edRigModel[r]);
        st.edRigDevice[r] = ini.ReadString(RigSection, "Device" + n, Defaults.edRigDevice[r]);
        st.edRigSpeed[r] = ReadInRange(ini, "Speed" + n, 1, 10000000, Defaults.edRigSpeed[r]);
    }
    st.edRigPoll = ReadInRange(ini, "Poll", MinRigPoll, MaxRigPoll, Defaults.edRigPoll);
}

void WriteRigctld(TIniFile& ini, const TStationSettings& st) {
    for (std::size_t r = 0; r < st.edRigHost.size(); ++r) {
        const std::string n = std::to_string(r + 1);
        ini.WriteString(RigSection, "Host" + n, st.edRigHost[r]);
        ini.WriteInteger(RigSection, "Port" + n, st.edRigPort[r]);
        ini.WriteBool(RigSection, "Start" + n, st.cbRigStart[r]);
        ini.WriteInteger(RigSection, "Model" + n, st.edRigModel[r]);
        ini.WriteString(RigSection, "Device" + n, st.edRigDevice[r]);
        ini.WriteInteger(RigSection, "Speed" + n, st.edRigSpeed[r]);
    }
    ini.WriteInteger(RigSection, "Poll", st.edRigPoll);
}

void ReadProfileSections(const TIniFile& ini, TStationSettings& st, TLogg& L,
                         TProfileExtras& extras, ProfileLayout& layout,
                         std::vector<std::string>& problems) {
    layout.LoadSection("Layout", ini);
    ReadMailSection(ini, st);
    ReadStrings(ini, "User", UserKeys, st);
    st.edClub = ini.ReadString("User", "Club", "Ingen - ");
    ReadStrings(ini, "NAC", NacKeys, st);
    ReadMinnen(ini, st);
    ReadCw(ini, st, problems);
    st.ShortSerialCheckBox =
        ini.ReadBool("Abreviations", "ShortZero", Defaults.ShortSerialCheckBox);
    st.NioCheckBox = ini.ReadBool("Abreviations", "ShortNine", Defaults.NioCheckBox);
    for (std::size_t b = 0; b < st.edIf.size(); ++b) {
        st.cbIfNone[b] = ini.ReadBool("Transverter", TransverterNone[b], true);
        st.edIf[b] = ini.ReadString("Transverter", IfKeys[b], "0");
        st.sgnIf[b] = !st.edIf[b].starts_with('-'); // the sign keys are written, never read
    }
    ReadRigctld(ini, st);
    ReadVoiceKeySection(ini, st);
    for (const IntKey& k : ContestKeys)
        st.*k.Field = ini.ReadInteger("Contest", k.Key, Defaults.*k.Field);
    layout.LoadSection("Skins", ini);
    ReadInmatning(ini, st, extras);
    layout.LoadSection("ClusGrid", ini);
    const int prp = ini.ReadInteger("PRP", "Index", 0);
    if (prp >= 0 && prp < static_cast<int>(std::size(PropModes)))
        L.PropMode = PropModes[prp];
}

void WriteProfileSections(TIniFile& ini, const TStationSettings& st, const TProfileExtras& extras,
                          ProfileLayout& layout) {
    layout.SaveSection("Layout", ini);
    WriteStrings(ini, "User", UserKeys, st);
    ini.WriteString("User", "Club", st.edClub);
    for (const IntKey& k : ContestKeys)
        ini.WriteInteger("Contest", k.Key, st.*k.Field);
    WriteStrings(ini, "NAC", NacKeys, st);
    WriteMinnen(ini, st);
    WriteCw(ini, st);
    ini.WriteBool("Abreviations", "ShortZero", st.ShortSerialCheckBox);
    ini.WriteBool("Abreviations", "ShortNine", st.NioCheckBox);
    layout.SaveSection("Skins", ini);
    WriteInmatning(ini, st, extras);
    layout.SaveSection("ClusGrid", ini);
    WriteRigctld(ini, st);
}

std::string Kryptera(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out)
        c = static_cast<char>(255 - static_cast<unsigned char>(c));
    return out;
}

} // namespace tarvo
