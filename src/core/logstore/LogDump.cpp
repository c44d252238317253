#include "logstore/LogDump.h"

#include "text/Text.h"

#include <algorithm>

namespace tarvo {

namespace {

std::string DumpValue(const TValue& value, TFieldType type) {
    if (const auto* d = std::get_if<double>(&value)) {
        std::string text = FormatDecimal(*d, 3);
        std::replace(text.begin(), text.end(), ',', '.');
        return text;
    }
    return ValueText(value, type);
}

} // namespace

std::string DumpLog(const TMemTable& table) {
    std::string out;
    const auto& fields = table.FieldDefs();
    for (const TFieldDef& f : fields)
        out += f.Name + '\t' + std::string(FieldTypeName(f.Type)) + '\t' + std::to_string(f.Size) +
               '\t' + f.DisplayLabel + '\t' + std::to_string(f.DisplayWidth) + '\n';
    out += '\n';
    for (const TRow* row : table.RowsInOrder()) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += '\t';
            out += DumpValue(row->Values[i], fields[i].Type);
        }
        out += '\n';
    }
    return out;
}

} // namespace tarvo
