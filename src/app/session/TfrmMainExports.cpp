// The export commands of the main window and the editor window they show.
#include "export/Adif.h"
#include "export/CabrilloCommands.h"
#include "export/Edi.h"
#include "export/Lists.h"
#include "export/TfrmCabrillo.h"
#include "export/XmlPacket.h"
#include "mail/TfrmSendMail.h"
#include "scoring/ImportProgress.h"
#include "scoring/NacPanel.h"
#include "session/TfrmMain.h"
#include "settings/TfrmProperty.h"

#include <QLabel>

namespace tarvo {

void TfrmMain::BuildExports(const Deps& deps) {
    frmSendMail_ = new TfrmSendMail({session_.Logg, session_.ContestKind, session_.Station,
                                     profiles_, deps.secrets, dialogs_, deps.clock, deps.appFolder},
                                    this);
    frmCabrillo_ = new TfrmCabrillo(this);
    frmCabrillo_->onMail = [this] { frmSendMail_->OpenFromEditor(); };
    // Mailing needs an open log; opening and closing one switch it from here on.
    setMenuEnabled(MenuItem::mtsvessaseemail1, session_.Logg.LogOpen);
    cabrilloEditor_ =
        std::make_unique<TCabrilloEditor>(session_.Logg, *frmCabrillo_, dialogs_, deps.appFolder);
    frmCabrillo_->setLogic(*cabrilloEditor_);
    cabrilloCommands_ = std::make_unique<TCabrilloCommands>(TCabrilloCommands::Deps{
        session_.Logg, session_.ContestKind, session_.Score, session_.Sac, session_.Station, dm_,
        *this, *frmProperty_, *settings_, *cabrilloEditor_, *frmCabrillo_, dialogs_, deps.clock,
        deps.appFolder, [this] { frmSendMail_->OpenFromMenu(); }});
    frmProperty_->onButton3 = [this] { cabrilloCommands_->Button3Click(); };
    // Closing the editor lets the status bar run again for a log in real time.
    frmCabrillo_->onClosed = [this] {
        setTimerRunning(Timer::Status, session_.Logg.LogOpen && !session_.Logg.ManualEntry);
    };
}

bool TfrmMain::RunExportCommand(MenuItem m) {
    const auto show = [this](std::string_view caption) {
        return [this, caption](const std::vector<std::string>& lines) {
            cabrilloEditor_->Show(caption, lines);
        };
    };
    switch (m) {
    case MenuItem::Cabrillo2:
        cabrilloCommands_->Cabrillo2Click();
        return true;
    case MenuItem::mtsvessaseemail1:
        cabrilloCommands_->mtsvessaseemail1Click();
        return true;
    case MenuItem::EDI1:
        ExportEdi(dm_.Logg, session_.Logg, session_.Station, session_.NacPts,
                  frmProperty_->text("NacSoapMemo"),
                  pnlNAC_->label(NacLabel::tScore)->text().toStdString(), dialogs_,
                  show(EdiCaption));
        return true;
    case MenuItem::ADIF1:
        ADIF1Click(dm_.Logg, session_.Logg, session_.ContestKind, session_.Station, dialogs_,
                   *progress_);
        return true;
    case MenuItem::CSV2:
        CSV2Click(dm_.Logg, session_.Logg, dialogs_);
        return true;
    case MenuItem::ASCII2:
        ASCII2Click(dm_.Logg, session_.Logg, dialogs_);
        return true;
    case MenuItem::HTML1:
        HTML1Click(dm_.Logg, session_.Logg, dialogs_);
        return true;
    case MenuItem::XML1:
        XML1Click(dm_.Logg, session_.Logg, dialogs_);
        return true;
    default:
        return false;
    }
}

} // namespace tarvo
