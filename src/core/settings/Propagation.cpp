#include "settings/Propagation.h"

#include "layout/TLayout.h"
#include "platform/IniFile.h"
#include "settings/Profile.h"

namespace tarvo {

namespace {

constexpr std::string_view Section = "PRP";

} // namespace

TPropagation::TPropagation(TLogg& logg, std::function<void()> resetReports, PropagationView& view,
                           Dialogs& dialogs, std::function<std::filesystem::path()> profile)
    : logg_(logg), resetReports_(std::move(resetReports)), view_(view), dialogs_(dialogs),
      profile_(std::move(profile)) {}

void TPropagation::FormShow() {
    const TIniFile ini(profile_());
    TLayout layout;
    ReadLayoutSection(ini, Section, layout);
    const TPropPlace place{ini.ReadInteger(Section, "Index", TPropPlace{}.Index), layout.PRP.Top,
                           layout.PRP.Left, layout.PRP.Width};
    view_.showPlace(place);
    // The item ticked is the mode in force, as choosing it would make it.
    rgPropClick(place.Index);
}

void TPropagation::rgPropClick(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(PropModes)))
        return;
    logg_.PropMode = PropModes[static_cast<std::size_t>(index)];
    resetReports_();
}

void TPropagation::FormClose() {
    const std::filesystem::path profile = profile_();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(profile, ec))
        return;
    TIniFile ini(profile);
    const TPropPlace p = view_.place();
    ini.WriteInteger(Section, "Index", p.Index);
    TLayout layout;
    layout.PRP = {p.Top, p.Left, p.Width};
    WriteLayoutSection(ini, Section, layout);
    if (!ini.UpdateFile().empty())
        dialogs_.message("Kunde inte spara inifilen!", DlgKind::Error, DlgButtons::Ok);
}

} // namespace tarvo
