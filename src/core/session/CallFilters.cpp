#include "session/CallFilters.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarvo {

namespace {

void AddTerm(std::vector<TFilterTerm>& terms, std::string_view field, std::string_view value,
             bool prefix) {
    if (!value.empty() && value != "*")
        terms.push_back({std::string(field), std::string(value), prefix});
}

void Apply(TDataSet& view, std::vector<TFilterTerm> terms) {
    if (view.Filter().size() == terms.size() &&
        std::equal(terms.begin(), terms.end(), view.Filter().begin(),
                   [](const TFilterTerm& a, const TFilterTerm& b) {
                       return a.Field == b.Field && a.Value == b.Value && a.Prefix == b.Prefix;
                   }))
        return;
    view.SetFilter(std::move(terms));
}

} // namespace

void SetCallFilters(TDM1& dm, TMasterData& master, std::string_view call, std::string_view band) {
    std::vector<TFilterTerm> byCall;
    AddTerm(byCall, "Call", call, true);
    Apply(master.MasterFilter, byCall);
    Apply(dm.DU, byCall);
    AddTerm(byCall, "Band", band, false);
    Apply(dm.DU2, std::move(byCall));
}

} // namespace tarvo
