#pragma once

#include "logstore/FieldTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// 0 unchanged, 1 modified, 2 inserted, 3 deleted: the change state saved with a row.
enum class TChangeState : std::uint8_t { Unchanged, Modified, Inserted, Deleted };

struct TRow {
    std::vector<TValue> Values;
    TChangeState State = TChangeState::Inserted;
    std::uint64_t Seq = 0; // the table's insertion order
};

enum class TDataSetState { Inactive, Browse, Edit, Insert };

// A match on the field's text, without regard to case: the whole text, or with Prefix
// only its beginning.
struct TFilterTerm {
    std::string Field;
    std::string Value;
    bool Prefix = false;
};

class TDataSet;
class TKeyIndex;

// The last change of a table when it touched one row; Version is the table's version it made.
struct TRowChange {
    enum Kind { Added, Assigned, Removed };
    std::uint64_t Version = 0;
    Kind What = Added;
    TRow* Row = nullptr; // only compared once removed
};
class TMemTable;

// Row hooks. BeforePost may change the row being posted; returning false refuses the post.
struct TDataSetHooks {
    std::function<void(TDataSet&)> BeforeEdit;
    std::function<bool(TDataSet&)> BeforePost;
    std::function<void(TDataSet&)> AfterPost;
    std::function<void(TDataSet&)> AfterDelete;
    std::function<void(TDataSet&)> AfterClose;
};

// A cursor on the rows of a table, with its own filter, index and edit buffer. The table
// itself is one; views attached to it are the others and share its rows.
class TDataSet {
public:
    explicit TDataSet(TMemTable& table) : table_(table) {}
    virtual ~TDataSet() = default;
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    TDataSetHooks Hooks;

    TMemTable& Table() const { return table_; }
    bool Active() const;
    virtual void Open();
    virtual void Close();
    TDataSetState State() const;

    // The rows this cursor sees, through its filter and in its index order.
    int RecordCount() const;
    int RecNo() const; // 0-based; -1 when there is no row
    bool Eof() const;
    void First();
    void Next();
    void Last();
    bool MoveTo(int recNo);
    const TRow* RowAt(int recNo) const;
    // Every row this cursor sees, in its order.
    std::span<TRow* const> Rows() const;

    int FieldIndex(std::string_view name) const;
    // The current row, or the edit buffer while editing or inserting; null for an
    // unknown field or when there is no row.
    const TValue& Value(int field) const;
    const TValue& Value(std::string_view name) const { return Value(FieldIndex(name)); }
    std::string Text(std::string_view name) const;
    // Whether row recNo is the one being edited.
    bool IsEditing(int recNo) const;
    // What row recNo shows: the edit buffer when it is the row being edited.
    const TValue& CellValue(int recNo, int field) const;

    // Only while editing or inserting, and only a value the field can hold. Text is cut to
    // the field size; empty text is null.
    bool SetValue(int field, TValue value);
    bool SetValue(std::string_view name, TValue value) {
        return SetValue(FieldIndex(name), std::move(value));
    }
    bool SetText(int field, std::string_view text);
    bool SetText(std::string_view name, std::string_view text) {
        return SetText(FieldIndex(name), text);
    }

    bool Edit();
    // Posts a pending edit or insert; false when its post is refused.
    bool CheckBrowseMode();
    bool Append();
    bool Post();
    void Cancel();
    bool Delete();

    // A filter that only narrows the one before (a callsign typed one key further) keeps
    // the rows seen, in their order, that still pass; any other is taken from the table.
    void SetFilter(std::vector<TFilterTerm> terms);
    const std::vector<TFilterTerm>& Filter() const { return filter_; }
    // Only rows whose first index field lies between the two values (in either order),
    // compared as the index compares; text is held against the upper one on its length.
    void SetRange(std::string low, std::string high);
    void CancelRange();
    // Orders by the fields of a named index of the table, or by field names joined by ";".
    void SetIndexName(std::string name);
    void SetIndexFieldNames(std::string fields);
    const std::string& IndexName() const { return indexName_; }
    const std::string& IndexFieldNames() const { return indexFields_; }

    // Changes whenever the rows this cursor sees may have changed (rows of the table, its
    // filter or index), but not for the edit buffer.
    std::uint64_t Generation() const;

    // Called after every change this cursor can see; returns an id for Unsubscribe.
    int Subscribe(std::function<void()> observer);
    void Unsubscribe(int id);

protected:
    void Notify();

private:
    friend class TMemTable;
    struct SortKey {
        int Field;
        bool Descending;
        bool CaseInsensitive;
    };

    void Refresh() const;
    std::vector<TRow*> Select() const;
    // Whether Select gives the rows in a key index's order rather than sorted by the keys.
    bool InKeyIndexOrder(const std::vector<int>& termFields,
                         const std::vector<SortKey>& keys) const;
    // The rows seen after one row of the table was added, changed or removed, without a
    // new selection: a QSO logged into a long log costs a search, not a sort.
    void Follow(const struct TRowChange& change) const;
    // Whether the rows seen lag the table by one change that Follow can take.
    bool OneChangeBehind() const;
    // The first term that a key index of the table can answer, or -1.
    int KeyedTerm(const std::vector<int>& termFields) const;
    bool Narrows(const std::vector<TFilterTerm>& terms) const;
    void PlaceCursor() const;
    void SortRows(std::vector<TRow*>& rows) const;
    std::vector<SortKey> SortKeys() const;
    bool Passes(const TRow& row, const std::vector<int>& termFields) const;
    bool InRange(const TRow& row, const std::vector<SortKey>& keys) const;
    void Invalidate();

