/*
 * Reads and writes dBase tables with optional memo files, converting text between UTF-8 and
 * Windows-1252. Parse checks the header and field descriptors and keeps each record's raw bytes in
 * records_. Open then loads and checks the memo file, while a table made by FromBytes cannot be
 * changed. A change goes through EncodeRecord, which builds the fixed-width record bytes and
 * collects new memo texts, and then Store. Store appends memo blocks, writes the record in place
 * and then the header's date and count, updating the in-memory copies after the writes. Commit
 * turns on syncing for every later Store, and AppendAll instead rewrites the whole table in one
 * durable write.
 */
#include "dbase/DbfTable.h"

#include "platform/DurableFile.h"
#include "platform/WholeFile.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace tarvo {

namespace {

constexpr std::size_t HeaderBytes = 32;
constexpr std::size_t DescriptorBytes = 32;
// Terminator ends the field descriptors, and EndOfFile follows the last record.
constexpr char Terminator = '\x0D';
constexpr char EndOfFile = '\x1A';
constexpr unsigned char PlainVersion = 0x03;
constexpr unsigned char MemoVersion = 0x8B;
// The language driver that marks Windows ANSI (cp1252) text.
constexpr unsigned char LanguageCp1252 = 0x03;
// MemoBlockSize is used when creating memo files and when a memo header leaves the block size at
// zero.
constexpr std::size_t MemoBlockSize = 512;
constexpr std::string_view MemoSignature{"\xFF\xFF\x08\x00", 4};
// MemoEntryHeader covers the four signature bytes plus a 32-bit length.
constexpr std::size_t MemoEntryHeader = 8;
// MemoRefSize is the width in the record of a memo field's block number.
constexpr std::size_t MemoRefSize = 10;
constexpr std::size_t MaxFields = 255;

// The caller must ensure four bytes exist at `at`. For example, the bytes 01 02 00 00 read as 513.
std::uint32_t Le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// Writes by index, so `b` must already be long enough. For example, 513 is written as 01 02 00 00.
void PutLe32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutLe16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Both spaces and NUL bytes count as blanks here.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

// Only the end is trimmed, so leading spaces in character fields survive.
std::string_view TrimTrailingBlanks(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
    throw TDbfError(name + ": " + what);
}

std::string FileName(const std::filesystem::path& p) {
    return p.has_filename() ? p.filename().string() : p.string();
}

std::string ReadWhole(const std::filesystem::path& p) {
    TWholeFile file = ReadWholeFile(p);
    if (!file.Ok())
        throw TDbfError(file.Error);
    return std::move(file.Bytes);
}

// The memo file beside the table; a table named in capitals has its memo in capitals.
std::filesystem::path MemoPathFor(const std::filesystem::path& dbf) {
    // For example, "LOG.DBF" looks for "LOG.DBT" and falls back to "LOG.dbt" if only that exists.
    // When neither exists, the same-case name is returned, which Create then writes. An extension
    // such as ".Dbf" is not all capitals, so it looks for ".dbt" first.
    const std::string ext = dbf.extension().string();
    const bool upper = !ext.empty() && ext == AsciiUpper(ext);
    std::filesystem::path memo = dbf;
    memo.replace_extension(upper ? ".DBT" : ".dbt");
    if (!std::filesystem::exists(memo)) {
        std::filesystem::path other = dbf;
        other.replace_extension(upper ? ".dbt" : ".DBT");
        if (std::filesystem::exists(other))
            return other;
    }
    return memo;
}

// The ten-character limit leaves at least one NUL in the descriptor's name bytes, so Parse finds
// the end of the name.
bool ValidFieldName(std::string_view name) {
    if (name.empty() || name.size() > 10)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '_' ||
               c == '-';
    });
}

// The header's last-update date: years since 1900, month, day.
void PutToday(std::string& header) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so the clamp keeps the year inside one byte.
    header[1] = static_cast<char>(std::clamp(local.tm_year, 0, 255));
    header[2] = static_cast<char>(local.tm_mon + 1);
    header[3] = static_cast<char>(local.tm_mday);
}

