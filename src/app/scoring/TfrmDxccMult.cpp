/*
 * Builds the worked-countries window on TWorkedToolWindow: a count row, a group of continent radio
 * buttons and a Font command. A click on a button filters the rows through ShowContinent and
 * recounts them. The count is refreshed at construction and on every show.
 */
#include "scoring/TfrmDxccMult.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace tarvo {

namespace {

constexpr std::array<TWorkedColumn, 14> DxccColumns{{
    {"Prefix", "Pfx Area"},
    {"Country", "Country"},
    {"160", "160"},
    {"80", "80"},
    {"40", "40"},
    {"20", "20"},
    {"15", "15"},
    {"10", "10"},
    {"6", "6"},
    {"2", "2"},
    {"07", "07"},
    {"02", "02"},
    {"AdifNr", "AdifNr"},
    {"Continent", "Continent"},
}};

// Four buttons per grid row: button i goes to row i/4, column i%4.
constexpr int ContinentColumns = 4;

} // namespace

TfrmDxccMult::TfrmDxccMult(TDataSet& tblWkdDxcc, ProfileFile profile, QWidget* parent)
    : TWorkedToolWindow("frmDxccMult", "Körda Dxcc", tblWkdDxcc, DxccColumns, "DxccGrid",
                        DxccMultLayout, std::move(profile), parent) {
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Unika Dxcc : "), this));
    lblUnikaDx_ = new QLabel(this);
    lblUnikaDx_->setObjectName("lblUnikaDx");
    lblUnikaDx_->setAccessibleName(QStringLiteral("Unika Dxcc"));
    countRow->addWidget(lblUnikaDx_);
    countRow->addStretch(1);
    body()->addLayout(countRow);

    auto* box = new QGroupBox(QStringLiteral("Visa kontinent"), this);
    box->setObjectName("GBox1");
    auto* items = new QGridLayout(box);
    continents_ = new QButtonGroup(this);
    // Ids run from 0 to AllContinents, and the last id is the extra "Alla" button. Each other
    // button takes the first two bytes of its Continents entry.
    for (int i = 0; i <= AllContinents; ++i) {
        const QString text =
            i < AllContinents ? QString::fromUtf8(Continents[i].data(), 2) : QStringLiteral("Alla");
        auto* item = new QRadioButton(text, box);
        continents_->addButton(item, i);
        items->addWidget(item, i / ContinentColumns, i % ContinentColumns);
    }
    // setChecked does not emit idClicked, so starting on "Alla" applies no filter.
    // showAllContinents in WkdMemos relies on "Alla" being the last button added.
    continents_->button(AllContinents)->setChecked(true);
    // The button id is passed on as the continent choice, so AllContinents stands for all of them.
    connect(continents_, &QButtonGroup::idClicked, this, [this](int item) {
        ShowContinent(model()->rows(), item);
        ShowCount();
    });
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(box);
    centred->addStretch(1);
    body()->addLayout(centred);

    AddCommand("Font", "Font", [this] { ChangeFont(); });
    // The layout is read only after every widget and command exists.
    ReadLayout();
    ShowCount();
}

void TfrmDxccMult::ShowCount() {
    // Counts the records of the rows the model wraps, so the count follows whatever ShowContinent
    // leaves in them.
    lblUnikaDx_->setText(QString::number(model()->rows().RecordCount()));
}

void TfrmDxccMult::showEvent(QShowEvent* event) {
    ShowCount();
    TWorkedToolWindow::showEvent(event);
}

} // namespace tarvo
