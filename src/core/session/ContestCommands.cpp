#include "session/ContestCommands.h"

#include <filesystem>

#include "session/MenuState.h"
#include "session/RandomMessage.h"
#include "text/Text.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace tarvo {

namespace {

// Export menus of the contests that send Cabrillo, and of the NAC bands that send EDI.
constexpr std::initializer_list<MenuItem> CabrilloExports = {
    MenuItem::Cabrillo2, MenuItem::CSV2, MenuItem::ASCII2, MenuItem::HTML1, MenuItem::XML1};
constexpr std::initializer_list<MenuItem> EdiExports = {
    MenuItem::EDI1, MenuItem::CSV2, MenuItem::ASCII2, MenuItem::HTML1, MenuItem::XML1};

constexpr bool TLogg::*ContestFlags[] = {&TLogg::IsMT,     &TLogg::IsNac144, &TLogg::IsNac1296,
                                         &TLogg::IsNac432, &TLogg::IsNac28,  &TLogg::IsNac50,
                                         &TLogg::IsNac,    &TLogg::IsJultest};

constexpr bool TLogg::*NacBandFlags[] = {&TLogg::IsNac144, &TLogg::IsNac1296, &TLogg::IsNac432,
                                         &TLogg::IsNac28, &TLogg::IsNac50};

template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& table, std::string_view value) {
    const auto it = std::find(table.begin(), table.end(), value);
    return it == table.end() ? -1 : static_cast<int>(it - table.begin());
}

} // namespace

TContestCommands::TContestCommands(TSession& session, MainView& view, Dialogs& dialogs,
                                   const Clock& clock, TBandMode& bandMode, TEntryLayout& layout,
                                   GeoDisplay& geo)
    : s_(session), v_(view), dialogs_(dialogs), clock_(clock), bandMode_(bandMode), layout_(layout),
      geo_(geo) {}

std::string TContestCommands::OwnLocator() const {
    return Trim(s_.Station.edLocator);
}

// Exactly the chosen contest's flag is set (IsNac with every NAC band); no flag of an
// earlier contest survives a switch.
void TContestCommands::SetContestFlags(bool TLogg::*chosen) {
    for (bool TLogg::*flag : ContestFlags)
        s_.Logg.*flag = false;
    if (chosen != nullptr) {
        s_.Logg.*chosen = true;
        if (std::find(std::begin(NacBandFlags), std::end(NacBandFlags), chosen) !=
            std::end(NacBandFlags))
            s_.Logg.IsNac = true;
    }
    if (contestChosen_)
        contestChosen_();
}

void TContestCommands::TickContest(MenuItem item) {
    for (MenuItem m : ContestItems)
        v_.setMenuChecked(m, m == item);
}

void TContestCommands::ShowBandAndMode() {
    v_.setButtonText(Button::btnBand, s_.Logg.Band);
    v_.setButtonText(Button::btnMode, s_.Logg.Mode);
}

void TContestCommands::ChooseScorePanel() {
    const ContestKindCode kind = s_.ContestKind;
    v_.setPanelVisible(Panel::pnlNAC, s_.Logg.IsNac);
    if (kind == ckMT || kind == ckJultest || kind == ckNRAU) {
        v_.setPanelVisible(Panel::pnlMT, true);
        v_.setPanelVisible(Panel::pnlSAC, false);
    } else if (kind == ckSAC) {
        v_.setPanelVisible(Panel::pnlMT, false);
        v_.setPanelVisible(Panel::pnlSAC, true);
    } else if (kind == ckNAC) {
        // pnlNAC takes the place of the other score panels.
        v_.setPanelVisible(Panel::pnlMT, false);
        v_.setPanelVisible(Panel::pnlSAC, false);
    }
    // A rate panel belongs to its own contest only; none outlives a switch.
    if (kind == ckMT || kind == ckJultest || kind == ckNRAU || kind == ckSAC || kind == ckNAC) {
        v_.setPanelVisible(Panel::pnlSacRate, kind == ckSAC);
        v_.setPanelVisible(Panel::pnlNrauRate, kind == ckNRAU);
    }
}

void TContestCommands::SetOwnExchange(const std::string& text, bool readOnly) {
    v_.setText(Field::edMsgSe, text);
    v_.setReadOnly(Field::edMsgSe, readOnly);
}

void TContestCommands::ShowOnlyTabs(std::initializer_list<Tab> shown) {
    for (Tab t : {Tab::tabMT, Tab::tabKarta, Tab::tabSAC, Tab::tabNRAU})
        v_.setTabVisible(t, std::find(shown.begin(), shown.end(), t) != shown.end());
}

