#pragma once

#include "state/MainView.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarvo::test {

// Records what the logic asks of the main window. Controls start as the window's form
// has them: fields visible and enabled, nothing ticked.
struct FakeMainView final : MainView {
    struct FieldState {
        std::string text;
        bool visible = true;
        bool enabled = true;
        bool readOnly = false;
        bool tabStop = true;
        FieldColor color = FieldColor::Window;
        TextColor textColor = TextColor::Blue;
        // The colour flashed last, and for how long.
        std::optional<std::pair<FieldColor, int>> flash;
        int left = -1;
    };
    struct MenuState {
        bool enabled = true;
        bool checked = false;
        bool visible = true;
        std::string caption;
    };

    std::map<Field, FieldState> fields;
    std::vector<Field> tabOrder{std::begin(EntryFields), std::end(EntryFields)};
    std::map<MenuItem, MenuState> menus;
    std::map<Tab, bool> tabVisible;
    std::map<Tab, std::string> tabCaption;
    // The form hides the panels of the contests other than MT.
    std::map<Panel, bool> panels{{Panel::pnlNAC, false},
                                 {Panel::pnlSAC, false},
                                 {Panel::pnlSacRate, false},
                                 {Panel::pnlNrauRate, false},
                                 {Panel::MasterLV, false}};
    std::map<Panel, bool> panelEnabled;
    std::map<Button, std::string> buttons;
    std::map<Label, std::string> labels;
    std::map<int, std::string> statusPanels;
    std::map<Timer, bool> timers;
    std::map<ActionList, bool> actionLists;
    bool entryAtTop = false;
    std::optional<Field> focus;
    std::vector<std::string> settingsOpened;
    int closeRequests = 0;
    int eventsProcessed = 0;
    std::vector<std::string> masterList;

    // Fields that Tab visits, in order.
    std::vector<Field> TabChain() const {
        std::vector<Field> chain;
        for (Field f : tabOrder) {
            const FieldState& s = fields.count(f) ? fields.at(f) : FieldState{};
            if (s.visible && s.enabled && s.tabStop)
                chain.push_back(f);
        }
        return chain;
    }

    void setText(Field f, std::string_view t) override { fields[f].text = t; }
    std::string text(Field f) const override {
        return fields.count(f) ? fields.at(f).text : std::string();
    }
    void setVisible(Field f, bool on) override { fields[f].visible = on; }
    void setEnabled(Field f, bool on) override { fields[f].enabled = on; }
    void setReadOnly(Field f, bool on) override { fields[f].readOnly = on; }
    void setColor(Field f, FieldColor c) override { fields[f].color = c; }
    void setTextColor(Field f, TextColor c) override { fields[f].textColor = c; }
    void flashColor(Field f, FieldColor c, int ms) override { fields[f].flash = {c, ms}; }
    void setLeft(Field f, int x) override { fields[f].left = x; }
    void setWidth(Field, int) override {}
    void setTabStop(Field f, bool on) override { fields[f].tabStop = on; }
    void setTabOrder(const std::vector<Field>& order) override { tabOrder = order; }
    void setFocus(Field f) override { focus = f; }
    std::optional<Field> focusedField() const override { return focus; }
    void processEvents() override { ++eventsProcessed; }
    void setMasterList(const std::vector<std::string>& calls) override { masterList = calls; }
    void setButtonText(Button b, std::string_view t) override { buttons[b] = t; }
    void setStatusPanel(int i, std::string_view t) override { statusPanels[i] = t; }
    void setMenuEnabled(MenuItem m, bool on) override { menus[m].enabled = on; }
    void setMenuChecked(MenuItem m, bool on) override { menus[m].checked = on; }
    void setMenuVisible(MenuItem m, bool on) override { menus[m].visible = on; }
    void setMenuCaption(MenuItem m, std::string_view c) override { menus[m].caption = c; }
    std::string menuCaption(MenuItem m) const override {
        return menus.count(m) ? menus.at(m).caption : std::string();
    }
    bool menuChecked(MenuItem m) const override { return menus.count(m) && menus.at(m).checked; }
    void setTabVisible(Tab t, bool on) override { tabVisible[t] = on; }
    void setTabCaption(Tab t, std::string_view c) override { tabCaption[t] = c; }
    void setPanelVisible(Panel p, bool on) override { panels[p] = on; }
    bool panelVisible(Panel p) const override { return !panels.count(p) || panels.at(p); }
    void setPanelEnabled(Panel p, bool on) override { panelEnabled[p] = on; }
    bool isPanelEnabled(Panel p) const override {
        const auto it = panelEnabled.find(p);
        return it == panelEnabled.end() || it->second;
    }
    void setEntryPanelAtTop(bool top) override { entryAtTop = top; }
    void setLabelText(Label l, std::string_view t) override { labels[l] = t; }
    void setTimerRunning(Timer t, bool on) override { timers[t] = on; }
    bool timerRunning(Timer t) const override { return timers.count(t) && timers.at(t); }
    void setActionListActive(ActionList l, bool on) override { actionLists[l] = on; }
    void closeWindow() override { ++closeRequests; }
    void openSettings(std::string_view page, std::string_view control) override {
        settingsOpened.push_back(std::string(page) + "/" + std::string(control));
    }
};

} // namespace tarvo::test
