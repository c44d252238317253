#include "logstore/OldLog.h"

#include "dbase/DbfTable.h"
#include "logstore/DateNumber.h"
#include "logstore/LogFile.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tarvo {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view AskRestructure =
    "FEL på Loggstruktur!\r\n\r\nUppdatera filen genom att klicka på JA om du vill "
    "restrukturera loggfilen!\r\nDu kan behålla kopian av den ursprungliga filen om du vill";
constexpr std::string_view LeftAlone = "OK, då rör vi inte på din kompis!";
constexpr std::string_view NotALog =
    "Filen verkar inte ha rätt antal fält och därmed inte\r\nen Kesu - eller Tarvo "
    "loggfil!\r\n\r\nRestrukturering skulle bara skada filen och utförs inte!";
constexpr std::string_view KeepCopyTitle = "Vill du spara kopian?";
constexpr std::string_view KeepCopy =
    "OBS! Loggfilens struktur har ändrats för att anpassa till Tarvo! \r\nVill du spara "
    "originalet för att senare  kunna öppna den i Kesu?\r\n\r\nÄndringar i filstruktur:\r\n"
    "Fältnamn QRA -> QTE\r\nLängden av Call fältet ökat från 12 till 15 tecken\r\nFält QRB "
    "sparar avstånd med 3 decimaler\r\nNytt fält DxADI - där skall körda stationens Dxcc "
    "landsnummer lagras \r\nför att t.ex. veta hur många länder man körd i testen\r\n\r\n"
    "Svarar du Nej - tas säkerhetskopian bort!\r\nSvarar du Ja - sparas originalloggen med "
    "tillägget  \"_kesu\" i slutet!\r\n\r\nFilstruktur har ändrats!";

// Every form of the log has field 18, which restructuring renames; a table without it is
// something else.
constexpr std::size_t MinLogFields = 18;

// Positions in the record of every form.
constexpr std::size_t CallField = 2;
constexpr std::size_t GridField = 12;
constexpr std::size_t QrbField = 16;
constexpr std::size_t QtfField = 17;

constexpr int CallSize = 15;
constexpr int GridSize = 6;
constexpr int QrbDecimals = 3;
constexpr int MaxNumberSize = 20;
// Whole numbers of any size the log holds, sign included.
constexpr int IntegerSize = 11;

struct TNewField {
    const char* Name;
    TDbfFieldType Type;
    int Size;
};

// Fields the older forms lack, in the order of the log's record.
constexpr std::array<TNewField, 4> NewFields{{
    {"DXNR", TDbfFieldType::Numeric, IntegerSize},
    {"NDX", TDbfFieldType::Character, 1},
    {"TXNR", TDbfFieldType::Numeric, IntegerSize},
    {"PROP", TDbfFieldType::Character, 5},
}};

// A log field and the name the older forms gave it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> FormerNames{{
    {"QTF", "QRA"},
}};

const TDbfField* FindField(const std::vector<TDbfField>& fields, std::string_view name) {
    const std::string wanted = AsciiUpper(name);
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [&](const TDbfField& f) { return AsciiUpper(f.Name) == wanted; });
    return it == fields.end() ? nullptr : &*it;
}

bool IsCurrent(const std::vector<TDbfField>& fields) {
    for (const char* name : {"TXNR", "PROP", "QTF", "DXNR", "NDX"})
        if (FindField(fields, name) == nullptr)
            return false;
    const TDbfField* call = FindField(fields, "CALL");
    const TDbfField* qrb = FindField(fields, "QRB");
    const TDbfField* grid = FindField(fields, "GRID");
    return call != nullptr && call->Size == CallSize && qrb != nullptr && qrb->Decimals > 0 &&
           grid != nullptr && grid->Size == GridSize;
}

// The definitions of an older form changed to the current one. The fields keep their
// positions, so each record's values still line up; new fields go at the end.
std::vector<TDbfField> CurrentFields(const std::vector<TDbfField>& old) {
    std::vector<TDbfField> fields = old;
    fields[CallField].Size = CallSize;
    fields[GridField].Size = GridSize;
    const TDbfField* qrb = FindField(old, "QRB");
    if (qrb == nullptr || qrb->Decimals == 0) {
        // Room for the point and the decimals beside every whole distance it held.
        const int size = std::min(fields[QrbField].Size + 1 + QrbDecimals, MaxNumberSize);
        fields[QrbField] = {"QRB", TDbfFieldType::Numeric, size, QrbDecimals};
    }
    if (FindField(old, "QTF") == nullptr)
        fields[QtfField].Name = "QTF";
    for (const TNewField& f : NewFields)
        if (FindField(fields, f.Name) == nullptr)
            fields.push_back({f.Name, f.Type, f.Size, 0});
    return fields;
}

fs::path Sibling(const fs::path& dbf, std::string_view suffix) {
    return dbf.parent_path() / (dbf.stem().string() + std::string(suffix));
}

