#pragma once

#include "logstore/MemTable.h"

#include <string>

namespace tarvo {

// A table as plain text: one line per field definition (name, type, size, label, display
// width), an empty line, then one line per row with its fields separated by tabs: dates
// yyyy-mm-dd, decimals with three decimals and ".", nothing for an empty field.
std::string DumpLog(const TMemTable& table);

} // namespace tarvo
