#pragma once

#include "session/MainView.h"
#include "session/TSession.h"
#include "session/TabOrder.h"

namespace tarvo {

// Lays out the entry line and the contest-specific parts of the window for the active
// contest code.
class TEntryLayout {
public:
    TEntryLayout(TSession& session, MainView& view) : s_(session), v_(view) {}

    void SetInputs();

private:
    void LayoutEightyForty();
    void LayoutNac();
    void LayoutSac();
    void SetMultLabels(const char* title, const char* menuCaption, const char* firstColumn);

    TSession& s_;
    MainView& v_;
    TTabOrder tabOrder_;
};

} // namespace tarvo