// Opens an existing file for reading and writing, without creating or truncating it. It writes at
// absolute offsets with pwrite, so bytes outside the written ranges stay as they were. Every
// failure throws TDbfError.
class TFileWriter {
public:
    explicit TFileWriter(const std::filesystem::path& p) : name_(FileName(p)) {
        fd_ = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0)
            Fail(name_, std::string("cannot be opened for writing (") + std::strerror(errno) + ")");
    }
    ~TFileWriter() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    // The loop continues because pwrite may write fewer bytes than asked. EINTR is retried, and a
    // zero count is treated as a failure so the loop cannot spin.
    void Write(std::size_t at, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                Fail(name_, std::string("cannot be written (") + std::strerror(errno) + ")");
            bytes.remove_prefix(static_cast<std::size_t>(n));
            at += static_cast<std::size_t>(n);
        }
    }
    void Sync() {
        if (::fsync(fd_) != 0)
            Fail(name_, std::string("cannot be written (") + std::strerror(errno) + ")");
    }

private:
    std::string name_;
    int fd_ = -1;
};

// The block a memo field points at; 0 when it holds none. Nullopt when it is not a number.
std::optional<std::uint64_t> MemoBlock(std::string_view ref) {
    // Memo references are ten bytes, so at most ten digits reach here and the number cannot
    // overflow 64 bits. For example, "        12" gives 12.
    ref = TrimBlanks(ref);
    if (ref.empty())
        return 0;
    std::uint64_t block = 0;
    for (char c : ref) {
        if (!IsDigit(c))
            return std::nullopt;
        block = block * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return block;
}

// A number as dBase keeps it: the integer part, then exactly `decimals` digits after the
// point. Nullopt when the text is not a plain number or has more decimals than that.
std::optional<std::string> FormatNumber(std::string_view text, int decimals) {
    // Examples: "-3.5" with 2 decimals gives "-3.50", ".5" with 1 gives "0.5" and "5." with 0
    // gives "5". Both "1.234" with 2 and a lone "-" give nullopt.
    std::string_view s = TrimBlanks(text);
    std::string out;
    if (!s.empty() && s.front() == '-') {
        out += '-';
        s.remove_prefix(1);
    }
    const std::size_t point = s.find('.');
    std::string_view whole = s.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    const auto digits = [](std::string_view d) { return std::all_of(d.begin(), d.end(), IsDigit); };
    if (!digits(whole) || !digits(fraction) || (whole.empty() && fraction.empty()) ||
        fraction.size() > static_cast<std::size_t>(decimals))
        return std::nullopt;
    out += whole.empty() ? std::string_view("0") : whole;
    if (decimals > 0) {
        out += '.';
        out += fraction;
        out.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    }
    return out;
}

bool ValidDate(std::string_view s) {
    // std::chrono checks the month range and the day within that month, leap years included, so a
    // 29th of February in a non-leap year fails.
    if (s.size() != 8 || !std::all_of(s.begin(), s.end(), IsDigit))
        return false;
    const int y = std::stoi(std::string(s.substr(0, 4)));
    const unsigned m = static_cast<unsigned>(std::stoi(std::string(s.substr(4, 2))));
    const unsigned d = static_cast<unsigned>(std::stoi(std::string(s.substr(6, 2))));
    return std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m},
                                       std::chrono::day{d}}
        .ok();
}

struct TMemoEntry {
    std::size_t field;
    std::string text; // Windows-1252
};

} // namespace

