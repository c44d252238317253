#pragma once

#include "scoring/ScorePanel.h"

#include <map>
#include <string>

namespace tarvo::test {

// The MT score panel as text per label.
struct RecordingPanel : ScorePanelView {
    void setScoreText(ScoreLabel label, std::string_view text) override {
        labels[label] = std::string(text);
    }
    std::string scoreText(ScoreLabel label) const override {
        return labels.contains(label) ? labels.at(label) : "";
    }
    std::map<ScoreLabel, std::string> labels;
};

} // namespace tarvo::test
