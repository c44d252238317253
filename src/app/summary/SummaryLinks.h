/*
 * Adapts three callables to the summary's ActionListStates and SummaryMail interfaces. Each
 * override forwards its arguments unchanged to the callable given at construction. Each callable
 * must hold a target, since calling an empty std::function throws std::bad_function_call.
 */
#pragma once

#include "summary/Summary.h"

#include <functional>

namespace tarvo {

// The summary's reach into the main window: its action lists and the mail window.
class TSummaryLinks final : public ActionListStates, public SummaryMail {
public:
    TSummaryLinks(std::function<bool(ActionList)> active,
                  std::function<void(ActionList, bool)> setActive,
                  std::function<void(std::string_view)> openMail)
        : active_(std::move(active)), setActive_(std::move(setActive)),
          openMail_(std::move(openMail)) {}

    bool actionListActive(ActionList l) const override { return active_(l); }
    void setActionListActive(ActionList l, bool on) override { setActive_(l, on); }
    void OpenWithText(std::string_view text) override { openMail_(text); }

private:
    std::function<bool(ActionList)> active_;
    std::function<void(ActionList, bool)> setActive_;
    std::function<void(std::string_view)> openMail_;
};

} // namespace tarvo