void TDbfTable::Create(const std::filesystem::path& file, const std::vector<TDbfField>& input) {
    const std::string name = FileName(file);
    // The field count is limited to MaxFields.
    if (input.empty() || input.size() > MaxFields)
        Fail(name, "a table needs 1 to 255 fields");
    std::vector<TDbfField> fields = input;
    bool memo = false;
    // The count starts at 1 for the deletion-flag byte that begins each record.
    std::size_t recordSize = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        TDbfField& f = fields[i];
        if (!ValidFieldName(f.Name))
            Fail(name, "bad field name \"" + f.Name + "\"");
        // Names are compared without regard to ASCII case, as FieldIndex looks them up.
        for (std::size_t j = 0; j < i; ++j)
            if (AsciiUpper(fields[j].Name) == AsciiUpper(f.Name))
                Fail(name, "field name \"" + f.Name + "\" given twice");
        switch (f.Type) {
        case TDbfFieldType::Character:
            if (f.Size < 1 || f.Size > 254)
                Fail(name, "character field " + f.Name + " must be 1 to 254 long");
            f.Decimals = 0;
            break;
        case TDbfFieldType::Numeric:
            // The decimals must leave room for the point and a digit. For example, size 5 allows
            // up to 3 decimals, as in "9.999".
            if (f.Size < 1 || f.Size > 20 || f.Decimals < 0 ||
                (f.Decimals > 0 && f.Decimals > f.Size - 2))
                Fail(name, "numeric field " + f.Name + " has a bad size or decimals");
            break;
        // The sizes of date, logical and memo fields are forced, whatever the caller gave.
        case TDbfFieldType::Date:
            f.Size = 8;
            f.Decimals = 0;
            break;
        case TDbfFieldType::Logical:
            f.Size = 1;
            f.Decimals = 0;
            break;
        case TDbfFieldType::Memo:
            f.Size = static_cast<int>(MemoRefSize);
            f.Decimals = 0;
            memo = true;
            break;
        default:
            Fail(name, "field " + f.Name + " has an unknown type");
        }
        recordSize += static_cast<std::size_t>(f.Size);
    }
    if (recordSize > 0xFFFF)
        Fail(name, "record longer than 65535 bytes");

    // For example, 3 fields give 32 + 96 + 1 = 129 bytes, and the last byte holds Terminator.
    const std::size_t headerSize = HeaderBytes + DescriptorBytes * fields.size() + 1;
    std::string bytes(headerSize, '\0');
    bytes[0] = static_cast<char>(memo ? MemoVersion : PlainVersion);
    PutToday(bytes);
    PutLe16(bytes, 8, static_cast<std::uint16_t>(headerSize));
    PutLe16(bytes, 10, static_cast<std::uint16_t>(recordSize));
    bytes[29] = static_cast<char>(LanguageCp1252);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t at = HeaderBytes + DescriptorBytes * i;
        std::copy(fields[i].Name.begin(), fields[i].Name.end(), bytes.begin() + at);
        // The enum's values are the type letters that Parse casts back.
        bytes[at + 11] = static_cast<char>(fields[i].Type);
        bytes[at + 16] = static_cast<char>(fields[i].Size);
        bytes[at + 17] = static_cast<char>(fields[i].Decimals);
    }
    bytes[headerSize - 1] = Terminator;
    // A new table has no records, so the end marker follows the header directly.
    bytes += EndOfFile;

    // The memo file gets one 512-byte header block, with next free block 1 at offset 0 and the
    // block size at offset 20. It is written first, so if it fails the table is not written.
    if (memo) {
        std::string header(MemoBlockSize, '\0');
        PutLe32(header, 0, 1);
        PutLe16(header, 20, static_cast<std::uint16_t>(MemoBlockSize));
        const std::filesystem::path memoFile = MemoPathFor(file);
        if (const std::string error = WriteFileDurably(memoFile, header); !error.empty())
            Fail(FileName(memoFile), "cannot be written (" + error + ")");
    }
    if (const std::string error = WriteFileDurably(file, bytes); !error.empty())
        Fail(name, "cannot be written (" + error + ")");
}

