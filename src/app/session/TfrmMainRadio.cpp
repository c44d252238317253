// The main window's radio link: both radios' servers, the link that follows them and the
// rig panel that shows them.
#include "session/TfrmMain.h"

#include "radio/TfrmOmniFel.h"
#include "radio/TfrmRig.h"
#include "settings/TfrmProperty.h"

#include <QAction>

namespace tarvo {

// Radio control is made at start, as the rig panel is: a server not up yet only leaves
// its radio offline until it answers.
void TfrmMain::BuildRadio() {
    frmRig_ = new TfrmRig([this] { OpenRigDialog(); }, this);
    rigServers_.Start(session_.Station);
    rigLink_.CreateRigControl();
    connect(frmProperty_, &TfrmProperty::closed, this, [this] {
        if (!std::exchange(reconnectRigs_, false))
            return;
        // The radios let go of the servers before the servers are started anew.
        rigLink_.Disconnect();
        rigServers_.Start(session_.Station);
        rigLink_.CreateRigControl();
    });
}

std::unique_ptr<TRigctldRadio> TfrmMain::ConnectRadio(int radio, TRigctldRadio::Changed changed) {
    const TStationSettings& st = session_.Station;
    const auto r = static_cast<std::size_t>(radio - 1);
    return std::make_unique<TRigctldRadio>(TRigAddress{st.edRigHost[r], st.edRigPort[r]},
                                           std::chrono::milliseconds(st.edRigPoll),
                                           std::move(changed));
}

bool TfrmMain::RunRadioCommand(MenuItem m) {
    if (m != MenuItem::VisaRadiopanelen)
        return false;
    frmRig_->show();
    frmRig_->raise();
    return true;
}

// The rig panel's button: the radios' settings, after which radio control is on again and
// the radios are reached anew. Without rigctld and radio 1 the operator is told what to
// install.
void TfrmMain::OpenRigDialog() {
    if (!session_.RigCtrl.Rig1Online && !TRigServers::Installed()) {
        TfrmOmniFel(this).exec();
        return;
    }
    reconnectRigs_ = true;
    openSettings("sTabSheet1", {});
}

void TfrmMain::setRigLabel(int radio, RigLabel label, std::string_view text) {
    if (frmRig_ != nullptr)
        frmRig_->setRigLabel(radio, label, text);
}

} // namespace tarvo