std::string RenameError(const fs::path& from, const std::error_code& error) {
    return "Kan inte byta namn på " + from.string() + ": " + error.message();
}

// Some file systems cannot sync a folder; the files are synced by then.
void SyncFolder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes a table with `fields` and every record of `old` (deleted ones stay deleted) to a
// temporary file beside `dbf`, then moves `dbf` to `copy` and the new table to `dbf`. Every
// record is synced before the first rename, and a failure at any step puts the original
// back under its name, so the operator's log is never lost. Returns what failed.
std::string Rebuild(const TDbfTable& old, const fs::path& dbf, const std::vector<TDbfField>& fields,
                    const fs::path& copy) {
    // A memo file would stay behind under the temporary name; logs have no memo fields.
    if (std::any_of(fields.begin(), fields.end(),
                    [](const TDbfField& f) { return f.Type == TDbfFieldType::Memo; }))
        return dbf.filename().string() + " har memofält och är ingen loggfil";
    std::error_code ec;
    if (fs::exists(copy, ec))
        return copy.string() + " finns redan";
    const fs::path temp = dbf.string() + ".new";
    const auto discard = [&] { fs::remove(temp, ec); };
    try {
        TDbfTable::Create(temp, fields);
        TDbfTable table = TDbfTable::Open(temp);
        table.SyncOnCommitOnly();
        for (std::size_t r = 0; r < old.RecordCount(); ++r) {
            const std::size_t added = table.Append(old.Record(r));
            if (old.IsDeleted(r))
                table.SetDeleted(added, true);
        }
        table.Commit();
    } catch (const TDbfError& e) {
        discard();
        return e.what();
    }
    fs::rename(dbf, copy, ec);
    if (ec) {
        discard();
        return RenameError(dbf, ec);
    }
    fs::rename(temp, dbf, ec);
    if (ec) {
        std::string error = RenameError(temp, ec);
        fs::rename(copy, dbf, ec);
        if (ec)
            error += "; originalet ligger kvar som " + copy.string();
        discard();
        return error;
    }
    SyncFolder(dbf);
    return {};
}

// What happens to the previous file once the log is rebuilt: kept as "_Kesu" or removed.
TOldLogResult KeepOrRemoveCopy(const fs::path& dbf, const fs::path& copy, Dialogs& dialogs) {
    TOldLogResult result{TOldLogOutcome::Restructured, {}, copy};
    std::error_code ec;
    if (dialogs.message(KeepCopy, DlgKind::Confirmation, DlgButtons::YesNo, KeepCopyTitle) ==
        DlgResult::Yes) {
        const fs::path kept = Sibling(dbf, "_Kesu.dbf");
        // An earlier copy under that name is not overwritten.
        if (fs::exists(kept, ec)) {
            result.Error =
                kept.string() + " finns redan; originalet ligger kvar som " + copy.string();
            return result;
        }
        fs::rename(copy, kept, ec);
        if (ec)
            result.Error = RenameError(copy, ec);
        else
            result.Copy = kept;
    } else {
        fs::remove(copy, ec);
        if (ec)
            result.Error = "Kan inte ta bort " + copy.string() + ": " + ec.message();
        else
            result.Copy.clear();
    }
    SyncFolder(dbf);
    return result;
}

// A dBase value as the log field holds it: dates come as "YYYYMMDD", numbers with a point.
std::optional<TValue> LogValue(const std::string& text, const TFieldDef& def) {
    if (text.empty())
        return TValue{};
    if (IsStringType(def.Type))
        return TValue{def.Size > 0 ? Utf8Left(text, static_cast<std::size_t>(def.Size)) : text};
    if (IsDateType(def.Type)) {
        const std::string dashed =
            text.size() == 8 ? text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2)
                             : text;
        const std::optional<double> days = ParseDateText(dashed);
        return days ? std::optional<TValue>(TDateTime{*days}) : std::nullopt;
    }
    const std::optional<double> number = ParseDecimal(text, ".");
    if (!number)
        return std::nullopt;
    if (!IsIntegerType(def.Type))
        return TValue{*number};
    if (*number != std::trunc(*number) || *number < std::numeric_limits<std::int32_t>::min() ||
        *number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return TValue{static_cast<std::int32_t>(*number)};
}

// The dBase field that feeds each log field; -1 where the file has none.
std::vector<int> SourceFields(const TDbfTable& table, const std::vector<TFieldDef>& defs) {
    std::vector<int> sources;
    for (const TFieldDef& def : defs) {
        int source = table.FieldIndex(def.Name);
        for (const auto& [name, former] : FormerNames)
            if (source < 0 && AsciiUpper(def.Name) == name)
                source = table.FieldIndex(former);
        sources.push_back(source);
    }
    return sources;
}

struct TOldRows {
    std::vector<std::unique_ptr<TRow>> Rows;
    std::string Error;
};

