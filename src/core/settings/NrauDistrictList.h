#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The rows of the settings window's district list: per country a header ("  SWEDEN - SM"),
// then one row per district ("UP Uppsala"), with an empty row between countries.
std::vector<std::string> NrauDistrictListRows();

// One country of the districts: its prefix and its codes in the order of its row.
struct NrauCountryCodes {
    std::string_view Prefix;
    std::vector<std::string_view> Codes;
};

// The eight countries in their order (ES, LA, LY, OH, OZ, SM, TF, YL).
std::vector<NrauCountryCodes> NrauCountryDistricts();

// Whether the trimmed text is exactly one of the district codes, letters without case.
bool IsNrauDistrict(std::string_view text);

// Index of the first row that begins with the text, letters compared without case (what is
// typed is a district code, so ASCII folding is enough), or -1. Empty text finds nothing.
int FindNrauDistrictRow(const std::vector<std::string>& rows, std::string_view text);

} // namespace tarvo
