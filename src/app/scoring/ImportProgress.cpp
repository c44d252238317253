/*
 * Drives the progress window for two kinds of caller. The ProgressView calls open, step and close
 * the window around a borrowed label text, and closing puts the label's own text back. The
 * AdifProgressView calls set the text, range and position directly. Both share the same label and
 * bar, and setPosition goes through setProgress, so its repaints are limited in the same way.
 */
#include "scoring/ImportProgress.h"

#include "scoring/PanelCells.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tarvo {

TImportProgress::TImportProgress(QWidget* parent) : QDialog(parent) {
    setObjectName("frmImport");
    setWindowTitle(QStringLiteral("Import progress"));
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(QStringLiteral("Importering av Cabrillo logg"), this);
    label_->setObjectName("sLabel1");
    layout->addWidget(label_);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("PrgBarImport");
    bar_->setAccessibleName(QStringLiteral("Förlopp"));
    layout->addWidget(bar_);
    setMinimumWidth(320);
}

void TImportProgress::openProgress(std::string_view text, int steps) {
    // Only the first open of a run saves the label's own text. A second open before close must not
    // save the borrowed text as if it were the label's own.
    if (!borrowed_)
        ownText_ = label_->text();
    borrowed_ = true;
    label_->setText(Q(text));
    bar_->setRange(0, steps);
    bar_->setValue(0);
    // Reset to 0 so that the first step of a new run repaints once its percentage moves off zero.
    shownPercent_ = 0;
    show();
}

void TImportProgress::setProgress(int done) {
    bar_->setValue(done);
    // The work runs on this thread, so the bar is painted at once; once per percent is
    // enough for the eye and keeps a long log fast.
    const int span = bar_->maximum() - bar_->minimum();
    // A bar of 0..500 at 7 gives 1 percent. An empty range counts as 100, which still differs from
    // the 0 set at open and so repaints once.
    const int percent = span > 0 ? (bar_->value() - bar_->minimum()) * 100 / span : 100;
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        bar_->repaint();
    }
}

void TImportProgress::closeProgress() {
    if (borrowed_)
        label_->setText(ownText_);
    borrowed_ = false;
    hide();
}

std::string TImportProgress::labelText() const {
    return label_->text().toStdString();
}

void TImportProgress::setLabelText(std::string_view text) {
    label_->setText(Q(text));
}

// The minimum is reset to 0 here, whatever an earlier open set.
void TImportProgress::setMaximum(int maximum) {
    bar_->setRange(0, maximum);
}

void TImportProgress::setPosition(int position) {
    setProgress(position);
}

void TImportProgress::showWindow() {
    show();
}

void TImportProgress::closeWindow() {
    hide();
}

} // namespace tarvo