TOldRows ReadOldRows(const fs::path& dbf, const std::vector<TFieldDef>& defs) {
    TOldRows read;
    try {
        const TDbfTable table = TDbfTable::Open(dbf);
        const std::vector<int> sources = SourceFields(table, defs);
        for (std::size_t r = 0; r < table.RecordCount(); ++r) {
            if (table.IsDeleted(r))
                continue;
            auto row = std::make_unique<TRow>();
            row->Values.resize(defs.size());
            for (std::size_t f = 0; f < defs.size(); ++f) {
                if (sources[f] < 0)
                    continue;
                const std::string text = table.Value(r, sources[f]);
                std::optional<TValue> value = LogValue(text, defs[f]);
                if (!value) {
                    read.Error = dbf.filename().string() + ": post " + std::to_string(r + 1) +
                                 ", fält " + table.Fields()[sources[f]].Name + ": \"" + text +
                                 "\" är inget giltigt värde";
                    read.Rows.clear();
                    return read;
                }
                row->Values[f] = std::move(*value);
            }
            read.Rows.push_back(std::move(row));
        }
    } catch (const TDbfError& e) {
        read.Error = e.what();
        read.Rows.clear();
    }
    return read;
}

// A folder of its own under the system's temporary folder, removed with its files.
class TScratchFolder {
public:
    TScratchFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "tarvo-oldlog-XXXXXX").string();
        if (ec)
            error_ = "Ingen tillfällig mapp: " + ec.message();
        else if (::mkdtemp(pattern.data()) == nullptr)
            error_ = "Kan inte skapa " + pattern + ": " + std::strerror(errno);
        else
            path_ = pattern;
    }
    ~TScratchFolder() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const fs::path& Path() const { return path_; }
    const std::string& Error() const { return error_; }

private:
    fs::path path_;
    std::string error_;
};

} // namespace

TOldLogResult RestructureOldLog(const fs::path& dbf, Dialogs& dialogs) {
    std::optional<TDbfTable> old;
    try {
        old = TDbfTable::Open(dbf);
    } catch (const TDbfError& e) {
        return {TOldLogOutcome::Failed, e.what(), {}};
    }
    if (IsCurrent(old->Fields()))
        return {TOldLogOutcome::Current, {}, {}};
    if (dialogs.message(AskRestructure, DlgKind::Confirmation, DlgButtons::YesNo) !=
        DlgResult::Yes) {
        dialogs.message(LeftAlone, DlgKind::Information, DlgButtons::Ok);
        return {TOldLogOutcome::LeftAsIs, {}, {}};
    }
    if (old->Fields().size() < MinLogFields) {
        dialogs.message(NotALog, DlgKind::Error, DlgButtons::Ok);
        return {TOldLogOutcome::Refused, std::string(NotALog), {}};
    }
    const fs::path copy = Sibling(dbf, "_2.dbf");
    if (std::string error = Rebuild(*old, dbf, CurrentFields(old->Fields()), copy); !error.empty())
        return {TOldLogOutcome::Failed, std::move(error), {}};
    return KeepOrRemoveCopy(dbf, copy, dialogs);
}

std::string LoadOldLog(TDM1& dm, const fs::path& dbf) {
    TOldRows read = ReadOldRows(dbf, LogFieldDefs());
    if (!read.Error.empty())
        return read.Error;
    dm.CreateLogTable();
    dm.Logg.Load(LogFieldDefs(), LogIndexDefs(), std::move(read.Rows));
    return {};
}

std::string LoadOldLog(TMemTable& log, const fs::path& dbf) {
    TOldRows read = ReadOldRows(dbf, LogFieldDefs());
    if (!read.Error.empty())
        return read.Error;
    log.Load(LogFieldDefs(), LogIndexDefs(), std::move(read.Rows));
    return {};
}

std::string ImportOldLog(const fs::path& dbf, const fs::path& bin) {
    const TScratchFolder scratch;
    if (!scratch.Error().empty())
        return scratch.Error();
    const fs::path copy = scratch.Path() / dbf.filename();
    std::error_code ec;
    fs::copy_file(dbf, copy, ec);
    if (ec)
        return "Kan inte läsa " + dbf.string() + ": " + ec.message();
    try {
        const TDbfTable old = TDbfTable::Open(copy);
        if (!IsCurrent(old.Fields())) {
            if (old.Fields().size() < MinLogFields)
                return std::string(NotALog);
            if (std::string error =
                    Rebuild(old, copy, CurrentFields(old.Fields()), Sibling(copy, "_2.dbf"));
                !error.empty())
                return error;
        }
    } catch (const TDbfError& e) {
        return e.what();
    }
    TMemTable log;
    if (std::string error = LoadOldLog(log, copy); !error.empty())
        return error;
    return WriteLogFile(log, bin);
}

} // namespace tarvo
