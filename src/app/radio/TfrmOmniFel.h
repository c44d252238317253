#pragma once

#include <QDialog>

namespace tarvo {

// Told when radio 1 cannot be reached and no rigctld is installed.
class TfrmOmniFel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOmniFel(QWidget* parent = nullptr);
};

} // namespace tarvo