    TMemTable& table_;
    std::uint64_t ownChanges_ = 0;
    bool active_ = false;
    TDataSetState editState_ = TDataSetState::Browse;
    TRow* editRow_ = nullptr;
    std::vector<TValue> buffer_;
    std::vector<TFilterTerm> filter_;
    std::optional<std::pair<std::string, std::string>> range_;
    std::string indexName_;
    std::string indexFields_;
    std::vector<std::pair<int, std::function<void()>>> observers_;
    int nextObserver_ = 1;

    mutable std::vector<TRow*> visible_;
    mutable std::uint64_t seen_ = ~std::uint64_t{0};
    mutable TRow* current_ = nullptr;
    mutable int recNo_ = -1;
};

// An in-memory table: field and index definitions, rows in insertion order, and up to
// four attached views.
class TMemTable : public TDataSet {
public:
    static constexpr std::size_t MaxViews = 4;

    TMemTable();
    ~TMemTable() override;

    const std::vector<TFieldDef>& FieldDefs() const { return fields_; }
    const std::vector<TIndexDef>& IndexDefs() const { return indexes_; }
    const TIndexDef* FindIndex(std::string_view name) const;

    // New index definitions for the rows the table holds.
    void SetIndexDefs(std::vector<TIndexDef> indexes);
    // Closes the table and sets new definitions.
    void CreateTable(std::vector<TFieldDef> fields, std::vector<TIndexDef> indexes);
    // Closing drops the rows, closes the attached views and runs AfterClose.
    void Close() override;
    // Replaces definitions and rows at once (a log file read whole) and opens the table.
    void Load(std::vector<TFieldDef> fields, std::vector<TIndexDef> indexes,
              std::vector<std::unique_ptr<TRow>> rows);
    // Loads the definitions and rows of another table (a log read apart from the open
    // one), which is left without rows.
    void LoadFrom(TMemTable& other);

    // Appends rows of values the fields keep (StoredValue) at the end, without the row
    // hooks, and tells the cursors once: a file read whole becomes rows at one stroke.
    void AppendRows(std::vector<std::vector<TValue>> rows);
    // Every row, in the order of the table's index (insertion order without one).
    std::vector<const TRow*> RowsInOrder() const;
    // Changes rows in place, in insertion order, without the row hooks, and tells the
    // cursors once at the end: the recalculations rewrite derived fields of every row.
    void UpdateRows(const std::function<void(TRow&)>& update);
    std::size_t RowCount() const { return rows_.size(); }
    std::uint64_t Version() const { return version_; }
    // The change that made the current version when it touched one row, else an older one.
    const TRowChange& LastChange() const { return lastChange_; }
    // The row the last change appended when nothing else changed after counted, a version
    // of the table a reader had counted; else null.
    const TRow* AppendedSince(std::uint64_t counted) const {
        return counted + 1 == version_ && lastChange_.Version == version_ &&
                       lastChange_.What == TRowChange::Added
                   ? lastChange_.Row
                   : nullptr;
    }
    // The rows whose text field begins with (prefix) or equals `value`, without regard to
    // case, ordered by that text and then by insertion. The field's index is built at the
    // first call and kept up to date with every change after.
    std::span<TRow* const> KeyRange(int field, std::string_view value, bool prefix) const;

private:
    friend class TDataSet;
    friend class TMemView;
    friend class TBatchedChanges;

    // Every change of the rows goes through these, which keep the key indexes in step.
    TRow& AddRow(std::vector<TValue> values);
    void AssignRow(TRow& row, std::vector<TValue> values);
    void RemoveRow(const TRow& row);
    void TakeRows(std::vector<std::unique_ptr<TRow>> rows);

    void Changed();
    // Tells the table's cursors and their observers.
    void NotifyAll();
    // A change of one row, which the cursors follow without selecting anew.
    void Changed(TRow* row, TRowChange::Kind what);
    void Attach(TDataSet& view);
    void Detach(TDataSet& view);
    // Before a row goes: no cursor may keep editing or pointing at it.
    void Forget(const TRow* row);

    std::vector<TFieldDef> fields_;
    std::vector<TIndexDef> indexes_;
    std::vector<std::unique_ptr<TRow>> rows_;
    std::vector<TDataSet*> views_;
    std::uint64_t version_ = 0;
    std::uint64_t nextSeq_ = 0;
    TRowChange lastChange_;
    mutable std::vector<std::unique_ptr<TKeyIndex>> keyIndexes_;
    int batches_ = 0;     // TBatchedChanges alive on the table
    bool untold_ = false; // observers not told of a change made in them
};

// While one lives, the cursors of a table tell their observers of no change; when the
// last ends, they are told once, if anything changed. A recount that fills a table row by
// row then redraws the grids on it once, not for every field of every row.
class TBatchedChanges {
public:
    explicit TBatchedChanges(TMemTable& table);
    ~TBatchedChanges();
    TBatchedChanges(const TBatchedChanges&) = delete;
    TBatchedChanges& operator=(const TBatchedChanges&) = delete;

private:
    TMemTable& table_;
};

// A view attached to a table: the table's rows with a cursor, filter and index of its own.
// It must not outlive its table.
class TMemView : public TDataSet {
public:
    explicit TMemView(TMemTable& table);
    ~TMemView() override;
};

} // namespace tarvo
