/*
 * Gathers every view interface the scoring drives into one object whose setters drop their input,
 * so the scoring's counting and log updates run unchanged. The two getters answer as if nothing
 * was ever set: a score label reads back as "0", and no grid cell has a colour of its own. Views
 * hands this same object out for each view slot of TScoringViews, with only the dialogs supplied
 * by the caller.
 */
#pragma once

#include "scoring/Scoring.h"

#include <optional>

namespace tarvo {

// Panels and windows that show nothing: for work without a screen (the command-line tool)
// and for tests that look at the log and the counters.
struct NullScoringViews : ScorePanelView,
                          NacPanelView,
                          NacMapView,
                          SacPanelView,
                          SacWorkedView,
                          StatusBarView,
                          WorkedListsView,
                          ProgressView,
                          NrauGridView,
                          NrauRateView,
                          NrauCountryListView,
                          RateView {
    void setScoreText(ScoreLabel, std::string_view) override {}
    // A label read back is the number "0", not empty text.
    std::string scoreText(ScoreLabel) const override { return "0"; }
    void setNacText(NacLabel, std::string_view) override {}
    void setDxDot(std::string_view) override {}
    void setSacText(SacLabel, std::string_view) override {}
    void setWorkedText(SacWorkedField, std::string_view) override {}
    void setButtonText(Button, std::string_view) override {}
    void setStatusPanel(int, std::string_view) override {}
    void showAllContinents() override {}
    void refreshWorkedLists() override {}
    void openProgress(std::string_view, int) override {}
    void setProgress(int) override {}
    void closeProgress() override {}
    void resetGrid(int, int) override {}
    void setCellText(int, int, std::string_view) override {}
    void setRowColor(int, std::uint32_t) override {}
    // Every cell reads as showing its row's colour, the state resetGrid leaves it in.
    std::optional<std::uint32_t> cellColor(int, int) const override { return std::nullopt; }
    void setCellColor(int, int, std::uint32_t) override {}
    void setRateText(NrauRateLabel, std::string_view) override {}
    void clearList() override {}
    void addListItem(std::string_view) override {}
    void setListVisible(bool) override {}
    void focusCall() override {}
    void lblL10(std::string_view) override {}
    void lbl10Rate(std::string_view) override {}
    void lblL60(std::string_view) override {}
    void lbl10QRate(std::string_view) override {}
    void lbl100QRate(std::string_view) override {}
    void showHourChart(const std::array<int, 24>&,
                       const std::array<std::string_view, 24>&) override {}

    // The same object fills every slot, the nested TSacViews included; the dialogs must come from
    // the caller, as this struct implements no dialog interface.
    TScoringViews Views(Dialogs& dialogs) {
        return {*this, *this, *this, TSacViews{*this, *this, *this, *this, *this, dialogs},
                *this, *this, *this, *this};
    }
};

} // namespace tarvo
