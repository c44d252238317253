#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

enum class PropColor { White, Lime, Red };

// The settings window as its logic sees it: controls found by their names. Text boxes,
// memos and choice lists have a text (a choice list's shown text); tick boxes are
// checked; spin boxes, the track bar, lists and radio groups have a value (for lists and
// radio groups the item index, -1 for none); the AutoCQ pause is a decimal.
class PropertyView {
public:
    virtual ~PropertyView() = default;
    virtual std::string text(std::string_view control) const = 0;
    virtual void setText(std::string_view control, std::string_view text) = 0;
    virtual bool checked(std::string_view control) const = 0;
    virtual void setChecked(std::string_view control, bool on) = 0;
    virtual int value(std::string_view control) const = 0;
    virtual void setValue(std::string_view control, int value) = 0;
    virtual double decimal(std::string_view control) const = 0;
    virtual void setDecimal(std::string_view control, double value) = 0;
    // Replaces a list's items, keeping the shown text and selecting none.
    virtual void setItems(std::string_view control, const std::vector<std::string>& items) = 0;
    virtual void setEnabled(std::string_view control, bool on) = 0;
    virtual void setVisible(std::string_view control, bool on) = 0;
    virtual bool isVisible(std::string_view control) const = 0;
    virtual void setColor(std::string_view control, PropColor color) = 0;
    virtual void setFocus(std::string_view control) = 0;
    virtual void selectText(std::string_view control, int start, int length) = 0;
    virtual void setCaption(std::string_view control, std::string_view caption) = 0;
    virtual void setEditMask(std::string_view control, std::string_view mask) = 0;
    // Pages of the window and of the inner page control, by their names.
    virtual void setPage(std::string_view page) = 0;
    virtual void setPageVisible(std::string_view page, bool on) = 0;
    virtual void setTabStop(std::string_view control, bool on) = 0;
    virtual void closeWindow() = 0;
};

} // namespace tarvo
