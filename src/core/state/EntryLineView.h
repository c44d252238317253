#pragma once

#include "state/ViewNames.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Passive view of the entry line.
class EntryLineView {
public:
    virtual ~EntryLineView() = default;

    virtual void setText(Field f, std::string_view text) = 0;
    virtual std::string text(Field f) const = 0;
    virtual void setVisible(Field f, bool on) = 0;
    virtual void setEnabled(Field f, bool on) = 0;
    virtual void setReadOnly(Field f, bool on) = 0;
    virtual void setColor(Field f, FieldColor c) = 0;
    virtual void setTextColor(Field f, TextColor c) = 0;
    // The colour for a while, then the window colour again.
    virtual void flashColor(Field f, FieldColor c, int milliseconds) = 0;
    virtual void setLeft(Field f, int x) = 0;
    virtual void setWidth(Field f, int w) = 0;
    virtual void setTabStop(Field f, bool on) = 0;
    // The seven edit fields in Tab order, first to last.
    virtual void setTabOrder(const std::vector<Field>& order) = 0;
    virtual void setFocus(Field f) = 0;
    // The entry field that has the focus, if any.
    virtual std::optional<Field> focusedField() const = 0;
    // Lets the window handle what is pending (repaints, queued events) before going on.
    virtual void processEvents() = 0;
    // The callsigns of the master callsign list that match the callsign being typed.
    virtual void setMasterList(const std::vector<std::string>& calls) = 0;
};

} // namespace tarvo