TDbfTable TDbfTable::Open(const std::filesystem::path& file) {
    const std::string dbf = ReadWhole(file);
    TDbfTable table = Parse(dbf, FileName(file), nullptr);
    if (table.HasMemo()) {
        const std::filesystem::path memoFile = MemoPathFor(file);
        table.memo_ = ReadWhole(memoFile);
        table.memoName_ = FileName(memoFile);
        table.memoFile_ = memoFile;
        // An empty memo file is refused here. FromBytes accepts empty memo bytes, where any
        // non-zero block then lies outside.
        if (table.memo_.empty())
            Fail(table.memoName_, "damaged memo header (empty file)");
        table.CheckMemo();
    }
    // Only Open sets file_. EncodeRecord and SetDeleted refuse a table whose file_ is empty.
    table.file_ = file;
    return table;
}

TDbfTable TDbfTable::FromBytes(std::string_view dbf, std::string_view memo) {
    // The memo bytes are always passed, so CheckMemo also runs when there are no memo fields and
    // finds nothing to check.
    TDbfTable table = Parse(dbf, "table", &memo);
    return table;
}

TDbfTable TDbfTable::Parse(std::string_view dbf, const std::string& name,
                           const std::string_view* memo) {
    if (dbf.size() < HeaderBytes)
        Fail(name, "damaged header (shorter than 32 bytes)");
    const auto version = static_cast<unsigned char>(dbf[0]);
    if (version != PlainVersion && version != MemoVersion)
        Fail(name, "not a dBase IV table (version byte " + std::to_string(version) + ")");
    TDbfTable table;
    table.name_ = name;
    // The record count sits at offset 4, the header size at 8 and the record size at 10, the same
    // places Create and Store write them.
    const std::uint32_t count = Le32(dbf, 4);
    table.headerSize_ = Le16(dbf, 8);
    table.recordSize_ = Le16(dbf, 10);
    if (table.headerSize_ > dbf.size())
        Fail(name, "damaged header (header size beyond the end of the file)");
    // header_ is kept for AppendAll, which rewrites the file starting from it.
    table.header_ = std::string(dbf.substr(0, table.headerSize_));

    std::size_t recordSize = 1;
    std::size_t at = HeaderBytes;
    // Walks the 32-byte descriptors until the terminator, which must lie inside the header size.
    // For example, a header of 129 bytes holds descriptors at 32, 64 and 96 and the terminator at
    // 128.
    for (;;) {
        if (at >= table.headerSize_)
            Fail(name, "damaged header (header size does not fit the field descriptors)");
        if (dbf[at] == Terminator)
            break;
        if (at + DescriptorBytes > table.headerSize_)
            Fail(name, "damaged header (no 0x0D after the field descriptors)");
        const std::string_view d = dbf.substr(at, DescriptorBytes);
        TDbfField f;
        // The name runs up to its first NUL, at most 11 bytes.
        const std::string_view rawName = d.substr(0, std::min<std::size_t>(d.find('\0'), 11));
        f.Name = Cp1252ToUtf8(rawName);
        const char type = d[11];
        f.Size = static_cast<unsigned char>(d[16]);
        f.Decimals = static_cast<unsigned char>(d[17]);
        switch (type) {
        case 'C':
        case 'N':
            break;
        case 'D':
        case 'L':
        case 'M': {
            const int expected = type == 'D' ? 8 : type == 'L' ? 1 : static_cast<int>(MemoRefSize);
            if (f.Size != expected)
                Fail(name, "damaged header (field " + f.Name + " has size " +
                               std::to_string(f.Size) + ")");
            break;
        }
        default:
            Fail(name, "unknown field type '" + Cp1252ToUtf8(std::string_view(&d[11], 1)) +
                           "' of field " + f.Name);
        }
        if (f.Size == 0)
            Fail(name, "damaged header (field " + f.Name + " has size 0)");
        f.Type = static_cast<TDbfFieldType>(type);
        recordSize += static_cast<std::size_t>(f.Size);
        table.fields_.push_back(std::move(f));
        at += DescriptorBytes;
    }
    if (table.fields_.empty())
        Fail(name, "damaged header (no fields)");
    // recordSize includes the deletion byte and must equal the header's value.
    if (recordSize != table.recordSize_)
        Fail(name, "damaged header (record size " + std::to_string(table.recordSize_) +
                       " does not match the fields, " + std::to_string(recordSize) + ")");
    // Here recordSize_ is at least 2, so the division is defined. Only whole records count, and
    // trailing bytes are ignored. For example, a 129-byte header, 20-byte records and a 190-byte
    // file give room 3.
    const std::size_t room = (dbf.size() - table.headerSize_) / table.recordSize_;
    if (count > room)
        Fail(name, "damaged: the header counts " + std::to_string(count) +
                       " records but the file holds " + std::to_string(room));
    table.records_.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        table.records_.emplace_back(
            dbf.substr(table.headerSize_ + i * table.recordSize_, table.recordSize_));
    if (memo) {
        table.memo_ = std::string(*memo);
        table.memoName_ = "memo";
        table.CheckMemo();
    }
    return table;
}

