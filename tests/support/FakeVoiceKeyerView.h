#pragma once

#include "audio/VoiceKeyer.h"

#include <map>
#include <string>
#include <vector>

namespace tarvo::test {

// TfrmVoiceKeyer as a record of what the keyer showed, starting as the form does.
struct FakeVoiceKeyerView final : VoiceKeyerView {
    std::map<VKControl, bool> enabled;
    bool playButtons = true;
    std::string pauseCaption = "Paus";
    std::string waveFile;
    std::map<int, std::string> slots;
    std::map<VKBox, bool> checks;
    std::vector<std::string> formats;
    int formatIndex = -1;
    int level = 0;
    std::string position;
    std::map<VKSlider, int> sliders;
    std::map<VKSlider, bool> slidersEnabled;
    bool volumeTool = true;
    std::string volumeToolHint;

    void setEnabled(VKControl c, bool on) override { enabled[c] = on; }
    void setPlayButtonsEnabled(bool on) override { playButtons = on; }
    void setPauseCaption(std::string_view c) override { pauseCaption = c; }
    void setWaveFile(std::string_view t) override { waveFile = t; }
    void setSlot(int n, std::string_view t) override { slots[n] = t; }
    void setChecked(VKBox b, bool on) override { checks[b] = on; }
    void setFormats(const std::vector<std::string>& c, int index) override {
        formats = c;
        formatIndex = index;
    }
    void setLevel(int percent) override { level = percent; }
    void setPosition(std::string_view t) override { position = t; }
    void setSlider(VKSlider s, int p) override { sliders[s] = p; }
    void setSliderEnabled(VKSlider s, bool on) override { slidersEnabled[s] = on; }
    void setVolumeToolAvailable(bool on, std::string_view hint) override {
        volumeTool = on;
        volumeToolHint = hint;
    }
};

// The main window's two lamps.
struct FakeLamps final : CwKeysView {
    std::vector<std::pair<Lamp, int>> painted;
    void setLampColor(Lamp lamp, int color) override { painted.emplace_back(lamp, color); }
    std::string focusedControl() const override { return "edCall"; }
    bool logGridEditing() const override { return false; }
    void setMemoriesVisible(bool) override {}
    bool memoriesVisible() const override { return false; }
    void showSpeedWindow() override {}
    void setKeyerOff(bool) override {}
};

} // namespace tarvo::test
