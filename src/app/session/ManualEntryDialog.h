#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tarvo {

// "Manuell inmatning av MT Logg": the mode and the date of a paper log.
std::optional<std::pair<std::string, std::string>>
AskMtManualEntry(QWidget* parent, std::string_view mode, std::string_view date);

} // namespace tarvo
