#include "settings/PropertyControls.h"

#include <array>

namespace tarvo {

namespace {

using K = PropKind;

constexpr std::array<TPropPage, 9> Pages{{
    {"tabUserData", "&Användare"},
    {"tabHfProfil", "HF Profil", "tabUserData"},
    {"tabNacProfil", "NAC Profil", "tabUserData"},
    {"tabNacSoap", "NAC Soap", "tabUserData"},
    {"tabCWMinnen", " CW-minnen"},
    {"tcbSWSetup", "&CW-inställningar"},
    {"tabEMail", "e-postinställningar"},
    {"sTabSheet1", "Rig Control Options"},
    {"sTabSheet2", "Inmatningsfälten"},
}};

constexpr TPropControl Controls[] = {
    // "&Användare"
    {"edOwnCall", K::UpperEdit, "tabUserData", "Anropssignal"},
    {"edNamn", K::Edit, "tabUserData", "Namn"},
    {"edAdr1", K::Edit, "tabUserData", "Adress"},
    {"edAdr2", K::Edit, "tabUserData", "Adress 2"},
    {"edPostNr", K::Edit, "tabUserData", "Postnummer"},
    {"edAdr3", K::UpperEdit, "tabUserData", "Ort"},
    {"edLand", K::UpperEdit, "tabUserData", "Land"},
    {"edEmail", K::LowerEdit, "tabUserData", "E-post"},
    {"edOperators", K::UpperEdit, "tabUserData", "Operatörer"},
    {"edLocator", K::UpperEdit, "tabUserData", "Lokator"},
    {"edLaen", K::UpperEdit, "tabUserData", "Län (NRAU)"},
    {"btnVisaNRAU", K::Button, "tabUserData", "Visa listan"},
    {"ListBox1", K::List, "tabUserData", ""},
    {"edClub", K::EditChoice, "tabUserData", "Klubb"},
    {"OpenProfile1", K::Edit, "tabUserData", "Profil"},
    {"btnBrowseProfile", K::Button, "tabUserData", "..."},
    {"btnNewProfile", K::Button, "tabUserData", "Skapa ny Profil"},
    {"lblProfileName", K::Label, "tabUserData", ""},
    {"lblSoapBox", K::Label, "tabUserData", "SoapBox:"},
    {"SoapMemo", K::Memo, "tabUserData", ""},
    {"edScore", K::Edit, "tabUserData", "Claimed Score"},
    {"Button3", K::Button, "tabUserData", "Clicka här för att spara Cabrillo fil"},
    {"CategoryCombo", K::Choice, "tabHfProfil", "Kategori", "SINGLE-OP|MULTI-OP|CHECKLOG"},
    {"ModeCombo", K::Choice, "tabHfProfil", "Mode", "CW|SSB"},
    {"PowerCombo", K::Choice, "tabHfProfil", "Effekt", "LOW|HIGH|QRP"},
    {"StationCombo", K::Choice, "tabHfProfil", "Station", "FIXED|MOBILE|PORTABLE|EXPEDITION"},
    {"OverlayCombo", K::Choice, "tabHfProfil", "Overlay", "|ROOKIE"},
    {"BandCombo", K::Choice, "tabHfProfil", "Band", "ALL|160M|80M|40M|20M|15M|10M"},
    {"TxCombo", K::Choice, "tabHfProfil", "Sändare", "ONE|UNLIMITED"},
    {"edTxEq", K::Edit, "tabNacProfil", "Sändare"},
    {"edPower", K::Edit, "tabNacProfil", "Effekt"},
    {"edRxEq", K::Edit, "tabNacProfil", "Mottagare"},
    {"edAntenn", K::Edit, "tabNacProfil", "Antenn"},
    {"edAntH", K::DigitsEdit, "tabNacProfil", "Antennhöjd över mark"},
    {"edAntHasl", K::DigitsEdit, "tabNacProfil", "Antennhöjd över havet"},
    {"edOp2", K::Edit, "tabNacProfil", "Andra operatör"},
    {"edNacKlubb", K::Edit, "tabNacProfil", "Klubb"},
    {"NacSoapMemo", K::Memo, "tabNacSoap", ""},
    // " CW-minnen"
    {"Mem1", K::Edit, "tabCWMinnen", "F1"},
    {"Mem2", K::Edit, "tabCWMinnen", "F2"},
    {"Mem3", K::Edit, "tabCWMinnen", "F3"},
    {"Mem4", K::Edit, "tabCWMinnen", "F4"},
    {"Mem5", K::Edit, "tabCWMinnen", "F5"},
    {"Mem6", K::Edit, "tabCWMinnen", "F6"},
    {"Mem7", K::Edit, "tabCWMinnen", "F7"},
    {"Mem8", K::Edit, "tabCWMinnen", "F8"},
    {"Mem9", K::Edit, "tabCWMinnen", "F9"},
    {"Mem10", K::Edit, "tabCWMinnen", "F10"},
    {"Mem11", K::Edit, "tabCWMinnen", "Ctrl-F1"},
    {"Mem12", K::Edit, "tabCWMinnen", "Ctrl-F2"},
    {"Mem13", K::Edit, "tabCWMinnen", "Ctrl-F3"},
    {"Mem14", K::Edit, "tabCWMinnen", "Ctrl-F4"},
    {"Mem15", K::Edit, "tabCWMinnen", "Ctrl-F5"},
    {"Mem16", K::Edit, "tabCWMinnen", "Ctrl-F6"},
    {"Mem17", K::Edit, "tabCWMinnen", "Ctrl-F7"},
    {"Mem18", K::Edit, "tabCWMinnen", "Ctrl-F8"},
    {"Mem19", K::Edit, "tabCWMinnen", "Ctrl-F9"},
    {"Mem20", K::Edit, "tabCWMinnen", "Ctrl-F10"},
    {"edExc", K::Edit, "tabCWMinnen", "CQ-Exch"},
    {"edSPExc", K::Edit, "tabCWMinnen", "S&&P Exch"},
    {"edCfm", K::Edit, "tabCWMinnen", "Cfm Msg"},
    {"edQSOB4", K::Edit, "tabCWMinnen", "Qso B4 Exch"},
    {"chbQSOB4", K::Check, "tabCWMinnen", "Sänd QSO B4"},
    {"edAutoCQDelay", K::DecimalSpin, "tabCWMinnen", "Auto-CQ paus (s)", {}, 1, 60},
    {"lblMacros", K::Label, "tabCWMinnen",
     "%O = Eget Call   %C = Motstat. Call   %M = Meddelande   %L = Lokator   "
     "%F = Förnamn fr. Master   %R = RST   %N = Löpnummer"},
    // "&CW-inställningar"
    {"ComboBox1", K::Choice, "tcbSWSetup", "Port",
     "COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8|COM9|LPT|NONE"},
    {"CheckBox3", K::Check, "tcbSWSetup", "Rev. nyckling"},
    {"CheckBox2", K::Check, "tcbSWSetup", "Påslagen"},
    {"edLptBaseAddress", K::DigitsEdit, "tcbSWSetup", "LPT-adress"},
    {"CheckBox4", K::Check, "tcbSWSetup", "PTT"},
    {"SpinEdit3", K::Spin, "tcbSWSetup", "PTT fördröjning (ms)", {}, 0, 1000, 50},
    {"SpinEdit4", K::Spin, "tcbSWSetup", "PTT eftersläp (ms)", {}, 0, 1000, 50},
    {"ComboBox3", K::Choice, "tcbSWSetup", "Vikt", "2,80|2,90|3,00|3,10|3,20|3,30|3,40|3,50"},
    {"SpinEdit2", K::Spin, "tcbSWSetup", "Ordpaus", {}, 1, 10},
    {"ComboBox4", K::Choice, "tcbSWSetup", "Teckenpaus",
     "1,00|1,25|1,50|1,75|2,00|2,25|2,50|2,75|3,00|3,25|3,50|3,75|4,00|4,25|4,50|4,75|5,00|5,25|"
     "5,50|5,75|6,00|6,25|6,50|6,75|7,00"},
    {"ComboBox5", K::Choice, "tcbSWSetup", "Elementpaus",
     "0,90|1,00|1,10|1,20|1,30|1,40|1,50|1,60"},
    {"SpinEdit1", K::Spin, "tcbSWSetup", "Burst", {}, 0, 300, 20},
    {"TrackBar2", K::Track, "tcbSWSetup", "Sidoton", {}, 40, 4000},
    {"lblToneFrq", K::Label, "tcbSWSetup", "700 Hz"},
    {"CheckBox1", K::Check, "tcbSWSetup", "Påslagen"},
    {"SpinEdCWSteg", K::Spin, "tcbSWSetup", "Hastighetssteg", {}, 1, 20},
    {"NollRG", K::Radio, "tcbSWSetup", "Inledande nollor i serienumret",
     "Inga nollor|2 siffror|3 siffror"},
    {"grpBoxRensaStyle", K::Radio, "tcbSWSetup", "Rensa inmatningar med...",
     "Alt-W (typ TR)|Mellanslag"},
    {"CCCB", K::Check, "tcbSWSetup", "Komplettera anropet från masterdata vid Enter"},
    {"ShortSerialCheckBox", K::Check, "tcbSWSetup", "Kort nolla (0 = T)"},
    {"NioCheckBox", K::Check, "tcbSWSetup", "Kort nia (9 = N)"},
    {"Edit1", K::Edit, "tcbSWSetup", "Testtext"},
    {"Button1", K::Button, "tcbSWSetup", "&Testa"},
    {"Button2", K::Button, "tcbSWSetup", "&Avbryt"},
    {"CheckBox6", K::Check, "tcbSWSetup", "CW aktiverad"},
    // "e-postinställningar"
    {"edEpost", K::Edit, "tabEMail", "Din e-postadress"},
    {"edHost", K::Edit, "tabEMail", "SMTP-Server"},
    {"edPort", K::Edit, "tabEMail", "SMTP-Port"},
    {"edUser", K::Edit, "tabEMail", "Användarnamn"},
    {"cbxEpost", K::Check, "tabEMail", "E-postserver kräver autentisering"},
    {"edPsw", K::Password, "tabEMail", "Lösenord"},
    {"edAvsNamn", K::Edit, "tabEMail", "Avsändarens namn"},
    {"btnSaveEpost", K::Button, "tabEMail", "Spara ändringar"},
    {"btnTestaInternet", K::Button, "tabEMail", "Testa anslutnigen"},
    {"edProvider", K::Edit, "tabEMail", "Värddator"},
    {"Button4", K::Button, "tabEMail", "Testa tillgänglighet"},
    {"edIP", K::Edit, "tabEMail", "Adress"},
    // "Rig Control Options"
    {"lblTransverterOff", K::Label, "sTabSheet1",
     "OBS! Transverterfunktionen frånkopplad i denna version."},
    {"cb50if", K::Check, "sTabSheet1", "50 MHz: Ingen"},
    {"ed50if", K::MaskEdit, "sTabSheet1", "MF"},
    {"sgn50CB", K::Check, "sTabSheet1", "Plus/Minus"},
    {"cb144if", K::Check, "sTabSheet1", "144 MHz: Ingen"},
    {"ed144if", K::MaskEdit, "sTabSheet1", "MF"},
    {"sgn2cb", K::Check, "sTabSheet1", "Plus/Minus"},
    {"cb432if", K::Check, "sTabSheet1", "432 MHz: Ingen"},
    {"ed432if", K::MaskEdit, "sTabSheet1", "MF"},
    {"sgn70cb", K::Check, "sTabSheet1", "Plus/Minus"},
    {"cb1296if", K::Check, "sTabSheet1", "1296 MHz: Ingen"},
    {"ed1296if", K::MaskEdit, "sTabSheet1", "MF"},
    {"sgn23cb", K::Check, "sTabSheet1", "Plus/Minus"},
    // "Inmatningsfälten"
    {"edDefRSTS", K::Edit, "sTabSheet2", "Default S-RST"},
    {"edDefRSTR", K::Edit, "sTabSheet2", "Default M-RST"},
    {"edCa", K::UpperEdit, "sTabSheet2", "Call"},
    {"edRR", K::Edit, "sTabSheet2", "RstM"},
    {"cbRR", K::Check, "sTabSheet2", "Stopp"},
    {"edRN", K::Edit, "sTabSheet2", "MNr"},
    {"edRL", K::UpperEdit, "sTabSheet2", "MsgRe"},
    {"edSR", K::Edit, "sTabSheet2", "S-Rst"},
    {"cbSR", K::Check, "sTabSheet2", "Stopp"},
    {"edSN", K::Edit, "sTabSheet2", "S-Nr"},
    {"edSL", K::UpperEdit, "sTabSheet2", "S-Medd"},
    {"cbSMsg", K::Check, "sTabSheet2", "Stopp"},
};

} // namespace

std::span<const TPropPage> PropertyPages() {
    return Pages;
}

std::span<const TPropControl> PropertyControls() {
    return Controls;
}

} // namespace tarvo
