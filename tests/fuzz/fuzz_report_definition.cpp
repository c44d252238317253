// A report definition is a file the operator may edit: any bytes must be read or refused
// with a message naming the file, never crash or hang. What is read holds only the names
// its place allows and columns that fit between the margins.
#include "reports/ReportDefinition.h"
#include "reports/ReportPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace tarvo;

void Require(bool ok) {
    if (!ok)
        std::abort();
}

void RequireNames(const TTemplate& parts, std::span<const std::string_view> allowed) {
    for (const TTemplatePart& part : parts)
        Require(!part.IsName || std::ranges::find(allowed, part.Text) != allowed.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TReportDefinitionResult r = ParseReportDefinition(bytes, "fuzz.rav");
    Require(r.Definition.has_value() == r.Error.empty());
    if (!r.Definition) {
        Require(r.Error.starts_with("Rapportunderlaget fuzz.rav"));
        return 0;
    }
    const TReportDefinition& d = *r.Definition;
    Require(!d.Columns.empty());
    RequireNames(d.Before, ReportPageNames());
    RequireNames(d.After, ReportPageNames());
    double width = 0;
    for (const TReportColumn& c : d.Columns) {
        RequireNames(c.Cell, ReportRowNames());
        Require(c.WidthMm >= 0);
        width += c.WidthMm;
    }
    Require(width <= ReportContentWidthMm);
    return 0;
}