bool TDbfTable::HasMemo() const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [](const TDbfField& f) { return f.Type == TDbfFieldType::Memo; });
}

void TDbfTable::CheckMemo() {
    // A missing memo keeps 512-byte blocks.
    blockSize_ = MemoBlockSize;
    if (!memo_.empty()) {
        // The header block is at least 512 bytes whatever the block size.
        if (memo_.size() < MemoBlockSize)
            Fail(memoName_, "damaged memo header (shorter than 512 bytes)");
        // The block size sits at offset 20, where Create puts it.
        const std::size_t size = Le16(memo_, 20);
        // Some writers leave the size out; their blocks are 512 bytes.
        blockSize_ = size == 0 ? MemoBlockSize : size;
        if (blockSize_ < MemoEntryHeader)
            Fail(memoName_, "damaged memo header (block size " + std::to_string(size) + ")");
    }
    // Every memo reference of every record is checked now, so a damaged reference throws when the
    // table is opened rather than when the field is read.
    for (std::size_t r = 0; r < records_.size(); ++r)
        for (std::size_t f = 0; f < fields_.size(); ++f)
            if (fields_[f].Type == TDbfFieldType::Memo)
                MemoText(r, f);
}

// The memo text (Windows-1252) a field points at, checked against the memo file.
std::string_view TDbfTable::MemoText(std::size_t record, std::size_t field) const {
    // The returned view points into memo_ and stays valid until Store replaces memo_.
    const std::string_view ref = FieldBytes(record, field);
    const std::optional<std::uint64_t> block = MemoBlock(ref);
    const std::string where =
        "record " + std::to_string(record + 1) + " field " + fields_[field].Name + ": ";
    if (!block)
        Fail(name_, where + "bad memo block number \"" + std::string(TrimBlanks(ref)) + "\"");
    if (*block == 0)
        return {};
    const std::string blockText = "memo block " + std::to_string(*block);
    // Block 0 is the memo file's header.
    const std::uint64_t start = *block * blockSize_;
    // The first test keeps the multiplication from overflowing. For example, a 1024-byte memo with
    // 512-byte blocks refuses block 2, since 1024 + 8 runs past the end.
    if (*block > memo_.size() / blockSize_ || start + MemoEntryHeader > memo_.size())
        Fail(memoName_, where + blockText + " lies outside the memo file");
    const std::string_view entry = std::string_view(memo_).substr(start);
    if (entry.substr(0, 4) != MemoSignature)
        Fail(memoName_, where + blockText + " is damaged (no FF FF 08 00 signature)");
    // The length counts the 8-byte entry header, so a length of 13 holds 5 bytes of text.
    const std::uint32_t length = Le32(entry, 4);
    if (length < MemoEntryHeader || length > entry.size())
        Fail(memoName_,
             where + blockText + " is damaged (length " + std::to_string(length) +
                 (length < MemoEntryHeader ? " is too short)" : " runs beyond the file)"));
    return entry.substr(MemoEntryHeader, length - MemoEntryHeader);
}

