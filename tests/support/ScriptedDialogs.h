#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace tarvo::test {

// Dialogs for tests: records every box asked for and answers from a script (OK or Yes
// when the script has run out).
class ScriptedDialogs final : public Dialogs {
public:
    struct Asked {
        std::string text;
        DlgKind kind;
        DlgButtons buttons;
        std::string title;
    };

    std::vector<Asked> asked;
    std::deque<DlgResult> answers;

    DlgResult message(std::string_view text, DlgKind kind, DlgButtons buttons,
                      std::string_view title) override {
        asked.push_back({std::string(text), kind, buttons, std::string(title)});
        if (!answers.empty()) {
            const DlgResult r = answers.front();
            answers.pop_front();
            return r;
        }
        return buttons == DlgButtons::YesNo ? DlgResult::Yes : DlgResult::Ok;
    }
};

} // namespace tarvo::test