void TContestCommands::ShowStationGrid() {
    v_.setPanelVisible(Panel::MasterGrid, true);
    v_.setPanelVisible(Panel::MasterLV, false);
}

void TContestCommands::SelectMtAtStart() {
    s_.ContestKind = ckMT;
    SetContestFlags(&TLogg::IsMT);
    s_.Logg.ContestName = "MT";
    for (MenuItem m : ContestItems)
        v_.setMenuChecked(m, false);
    EnableExports(v_, {MenuItem::Cabrillo2}, {MenuItem::EDI1});
    SetInputs();
    v_.setPanelVisible(Panel::pnlMTMults, true);
}

void TContestCommands::SSAMT1Click() {
    TLogg& L = s_.Logg;
    s_.ContestKind = ckMT;
    SetContestFlags(&TLogg::IsMT);
    L.ContestName = "MT";
    L.Band = "40";
    if (L.Mode == "PH")
        L.VoiceKeyerOn = s_.Station.cbxVKEnabled;
    else if (L.Mode == "CW")
        L.VoiceKeyerOn = false;
    ShowBandAndMode();
    TickContest(MenuItem::SSAMT1);
    SetMenyState("MT", s_, v_);
    SetInputs();
    SetOwnExchange(OwnLocator(), true);
    v_.setEnabled(Field::edNumRe, true);
    v_.setEnabled(Field::edNumSe, true);
    v_.setPanelVisible(Panel::pnlMTMults, true);
    ChooseScorePanel();
    EnableExports(v_, CabrilloExports, {MenuItem::EDI1});
    SetMultLabels(s_, v_, "MH-Rutor", "Körda lokator", "Grid");
    v_.setMenuEnabled(MenuItem::KordaLocator, true);
    s_.Display.MultWindowsClosed = false;
    v_.setLabelText(Label::sLabel13, "Körda rutor i Sverige");
    geo_.SetBMP("MT");
    s_.Display.GridHints = true;
    ShowStationGrid();
    v_.setMenuEnabled(MenuItem::ManuellInmatning, true);
    geo_.ClearMap();
}

// What every NAC band has in common once its own settings are made.
void TContestCommands::NacCommon() {
    SetMenyState("NAC", s_, v_);
    SetInputs();
    SetOwnExchange(OwnLocator(), true);
    ChooseScorePanel();
    EnableExports(v_, EdiExports, {MenuItem::Cabrillo2});
    SetMultLabels(s_, v_, "MH-Rutor", "Körda lokator", "Grid");
    s_.Display.MultWindowsClosed = false;
    geo_.SetBMP("MT");
    ShowStationGrid();
    v_.setMenuEnabled(MenuItem::KordaDxcc, true);
    v_.setMenuEnabled(MenuItem::OmrakningNAC, true);
    v_.setMenuEnabled(MenuItem::ManuellInmatning, true);
}

void TContestCommands::SelectNacSection(NacSectionCode section) {
    TLogg& L = s_.Logg;
    s_.ContestKind = ckNAC;
    SetContestFlags(&TLogg::IsNac28);
    L.ContestName = std::string(NacSectionNames[section]);
    L.NacShortName = "NAC28";
    s_.NacSection = section;
    s_.NacPts.NacSect = std::string(NacSectionLetters[section]);
    L.Band = "10";
    L.Mode = std::string(NacSectionModes[section]);
    ShowBandAndMode();
    bandMode_.SetMode(L.Mode);
    // The section decides the mode family, whatever the mode switch made of it.
    L.ModeIsPhone = section == 1 || section == 2;
    L.ModeIsDigi = section == 3;
    TickContest(section == 0   ? MenuItem::CW2
                : section == 1 ? MenuItem::SSB1
                : section == 2 ? MenuItem::FM1
                               : MenuItem::Digi1);
    NacCommon();
    v_.setMenuEnabled(MenuItem::ADIF1, true);
    NAC10m1Click();
}

