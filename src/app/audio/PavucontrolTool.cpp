#include "audio/PavucontrolTool.h"

#include <QProcess>
#include <QStandardPaths>

namespace tarvo {

namespace {

constexpr const char* Program = "pavucontrol";

// The tool's tabs: 3 is the output devices, 4 the input devices.
QStringList Arguments(VolumePage page) {
    switch (page) {
    case VolumePage::Recording:
        return {"--tab=4"};
    case VolumePage::Playback:
        return {"--tab=3"};
    case VolumePage::Default:
        break;
    }
    return {};
}

} // namespace

bool PavucontrolTool::Available() const {
    return !QStandardPaths::findExecutable(Program).isEmpty();
}

bool PavucontrolTool::Open(VolumePage page) {
    const QString program = QStandardPaths::findExecutable(Program);
    return !program.isEmpty() && QProcess::startDetached(program, Arguments(page));
}

} // namespace tarvo
