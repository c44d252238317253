#pragma once

#include "audio/AudioDevices.h"

namespace tarvo {

// PulseAudio's volume control, which serves PipeWire desktops as well.
class PavucontrolTool final : public VolumeTool {
public:
    bool Available() const override;
    std::string Package() const override { return "pavucontrol"; }
    bool Open(VolumePage page) override;
};

} // namespace tarvo
