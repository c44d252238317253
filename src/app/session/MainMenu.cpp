/*
 * Holds the whole main menu as one constant table and hands it out through MainMenuDefs, along
 * with the caption of each top-level menu. Each row names its item, its top menu, its parent
 * submenu or none, its caption, its kind, whether it is available, and whether a separator comes
 * before it. Every submenu row precedes the rows that name it as parent, so the table can be
 * walked once in order. The Popup rows sit under no menu-bar entry, and TopMenuCaption gives them
 * an empty caption.
 */
#include "session/MainMenu.h"

namespace tarvo {

namespace {

using enum MenuItem;
using K = MenuKind;
using T = TopMenu;
// The parent value for every row that sits straight under its top menu; a row with a MenuItem
// there belongs to that submenu. Nesting goes two deep, with SkickaLoggTill inside Exportera. The
// fields in each row follow MenuDef's order, and separatorBefore defaults to false when left out.
// An & in a caption marks the mnemonic letter, as in &Stäng logg.
constexpr std::optional<MenuItem> top = std::nullopt;

// The menu bar, in display order; a submenu comes before its items.
constexpr MenuDef Defs[] = {
    {New1, T::Logg, top, "Skapa ny logg", K::Command, true},
    {Open1, T::Logg, top, "&Öppna befintlig logg", K::Command, true},
    {CloseLog1, T::Logg, top, "&Stäng logg", K::Command, true},
    {ManuellInmatning, T::Logg, top, "&Manuell inmatning", K::Submenu, true},
    {Skapanylogg1, T::Logg, ManuellInmatning, "&Skapa ny logg", K::Command, true},
    {Oppnabefintliglogg, T::Logg, ManuellInmatning, "&Öppna befintlig logg", K::Command, true},
    {R1, T::Logg, top, "Igenkänning av loggfilen", K::Command, true},
    {Exportera, T::Logg, top, "&Exportera / Skicka e-post logg", K::Submenu, true, true},
    {Cabrillo2, T::Logg, Exportera, "Cabrillo", K::Command, true},
    {EDI1, T::Logg, Exportera, "EDI", K::Command, true},
    {ADIF1, T::Logg, Exportera, "ADIF", K::Command, true},
    {CSV2, T::Logg, Exportera, "CSV", K::Command, true},
    {ASCII2, T::Logg, Exportera, "ASCII", K::Command, true},
    {HTML1, T::Logg, Exportera, "HTML", K::Command, true},
    {XML1, T::Logg, Exportera, "XML", K::Command, true},
    {SkickaLoggTill, T::Logg, Exportera, "Skicka logg  &till", K::Submenu, true, true},
    {mtsvessaseemail1, T::Logg, SkickaLoggTill, "e-post mottagare ", K::Command, true},
    {Avsluta2, T::Logg, top, "&Avsluta programmet", K::Command, true, true},

    {SSAMT1, T::Contest, top, "&SSA MT", K::Check, true},
    {NAC10m1, T::Contest, top, "NAC 28 MHz", K::Submenu, true},
    {CW2, T::Contest, NAC10m1, "CW - Sect A", K::Check, true},
    {SSB1, T::Contest, NAC10m1, "SSB - Sect B", K::Check, true},
    {FM1, T::Contest, NAC10m1, "FM - Sect C", K::Check, true},
    {Digi1, T::Contest, NAC10m1, "Digi - Sect D", K::Check, true},
    {NAC6m1, T::Contest, top, "NAC 50 MHz", K::Check, true},
    {NAC1441, T::Contest, top, "NAC 144 MHz", K::Check, true},
    {NAC433MHz1, T::Contest, top, "NAC 432 MHz", K::Check, true},
    {NAC1296MHz1, T::Contest, top, "NAC 1296 MHz", K::Check, true},
    {ScandinavianActivity1, T::Contest, top, "SAC", K::Check, true, true},
    {NRAU1, T::Contest, top, "NRAU Baltic Contest", K::Check, true},
    {SSAJULTEST1, T::Contest, top, "SSA Jultest", K::Check, true},
    {Portabeltest, T::Contest, top, "SSA Portabeltest", K::Check, true},
    {AllmnnCTYDAT1, T::Contest, top, "Allmän - DXCC som  Mult.", K::Check, true, true},
    {FROSLTest, T::Contest, top, "FRO SL Test", K::Command, false, true},
    {TOECWWGrid, T::Contest, top, "TOEC WW Grid Contest", K::Command, false},
    {AMTest, T::Contest, top, "AM Test", K::Command, false},

    {VisaLoggstatuspanel, T::Visa, top, "&Visa Loggstatuspanel", K::Check, true},
    {Inmatningspanelen, T::Visa, top, "Inmatningspanelens läge", K::Submenu, true},
    {Nere1, T::Visa, Inmatningspanelen, "Nere", K::Radio, true},
    {Mitten1, T::Visa, Inmatningspanelen, "Mitten", K::Radio, true},
    {KordaLocator, T::Visa, top, "&Körda Locator", K::Command, true, true},
    {KordaStationer, T::Visa, top, "&Körda Stationer", K::Command, true},
    {KordaDxcc, T::Visa, top, "Körda DXCC-länder", K::Command, true},
    {Minnen1, T::Visa, top, "&Visa CW minnen", K::Command, true, true},
    {VisaRadiopanelen, T::Visa, top, "Visa Radiopanelen", K::Command, true},
    {Cluster1, T::Visa, top, "Telnet Cluster", K::Check, true},
    {VoiceKeyer, T::Visa, top, "Voice Keyer", K::Command, true},
    {SoundRecorder, T::Visa, top, "Sound Recorder", K::Command, true},
    {Vagutbredning, T::Visa, top, "Vågutbredningssätt (V/U/S)", K::Command, true},
    {MTKalender, T::Visa, top, "MånadsTest Kalender", K::Command, true, true},
    {NAC144Kalender, T::Visa, top, "NAC 144 MHz Kalender", K::Command, true},
    {NAC28Kalender, T::Visa, top, "NAC 28 MHz Kalender", K::Command, true},

    {Loggutskrift, T::Utskrift, top, "&Loggutskrift", K::Command, true},
    {Sammanstallning1, T::Utskrift, top, "&Sammanställning", K::Command, true},

    {Programinstallningar, T::Verktyg, top, "&Programinställningar", K::Command, true},
    {Locatorberakningar, T::Verktyg, top, "&Locatorberäkningar", K::Command, true},
    {CW1, T::Verktyg, top, "&Stäng av CW", K::Command, true, true},
    {ResetCOM1, T::Verktyg, top, "Reset COM", K::Command, true},
    {MorseRunner, T::Verktyg, top, "Simulator med MorseRunner", K::Command, true},
    {RedigeraMasterData, T::Verktyg, top, "&Redigera Master Data", K::Command, true, true},
    {QsoTillMasterData, T::Verktyg, top, "&QSO'n till Master Data", K::Command, true},
    {OmrakningNAC, T::Verktyg, top, "Omräkning av NAC", K::Command, true, true},
    {OmrakningSAC, T::Verktyg, top, "Omräkning SAC poäng", K::Command, true},
    {OmrakningNRAU, T::Verktyg, top, "Omräkning av NRAU", K::Command, true},
    {OmrakningJT, T::Verktyg, top, "Omräkning av Jultest", K::Command, true},
    {RaknaOmLoggen, T::Verktyg, top, "Räkna om loggen", K::Command, true},
    {RaknaRate, T::Verktyg, top, "Räkna Rate per timme", K::Command, true},
    {KollaTiden, T::Verktyg, top, "Kolla tiden", K::Command, true},
    {CalcQPH, T::Verktyg, top, "CalcQPH", K::Command, true},
    {RecalculateAll, T::Verktyg, top, "RecalculateAll", K::Command, true, true},
    {RecalcAllt, T::Verktyg, top, "Recalc Allt", K::Command, true},
    {RecalcSac, T::Verktyg, top, "RecalcSac", K::Command, true},
    {Stns2WS, T::Verktyg, top, "Stns2WS", K::Command, true},
    {SaveGrids, T::Verktyg, top, "SaveGrids", K::Command, true},
    {RestoreGrids, T::Verktyg, top, "RestoreGrids", K::Command, true},
    {AndraUtseende, T::Verktyg, top, "Ändra utseende", K::Submenu, true, true},
    {SkinOn, T::Verktyg, AndraUtseende, "Skins ON", K::Check, true},
    {SkinOff, T::Verktyg, AndraUtseende, "Skins OFF", K::Check, true},
    {CheckMonacoFont, T::Verktyg, top, "Check Monaco Font", K::Command, true},
    {InstallMonacoFont, T::Verktyg, top, "Installera Monaco Font", K::Command, true},

    {Hjlp1, T::Hjalp, top, "Hjälp", K::Command, true},
    {Omprogrammet1, T::Hjalp, top, "&Om programmet", K::Command, true},
    {Webbplats, T::Hjalp, top, "Öppna Tarvo webbplats", K::Command, true},

    {Rensa1, T::Popup, top, "Rensa", K::Command, true},
    {Markerapkartan1, T::Popup, top, "Markera körda lokator på kartan", K::Command, true},
    {Visarutor1, T::Popup, top, "Visa rutnätet", K::Command, true},
    {Valjkarta1, T::Popup, top, "Välj karta", K::Submenu, true},
    {Stor1, T::Popup, Valjkarta1, "Stor", K::Radio, true},
    {Liten1, T::Popup, Valjkarta1, "Liten", K::Radio, true},
    {Europa800x6001, T::Popup, Valjkarta1, "Europa 800x600", K::Radio, true},
    {Clear1, T::Popup, top, "Rensa rutnätet", K::Command, true},
    {Update1, T::Popup, top, "Uppdatera kartan", K::Command, true},
    {GridLines1, T::Popup, top, "Visa rutmönstret", K::Command, true},
    {StoppaRealtidsklocka1, T::Popup, top, "Stäng av realtid", K::Command, true},
    {BytLoggdatum1, T::Popup, top, "Byt loggdatum", K::Command, true},
};

} // namespace

// The table is static, so the span stays valid for the whole run. FROSLTest, TOECWWGrid and AMTest
// are the only rows marked unavailable, and they are also the only Contest rows that are plain
// commands. Nere1 and Mitten1 under Inmatningspanelen, and Stor1, Liten1 and Europa800x6001 under
// Valjkarta1, are the only Radio rows.
std::span<const MenuDef> MainMenuDefs() {
    return Defs;
}

// Gives the menu-bar caption of a top menu. &Visa already marks V, and Verktyg's caption marks e
// instead.
const char* TopMenuCaption(TopMenu t) {
    switch (t) {
    case TopMenu::Logg:
        return "&Logg";
    case TopMenu::Contest:
        return "&Contest";
    case TopMenu::Visa:
        return "&Visa";
    case TopMenu::Utskrift:
        return "&Utskrift";
    case TopMenu::Verktyg:
        return "V&erktyg";
    case TopMenu::Hjalp:
        return "&Hjälp";
    case TopMenu::Popup:
        // Popup has no menu-bar caption.
        break;
    }
    // Popup, and any value outside the enum, get the empty string.
    return "";
}

} // namespace tarvo
