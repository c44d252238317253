/*
 * Sets up the worked-stations window on TWorkedToolWindow with fourteen columns, a footer label
 * and four commands. The owner supplies the refresh and clear callbacks. The layout is read once,
 * at the end of construction, after every command exists.
 */
#include "scoring/TfrmWkdStns.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace tarvo {

namespace {

// Every column is centred, and the four P columns also carry the flag that TWorkedTableModel shows
// in bold blue.
constexpr std::array<TWorkedColumn, 14> WsColumns{{
    {"Call", "Call", true},
    {"P1_40", "40-1", true, true},
    {"P1_80", "80-1", true, true},
    {"P2_40", "40-2", true, true},
    {"P2_80", "80-2", true, true},
    {"80", "80", true},
    {"40", "40", true},
    {"20", "20", true},
    {"15", "15", true},
    {"10", "10", true},
    {"6", "6", true},
    {"2", "2", true},
    {"07", "07", true},
    {"02", "02", true},
}};

} // namespace

TfrmWkdStns::TfrmWkdStns(TDataSet& tblWS, ProfileFile profile, QWidget* parent)
    : TWorkedToolWindow("frmWkdStns", "Körda Stationer", tblWS, WsColumns, "WsGrid", WkdGridLayout,
                        std::move(profile), parent) {
    lblUnikaCall_ = new QLabel(QStringLiteral("Unika : 0"), this);
    lblUnikaCall_->setObjectName("lblUnikaCall");
    body()->addWidget(lblUnikaCall_);
    // The action is hidden but still exists, so it can only be triggered from code.
    AddCommand("Rensabortalla", "Rensa bort alla", [this] {
        if (onClearAll)
            onClearAll();
    })->setVisible(false);
    AddCommand("Uppdateralistan", "Uppdatera listan", [this] {
        if (onRefresh)
            onRefresh();
    });
    // The layout is saved only when ChangeFont reports that a font was chosen.
    AddCommand("Byttypsnitt", "Byt teckenssnitt", [this] {
        if (ChangeFont())
            SaveLayout();
    });
    AddCommand("Sparalge", "Spara läge och inställningarna", [this] { SaveLayout(); });
    ReadLayout();
}

void TfrmWkdStns::setUnika(std::string_view text) {
    lblUnikaCall_->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

} // namespace tarvo
