#include "session/MenuState.h"

namespace tarvo {

namespace {

constexpr std::initializer_list<MenuItem> TextFormats = {MenuItem::CSV2, MenuItem::ASCII2,
                                                         MenuItem::HTML1, MenuItem::XML1};

void EnableLogMenus(MainView& v) {
    for (MenuItem m : {MenuItem::New1, MenuItem::Open1, MenuItem::ManuellInmatning})
        v.setMenuEnabled(m, true);
}

void SerialFieldsForTyping(MainView& v) {
    v.setEnabled(Field::edNumRe, true);
    v.setEnabled(Field::edNumSe, true);
    v.setColor(Field::edNumRe, FieldColor::Window);
    v.setColor(Field::edNumSe, FieldColor::Silver);
}

void ShowStationList(MainView& v, bool list) {
    v.setMenuEnabled(MenuItem::KordaDxcc, list);
    v.setPanelVisible(Panel::MasterLV, list);
    v.setPanelVisible(Panel::MasterGrid, !list);
}

void GroupMT(TSession& s, MainView& v) {
    EnableLogMenus(v);
    SerialFieldsForTyping(v);
    s.Display.MtPageShown = true;
    s.Display.NacPagesShown = false;
    ShowStationList(v, false);
    s.Display.OverlayChoiceEnabled = false;
    v.setTabVisible(Tab::tabKarta, true);
    v.setTabVisible(Tab::tabMT, true);
    v.setTabVisible(Tab::tabSAC, false);
    v.setTabVisible(Tab::tabNRAU, false);
    EnableExports(v, {MenuItem::Cabrillo2}, {MenuItem::EDI1});
    EnableExports(v, TextFormats, {});
}

void GroupSAC(TSession& s, MainView& v) {
    GroupMT(s, v);
    ShowStationList(v, true);
    s.Station.CCCB = false;
    s.Display.OverlayChoiceEnabled = true;
    v.setTabVisible(Tab::tabKarta, false);
    v.setTabVisible(Tab::tabMT, false);
    v.setTabVisible(Tab::tabSAC, true);
}

void GroupNRAU(TSession& s, MainView& v) {
    v.setTabVisible(Tab::tabMT, true);
    v.setTabVisible(Tab::tabNRAU, true);
    v.setTabVisible(Tab::tabKarta, false);
    v.setTabVisible(Tab::tabSAC, false);
    ShowStationList(v, true);
    v.setMenuVisible(MenuItem::OmrakningNRAU, true);
    s.Station.CCCB = false;
    s.Display.OverlayChoiceEnabled = false;
    EnableExports(v, {MenuItem::Cabrillo2}, {MenuItem::EDI1});
    EnableExports(v, TextFormats, {});
    v.setText(Field::edMsgSe, s.Station.edLaen);
}

void GroupJT(MainView& v) {
    EnableLogMenus(v);
    SerialFieldsForTyping(v);
    v.setMenuEnabled(MenuItem::KordaLocator, false);
    v.setMenuEnabled(MenuItem::KordaDxcc, false);
    v.setMenuVisible(MenuItem::OmrakningJT, true);
    v.setTabVisible(Tab::tabKarta, false);
    EnableExports(v, {MenuItem::Cabrillo2}, {MenuItem::EDI1});
}

void GroupNAC(TSession& s, MainView& v) {
    EnableExports(v, {MenuItem::EDI1}, {MenuItem::Cabrillo2});
    s.Display.NacPagesShown = true;
    s.Display.MtPageShown = false;
    v.setMenuEnabled(MenuItem::KordaLocator, true);
    v.setMenuEnabled(MenuItem::KordaDxcc, true);
    v.setMenuEnabled(MenuItem::OmrakningNAC, true);
    v.setMenuEnabled(MenuItem::OmrakningJT, false);
    v.setMenuEnabled(MenuItem::OmrakningSAC, false);
    v.setTabVisible(Tab::tabKarta, true);
    v.setTabVisible(Tab::tabMT, false);
    v.setTabVisible(Tab::tabSAC, false);
}

} // namespace

void EnableExports(MainView& view, std::initializer_list<MenuItem> on,
                   std::initializer_list<MenuItem> off) {
    for (MenuItem m : on)
        view.setMenuEnabled(m, true);
    for (MenuItem m : off)
        view.setMenuEnabled(m, false);
}

void SetMenyState(std::string_view group, TSession& session, MainView& view) {
    if (group.empty() || group == "MT")
        GroupMT(session, view);
    else if (group == "SAC")
        GroupSAC(session, view);
    else if (group == "NRAU")
        GroupNRAU(session, view);
    else if (group == "JT")
        GroupJT(view);
    else if (group == "NAC")
        GroupNAC(session, view);
}

} // namespace tarvo
