#pragma once

#include "callsigns/MasterData.h"
#include "geo/Locator.h"
#include "platform/Dialogs.h"
#include "state/MainLife.h"
#include "state/MainView.h"
#include "state/TLogg.h"

#include <string>
#include <string_view>

namespace tarvo {

// Passive view of the window "MT Master Data". Its grid and field edits show the
// cursor of `tblMTMaster`; the fields are bound to it.
class MasterEditorView {
public:
    virtual ~MasterEditorView() = default;

    virtual void showWindow() = 0;
    virtual void closeWindow() = 0;
    virtual void setColumnTitle(int column, std::string_view title, bool bold) = 0;
    virtual void setSearchCaption(std::string_view caption) = 0; // lblSok
    virtual void setRecordCount(int count) = 0;                  // lblRec
    // Sets `Edit1`, which reports the change back as a search.
    virtual void setSearchText(std::string_view text) = 0;
    virtual void focusSearch() = 0;
    // The cursor was moved: the grid and the fields follow it.
    virtual void showCurrentRow() = 0;
};

// What the register editor reads and writes of the session.
struct TMasterEditorInputs {
    const TLogg& Logg;
    TMasterData& Master;
    TLocator& Locator;
    // The own station's locator, from which a register row's distance and bearing are
    // measured.
    const std::string& OwnLocator;
};

// The register editor: sorting and searching by a column, the locator rule and the
// hand-over of the main window's keys and actions while it is open.
class TMasterEditor {
public:
    TMasterEditor(TMasterEditorInputs in, MainView& main, MainLife& life, Dialogs& dialogs,
                  MasterEditorView& view);

    // Menu "&Redigera Master Data".
    void Open();
    void FormActivate();
    void TitleClick(int column);
    void SearchChanged(std::string_view text);
    void RangeClicked(bool ticked);
    void LocatorExit(std::string_view text);
    // "S&täng": asks about an unposted change, then closes the window.
    void CloseClick();
    void FormClose();

    int SearchColumn() const { return searchColumn_; }
    bool Descending() const { return descending_; }

private:
    void ApplySearch();

    TMasterEditorInputs in_;
    MainView& main_;
    MainLife& life_;
    Dialogs& dialogs_;
    MasterEditorView& v_;
    int searchColumn_ = -1;
    bool descending_ = false;
    bool ranged_ = true;
    std::string search_;
};

} // namespace tarvo
