#pragma once

#include <string_view>

namespace tarvo {

enum class DlgKind { Information, Warning, Error, Confirmation };
enum class DlgButtons { Ok, OkCancel, YesNo };
enum class DlgResult { Ok, Cancel, Yes, No };

// Message boxes as a service: real dialogs in the app, scripted answers in tests.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual DlgResult message(std::string_view text, DlgKind kind, DlgButtons buttons,
                              std::string_view title = {}) = 0;
};

} // namespace tarvo
