#include "logstore/LogFile.h"

#include "logstore/LogJournal.h"
#include "logstore/TaggedStream.h"
#include "platform/Crc32.h"
#include "platform/DurableFile.h"
#include "platform/WholeFile.h"

#include <span>
#include <system_error>
#include <thread>

namespace tarvo {

namespace {

constexpr std::string_view Signature = "TPF0";
// From this many rows on, the second half of the rows is written on a thread of its own.
constexpr std::size_t RowsWrittenInHalves = 2000;

// --- Writing --------------------------------------------------------------------------

void WriteValue(TTaggedWriter& w, const TValue& value, TFieldType type) {
    if (const auto* s = std::get_if<std::string>(&value))
        type == TFieldType::WideString ? w.Utf8String(*s) : w.String(*s);
    else if (const auto* i = std::get_if<std::int32_t>(&value))
        w.Integer(*i);
    else if (const auto* d = std::get_if<double>(&value))
        w.Float(*d);
    else if (const auto* b = std::get_if<bool>(&value))
        w.Boolean(*b);
    else if (const auto* dt = std::get_if<TDateTime>(&value))
        w.Float(dt->Days);
}

void WriteRow(TTaggedWriter& w, const std::vector<TFieldDef>& fields, const TRow& row) {
    w.ListStart();
    w.Integer(static_cast<std::int32_t>(row.State));
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const TValue& value = row.Values[f];
        w.Boolean(IsNull(value));
        if (!IsNull(value))
            WriteValue(w, value, fields[f].Type);
    }
    w.ListEnd();
}

// The bytes a writer makes, in room made for them beforehand: they grow in place, and the
// pages of room never written are never touched.
template <class Write> std::string BytesOf(std::size_t room, const Write& write) {
    std::string bytes;
    bytes.reserve(room);
    TTaggedWriter w([&bytes](std::string_view chunk) {
        bytes += chunk;
        return true;
    });
    write(w);
    w.Flush();
    return bytes;
}

// Room for the rows, taken to be like the first and then some, with a file's header.
std::size_t RoomForRows(const std::vector<TFieldDef>& fields, std::span<const TRow* const> rows) {
    constexpr std::size_t HeaderRoom = 4096;
    if (rows.empty())
        return HeaderRoom;
    return LogRowBytes(fields, *rows.front()).size() * rows.size() * 3 / 2 + HeaderRoom;
}

std::string RowBytes(const std::vector<TFieldDef>& fields, std::span<const TRow* const> rows) {
    return BytesOf(RoomForRows(fields, rows), [&](TTaggedWriter& w) {
        for (const TRow* row : rows)
            WriteRow(w, fields, *row);
    });
}

// A row's bytes stand alone, so the two halves, written at once, join to the bytes that
// one writer makes of all rows. False, with nothing written, when no thread can be had.
bool WriteRowsInHalves(TTaggedWriter& w, const std::vector<TFieldDef>& fields,
                       std::span<const TRow* const> rows) {
    const std::size_t half = rows.size() / 2;
    std::string secondHalf;
    std::thread second;
    try {
        second = std::thread([&] { secondHalf = RowBytes(fields, rows.subspan(half)); });
    } catch (const std::system_error&) {
        return false;
    }
    for (const TRow* row : rows.first(half))
        WriteRow(w, fields, *row);
    second.join();
    w.Raw(secondHalf);
    return true;
}

// The table's definitions and these of its rows.
void WriteLog(const TMemTable& table, std::span<const TRow* const> rows, TTaggedWriter& w,
              const TWriteProgress& progress) {
    const auto& fields = table.FieldDefs();
    w.Raw(Signature);
    w.Integer(LogFileVersion);

    w.ListStart();
    for (const TFieldDef& f : fields) {
        w.String(f.Name);
        w.String(FieldTypeName(f.Type));
        w.Integer(f.Size);
        w.String(f.DisplayLabel);
        w.String(f.EditMask);
        w.Integer(f.DisplayWidth);
        w.Boolean(f.Required);
        w.Boolean(f.ReadOnly);
        w.String(f.Kind);
        w.String(f.DefaultExpression);
    }
    w.ListEnd();

    w.ListStart();
    for (const TIndexDef& ix : table.IndexDefs()) {
        w.String(ix.Name);
        w.String(ix.Fields);
        w.String(ix.DisplayName);
        w.Boolean(ix.Descending);
        w.Boolean(ix.CaseInsensitive);
        w.Boolean(ix.NotMaintained);
        w.Boolean(ix.Unique);
    }
    w.ListEnd();

    w.ListStart();
    w.Integer(static_cast<std::int32_t>(fields.size()));
    for (const TFieldDef& f : fields)
        w.Integer(static_cast<std::int32_t>(f.Type));
    w.ListEnd();

    w.ListStart();
    const bool inHalves =
        !progress && rows.size() >= RowsWrittenInHalves && WriteRowsInHalves(w, fields, rows);
    if (!inHalves) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            WriteRow(w, fields, *rows[r]);
            if (progress && (r + 1) % 100 == 0)
                progress(static_cast<int>((r + 1) * 100 / rows.size()));
        }
    }
    w.ListEnd();
}