std::string_view TDbfTable::FieldBytes(std::size_t record, std::size_t field) const {
    if (record >= records_.size() || field >= fields_.size())
        throw std::out_of_range("dbf: no record " + std::to_string(record) + " field " +
                                std::to_string(field));
    // The offset sums the preceding field sizes after the flag byte. For example, field sizes 10
    // and 8 put field 1 at offset 11.
    std::size_t offset = 1;
    for (std::size_t i = 0; i < field; ++i)
        offset += static_cast<std::size_t>(fields_[i].Size);
    return std::string_view(records_[record])
        .substr(offset, static_cast<std::size_t>(fields_[field].Size));
}

// Matches without regard to ASCII case, returns the first match and returns -1 when there is none.
int TDbfTable::FieldIndex(std::string_view name) const {
    const std::string wanted = AsciiUpper(name);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (AsciiUpper(fields_[i].Name) == wanted)
            return static_cast<int>(i);
    return -1;
}

bool TDbfTable::IsDeleted(std::size_t record) const {
    if (record >= records_.size())
        throw std::out_of_range("dbf: no record " + std::to_string(record));
    // SetDeleted writes '*' or ' ' into this byte.
    return records_[record][0] == '*';
}

std::string TDbfTable::Value(std::size_t record, int field) const {
    if (field < 0)
        throw std::out_of_range("dbf: no field " + std::to_string(field));
    const auto f = static_cast<std::size_t>(field);
    const std::string_view raw = FieldBytes(record, f);
    // Character fields keep leading spaces. Logical fields give "T", "F", or empty for anything
    // else such as '?'. Numeric and date fields are trimmed on both sides.
    switch (fields_[f].Type) {
    case TDbfFieldType::Character:
        return Cp1252ToUtf8(TrimTrailingBlanks(raw));
    case TDbfFieldType::Logical: {
        const char c = raw[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
            return "T";
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
            return "F";
        return {};
    }
    case TDbfFieldType::Memo:
        return Cp1252ToUtf8(MemoText(record, f));
    default:
        return Cp1252ToUtf8(TrimBlanks(raw));
    }
}

std::vector<std::string> TDbfTable::Record(std::size_t record) const {
    std::vector<std::string> values;
    for (std::size_t f = 0; f < fields_.size(); ++f)
        values.push_back(Value(record, static_cast<int>(f)));
    return values;
}

std::string TDbfTable::EncodeRecord(const std::vector<std::string>& values, std::size_t existing,
                                    std::vector<std::string>& memoTexts) const {
    if (file_.empty())
        Fail(name_, "a table read from bytes cannot be changed");
    if (values.size() > fields_.size())
        Fail(name_, std::to_string(values.size()) + " values for " +
                        std::to_string(fields_.size()) + " fields");
    // `existing` is the record being replaced, or records_.size() for a new one. A replaced record
    // keeps its deletion flag, while a new one starts as ' '.
    const std::string* old = existing < records_.size() ? &records_[existing] : nullptr;
    std::string record(recordSize_, ' ');
    if (old)
        record[0] = (*old)[0];
    // memoTexts[i] ends non-empty only where a memo field needs new blocks. An empty memo value
    // stays blank, that is block 0.
    memoTexts.assign(fields_.size(), std::string());
    std::size_t offset = 1;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const TDbfField& f = fields_[i];
        const auto size = static_cast<std::size_t>(f.Size);
        // Missing trailing values count as empty, and an empty value leaves the field all spaces.
        const std::string value = i < values.size() ? values[i] : std::string();
        const auto refuse = [&](const std::string& why) {
            Fail(name_, "field " + f.Name + ": \"" + value + "\" " + why);
        };
        std::string stored;
        switch (f.Type) {
        case TDbfFieldType::Character:
            // The text is cut by Windows-1252 bytes to the field width.
            stored = Utf8ToCp1252(value).substr(0, size);
            break;
        case TDbfFieldType::Numeric:
            if (!TrimBlanks(value).empty()) {
                const std::optional<std::string> number = FormatNumber(value, f.Decimals);
                if (!number)
                    refuse("is not a number with at most " + std::to_string(f.Decimals) +
                           " decimals");
                if (number->size() > size)
                    refuse("does not fit in " + std::to_string(size) + " characters");
                // The number is right-aligned. For example, "3.5" with 2 decimals in width 6
                // becomes "  3.50".
                stored = std::string(size - number->size(), ' ') + *number;
            }
            break;
        case TDbfFieldType::Date:
            if (!TrimBlanks(value).empty()) {
                if (!ValidDate(value))
                    refuse("is not a date YYYYMMDD");
                stored = value;
            }
            break;
        case TDbfFieldType::Logical:
            if (value.empty() || value == "?")
                stored = "?";
            else if (value == "T" || value == "t" || value == "Y" || value == "y")
                stored = "T";
            else if (value == "F" || value == "f" || value == "N" || value == "n")
                stored = "F";
            else
                refuse("is not a logical (T, F, Y, N or ?)");
            break;
        case TDbfFieldType::Memo: {
            std::string text = Utf8ToCp1252(value);
            // The text plus its header must fit the 32-bit length.
            if (text.size() > 0xFFFFFFFFu - MemoEntryHeader)
                refuse("is too long for a memo");
            // The compare is made on Windows-1252 text.
            if (old && text == MemoText(existing, i))
                stored = old->substr(offset, size); // unchanged text keeps its block
            else
                memoTexts[i] = std::move(text);
            break;
        }
        }
        std::copy(stored.begin(), stored.end(), record.begin() + offset);
        offset += size;
    }
    return record;
}

