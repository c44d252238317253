// Any bytes as a dBase table and its memo file: a refused table throws TDbfError, an
// accepted one gives every value of every record within its bounds and without throwing.
#include "dbase/DbfTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    if (size < 2)
        return 0;
    // The first two bytes (little-endian) say how much of the rest is the table.
    const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t split = std::min<std::size_t>(data[0] | data[1] << 8, rest.size());
    std::optional<TDbfTable> table;
    try {
        table.emplace(TDbfTable::FromBytes(rest.substr(0, split), rest.substr(split)));
    } catch (const TDbfError&) {
        return 0;
    }
    // Checked when read, so reading the values cannot fail any more.
    for (std::size_t r = 0; r < table->RecordCount(); ++r) {
        table->IsDeleted(r);
        if (table->Record(r).size() != table->Fields().size())
            std::abort();
    }
    for (const TDbfField& f : table->Fields())
        if (table->FieldIndex(f.Name) < 0)
            std::abort();
    return 0;
}
