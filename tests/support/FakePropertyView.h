#pragma once

#include "settings/PropertyView.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::test {

// Records the settings window's controls by name, as the window's form starts them:
// everything visible and enabled, nothing ticked, lists without a selection.
struct FakePropertyView final : PropertyView {
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, bool, std::less<>> checks;
    std::map<std::string, int, std::less<>> values;
    std::map<std::string, double, std::less<>> decimals;
    std::map<std::string, std::vector<std::string>, std::less<>> items;
    std::map<std::string, bool, std::less<>> enabled;
    std::map<std::string, bool, std::less<>> visible;
    std::map<std::string, PropColor, std::less<>> colors;
    std::map<std::string, std::string, std::less<>> captions;
    std::map<std::string, std::string, std::less<>> masks;
    std::map<std::string, bool, std::less<>> pagesVisible;
    std::map<std::string, bool, std::less<>> tabStops;
    std::optional<std::string> focus;
    std::string page;
    int closed = 0;

    template <typename Map, typename T>
    static T Get(const Map& m, std::string_view key, T fallback) {
        const auto it = m.find(key);
        return it == m.end() ? fallback : it->second;
    }

    std::string text(std::string_view c) const override { return Get(texts, c, std::string()); }
    void setText(std::string_view c, std::string_view t) override { texts[std::string(c)] = t; }
    bool checked(std::string_view c) const override { return Get(checks, c, false); }
    void setChecked(std::string_view c, bool on) override { checks[std::string(c)] = on; }
    int value(std::string_view c) const override { return Get(values, c, -1); }
    void setValue(std::string_view c, int v) override { values[std::string(c)] = v; }
    double decimal(std::string_view c) const override { return Get(decimals, c, 0.0); }
    void setDecimal(std::string_view c, double v) override { decimals[std::string(c)] = v; }
    void setItems(std::string_view c, const std::vector<std::string>& i) override {
        items[std::string(c)] = i;
        values[std::string(c)] = -1;
    }
    void setEnabled(std::string_view c, bool on) override { enabled[std::string(c)] = on; }
    bool isEnabled(std::string_view c) const { return Get(enabled, c, true); }
    void setVisible(std::string_view c, bool on) override { visible[std::string(c)] = on; }
    bool isVisible(std::string_view c) const override { return Get(visible, c, true); }
    void setColor(std::string_view c, PropColor color) override { colors[std::string(c)] = color; }
    PropColor color(std::string_view c) const { return Get(colors, c, PropColor::White); }
    void setFocus(std::string_view c) override { focus = std::string(c); }
    void selectText(std::string_view, int, int) override {}
    void setCaption(std::string_view c, std::string_view t) override {
        captions[std::string(c)] = t;
    }
    void setEditMask(std::string_view c, std::string_view m) override { masks[std::string(c)] = m; }
    void setPage(std::string_view p) override { page = p; }
    void setPageVisible(std::string_view p, bool on) override { pagesVisible[std::string(p)] = on; }
    void setTabStop(std::string_view c, bool on) override { tabStops[std::string(c)] = on; }
    void closeWindow() override { ++closed; }
};

} // namespace tarvo::test
