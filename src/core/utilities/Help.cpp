#include "utilities/Help.h"

#include "state/Version.h"

#include <system_error>

namespace tarvo {

THelp::THelp(HelpView& view, Dialogs& dialogs, std::filesystem::path helpFolder)
    : view_(view), dialogs_(dialogs), folder_(std::move(helpFolder)) {}

void THelp::FormShow() {
    LoadHelp(HelpTopic::Start);
}

void THelp::LoadHelp(HelpTopic topic) {
    const char* fileName = "";
    for (const HelpButtonDef& b : HelpButtons)
        if (b.topic == topic)
            fileName = b.file;
    const std::filesystem::path file = folder_ / fileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        dialogs_.message("Hjälpfil finns inte på sin plats!", DlgKind::Error, DlgButtons::Ok);
        return;
    }
    view_.showHelpFile(file);
    shown_ = file;
    view_.setCaption("Tarvo " + std::string(VersionText));
}

} // namespace tarvo
