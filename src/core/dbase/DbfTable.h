#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

enum class TDbfFieldType : char {
    Character = 'C',
    Numeric = 'N',
    Date = 'D',
    Logical = 'L',
    Memo = 'M',
};

struct TDbfField {
    std::string Name; // at most 10 ASCII characters
    TDbfFieldType Type = TDbfFieldType::Character;
    int Size = 0; // characters; dates are 8, logicals 1 and memos 10 whatever is given
    int Decimals = 0;
};

// A file that cannot be read or written, or a damaged header, record or memo block.
class TDbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A dBase IV (level 4) table with its memo file beside it (same name, ".dbt"). The rows
// are read into memory when the table is opened; every change goes to the files at once
// and is fsynced before the call returns. Text is UTF-8 here and Windows-1252 on disk.
class TDbfTable {
public:
    // Writes an empty table, and an empty memo file when a field is a memo.
    static void Create(const std::filesystem::path& file, const std::vector<TDbfField>& fields);
    static TDbfTable Open(const std::filesystem::path& file);
    // The same checks on bytes already read; `memo` is empty when the table has no memo
    // file. A table made this way cannot be changed.
    static TDbfTable FromBytes(std::string_view dbf, std::string_view memo);

    const std::vector<TDbfField>& Fields() const { return fields_; }
    // Position of a field by name, ignoring case; -1 when there is none.
    int FieldIndex(std::string_view name) const;
    // Records in file order, those marked deleted included.
    std::size_t RecordCount() const { return records_.size(); }
    bool IsDeleted(std::size_t record) const;

    // A value as text: characters without trailing blanks, numbers without blanks, dates
    // "YYYYMMDD", logicals "T" or "F" (blank or "?" gives ""), memos their whole text.
    std::string Value(std::size_t record, int field) const;
    std::vector<std::string> Record(std::size_t record) const;

    // Values in field order; missing ones are blank. Text longer than its field is cut;
    // a number that does not fit, or a date or logical that is not one, throws and
    // leaves the files as they were. Returns the new record's number.
    std::size_t Append(const std::vector<std::string>& values);
    void Update(std::size_t record, const std::vector<std::string>& values);
    void SetDeleted(std::size_t record, bool deleted);
    // Appends the records with one durable replacement of the table file, so that a crash
    // leaves the table as it was or with all of them. Records with memo text are refused.
    // Returns the first new record's number.
    std::size_t AppendAll(const std::vector<std::vector<std::string>>& records);
    // A table being filled under a temporary name is synced once, by Commit, not after
    // every change; Commit also ends that mode.
    void SyncOnCommitOnly() { syncEachChange_ = false; }
    void Commit();

private:
    static TDbfTable Parse(std::string_view dbf, const std::string& name,
                           const std::string_view* memo);
    bool HasMemo() const;
    void CheckMemo();
    std::string_view FieldBytes(std::size_t record, std::size_t field) const;
    std::string_view MemoText(std::size_t record, std::size_t field) const;
    // The record's bytes for `values`; `existing` is the record they replace, or
    // RecordCount() for a new one. Memo texts that need new blocks go to `memoTexts`.
    std::string EncodeRecord(const std::vector<std::string>& values, std::size_t existing,
                             std::vector<std::string>& memoTexts) const;
    void Store(std::size_t index, std::string record, const std::vector<std::string>& memoTexts);

    std::filesystem::path file_; // empty for a table made from bytes
    std::vector<TDbfField> fields_;
    std::vector<std::string> records_; // raw record bytes, deletion flag first
    std::string memo_;                 // the whole memo file
    std::string header_;               // the file's header and field descriptors
    std::size_t headerSize_ = 0;
    std::size_t recordSize_ = 0;
    std::filesystem::path memoFile_;
    std::string name_;     // the table's file name, for messages
    std::string memoName_; // the memo's
    std::size_t blockSize_ = 512;
    bool syncEachChange_ = true;
};

} // namespace tarvo
