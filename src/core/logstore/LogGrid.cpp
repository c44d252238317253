#include "logstore/LogGrid.h"

#include "text/Text.h"

namespace tarvo {

int GridField(const TDataSet& ds, int column) {
    return ds.FieldIndex(LogGridColumns.at(static_cast<std::size_t>(column)).Field);
}

std::string GridText(const TDataSet& ds, int field, const TValue& value) {
    if (const auto* d = std::get_if<double>(&value))
        return FormatDecimal(*d, 2);
    return ValueText(value, ds.Table().FieldDefs()[static_cast<std::size_t>(field)].Type);
}

std::string GridCellText(const TDataSet& ds, int recNo, int column) {
    const int field = GridField(ds, column);
    return field < 0 ? std::string() : GridText(ds, field, ds.CellValue(recNo, field));
}

TLogGrid::TLogGrid(TDM1& dm, TLogStore& store, const ContestKindCode& kind, Dialogs& dialogs,
                   MainView& view, LogEvents& events)
    : dm_(dm), store_(store), kind_(kind), dialogs_(dialogs), view_(view), events_(events) {}

bool TLogGrid::SetCell(int recNo, int column, std::string_view text) {
    TDataSet& log = dm_.Logg;
    const int field = log.FieldIndex(LogGridColumns.at(static_cast<std::size_t>(column)).Field);
    if (field < 0) // an old log may lack the later fields
        return false;
    if (log.State() == TDataSetState::Edit && !log.IsEditing(recNo))
        Confirm();
    if (log.State() != TDataSetState::Edit && !(log.MoveTo(recNo) && log.Edit()))
        return false;
    if (log.Table().FieldDefs()[static_cast<std::size_t>(field)].Type == TFieldType::Date &&
        !ParseValue(text, TFieldType::Date))
        return log.SetValue(field, TValue{}); // not a date: the check on Enter says so
    return log.SetText(field, text);
}

void TLogGrid::Confirm() {
    TDataSet& log = dm_.Logg;
    if (log.State() != TDataSetState::Edit)
        return;
    if (!store_.ValidateChanges()) {
        store_.PostOldValues();
        store_.SaveLogFile();
        return;
    }
    log.Post();
    if (kind_ != ckPortabel && kind_ != ckSLTest)
        events_.RecalculateLog();
    store_.SaveLogFile();
}

void TLogGrid::Cancel() {
    dm_.Logg.Cancel();
    if (view_.isPanelEnabled(Panel::pnlEntry))
        view_.setFocus(Field::edCall);
}

void TLogGrid::DeleteRow(int recNo) {
    if (!dm_.Logg.MoveTo(recNo))
        return;
    if (dialogs_.message("Bekräfta borttagning?", DlgKind::Confirmation, DlgButtons::OkCancel,
                         "Borttagning av QSO") != DlgResult::Ok)
        return;
    dm_.Logg.Delete();
    events_.ShowNextSerial();
}

} // namespace tarvo
