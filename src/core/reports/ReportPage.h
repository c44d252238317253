#pragma once

// The page every report prints on: A4 portrait, in millimetres.
namespace tarvo {

inline constexpr double ReportPageWidthMm = 210;
inline constexpr double ReportPageHeightMm = 297;
inline constexpr double ReportMarginMm = 10;
inline constexpr double ReportContentWidthMm = ReportPageWidthMm - 2 * ReportMarginMm;
inline constexpr double ReportContentHeightMm = ReportPageHeightMm - 2 * ReportMarginMm;
// One QSO a line: the rows' font and the line it takes.
inline constexpr double ReportRowFontMm = 2.8; // 8 pt
inline constexpr double ReportRowHeightMm = 4.0;

} // namespace tarvo
