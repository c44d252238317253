/*
 * Builds the worked-before grid: a band header row, then for each Line a caption, a wide name box
 * and five narrow band boxes. Each box is stored in fields_ under its SacWorkedField, and
 * setWorkedText writes a box by that key.
 */
#include "scoring/SacWorkedFields.h"

#include "scoring/PanelCells.h"

#include <QGridLayout>
#include <QLabel>

#include <array>

namespace tarvo {

namespace {

// Describes one grid row: its caption, the field and object name of the name box, and the five
// band boxes from 80 to 10 m paired with their object names.
struct Line {
    const char* Caption;
    SacWorkedField Name;
    const char* NameText;
    std::array<std::pair<SacWorkedField, const char*>, 5> Bands;
};

const std::array<Line, 2> Lines{{
    {"Tidigare QSO med ",
     SacWorkedField::b_Call,
     "b_Call",
     {{{SacWorkedField::b_80, "b_80"},
       {SacWorkedField::b_40, "b_40"},
       {SacWorkedField::b_20, "b_20"},
       {SacWorkedField::b_15, "b_15"},
       {SacWorkedField::b_10, "b_10"}}}},
    {"Band multiplier",
     SacWorkedField::wCountry,
     "wCountry",
     {{{SacWorkedField::w80, "w80"},
       {SacWorkedField::w40, "w40"},
       {SacWorkedField::w20, "w20"},
       {SacWorkedField::w15, "w15"},
       {SacWorkedField::w10, "w10"}}}},
}};

// These header texts follow the same order as each Line's Bands, so grid column c shows
// Bands[c-2].
constexpr std::array<const char*, 5> Bands{"80", "40", "20", "15", "10"};

QLabel* Box(const char* name, const QString& accessible, QWidget* parent) {
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    box->setAlignment(Qt::AlignCenter);
    box->setAccessibleName(accessible);
    return box;
}

} // namespace

TSacWorkedFields::TSacWorkedFields(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlSacWorked");
    auto* grid = new QGridLayout(this);
    for (std::size_t b = 0; b < Bands.size(); ++b)
        grid->addWidget(new QLabel(Q(Bands[b]), this), 0, static_cast<int>(b) + 2, Qt::AlignCenter);
    int row = 1;
    for (const Line& line : Lines) {
        const QString caption = Q(line.Caption);
        grid->addWidget(new QLabel(caption, this), row, 0);
        // trimmed() drops the trailing space of "Tidigare QSO med " from the accessible names.
        QLabel* name = Box(line.NameText, caption.trimmed(), this);
        name->setMinimumWidth(120);
        fields_[line.Name] = name;
        grid->addWidget(name, row, 1);
        // Column 0 holds the caption, column 1 the name box, and band boxes start at column 2. For
        // example, w20 lands in column 4 with the accessible name "Band multiplier 20".
        int column = 2;
        for (const auto& [id, objectName] : line.Bands) {
            QLabel* box = Box(objectName, caption.trimmed() + ' ' + Q(Bands[column - 2]), this);
            box->setFixedWidth(28);
            fields_[id] = box;
            grid->addWidget(box, row, column++);
        }
        ++row;
    }
    // The stretch goes to column 7, just after the last band box, so the boxes keep their fixed
    // widths.
    grid->setColumnStretch(static_cast<int>(Bands.size()) + 2, 1);
}

void TSacWorkedFields::setWorkedText(SacWorkedField field, std::string_view text) {
    // at() throws for any field that no Line registers.
    fields_.at(field)->setText(Q(text));
}

} // namespace tarvo
