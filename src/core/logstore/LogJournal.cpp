#include "logstore/LogJournal.h"

#include "platform/Crc32.h"
#include "platform/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace tarvo {

namespace {

constexpr std::string_view Magic = "TJRN";
constexpr char RowRecord = 'Q';
constexpr char BaseRecord = 'B';
constexpr std::size_t HeadSize = 9;
// The file is kept this much ahead of its records in zeros, written once: a record then
// overwrites blocks the file already has, and its sync flushes data, not the file's size.
constexpr std::size_t Spare = 256 * 1024;

std::size_t Padded(std::size_t used) {
    return (used / Spare + 1) * Spare;
}

bool AllZero(std::string_view bytes) {
    return bytes.find_first_not_of('\0') == std::string_view::npos;
}

void PutLittle(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetLittle(std::string_view in, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return value;
}

std::string Record(char kind, std::string_view payload) {
    std::string checked(1, kind);
    checked += payload;
    std::string record(1, kind);
    PutLittle(record, static_cast<std::uint32_t>(payload.size()));
    PutLittle(record, Crc32(checked));
    record += payload;
    return record;
}

std::string BasePayload(std::uint32_t crc, std::size_t rows) {
    std::string payload;
    PutLittle(payload, crc);
    PutLittle(payload, static_cast<std::uint32_t>(rows));
    return payload;
}

struct TRecord {
    char Kind;
    std::string_view Payload;
};

// The next whole record at `at`, or nothing where the rest is cut short or damaged.
std::optional<TRecord> NextRecord(std::string_view bytes, std::size_t& at) {
    if (bytes.size() - at < HeadSize)
        return std::nullopt;
    const char kind = bytes[at];
    const std::uint32_t length = GetLittle(bytes, at + 1);
    const std::uint32_t crc = GetLittle(bytes, at + 5);
    if (length > bytes.size() - at - HeadSize)
        return std::nullopt;
    const std::string_view payload = bytes.substr(at + HeadSize, length);
    std::string checked(1, kind);
    checked += payload;
    if (Crc32(checked) != crc || (kind != RowRecord && kind != BaseRecord) ||
        (kind == BaseRecord && length != 8))
        return std::nullopt;
    at += HeadSize + length;
    return TRecord{kind, payload};
}

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

std::filesystem::path JournalPath(const std::filesystem::path& logFile) {
    std::filesystem::path path = logFile;
    path += ".jrn";
    return path;
}

TJournalRows JournalRowsFor(std::string_view journalBytes, std::uint32_t logCrc) {
    TJournalRows result;
    if (!journalBytes.starts_with(Magic)) {
        result.Error = "journalen saknar sitt kännetecken";
        return result;
    }
    std::vector<std::string_view> rows;
    std::optional<std::size_t> skip;
    std::size_t at = Magic.size();
    while (const auto record = NextRecord(journalBytes, at)) {
        if (record->Kind == RowRecord) {
            rows.push_back(record->Payload);
        } else if (GetLittle(record->Payload, 0) == logCrc) {
            skip = GetLittle(record->Payload, 4);
        }
    }
    // The zeros after the last record are room for the next ones, not a damaged record.
    result.Torn = !AllZero(journalBytes.substr(at));
    if (!skip || *skip > rows.size()) {
        result.Error = "journalen hör inte till loggfilen";
        return result;
    }
    for (std::size_t i = *skip; i < rows.size(); ++i)
        result.Rows.emplace_back(rows[i]);
    return result;
}

TLogJournal::TLogJournal(std::filesystem::path logFile)
    : logFile_(std::move(logFile)), path_(JournalPath(logFile_)) {}

TLogJournal::~TLogJournal() {
    std::lock_guard lock(mutex_);
    CloseLocked();
}

void TLogJournal::CloseLocked() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

std::string TLogJournal::Restart(std::uint32_t logFileCrc, std::size_t skip) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> kept(
        rows_.begin() + static_cast<std::ptrdiff_t>(std::min(skip, rows_.size())), rows_.end());
    std::string bytes(Magic);
    bytes += Record(BaseRecord, BasePayload(logFileCrc, 0));
    for (const std::string& row : kept)
        bytes += Record(RowRecord, row);
    const std::size_t end = bytes.size();
    bytes.resize(Padded(end), '\0');
    CloseLocked();
    if (std::string error = WriteFileDurably(path_, bytes); !error.empty())
        return error;
    rows_ = std::move(kept);
    end_ = end;
    size_ = bytes.size();
    fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    return fd_ < 0 ? ErrnoText(path_.string()) : std::string();
}

std::string TLogJournal::WriteAtLocked(std::string_view bytes, std::size_t at) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return ErrnoText(path_.string());
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::string TLogJournal::AppendLocked(char kind, std::string_view payload) {
    if (fd_ < 0)
        return path_.string() + ": journalen är inte öppen";
    const std::string record = Record(kind, payload);
    // Room that runs out is made again in one go; the record's own sync makes it durable.
    if (end_ + record.size() > size_) {
        const std::size_t size = Padded(end_ + record.size());
        if (std::string error = WriteAtLocked(std::string(size - size_, '\0'), size_);
            !error.empty())
            return error;
        size_ = size;
    }
    // A record that fails halfway is written over by the next.
    if (std::string error = WriteAtLocked(record, end_); !error.empty())
        return error;
    if (fdatasync(fd_) != 0)
        return ErrnoText(path_.string());
    end_ += record.size();
    return {};
}

std::string TLogJournal::AppendRow(std::string_view rowBytes) {
    std::lock_guard lock(mutex_);
    std::string error = AppendLocked(RowRecord, rowBytes);
    if (error.empty())
        rows_.emplace_back(rowBytes);
    return error;
}

std::string TLogJournal::Rebase(std::uint32_t logFileCrc, std::size_t rows) {
    std::lock_guard lock(mutex_);
    return AppendLocked(BaseRecord, BasePayload(logFileCrc, rows));
}

std::size_t TLogJournal::RowCount() const {
    std::lock_guard lock(mutex_);
    return rows_.size();
}

std::vector<std::string> TLogJournal::Rows() const {
    std::lock_guard lock(mutex_);
    return rows_;
}

} // namespace tarvo
