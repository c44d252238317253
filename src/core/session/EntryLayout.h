#pragma once

#include "session/TSession.h"
#include "session/TabOrder.h"
#include "settings/InputLayout.h"
#include "state/MainView.h"

namespace tarvo {

// Title and first column of the multiplier window, and its main-menu caption.
void SetMultLabels(TSession& session, MainView& view, const char* title, const char* menuCaption,
                   const char* firstColumn);

// Lays out the entry line and the contest-specific parts of the window for the active
// contest code.
class TEntryLayout : public InputLayout {
public:
    TEntryLayout(TSession& session, MainView& view) : s_(session), v_(view) {}

    void SetInputs() override;

private:
    void LayoutEightyForty();
    void LayoutNac();
    void LayoutSac();

    TSession& s_;
    MainView& v_;
    TTabOrder tabOrder_;
};

} // namespace tarvo
