#include "callsigns/MasterEditor.h"

#include "geo/Locator.h"
#include "text/Text.h"

#include <strings.h>

namespace tarvo {

namespace {} // namespace

TMasterEditor::TMasterEditor(TMasterEditorInputs in, MainView& main, MainLife& life,
                             Dialogs& dialogs, MasterEditorView& view)
    : in_(in), main_(main), life_(life), dialogs_(dialogs), v_(view) {}

void TMasterEditor::Open() {
    if (in_.Logg.LogOpen)
        main_.setText(Field::edCall, "");
    life_.DisableActions();
    try {
        in_.Master.OpenMasterTable(dialogs_);
    } catch (const TDbfError& e) {
        dialogs_.message(e.what(), DlgKind::Error, DlgButtons::Ok);
        life_.EnableActions();
        return;
    }
    v_.showWindow();
}

void TMasterEditor::FormActivate() {
    searchColumn_ = -1;
    TitleClick(0);
    v_.focusSearch();
    v_.setRecordCount(in_.Master.tblMTMaster.RecordCount());
}

void TMasterEditor::TitleClick(int column) {
    if (column < 0 || column >= static_cast<int>(MasterEditorColumns.size()))
        return;
    for (std::size_t c = 0; c < MasterEditorColumns.size(); ++c)
        v_.setColumnTitle(static_cast<int>(c), MasterEditorColumns[c].Caption, false);
    // The same column again turns the order round; another one starts ascending.
    descending_ = column == searchColumn_ && !descending_;
    searchColumn_ = column;
    const TMasterColumn& chosen = MasterEditorColumns[static_cast<std::size_t>(column)];
    try {
        in_.Master.SortBy(chosen.Field, descending_, dialogs_);
    } catch (const TDbfError& e) {
        dialogs_.message(e.what(), DlgKind::Error, DlgButtons::Ok);
        return;
    }
    v_.setColumnTitle(column, std::string(descending_ ? "<" : ">") + std::string(chosen.Caption),
                      true);
    v_.setSearchCaption(chosen.Caption);
    ApplySearch();
    v_.focusSearch();
}

void TMasterEditor::SearchChanged(std::string_view text) {
    search_ = std::string(text);
    ApplySearch();
}

void TMasterEditor::RangeClicked(bool ticked) {
    ranged_ = ticked;
    ApplySearch();
}

void TMasterEditor::ApplySearch() {
    TMemTable& table = in_.Master.tblMTMaster;
    if (!table.Active() || searchColumn_ < 0)
        return;
    if (ranged_ && !search_.empty()) {
        const std::string top = search_ + "Z";
        if (descending_)
            table.SetRange(top, search_);
        else
            table.SetRange(search_, top);
        return;
    }
    table.CancelRange();
    if (search_.empty())
        return;
    const int field =
        table.FieldIndex(MasterEditorColumns[static_cast<std::size_t>(searchColumn_)].Field);
    for (int r = 0; r < table.RecordCount(); ++r) {
        const std::string value =
            ValueText(table.RowAt(r)->Values[static_cast<std::size_t>(field)], TFieldType::String);
        if (strncasecmp(value.c_str(), search_.c_str(), search_.size()) == 0) {
            table.MoveTo(r);
            v_.showCurrentRow();
            return;
        }
    }
}

void TMasterEditor::LocatorExit(std::string_view text) {
    TMemTable& table = in_.Master.tblMTMaster;
    const bool editing =
        table.State() == TDataSetState::Edit || table.State() == TDataSetState::Insert;
    if (text.size() != 6 && editing) {
        table.SetText("QRB", "");
        table.SetText("Baring", "");
    }
    if (!IsValidLocator(text) || !table.Edit())
        return;
    CalcQrbQtf(in_.Locator, Trim(in_.OwnLocator), text);
    table.SetText("QRB", WholeText(in_.Locator.Qrb));
    table.SetText("Baring", WholeText(in_.Locator.Qtf));
}

void TMasterEditor::CloseClick() {
    TMemTable& table = in_.Master.tblMTMaster;
    const bool pending =
        table.State() == TDataSetState::Edit || table.State() == TDataSetState::Insert;
    if (table.RecordCount() > 0 && pending) {
        const bool save = dialogs_.message("Spara ändringar?", DlgKind::Confirmation,
                                           DlgButtons::YesCancel) == DlgResult::Yes;
        // A change the file refused stays in the window rather than being thrown away.
        if (save && !table.Post())
            return;
        if (!save)
            table.Cancel();
    }
    in_.Master.SortByCall();
    v_.closeWindow();
}

void TMasterEditor::FormClose() {
    v_.setSearchText("");
    in_.Master.tblMTMaster.CancelRange();
    searchColumn_ = -1;
    descending_ = false;
    life_.EnableActions();
}

} // namespace tarvo
