#pragma once

#include <QPagedPaintDevice>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tarvo {

// A PDF drawn by `paint` in memory and written whole and durably, so that a failure leaves
// an existing file as it was. Empty, or what failed ("Kan inte skriva NAME: ..."); `paint`
// returns false when it could not draw.
std::string WritePdfFile(const std::filesystem::path& target, std::string_view title,
                         const std::function<bool(QPagedPaintDevice&)>& paint);

} // namespace tarvo
