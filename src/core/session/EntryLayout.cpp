#include "session/EntryLayout.h"

#include <span>

namespace tarvo {

namespace {

struct Place {
    Field field;
    int left;
};

// Left edges of the entry-line controls per layout.
constexpr Place EightyFortyPlaces[] = {
    {Field::edNumRe, 287}, {Field::edMsgRe, 339}, {Field::edRSTSe, 565}, {Field::edNumSe, 608},
    {Field::edMsgSe, 660}, {Field::edNamn, 430},  {Field::lblUTC, 4}};
constexpr Place NacPlaces[] = {{Field::edMsgRe, 287}, {Field::edRSTSe, 400}, {Field::edMsgSe, 440},
                               {Field::Slabel, 380},  {Field::edNamn, 600},  {Field::lblUTC, 4}};
constexpr Place SacPlaces[] = {{Field::edNumRe, 287}, {Field::edNumSe, 611}, {Field::edRSTSe, 569}};
constexpr int TimeWidth = 98;

void PlaceAll(MainView& v, std::span<const Place> places) {
    for (const auto& [field, left] : places)
        v.setLeft(field, left);
}

} // namespace

void TEntryLayout::SetInputs() {
    tabOrder_.Reset();
    if (IsEightyFortyGroup(s_.ContestKind))
        LayoutEightyForty();
    else if (s_.ContestKind == ckNAC)
        LayoutNac();
    else if (s_.ContestKind == ckSAC)
        LayoutSac();
    v_.setTabOrder(tabOrder_.Order());
}

void SetMultLabels(TSession& session, MainView& view, const char* title, const char* menuCaption,
                   const char* firstColumn) {
    session.Display.MultTitle = title;
    session.Display.MultFirstColumn = firstColumn;
    view.setMenuCaption(MenuItem::KordaLocator, menuCaption);
}

void TEntryLayout::LayoutEightyForty() {
    const TLogg& L = s_.Logg;
    for (Field f : {Field::edNumRe, Field::edMsgRe, Field::edNumSe, Field::edMsgSe})
        v_.setVisible(f, true);
    PlaceAll(v_, EightyFortyPlaces);
    v_.setWidth(Field::lblUTC, TimeWidth);

    v_.setTabStop(Field::edNumSe, false);
    v_.setTabStop(Field::edNumRe, true);
    v_.setTabStop(Field::edMsgRe, true);
    v_.setTabStop(Field::edRstRe, L.TabStopRstRe);
    v_.setTabStop(Field::edRSTSe, L.TabStopRstSe);
    v_.setTabStop(Field::edMsgSe, L.TabStopMsgSe);

    v_.setEnabled(Field::edMsgSe, true);
    v_.setReadOnly(Field::edMsgSe, s_.ContestKind != ckJultest);
    v_.setVisible(Field::Slabel, false);
    v_.setMenuEnabled(MenuItem::KordaDxcc, false);
    for (MenuItem m : {MenuItem::OmrakningNAC, MenuItem::OmrakningSAC, MenuItem::RaknaRate})
        v_.setMenuVisible(m, false);

    switch (s_.ContestKind) {
    case ckMT:
        v_.setTabCaption(Tab::tabMT, "Körda - MT");
        SetMultLabels(s_, v_, "MH-Rutor", "Körda lokator", "Grid");
        break;
    case ckJultest:
        v_.setTabCaption(Tab::tabMT, "Körda - Jultest");
        break;
    case ckSLTest:
        v_.setTabCaption(Tab::tabMT, "Körda - SL Test");
        SetMultLabels(s_, v_, "MH-Rutor", "Körda lokator", "Grid");
        break;
    case ckNRAU:
        v_.setTabCaption(Tab::tabMT, "Körda - NRAU");
        v_.setText(Field::edMsgSe, s_.Station.edLaen);
        SetMultLabels(s_, v_, "Körda Län", "Körda län", "Län");
        break;
    default:
        break;
    }
}

void TEntryLayout::LayoutNac() {
    const TLogg& L = s_.Logg;
    v_.setVisible(Field::edMsgRe, true);
    v_.setVisible(Field::edMsgSe, true);
    v_.setVisible(Field::edNumRe, false);
    v_.setVisible(Field::edNumSe, false);
    v_.setVisible(Field::Slabel, true);
    PlaceAll(v_, NacPlaces);
    v_.setWidth(Field::lblUTC, TimeWidth);

    tabOrder_.Set(Field::edCall, 0);
    tabOrder_.Set(Field::edRstRe, 1);
    tabOrder_.Set(Field::edMsgRe, 2);
    tabOrder_.Set(Field::edRSTSe, 3);
    tabOrder_.Set(Field::edNumRe, 4);
    v_.setTabStop(Field::edMsgRe, true);
    v_.setTabStop(Field::edNumRe, false);
    v_.setTabStop(Field::edNumSe, false);
    v_.setTabStop(Field::edMsgSe, false);
    v_.setTabStop(Field::edRstRe, L.TabStopRstRe);
    v_.setTabStop(Field::edRSTSe, L.TabStopRstSe);

    for (Tab t : {Tab::tabMT, Tab::tabNRAU, Tab::tabSAC})
        v_.setTabVisible(t, false);
    v_.setPanelVisible(Panel::pnlNrauRate, false);
    v_.setMenuEnabled(MenuItem::KordaDxcc, true);
    v_.setMenuVisible(MenuItem::OmrakningNAC, true);
}

void TEntryLayout::LayoutSac() {
    v_.setVisible(Field::edNumRe, true);
    v_.setVisible(Field::edNumSe, true);
    v_.setVisible(Field::edMsgRe, false);
    v_.setVisible(Field::edMsgSe, false);
    // The NAC "S:" caption has no sent message to stand before here.
    v_.setVisible(Field::Slabel, false);
    PlaceAll(v_, SacPlaces);

    tabOrder_.Set(Field::edNumRe, 1);
    v_.setTabStop(Field::edNumRe, true);
    v_.setTabStop(Field::edMsgRe, false);

    for (Tab t : {Tab::tabMT, Tab::tabKarta, Tab::tabNRAU})
        v_.setTabVisible(t, false);
    v_.setTabVisible(Tab::tabSAC, true);
    v_.setPanelVisible(Panel::pnlSAC, true);
    v_.setPanelVisible(Panel::pnlSacRate, true);
    v_.setPanelVisible(Panel::pnlMT, false);
    v_.setPanelVisible(Panel::pnlNrauRate, false);
    v_.setPanelVisible(Panel::MasterLV, true);
    v_.setPanelVisible(Panel::MasterGrid, false);
    v_.setMenuCaption(MenuItem::KordaLocator, "Körda rutor");
}

} // namespace tarvo
