#pragma once

#include "export/Adif.h"
#include "scoring/SacScoring.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace tarvo {

// The small window "Import progress" (`TfrmImport`): a text and a bar. The Cabrillo
// import shows it with its own text; a recalculation borrows it with another text, which
// closing takes away again.
class TImportProgress : public QDialog, public ProgressView, public AdifProgressView {
    Q_OBJECT
public:
    explicit TImportProgress(QWidget* parent = nullptr);

    QLabel* text() const { return label_; }
    QProgressBar* bar() const { return bar_; }

    void openProgress(std::string_view text, int steps) override;
    void setProgress(int done) override;
    void closeProgress() override;
    // The ADIF export drives the window directly.
    std::string labelText() const override;
    void setLabelText(std::string_view text) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    void showWindow() override;
    void closeWindow() override;

private:
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QString ownText_;
    bool borrowed_ = false;
    int shownPercent_ = -1;
};

} // namespace tarvo