void TContestCommands::NAC10m1Click() {
    s_.Display.NacPagesShown = true;
    v_.setMenuChecked(MenuItem::NAC10m1, true);
    s_.Logg.IsNac28 = true;
    s_.Logg.IsNac = true;
    s_.Logg.IsNac144 = s_.Logg.IsNac1296 = s_.Logg.IsNac432 = s_.Logg.IsNac50 = false;
    s_.Logg.Band = "10";
    v_.setButtonText(Button::btnBand, s_.Logg.Band);
    EnableExports(v_, {MenuItem::EDI1, MenuItem::ADIF1, MenuItem::HTML1, MenuItem::ASCII2},
                  {MenuItem::Cabrillo2});
    v_.setText(Field::edMsgSe, OwnLocator());
    for (Field f : {Field::edNumRe, Field::edNumSe}) {
        v_.setEnabled(f, true);
        v_.setColor(f, FieldColor::Grey);
    }
}

void TContestCommands::SelectNacBand(bool TLogg::*flag, const char* name, const char* band,
                                     bool applyMode) {
    TLogg& L = s_.Logg;
    s_.ContestKind = ckNAC;
    SetContestFlags(flag);
    L.ContestName = name;
    s_.NacSection = 0;
    s_.NacPts.NacSect = std::string(NacSectionLetters[0]);
    L.Band = band;
    L.Mode = "CW";
    ShowBandAndMode();
    if (applyMode)
        bandMode_.SetMode(L.Mode);
    MenuItem item = MenuItem::NAC6m1;
    if (flag == &TLogg::IsNac144)
        item = MenuItem::NAC1441;
    else if (flag == &TLogg::IsNac432)
        item = MenuItem::NAC433MHz1;
    else if (flag == &TLogg::IsNac1296)
        item = MenuItem::NAC1296MHz1;
    TickContest(item);
    NacCommon();
}

void TContestCommands::NAC6m1Click() {
    SelectNacBand(&TLogg::IsNac50, "NAC50MHz", "6", false);
}
void TContestCommands::NAC1441Click() {
    SelectNacBand(&TLogg::IsNac144, "NAC144MHz", "2", false);
}
void TContestCommands::NAC433MHz1Click() {
    SelectNacBand(&TLogg::IsNac432, "NAC432MHz", "07", true);
}
void TContestCommands::NAC1296MHz1Click() {
    SelectNacBand(&TLogg::IsNac1296, "NAC1296MHz", "02", true);
}

void TContestCommands::SSAJULTEST1Click() {
    TLogg& L = s_.Logg;
    s_.ContestKind = ckJultest;
    SetContestFlags(&TLogg::IsJultest);
    L.ContestName = "JT";
    L.Band = "40";
    L.Mode = "CW";
    ShowBandAndMode();
    TickContest(MenuItem::SSAJULTEST1);
    SetMenyState("JT", s_, v_);
    SetInputs();
    // The JT group only hides the map; the tabs of the contest before must go too.
    ShowOnlyTabs({Tab::tabMT});
    SetOwnExchange(SetRandomMessage(clock_), false);
    v_.setEnabled(Field::edNumRe, true);
    v_.setColor(Field::edNumRe, FieldColor::Window);
    v_.setEnabled(Field::edNumSe, true);
    v_.setColor(Field::edNumSe, FieldColor::Silver);
    v_.setPanelVisible(Panel::pnlMTMults, false);
    ChooseScorePanel();
    s_.Display.MultWindowsClosed = true;
    v_.setMenuEnabled(MenuItem::KordaLocator, false);
    v_.setMenuEnabled(MenuItem::KordaDxcc, false);
    EnableExports(v_, CabrilloExports, {MenuItem::EDI1});
    v_.setLabelText(Label::sLabel13, "SSA Jultest");
    geo_.SetBMP("JT");
    s_.Display.GridHints = false;
    v_.setMenuVisible(MenuItem::OmrakningJT, true);
    ShowStationGrid();
    v_.setMenuEnabled(MenuItem::ManuellInmatning, true);
    geo_.ClearMap();
}

void TContestCommands::ScandinavianActivity1Click() {
    s_.ContestKind = ckSAC;
    SetContestFlags(nullptr);
    s_.Logg.ContestName = "SAC";
    ShowBandAndMode();
    bandMode_.SetMode(s_.Logg.Mode);
    TickContest(MenuItem::ScandinavianActivity1);
    SetMenyState("SAC", s_, v_);
    SetInputs();
    SetOwnExchange("", true);
    ChooseScorePanel();
    EnableExports(v_, CabrilloExports, {MenuItem::EDI1});
    SetMultLabels(s_, v_, "MH-Rutor", "Körda rutor", "Grid");
    v_.setMenuEnabled(MenuItem::KordaLocator, true);
    s_.Display.MultWindowsClosed = false;
    geo_.SetBMP("kesu");
    v_.setPanelVisible(Panel::MasterLV, true);
    v_.setPanelVisible(Panel::MasterGrid, false);
    for (MenuItem m : {MenuItem::KordaDxcc, MenuItem::OmrakningSAC, MenuItem::RaknaRate}) {
        v_.setMenuVisible(m, true);
        v_.setMenuEnabled(m, true);
    }
    v_.setMenuEnabled(MenuItem::ManuellInmatning, true);
    LoadMasterCalls();
}