void TDbfTable::Store(std::size_t index, std::string record,
                      const std::vector<std::string>& memoTexts) {
    // New memo text goes into fresh blocks at the end of the memo file; the record that
    // points at them is written after, so a crash in between leaves only unused blocks.
    std::string memo = memo_;
    bool memoChanged = false;
    std::size_t offset = 1;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const auto size = static_cast<std::size_t>(fields_[i].Size);
        if (!memoTexts[i].empty()) {
            // The new block is the largest of three values: the header's next-free counter, the
            // block after the file's end rounded up, and 1, since block 0 is the header. For
            // example, a 1100-byte memo with a counter of 2 gives block 3. A 600-byte text then
            // takes 2 blocks, and the counter becomes 5.
            const std::size_t end = (memo.size() + blockSize_ - 1) / blockSize_;
            const std::size_t block = std::max<std::size_t>({Le32(memo, 0), end, 1});
            const std::string ref = std::to_string(block);
            if (ref.size() > MemoRefSize || block > 0xFFFFFFFFu)
                Fail(memoName_, "memo file full");
            std::string entry(MemoSignature);
            entry.resize(MemoEntryHeader);
            PutLe32(entry, 4, static_cast<std::uint32_t>(memoTexts[i].size() + MemoEntryHeader));
            entry += memoTexts[i];
            const std::size_t blocks = (entry.size() + blockSize_ - 1) / blockSize_;
            entry.resize(blocks * blockSize_, '\0');
            memo.resize(block * blockSize_, '\0');
            memo += entry;
            PutLe32(memo, 0, static_cast<std::uint32_t>(block + blocks));
            // The block number is right-aligned in the 10-byte field.
            record.replace(offset, size, std::string(size - ref.size(), ' ') + ref);
            memoChanged = true;
        }
        offset += size;
    }
    if (memoChanged) {
        TFileWriter out(memoFile_);
        // Only bytes past the old end are written, including the zero padding up to the new block.
        // The 4-byte counter at offset 0 follows, and existing entries are left untouched.
        const std::size_t from = memo_.size();
        out.Write(from, std::string_view(memo).substr(from));
        out.Write(0, std::string_view(memo).substr(0, 4));
        if (syncEachChange_)
            out.Sync();
        memo_ = std::move(memo);
    }

    // The 8-byte header buffer mirrors bytes 1 to 7: the date, then the record count at 4. It is
    // written from offset 1, so the version byte is not touched.
    const std::size_t count = std::max(records_.size(), index + 1);
    std::string header(8, '\0');
    PutToday(header);
    PutLe32(header, 4, static_cast<std::uint32_t>(count));
    TFileWriter out(file_);
    std::string tail = record;
    // An appended record carries the end marker after it. An updated record leaves the marker
    // where it is.
    if (index == records_.size())
        tail += EndOfFile;
    out.Write(headerSize_ + index * recordSize_, tail);
    out.Write(1, std::string_view(header).substr(1));
    if (syncEachChange_)
        out.Sync();
    // header_ and records_ change only after both writes succeeded, but memo_ already holds the
    // new blocks by then.
    header_.replace(1, 7, header, 1, 7);
    if (index == records_.size())
        records_.push_back(std::move(record));
    else
        records_[index] = std::move(record);
}

