#pragma once

#include "logstore/MemTable.h"
#include "platform/Dialogs.h"
#include "state/TLogg.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvo {

// The fieldtype attribute's text of a field: `"string" WIDTH="15"`, `"i4"`, `"date"` ...,
// with ` required="true"` and ` readonly="true"` for such fields.
std::string XmlFieldType(const TFieldDef& field);
// A value as the packet writes it, at most 255 characters: booleans "TRUE"/"FALSE",
// dates "yyyymmdd", times "hhnnss", date-times "yyyymmdd" or "yyyymmddThh:nn:sszzz",
// anything else as the field's text; empty for null.
std::string XmlValueText(const TValue& value, TFieldType type);

// The whole packet as one line without a line end: the field list, then one ROW per row
// in the order of the cursor, leaving out empty attributes. The cursor does not move.
// Nothing is escaped.
std::string DataPacket(const TDataSet& log);
// The packet in Windows-1252, replacing the file durably; empty on success, else what
// failed.
std::string WriteDataPacket(const std::filesystem::path& path, const TDataSet& log);

enum class TXmlResult { Refused, Saved, WriteFailed };

// The menu command "XML": the log's name with ".xml", written without asking, then
// "XML Export komplett!".
TXmlResult XML1Click(const TDataSet& log, const TLogg& L, Dialogs& dialogs);

} // namespace tarvo