void TContestCommands::LoadMasterCalls() {
    const std::string error =
        s_.MC.LoadMasterFile(std::filesystem::path(s_.Logg.AppFolder) / "master.dta");
    if (error.empty() || masterErrorTold_)
        return;
    masterErrorTold_ = true;
    dialogs_.message(error, DlgKind::Error, DlgButtons::Ok);
}

void TContestCommands::NRAU1Click() {
    if (Trim(s_.Station.edLaen).size() != 2) {
        dialogs_.message("Länsbeteckning skall vara rätt ifylld på Användardata.", DlgKind::Warning,
                         DlgButtons::Ok);
        v_.openSettings("tabUserData", "edLaen");
    }
    s_.ContestKind = ckNRAU;
    SetContestFlags(nullptr);
    ShowBandAndMode();
    LoadMasterCalls();
    TickContest(MenuItem::NRAU1);
    SetMenyState("NRAU", s_, v_);
    SetInputs();
    SetOwnExchange(s_.Station.edLaen, true);
    // NRAU sends serial numbers and counts districts: neither the grey fields of NAC, the
    // disabled sent number of Portabel nor the hidden counters of Jultest may stay.
    for (Field f : {Field::edNumRe, Field::edNumSe})
        v_.setEnabled(f, true);
    v_.setColor(Field::edNumRe, FieldColor::Window);
    v_.setColor(Field::edNumSe, FieldColor::Silver);
    v_.setPanelVisible(Panel::pnlMTMults, true);
    ChooseScorePanel();
    v_.setTabCaption(Tab::tabMT, "Körda - NRAU");
    SetMultLabels(s_, v_, "Körda Län", "Körda län", "Län");
    v_.setMenuEnabled(MenuItem::KordaLocator, true);
    s_.Display.MultWindowsClosed = false;
    EnableExports(v_, CabrilloExports, {MenuItem::EDI1});
    geo_.SetBMP("kesu");
    v_.setPanelVisible(Panel::MasterLV, true);
    v_.setPanelVisible(Panel::MasterGrid, false);
    v_.setMenuVisible(MenuItem::OmrakningNRAU, true);
    v_.setLabelText(Label::sLabel13, "NRAU-Baltic contest");
    v_.setMenuEnabled(MenuItem::ManuellInmatning, true);
    v_.setTimerRunning(Timer::SetValue, true);
}

void TContestCommands::PortabeltestClick() {
    s_.ContestKind = ckPortabel;
    SetContestFlags(nullptr);
    ShowBandAndMode();
    TickContest(MenuItem::Portabeltest);
    SetMenyState("Generic", s_, v_);
    SetInputs();
    SetOwnExchange(OwnLocator(), true);
    ChooseScorePanel();
    v_.setEnabled(Field::edNumSe, false);
    v_.setEnabled(Field::edNumRe, true);
    EnableExports(v_, {}, {MenuItem::Cabrillo2, MenuItem::EDI1});
    s_.Display.AllLogColumnsVisible = true;
    v_.setMenuEnabled(MenuItem::ManuellInmatning, false);
}

void TContestCommands::AllmnnCTYDAT1Click() {
    dialogs_.message("DXCC länder används som multisar.\r\n\r\nKommer senare.", DlgKind::Warning,
                     DlgButtons::Ok);
    v_.setMenuChecked(MenuItem::AllmnnCTYDAT1, true);
    EnableExports(v_, {}, {MenuItem::Cabrillo2, MenuItem::EDI1});
    v_.setEnabled(Field::edNumRe, true);
    v_.setEnabled(Field::edNumSe, true);
    SetMenyState("Generic", s_, v_);
}

