#pragma once

#include "scoring/RateTableModel.h"

#include <QWidget>

class QTableView;

namespace tarvo {

// The window "Rate per Hour": a grid over the hourly rate table.
class TfrmRatePerHour : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRatePerHour(TDataSet& tblRate, QWidget* parent = nullptr);

    TRateTableModel& model() { return model_; }
    QTableView* grid() const { return grid_; }

private:
    TRateTableModel model_;
    QTableView* grid_ = nullptr;
};

} // namespace tarvo
