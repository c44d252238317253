/*
 * Presents the spot data set as an eight-column, flat, display-only table over TCursorModel's
 * rows. SpotColumns fixes each column's field name and header title. The constructor turns each
 * field name into the data set's field index once, and data reads every cell through those
 * indices.
 */
#include "spots/SpotTableModel.h"

#include "logstore/FieldTypes.h"

#include <array>
#include <string_view>

namespace tarvo {

namespace {

struct TSpotColumn {
    std::string_view Field;
    std::string_view Title;
};

// Column order here is the grid's order. For example, entry 3 is read from field "Bearing" and
// headed "Az. °".
constexpr std::array<TSpotColumn, 8> SpotColumns{{
    {"Band", "Ba"},
    {"Freq", "Freq"},
    {"Call", "Call"},
    {"Bearing", "Az. °"},
    {"Time", "Utc"},
    {"Spotter", "Spotter"},
    {"Dist", "Dist"},
    {"Country", "Cty"},
}};

} // namespace

TSpotTableModel::TSpotTableModel(TDataSet& spots, QObject* parent) : TCursorModel(spots, parent) {
    for (const TSpotColumn& c : SpotColumns)
        fields_.push_back(spots.FieldIndex(c.Field));
}

int TSpotTableModel::columnCount(const QModelIndex& parent) const {
    // A valid parent has no children, which keeps the model a flat table.
    return parent.isValid() ? 0 : static_cast<int>(SpotColumns.size());
}

QVariant TSpotTableModel::data(const QModelIndex& index, int role) const {
    // Only DisplayRole is answered; every other role gets an empty QVariant.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // fields_ has one entry per SpotColumns entry, so any column that checkIndex accepts has a
    // field.
    const int field = fields_[static_cast<std::size_t>(index.column())];
    const TFieldType type = rows().Table().FieldDefs()[static_cast<std::size_t>(field)].Type;
    const TValue& value = CellValue(index.row(), field);
    // Numbers sort as numbers in the grid.
    if (const auto* n = std::get_if<std::int32_t>(&value))
        return *n;
    // A value that is not a 32-bit integer is shown as the text ValueText makes for the field's
    // type.
    return QString::fromStdString(ValueText(value, type));
}

QVariant TSpotTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return {};
    const std::string_view title = SpotColumns[static_cast<std::size_t>(section)].Title;
    // fromUtf8 keeps the non-ASCII degree sign in the bearing title intact.
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

} // namespace tarvo