void TContestCommands::SelectContestByName(std::string_view name) {
    // An empty identifier is contained in every text below and names nothing.
    if (name.empty())
        return;
    if (Contains(name, "NAC"))
        s_.ContestKind = ckNAC;
    if (Contains(name, "SAC"))
        s_.ContestKind = ckSAC;
    if (Contains(name, "MT"))
        s_.ContestKind = ckMT;
    if (Contains(name, "JT"))
        s_.ContestKind = ckJultest;
    if (Contains(name, "NRAU"))
        s_.ContestKind = ckNRAU;

    if (Contains(name, "SSB"))
        s_.Logg.Mode = "PH";
    if (Contains(name, "CW"))
        s_.Logg.Mode = "CW";
    if (Contains(name, "Digi"))
        s_.Logg.Mode = "DIG";

    if (Contains("MT CW MT SSB", name))
        SSAMT1Click();
    else if (name == NacSectionNames[0])
        CW2Click();
    else if (name == NacSectionNames[1])
        SSB1Click();
    else if (name == NacSectionNames[2])
        FM1Click();
    else if (name == NacSectionNames[3])
        Digi1Click();
    else if (name == "NAC50MHz")
        NAC6m1Click();
    else if (name == "NAC144MHz")
        NAC1441Click();
    else if (name == "NAC432MHz")
        NAC433MHz1Click();
    else if (name == "NAC1296MHz")
        NAC1296MHz1Click();
    else if (name == "JT")
        SSAJULTEST1Click();
    else if (Contains("NRAU CW NRAU SSB", name))
        NRAU1Click();
    else if (Contains("SAC CW SAC SSB", name))
        ScandinavianActivity1Click();
}

std::string TContestCommands::GetLastBand() const {
    const auto band = log_ ? log_->LastBand() : std::nullopt;
    return band.value_or(s_.Logg.Band);
}

std::string TContestCommands::GetLastMode() const {
    const auto mode = log_ ? log_->LastMode() : std::nullopt;
    return mode.value_or(s_.Logg.Mode);
}

void TContestCommands::StepToBand(const std::string& band) {
    const ContestKindCode kind = s_.ContestKind;
    if (IsEightyFortyGroup(kind)) {
        const int index = band == "80" ? 0 : (band == "40" ? 1 : -1);
        if (index >= 0)
            bandMode_.SetBand(index, 9);
    } else if (kind == ckSAC) {
        if (const int index = IndexOf(HfBands, band); index >= 0)
            bandMode_.SelectBandIndex(index);
    } else if (kind == ckNAC) {
        if (const int index = IndexOf(NacBands, band); index >= 0)
            bandMode_.SetNacBand(index);
    }
}

void TContestCommands::SetStartValues() {
    TLogg& L = s_.Logg;
    if (!L.LogOpen || log_ == nullptr)
        return;

    // NAC too: its squares must be written before its first QSO can colour one.
    if (L.IsMT || L.IsNac)
        geo_.SetBMP("MT");
    v_.setFocus(Field::edCall);
    std::string lastBand = GetLastBand();
    std::string lastMode = GetLastMode();

    const std::string result = log_->RecogniseContest();
    bandMode_.SetMode(lastMode);
    if (result != "Okänd") {
        const auto dash = result.find('-');
        const std::string name = result.substr(0, dash);
        const std::string percent = dash == std::string::npos ? "" : result.substr(dash + 1);
        if (std::atoi(percent.c_str()) < 60)
            dialogs_.message("Bedömning: Contest : " + name + " Sannolikhet " + percent + "%",
                             DlgKind::Information, DlgButtons::Ok);
        SelectContestByName(name);
        L.ContestName = name;
    } else {
        const std::string byName = log_->ContestByFileName(L.LogFileName);
        const auto dash = byName.find('-');
        v_.setStatusPanel(0, byName.substr(0, dash));
        L.ContestName = dash == std::string::npos ? "" : Trim(byName.substr(dash + 1));
        v_.setStatusPanel(1, L.ContestName);
        v_.setStatusPanel(2, L.LogFileName);
        SelectContestByName(L.ContestName);
        lastBand = GetLastBand();
        lastMode = GetLastMode();
    }

    switch (s_.ContestKind) {
    case ckMT:
    case ckNAC:
        SetMultLabels(s_, v_, "MH-Rutor", "Körda lokator", "Grid");
        break;
    case ckNRAU:
        SetMultLabels(s_, v_, "Körda Län", "Körda län", "Län");
        break;
    default:
        break;
    }

    const std::string modeToRestore = s_.ContestKind == ckJultest ? "CW" : lastMode;
    if (lastBand != L.Band)
        StepToBand(lastBand);
    if (lastMode != L.Mode)
        bandMode_.SetMode(modeToRestore);

    v_.setPanelEnabled(Panel::pnlEntry, L.LogOpen);
}

} // namespace tarvo