// Syncs both files now and makes each later Store sync after its writes.
void TDbfTable::Commit() {
    if (HasMemo())
        TFileWriter(memoFile_).Sync();
    TFileWriter(file_).Sync();
    syncEachChange_ = true;
}

std::size_t TDbfTable::Append(const std::vector<std::string>& values) {
    std::vector<std::string> memoTexts;
    std::string record = EncodeRecord(values, records_.size(), memoTexts);
    // The header's record count is 32 bits wide.
    if (records_.size() >= 0xFFFFFFFFu)
        Fail(name_, "table full");
    const std::size_t index = records_.size();
    Store(index, std::move(record), memoTexts);
    return index;
}

void TDbfTable::Update(std::size_t record, const std::vector<std::string>& values) {
    if (record >= records_.size())
        throw std::out_of_range("dbf: no record " + std::to_string(record));
    std::vector<std::string> memoTexts;
    std::string bytes = EncodeRecord(values, record, memoTexts);
    Store(record, std::move(bytes), memoTexts);
}

// Rewrites the whole file in one durable write. Memo text is refused because this path writes no
// memo blocks, and memo fields given empty values are stored blank. A failure leaves the in-memory
// table unchanged.
std::size_t TDbfTable::AppendAll(const std::vector<std::vector<std::string>>& records) {
    const std::size_t first = records_.size();
    if (first + records.size() > 0xFFFFFFFFu)
        Fail(name_, "table full");
    std::vector<std::string> encoded;
    for (const std::vector<std::string>& values : records) {
        std::vector<std::string> memoTexts;
        encoded.push_back(EncodeRecord(values, first + encoded.size(), memoTexts));
        if (std::any_of(memoTexts.begin(), memoTexts.end(),
                        [](const std::string& t) { return !t.empty(); }))
            Fail(name_, "memo text cannot be appended with other records");
    }
    std::string header = header_;
    PutToday(header);
    PutLe32(header, 4, static_cast<std::uint32_t>(first + encoded.size()));
    std::string file = header;
    file.reserve(headerSize_ + (first + encoded.size()) * recordSize_ + 1);
    for (const std::string& record : records_)
        file += record;
    for (const std::string& record : encoded)
        file += record;
    file += EndOfFile;
    if (const std::string error = WriteFileDurably(file_, file); !error.empty())
        Fail(name_, error);
    header_ = std::move(header);
    std::move(encoded.begin(), encoded.end(), std::back_inserter(records_));
    return first;
}

// Copies the record and changes only the flag byte. Store then writes it with all memo texts
// empty, so no memo is written, but the header's date and count are written again.
void TDbfTable::SetDeleted(std::size_t record, bool deleted) {
    if (record >= records_.size())
        throw std::out_of_range("dbf: no record " + std::to_string(record));
    if (file_.empty())
        Fail(name_, "a table read from bytes cannot be changed");
    std::string bytes = records_[record];
    bytes[0] = deleted ? '*' : ' ';
    Store(record, std::move(bytes), std::vector<std::string>(fields_.size()));
}

} // namespace tarvo
