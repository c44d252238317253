// The main window's cluster spots: the spot socket, the spot grid beside the log and the
// band filter's window.
#include "session/TfrmMain.h"

#include "spots/ClusGridView.h"
#include "spots/TfrmSpotBands.h"

#include <QAction>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include <iostream>

namespace tarvo {

namespace fs = std::filesystem;

QWidget* TfrmMain::BuildSpotPanel(QWidget* parent) {
    spots_ =
        std::make_unique<TSpotCommands>(session_, *this, dialogs_, dm_.tblSpots, &rigLink_, [this] {
            return profiles_.ProfileExists() ? profiles_.ProfilePath() : fs::path();
        });
    spotModel_ = std::make_unique<TSpotTableModel>(dm_.tblSpots);
    auto* panel = new QWidget(parent);
    panel->setObjectName("pnlCluster");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    ClusGrid_ = new TClusGridView(*spotModel_, panel);
    layout->addWidget(ClusGrid_);
    panels_[Panel::pnlCluster] = panel;
    panel->hide();

    frmSpotBands_ = new TfrmSpotBands(this);
    frmSpotBands_->onSetSpotBands = [this](const TSpotBands::Ticks& ticks) {
        spots_->SetSpotBands(ticks);
    };
    ClusGrid_->onDoubleClick = [this](int recNo) { spots_->ClusGridDblClick(recNo); };
    ClusGrid_->onClearAll = [this] { spots_->RensaAlla(); };
    ClusGrid_->onShowFilter = [this] {
        frmSpotBands_->ShowTicks(spots_->ProfileTicks());
        frmSpotBands_->show();
        frmSpotBands_->raise();
    };
    contests_.SetContestChosen([this] { spots_->LoadSpotBandsForContest(); });
    return panel;
}

// Spots come as datagrams from the companion; without the socket the program runs on
// without spots.
void TfrmMain::ListenForSpots() {
    const TSpotSocketPlace place = SpotSocketPlace(std::nullopt);
    if (!place.Error.empty()) {
        std::cerr << "tarvo: inga spots: " << place.Error << "\n";
        return;
    }
    if (spotReceiver_.Bind(place.Path) != TSpotReceiver::Bound::Yes) {
        std::cerr << "tarvo: inga spots: " << spotReceiver_.Error() << "\n";
        return;
    }
    spotSocket_ = place.Path;
    auto* notifier = new QSocketNotifier(spotReceiver_.Fd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { ReceiveSpots(); });
}

void TfrmMain::ReceiveSpots() {
    while (const auto datagram = spotReceiver_.Receive()) {
        const TSpotReceipt receipt = spots_->Intake().Receive(*datagram);
        // Outside input never stops the operator with a box.
        if (receipt.Outcome == SpotOutcome::Refused)
            std::cerr << "tarvo: spot avvisad: " << receipt.Message << "\n";
    }
}

bool TfrmMain::RunSpotCommand(MenuItem m) {
    if (m != MenuItem::Cluster1)
        return false;
    spots_->Cluster1Click(actions_.at(MenuItem::Cluster1)->isChecked());
    return true;
}

} // namespace tarvo
