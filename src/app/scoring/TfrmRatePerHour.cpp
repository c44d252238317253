/*
 * Builds the "Rate per Hour" top-level window: a non-editable table view over a TRateTableModel.
 * The window owns the model as a member, so the model lives exactly as long as the window and its
 * view.
 */
#include "scoring/TfrmRatePerHour.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo {

TfrmRatePerHour::TfrmRatePerHour(TDataSet& tblRate, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(tblRate) {
    setObjectName("frmRatePerHour");
    setWindowTitle(QStringLiteral("Rate per Hour"));
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableView(this);
    grid_->setObjectName("RateGrid");
    grid_->setAccessibleName(QStringLiteral("Rate per timme"));
    // The model member is constructed before this body runs, so the view can take its address
    // here.
    grid_->setModel(&model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setDefaultSectionSize(44);
    layout->addWidget(grid_);
    resize(400, 560);
}

} // namespace tarvo
