/*
 * Sets up the multiplier grid window on TWorkedToolWindow with ten columns, a footer label and
 * three commands. Each time the window is shown, it reads its saved layout and then takes the
 * first-column title and the columns from the session. Each activation takes them again, so
 * session changes appear when the window next gains focus.
 */
#include "scoring/TMultForm.h"
#include "session/TSession.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace tarvo {

namespace {

// Column 0's title is replaced by TakeContest with the session's MultFirstColumn.
constexpr std::array<TWorkedColumn, 10> MuColumns{{
    {"Grid", "Grid", true},
    {"80", "80 m"},
    {"40", "40 m"},
    {"20", "20 m"},
    {"15", "15 m"},
    {"10", "10 m"},
    {"6", "6 m"},
    {"2", "2 m"},
    {"07", "70 cm"},
    {"02", "23 cm"},
}};

} // namespace

TMultForm::TMultForm(TDataSet& MU, const TSession& session, ProfileFile profile, QWidget* parent)
    : TWorkedToolWindow("MultForm", "MH Rutor", MU, MuColumns, "MuGrid", MultGridLayout,
                        std::move(profile), parent),
      s_(session) {
    lblUnikaLoc_ = new QLabel(QStringLiteral("Unika : "), this);
    lblUnikaLoc_->setObjectName("lblUnikaLoc");
    body()->addWidget(lblUnikaLoc_);
    // onRefresh stays empty until the owner sets it; until then the command does nothing.
    AddCommand("Uppdateralistan", "Uppdatera listan", [this] {
        if (onRefresh)
            onRefresh();
    });
    // The layout is saved only when ChangeFont reports that a font was chosen.
    AddCommand("Byttypsnitt", "Byt typsnitt", [this] {
        if (ChangeFont())
            SaveLayout();
    });
    AddCommand("Sparalge", "Spara läge och inställningarna", [this] { SaveLayout(); });
}

void TMultForm::setUnika(std::string_view text) {
    lblUnikaLoc_->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void TMultForm::TakeContest() {
    model()->setTitle(0, QString::fromStdString(s_.Display.MultFirstColumn));
    ApplyColumns(MultGridColsOnActivate(s_.ContestKind, s_.Logg));
}

void TMultForm::showEvent(QShowEvent* event) {
    // The saved layout is read first, so the contest's title and columns are applied over it.
    ReadLayout();
    TakeContest();
    TWorkedToolWindow::showEvent(event);
}

void TMultForm::changeEvent(QEvent* event) {
    // Reacting only when the window is now active skips the change event sent when it loses
    // activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        TakeContest();
    TWorkedToolWindow::changeEvent(event);
}

} // namespace tarvo