// --- Reading --------------------------------------------------------------------------

struct TLoaded {
    std::vector<TFieldDef> Fields;
    std::vector<TIndexDef> Indexes;
    std::vector<std::unique_ptr<TRow>> Rows;
};

TFieldDef ReadFieldDef(TTaggedReader& r, int version) {
    TFieldDef f;
    f.Name = r.String();
    const std::string typeName = r.String();
    const auto type = FieldTypeByName(typeName);
    if (!type || !TableHoldsType(*type))
        throw TLogFormatError{"Unknown field type (" + typeName + ")"};
    f.Type = *type;
    f.Size = r.Integer();
    f.DisplayLabel = r.String();
    f.EditMask = r.String();
    f.DisplayWidth = r.Integer();
    f.Required = r.Boolean();
    f.ReadOnly = r.Boolean();
    if (version >= 250)
        f.Kind = r.String();
    if (version >= 251)
        f.DefaultExpression = r.String();
    if (f.Size < 0)
        r.Fail();
    return f;
}

TIndexDef ReadIndexDef(TTaggedReader& r) {
    TIndexDef ix;
    ix.Name = r.String();
    ix.Fields = r.String();
    ix.DisplayName = r.String();
    ix.Descending = r.Boolean();
    ix.CaseInsensitive = r.Boolean();
    ix.NotMaintained = r.Boolean();
    ix.Unique = r.Boolean();
    return ix;
}

// The type header is optional: it is taken when it is a list of the field count and as
// many type codes, followed by the row list; anything else is already the rows.
void SkipTypeHeader(TTaggedReader& r, std::size_t fieldCount) {
    const std::size_t start = r.Position();
    try {
        r.ExpectTag(tagList);
        if (!r.IsIntegerNext() || r.Integer() != static_cast<std::int32_t>(fieldCount))
            r.Fail();
        for (std::size_t i = 0; i < fieldCount; ++i)
            if (!r.IsIntegerNext() || r.Integer() < 0)
                r.Fail();
        r.ExpectTag(tagEndOfList);
        r.ExpectTag(tagList);
        r.Seek(r.Position() - 1);
    } catch (const TLogFormatError&) {
        r.Seek(start);
    }
}

// Reads a value into `out`, which is null; empty text stays null. Values go straight into
// the row: a log holds a quarter of a million of them.
void ReadValue(TTaggedReader& r, TFieldType type, TValue& out) {
    if (IsStringType(type)) {
        if (!r.IsStringNext())
            r.Fail();
        std::string text = r.String();
        if (!text.empty())
            out.emplace<std::string>(std::move(text));
        return;
    }
    if (IsIntegerType(type)) {
        if (!r.IsIntegerNext())
            r.Fail();
        out = r.Integer();
        return;
    }
    if (type == TFieldType::Boolean) {
        if (!r.IsBooleanNext())
            r.Fail();
        out = r.Boolean();
        return;
    }
    if (!r.IsFloatNext())
        r.Fail();
    const double value = r.Float();
    if (IsDateType(type))
        out = TDateTime{value};
    else
        out = value;
}

std::vector<TValue> ReadFields(TTaggedReader& r, const std::vector<TFieldDef>& fields,
                               int version) {
    std::vector<TValue> values(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (version >= 249 && !r.IsBooleanNext())
            r.Fail();
        const bool null = version >= 249 && r.Boolean();
        if (!null)
            ReadValue(r, fields[i].Type, values[i]);
    }
    return values;
}

TChangeState ReadChangeState(TTaggedReader& r) {
    const std::int32_t state = r.Integer();
    if (state < 0 || state > 3)
        r.Fail();
    return static_cast<TChangeState>(state);
}

std::unique_ptr<TRow> ReadRow(TTaggedReader& r, const std::vector<TFieldDef>& fields, int version) {
    auto row = std::make_unique<TRow>();
    if (version <= 229) {
        row->State = TChangeState::Unchanged;
        row->Values = ReadFields(r, fields, version);
        return row;
    }
    r.ExpectTag(tagList);
    row->State = ReadChangeState(r);
    row->Values = ReadFields(r, fields, version);
    // Earlier versions of the row, newest first: the table keeps only the current one.
    while (r.PeekTag() != tagEndOfList) {
        ReadChangeState(r);
        ReadFields(r, fields, version);
    }
    r.ExpectTag(tagEndOfList);
    return row;
}

