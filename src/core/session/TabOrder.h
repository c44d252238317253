#pragma once

#include "state/MainView.h"

#include <algorithm>
#include <vector>

namespace tarvo {

// Tab order of the seven entry fields. Giving a field a position moves it there and
// shifts the fields in between, as a form's TabOrder property does.
class TTabOrder {
public:
    TTabOrder() { Reset(); }

    void Reset() { order_.assign(std::begin(EntryFields), std::end(EntryFields)); }

    void Set(Field f, int index) {
        std::erase(order_, f);
        const auto at = std::clamp<std::ptrdiff_t>(index, 0, std::ssize(order_));
        order_.insert(order_.begin() + at, f);
    }

    const std::vector<Field>& Order() const { return order_; }

private:
    std::vector<Field> order_;
};

} // namespace tarvo