TLoaded ReadLog(std::string_view bytes) {
    if (!bytes.starts_with(Signature))
        throw TLogFormatError{"Filen är ingen loggfil (signaturen TPF0 saknas)"};
    TTaggedReader r(bytes);
    r.Expect(Signature);
    const int version = r.PeekTag() == tagList ? 100 : r.Integer();

    TLoaded log;
    r.ExpectTag(tagList);
    while (r.PeekTag() != tagEndOfList)
        log.Fields.push_back(ReadFieldDef(r, version));
    r.ExpectTag(tagEndOfList);

    if (version > 199) {
        r.ExpectTag(tagList);
        while (r.PeekTag() != tagEndOfList)
            log.Indexes.push_back(ReadIndexDef(r));
        r.ExpectTag(tagEndOfList);
    }

    SkipTypeHeader(r, log.Fields.size());

    r.ExpectTag(tagList);
    while (r.PeekTag() != tagEndOfList) {
        // Without row markers a row of no fields takes no bytes: nothing could end it.
        if (version <= 229 && log.Fields.empty())
            r.Fail();
        auto row = ReadRow(r, log.Fields, version);
        if (row->State != TChangeState::Deleted)
            log.Rows.push_back(std::move(row));
    }
    r.ExpectTag(tagEndOfList);
    return log;
}

} // namespace

std::string LogFileBytes(const TMemTable& table) {
    const std::vector<const TRow*> rows = table.RowsInOrder();
    return BytesOf(RoomForRows(table.FieldDefs(), rows),
                   [&](TTaggedWriter& w) { WriteLog(table, rows, w, {}); });
}

std::string WriteLogFile(const TMemTable& table, const std::filesystem::path& path,
                         const TWriteProgress& progress) {
    TDurableFile file(path);
    if (std::string error = file.Open(); !error.empty())
        return error;
    std::string error;
    TTaggedWriter w([&](std::string_view chunk) {
        if (error.empty())
            error = file.Write(chunk);
        return error.empty();
    });
    WriteLog(table, table.RowsInOrder(), w, progress);
    if (!w.Flush())
        return error;
    return file.Commit();
}

std::string LogRowBytes(const std::vector<TFieldDef>& fields, const TRow& row) {
    return BytesOf(0, [&](TTaggedWriter& w) { WriteRow(w, fields, row); });
}

std::unique_ptr<TRow> LogRowFromBytes(std::string_view bytes,
                                      const std::vector<TFieldDef>& fields) {
    try {
        TTaggedReader r(bytes);
        auto row = ReadRow(r, fields, LogFileVersion);
        return r.AtEnd() ? std::move(row) : nullptr;
    } catch (const TLogFormatError&) {
        return nullptr;
    }
}

std::string ReadLogBytes(TMemTable& table, std::string_view bytes,
                         const std::vector<std::string>& moreRows) {
    try {
        TLoaded log = ReadLog(bytes);
        for (const std::string& more : moreRows) {
            auto row = LogRowFromBytes(more, log.Fields);
            if (row == nullptr)
                return "En rad i loggens journal kan inte läsas";
            log.Rows.push_back(std::move(row));
        }
        table.Load(std::move(log.Fields), std::move(log.Indexes), std::move(log.Rows));
        return {};
    } catch (const TLogFormatError& e) {
        return e.Message;
    }
}

std::string ReadLogFile(TMemTable& table, const std::filesystem::path& path, TJournalNote* note) {
    const TWholeFile file = ReadWholeFile(path);
    if (!file.Ok())
        return file.Error;
    // Journal and caller need the same checksum of the file: taken once.
    const std::uint32_t crc = Crc32(file.Bytes);
    TJournalRows journal;
    const std::filesystem::path journalPath = JournalPath(path);
    std::error_code ec;
    if (std::filesystem::exists(journalPath, ec)) {
        const TWholeFile journalFile = ReadWholeFile(journalPath);
        if (!journalFile.Ok())
            return journalFile.Error;
        journal = JournalRowsFor(journalFile.Bytes, crc);
    }
    const std::string error = ReadLogBytes(table, file.Bytes, journal.Rows);
    if (!error.empty())
        return path.string() + ": " + error;
    if (note != nullptr)
        *note = {journal.Rows.size(), journal.Torn, journal.Error, crc};
    return {};
}

} // namespace tarvo
