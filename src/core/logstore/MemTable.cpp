/*
 * Cursors over an in-memory table: each TDataSet keeps a cached list of the rows it sees
 * (visible_), made through its filter terms, key range and sort keys, and rebuilt lazily when the
 * table's version no longer matches the version it last saw. When the cache lags by one single-row
 * change, the cursor patches the list in place instead of selecting again. Key indexes are built
 * on first use by KeyRange and then kept in step by AddRow, AssignRow and RemoveRow, through which
 * every row change passes. Each change bumps the table's version and notifies the table and its
 * attached views, unless a TBatchedChanges holds the notices back until the last one ends.
 */
#include "logstore/MemTable.h"

#include "logstore/KeyIndex.h"

#include <algorithm>
#include <stdexcept>
#include <strings.h>
#include <utility>

namespace tarvo {

namespace {

// Returned by reference for an unknown field or a missing row, so it must outlive every caller.
const TValue NullValue{};

// Pieces between two semicolons are kept even when empty ("a;;b" gives "a", "", "b"). A trailing
// ";" adds nothing, and empty input gives no names.
std::vector<std::string> SplitNames(std::string_view names) {
    std::vector<std::string> out;
    while (!names.empty()) {
        const auto semi = names.find(';');
        out.emplace_back(names.substr(0, semi));
        names = semi == std::string_view::npos ? std::string_view{} : names.substr(semi + 1);
    }
    return out;
}

} // namespace

// --- TDataSet -------------------------------------------------------------------------

bool TDataSet::Active() const {
    // A view that is open on a closed table counts as inactive. For the table itself, both flags
    // are the same field.
    return active_ && table_.active_;
}

void TDataSet::Open() {
    active_ = true;
    // Forces the next Refresh to select again rather than trust a stale cache.
    Invalidate();
    Notify();
}

void TDataSet::Close() {
    // A pending edit or insert is dropped, not posted.
    Cancel();
    active_ = false;
    Invalidate();
    Notify();
    if (Hooks.AfterClose)
        Hooks.AfterClose(*this);
}

TDataSetState TDataSet::State() const {
    return Active() ? editState_ : TDataSetState::Inactive;
}

void TDataSet::Invalidate() {
    // All ones never equals a reachable table version, so the next Refresh selects anew.
    seen_ = ~std::uint64_t{0};
    // Raises Generation for changes that belong to this cursor only, such as its filter or order,
    // which do not move the table's version.
    ++ownChanges_;
}

std::uint64_t TDataSet::Generation() const {
    // Both parts only grow, so the sum changes whenever either one does.
    return table_.version_ + ownChanges_;
}

// A row passes only if every term matches. A term on an unknown field (index -1) rejects every
// row. String values are compared in place; other types are compared through their shown text. A
// prefix term compares only want's length: "SM5" passes "sm5zz".
bool TDataSet::Passes(const TRow& row, const std::vector<int>& termFields) const {
    for (std::size_t t = 0; t < filter_.size(); ++t) {
        const int f = termFields[t];
        if (f < 0)
            return false;
        const TValue& value = row.Values[static_cast<std::size_t>(f)];
        const auto* text = std::get_if<std::string>(&value);
        const std::string shown = text ? std::string() : ValueText(value, table_.fields_[f].Type);
        const char* have = text ? text->c_str() : shown.c_str();
        const std::string& want = filter_[t].Value;
        if (filter_[t].Prefix ? strncasecmp(have, want.c_str(), want.size()) != 0
                              : strcasecmp(have, want.c_str()) != 0)
            return false;
    }
    return true;
}

bool TDataSet::InRange(const TRow& row, const std::vector<SortKey>& keys) const {
    // With no range set, every row is in range. With a range but no sort key there is no field to
    // test, so no row is.
    if (!range_)
        return true;
    if (keys.empty())
        return false;
    const TValue& value = row.Values[static_cast<std::size_t>(keys.front().Field)];
    const bool ci = keys.front().CaseInsensitive;
    TValue low{range_->first};
    // The bounds are held as text values and swapped if they were given high first.
    TValue high{range_->second};
    if (CompareValues(low, high, ci) > 0)
        std::swap(low, high);
    // Text is compared with the upper bound on the bound's length, as a partial key: "SM5Z"
    // takes in "SM5ZZZ".
    TValue head = value;
    if (auto* text = std::get_if<std::string>(&head);
        text && std::holds_alternative<std::string>(high))
        text->resize(std::min(text->size(), std::get<std::string>(high).size()));
    // The lower bound is checked against the full value; only the upper check uses the cut head.
    return CompareValues(value, low, ci) >= 0 && CompareValues(head, high, ci) <= 0;
}

std::vector<TDataSet::SortKey> TDataSet::SortKeys() const {
    // A named index that is found overrides the field names. SetIndexName clears the field names,
    // so an unknown index name yields no keys.
    std::string names = indexFields_;
    bool descending = false;
    bool caseInsensitive = false;
    if (!indexName_.empty()) {
        if (const TIndexDef* index = table_.FindIndex(indexName_)) {
            names = index->Fields;
            descending = index->Descending;
            caseInsensitive = index->CaseInsensitive;
        }
    }
    std::vector<SortKey> keys;
    // Unknown field names are skipped. An index's direction and case rule apply to all of its
    // fields; plain field names sort ascending and case-sensitive.
    for (const std::string& name : SplitNames(names))
        if (const int f = FieldIndex(name); f >= 0)
            keys.push_back({f, descending, caseInsensitive});
    return keys;
}

void TDataSet::SortRows(std::vector<TRow*>& rows) const {
    // With no keys, rows keep the order they came in, which is insertion order from a scan.
    const auto keys = SortKeys();
    if (keys.empty())
        return;
    const auto before = [&](const TRow* a, const TRow* b) {
        for (const SortKey& k : keys) {
            const auto i = static_cast<std::size_t>(k.Field);
            const int c = CompareValues(a->Values[i], b->Values[i], k.CaseInsensitive);
            if (c != 0)
                return k.Descending ? c > 0 : c < 0;
        }
        return false;
    };
    // A log is mostly kept in the order of its index already: one pass tells, where a
    // stable sort would compare every row many times to leave them as they are.
    if (!std::is_sorted(rows.begin(), rows.end(), before))
        std::stable_sort(rows.begin(), rows.end(), before);
}

int TDataSet::KeyedTerm(const std::vector<int>& termFields) const {
    // Only a text field with a non-empty value can be answered by a key index; an empty value
    // would match every row.
    for (std::size_t t = 0; t < filter_.size(); ++t) {
        const int f = termFields[t];
        if (f >= 0 && table_.fields_[static_cast<std::size_t>(f)].Type == TFieldType::String &&
            !filter_[t].Value.empty())
            return static_cast<int>(t);
    }
    return -1;
}

namespace {

// A key range stands in the order of an ascending index on its field without regard to
// case; any other order is made from insertion order, as a scan of the table gives.
template <typename Keys>
bool InKeyOrder(const Keys& keys, const std::vector<TFieldDef>& fields, int field) {
    // True only for a single ascending, case-insensitive key on a text field, the one order a key
    // index yields by itself.
    return keys.size() == 1 && keys.front().Field == field && !keys.front().Descending &&
           keys.front().CaseInsensitive &&
           fields[static_cast<std::size_t>(field)].Type == TFieldType::String;
}

// As a key index orders its rows: the text without regard to case, no text as empty.
int CompareKeyText(const TValue& a, const TValue& b) {
    const auto* x = std::get_if<std::string>(&a);
    const auto* y = std::get_if<std::string>(&b);
    const int c = strcasecmp(x != nullptr ? x->c_str() : "", y != nullptr ? y->c_str() : "");
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

bool TDataSet::InKeyIndexOrder(const std::vector<int>& termFields,
                               const std::vector<SortKey>& keys) const {
    // Mirrors the choice Select makes: with a keyed term, rows come from that field's index;
    // without one, from the single key's field.
    const int keyed = KeyedTerm(termFields);
    if (keyed >= 0)
        return InKeyOrder(keys, table_.fields_, termFields[static_cast<std::size_t>(keyed)]);
    return !keys.empty() && InKeyOrder(keys, table_.fields_, keys.front().Field);
}

std::vector<TRow*> TDataSet::Select() const {
    // Each term's field index, or -1 when the field is unknown.
    std::vector<int> termFields;
    for (const TFilterTerm& term : filter_)
        termFields.push_back(FieldIndex(term.Field));
    const auto keys = SortKeys();
    const auto inKeyOrder = [&](int field) { return InKeyOrder(keys, table_.fields_, field); };
    std::vector<TRow*> rows;
    const int keyed = KeyedTerm(termFields);
    // Scan path: every row is taken in insertion order and then sorted, unless a keyed term exists
    // or the wanted order is exactly the key index's order.
    if (keyed < 0 && !(keys.size() == 1 && inKeyOrder(keys.front().Field))) {
        for (const auto& row : table_.rows_)
            if (Passes(*row, termFields) && InRange(*row, keys))
                rows.push_back(row.get());
        SortRows(rows);
        return rows;
    }
    // Unfiltered in the index's order, every row is in the empty prefix's range.
    const int field = keyed < 0 ? keys.front().Field : termFields[static_cast<std::size_t>(keyed)];
    const std::string_view value =
        keyed < 0 ? std::string_view()
                  : std::string_view(filter_[static_cast<std::size_t>(keyed)].Value);
    const bool prefix = keyed < 0 || filter_[static_cast<std::size_t>(keyed)].Prefix;
    // The index range only narrows the candidates; every term and the key range are still checked
    // on each row.
    for (TRow* row : table_.KeyRange(field, value, prefix))
        if (Passes(*row, termFields) && InRange(*row, keys))
            rows.push_back(row);
    // Rows from an index on another field are put back in insertion order first, so the stable
    // sort breaks ties the same way the scan path does.
    if (!inKeyOrder(field)) {
        std::sort(rows.begin(), rows.end(),
                  [](const TRow* a, const TRow* b) { return a->Seq < b->Seq; });
        SortRows(rows);
    }
    return rows;
}

// Const but fills the mutable cache. Every reading member calls this first, so changes are applied
// only when the cursor is next read.
void TDataSet::Refresh() const {
    if (seen_ == table_.version_)
        return;
    if (Active() && OneChangeBehind())
        Follow(table_.lastChange_);
    else
        visible_ = Active() ? Select() : std::vector<TRow*>{};
    seen_ = table_.version_;
    PlaceCursor();
}

bool TDataSet::OneChangeBehind() const {
    // Example: seen_ 7, table version 8, and the last row change recorded version 8, so one Follow
    // brings the list up to date. Any other gap needs a full select.
    return seen_ + 1 == table_.version_ && table_.lastChange_.Version == table_.version_;
}

void TDataSet::Follow(const TRowChange& change) const {
    // An assigned or removed row is taken out first; an assigned row goes back in at its new place
    // below.
    if (change.What != TRowChange::Added)
        if (const auto at = std::find(visible_.begin(), visible_.end(), change.Row);
            at != visible_.end())
            visible_.erase(at);
    if (change.What == TRowChange::Removed)
        return;
    std::vector<int> termFields;
    for (const TFilterTerm& term : filter_)
        termFields.push_back(FieldIndex(term.Field));
    const auto keys = SortKeys();
    TRow* row = change.Row;
    // A changed row that no longer passes the filter or range stays out of the list.
    if (!Passes(*row, termFields) || !InRange(*row, keys))
        return;
    // The place Select would give it: by the keys, equal keys in insertion order.
    const bool keyIndexOrder = InKeyIndexOrder(termFields, keys);
    const auto before = [&](const TRow* a, const TRow* b) {
        for (const SortKey& k : keys) {
            const auto i = static_cast<std::size_t>(k.Field);
            // Rows Select took from a key index are in that index's case-blind order, with null
            // text counted as empty, so the insert point must be searched the same way.
            const int c = keyIndexOrder
                              ? CompareKeyText(a->Values[i], b->Values[i])
                              : CompareValues(a->Values[i], b->Values[i], k.CaseInsensitive);
            if (c != 0)
                return k.Descending ? c > 0 : c < 0;
        }
        // Equal keys fall back to Seq. An assigned row keeps its Seq and so returns to its place
        // among equal rows.
        return a->Seq < b->Seq;
    };
    visible_.insert(std::upper_bound(visible_.begin(), visible_.end(), row, before), row);
}

void TDataSet::PlaceCursor() const {
    // The cursor stays on its row when that row is still seen, else at the same place.
    // One row added or removed moves it by one at most: those places are looked at first.
    for (int near : {recNo_, recNo_ + 1, recNo_ - 1})
        if (current_ != nullptr && near >= 0 && near < static_cast<int>(visible_.size()) &&
            visible_[static_cast<std::size_t>(near)] == current_) {
            recNo_ = near;
            return;
        }
    const auto at = std::find(visible_.begin(), visible_.end(), current_);
    if (current_ != nullptr && at != visible_.end())
        recNo_ = static_cast<int>(at - visible_.begin());
    else
        recNo_ = std::min(std::max(recNo_, 0), static_cast<int>(visible_.size()) - 1);
    // current_ is null exactly when the list is empty.
    current_ = recNo_ >= 0 ? visible_[static_cast<std::size_t>(recNo_)] : nullptr;
}

int TDataSet::RecordCount() const {
    // Every row of the table is seen without a filter or range: a count alone does not
    // select and order them anew (a hidden list's count after a rescoring sorted thousands).
    if (Active() && filter_.empty() && !range_ && seen_ != table_.version_ && !OneChangeBehind())
        return static_cast<int>(table_.rows_.size());
    Refresh();
    return static_cast<int>(visible_.size());
}

int TDataSet::RecNo() const {
    Refresh();
    return recNo_;
}

bool TDataSet::Eof() const {
    Refresh();
    // True on an empty list (-1) and after Next has stepped past the last row.
    return recNo_ < 0 || recNo_ >= static_cast<int>(visible_.size());
}

bool TDataSet::MoveTo(int recNo) {
    Refresh();
    // Out of range leaves the cursor where it was, so First and Last do nothing on an empty list.
    if (recNo < 0 || recNo >= static_cast<int>(visible_.size()))
        return false;
    recNo_ = recNo;
    current_ = visible_[static_cast<std::size_t>(recNo)];
    return true;
}

void TDataSet::First() {
    MoveTo(0);
}

void TDataSet::Last() {
    MoveTo(RecordCount() - 1);
}

void TDataSet::Next() {
    Refresh();
    if (recNo_ + 1 < static_cast<int>(visible_.size())) {
        MoveTo(recNo_ + 1);
    } else if (!visible_.empty()) {
        recNo_ = static_cast<int>(visible_.size()); // past the last row: Eof
        current_ = nullptr;
    }
}

std::span<TRow* const> TDataSet::Rows() const {
    Refresh();
    return visible_;
}

const TRow* TDataSet::RowAt(int recNo) const {
    Refresh();
    if (recNo < 0 || recNo >= static_cast<int>(visible_.size()))
        return nullptr;
    return visible_[static_cast<std::size_t>(recNo)];
}

int TDataSet::FieldIndex(std::string_view name) const {
    const auto& fields = table_.fields_;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].Name.size() == name.size() &&
            strncasecmp(fields[i].Name.data(), name.data(), name.size()) == 0)
            return static_cast<int>(i);
    return -1;
}

const TValue& TDataSet::Value(int field) const {
    if (field < 0 || field >= static_cast<int>(table_.fields_.size()))
        return NullValue;
    const auto f = static_cast<std::size_t>(field);
    // While editing or inserting, the buffer is returned whatever row the cursor is on.
    if (State() == TDataSetState::Edit || State() == TDataSetState::Insert)
        return buffer_[f];
    // The reference points into the row or the buffer and holds only until the next change.
    const TRow* row = RowAt(RecNo());
    return row != nullptr ? row->Values[f] : NullValue;
}

std::string TDataSet::Text(std::string_view name) const {
    const int f = FieldIndex(name);
    return f < 0 ? std::string() : ValueText(Value(f), table_.fields_[f].Type);
}

bool TDataSet::IsEditing(int recNo) const {
    // Only an edit is tied to a row; an insert's buffer belongs to no recNo.
    return State() == TDataSetState::Edit && editRow_ != nullptr && RowAt(recNo) == editRow_;
}

const TValue& TDataSet::CellValue(int recNo, int field) const {
    const TRow* row = RowAt(recNo);
    if (row == nullptr || field < 0 || field >= static_cast<int>(table_.fields_.size()))
        return NullValue;
    if (IsEditing(recNo))
        return buffer_[static_cast<std::size_t>(field)];
    return row->Values[static_cast<std::size_t>(field)];
}

bool TDataSet::SetValue(int field, TValue value) {
    const bool editing = State() == TDataSetState::Edit || State() == TDataSetState::Insert;
    if (!editing || field < 0 || field >= static_cast<int>(table_.fields_.size()))
        return false;
    // StoredValue may refuse a value the field cannot hold; the buffer is then left as it was.
    auto stored = StoredValue(std::move(value), table_.fields_[field]);
    if (!stored)
        return false;
    buffer_[static_cast<std::size_t>(field)] = std::move(*stored);
    // Observers are told, but Generation does not change for the buffer.
    Notify();
    return true;
}

bool TDataSet::SetText(int field, std::string_view text) {
    if (field < 0 || field >= static_cast<int>(table_.fields_.size()))
        return false;
    // TextValue turns the text into the field's type; text that does not parse is refused.
    auto value = TextValue(text, table_.fields_[field]);
    return value && SetValue(field, std::move(*value));
}

bool TDataSet::Edit() {
    if (State() == TDataSetState::Edit)
        return true;
    // Refused while inserting or inactive.
    if (State() != TDataSetState::Browse)
        return false;
    TRow* row = const_cast<TRow*>(RowAt(RecNo()));
    if (row == nullptr)
        return false;
    // The hook runs while State is still Browse, so it reads the row's values before they are
    // copied to the buffer.
    if (Hooks.BeforeEdit)
        Hooks.BeforeEdit(*this);
    editRow_ = row;
    // Edits go to this copy only; the row changes at Post, and Cancel just drops the copy.
    buffer_ = row->Values;
    editState_ = TDataSetState::Edit;
    Notify();
    return true;
}

bool TDataSet::CheckBrowseMode() {
    const TDataSetState state = State();
    // Browse and Inactive pass as they are.
    return (state != TDataSetState::Edit && state != TDataSetState::Insert) || Post();
}

bool TDataSet::Append() {
    // A pending edit is posted first, never dropped.
    if (State() == TDataSetState::Inactive || !CheckBrowseMode())
        return false;
    editRow_ = nullptr;
    // One null value per field; a null editRow_ marks an insert.
    buffer_.assign(table_.fields_.size(), TValue{});
    editState_ = TDataSetState::Insert;
    Notify();
    return true;
}

bool TDataSet::Post() {
    const TDataSetState state = State();
    if (state != TDataSetState::Edit && state != TDataSetState::Insert)
        return false;
    // A refused post keeps the Edit or Insert state and the buffer, so the caller can fix it or
    // cancel.
    if (Hooks.BeforePost && !Hooks.BeforePost(*this))
        return false;
    if (state == TDataSetState::Edit) {
        // AssignRow moves the row within any key index whose field changed.
        table_.AssignRow(*editRow_, std::move(buffer_));
        // An inserted row stays Inserted through later edits.
        if (editRow_->State == TChangeState::Unchanged)
            editRow_->State = TChangeState::Modified;
        current_ = editRow_;
    } else {
        // The new row is appended as Inserted with the next Seq.
        current_ = &table_.AddRow(std::move(buffer_));
    }
    buffer_.clear();
    editRow_ = nullptr;
    // The state returns to Browse before the change is announced, so observers and AfterPost see
    // the posted row, not the buffer.
    editState_ = TDataSetState::Browse;
    table_.Changed(current_,
                   state == TDataSetState::Edit ? TRowChange::Assigned : TRowChange::Added);
    if (Hooks.AfterPost)
        Hooks.AfterPost(*this);
    return true;
}

void TDataSet::Cancel() {
    // Checks the edit state field, not State(), so a pending edit is cleared even on an inactive
    // cursor.
    if (editState_ == TDataSetState::Browse)
        return;
    buffer_.clear();
    editRow_ = nullptr;
    editState_ = TDataSetState::Browse;
    Notify();
}

bool TDataSet::Delete() {
    // A row being inserted is dropped; an edit of another row is posted first.
    if (State() == TDataSetState::Insert || IsEditing(RecNo()))
        Cancel();
    // Read again after the Cancel, which can have changed the state that RecNo and RowAt refresh
    // against.
    const int at = RecNo();
    const TRow* row = RowAt(at);
    if (row == nullptr || !CheckBrowseMode())
        return false;
    TRow* gone = const_cast<TRow*>(row);
    // Every cursor drops its edit of, and its pointer to, the row before it is destroyed.
    table_.Forget(row);
    table_.RemoveRow(*row);
    current_ = nullptr; // the next row takes its place
    recNo_ = at;
    // gone is recorded only so cursors can find and erase the pointer from their lists; it is
    // never read through.
    table_.Changed(gone, TRowChange::Removed);
    if (Hooks.AfterDelete)
        Hooks.AfterDelete(*this);
    return true;
}

bool TDataSet::Narrows(const std::vector<TFilterTerm>& terms) const {
    // Only when the cached list matches the table, with the same number of terms on the same
    // fields and kinds.
    if (seen_ != table_.version_ || terms.size() != filter_.size())
        return false;
    for (std::size_t t = 0; t < terms.size(); ++t) {
        const TFilterTerm& was = filter_[t];
        const TFilterTerm& now = terms[t];
        if (now.Field != was.Field || now.Prefix != was.Prefix)
            return false;
        // A prefix term narrows when the new value extends the old one, case-insensitively ("SM5"
        // to "SM5Z", not the reverse); a whole-text term must be equal.
        const bool narrower = now.Prefix ? now.Value.size() >= was.Value.size() &&
                                               strncasecmp(now.Value.c_str(), was.Value.c_str(),
                                                           was.Value.size()) == 0
                                         : strcasecmp(now.Value.c_str(), was.Value.c_str()) == 0;
        if (!narrower)
            return false;
    }
    return true;
}

void TDataSet::SetFilter(std::vector<TFilterTerm> terms) {
    const bool narrows = Narrows(terms);
    filter_ = std::move(terms);
    // Any new filter puts the cursor on the first row it sees.
    current_ = nullptr;
    recNo_ = 0;
    if (narrows) {
        std::vector<int> termFields;
        for (const TFilterTerm& term : filter_)
            termFields.push_back(FieldIndex(term.Field));
        // seen_ still equals the table version, so the next Refresh keeps this trimmed list.
        std::erase_if(visible_, [&](const TRow* row) { return !Passes(*row, termFields); });
        PlaceCursor();
        // Generation changes even though nothing is selected again.
        ++ownChanges_;
    } else {
        Invalidate();
    }
    Notify();
}

void TDataSet::SetRange(std::string low, std::string high) {
    // Any range, even an unchanged one, leads to a full select.
    range_.emplace(std::move(low), std::move(high));
    Invalidate();
    Notify();
}

void TDataSet::CancelRange() {
    if (!range_)
        return;
    range_.reset();
    Invalidate();
    Notify();
}

void TDataSet::SetIndexName(std::string name) {
    indexName_ = std::move(name);
    // The two ways of ordering exclude each other; setting one clears the other.
    indexFields_.clear();
    Invalidate();
    Notify();
}

void TDataSet::SetIndexFieldNames(std::string fields) {
    indexFields_ = std::move(fields);
    indexName_.clear();
    Invalidate();
    Notify();
}

int TDataSet::Subscribe(std::function<void()> observer) {
    observers_.emplace_back(nextObserver_, std::move(observer));
    // Ids start at 1 and only increase, so an old id never removes a newer observer.
    return nextObserver_++;
}

void TDataSet::Unsubscribe(int id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void TDataSet::Notify() {
    // While a batch is open, the notice is only marked on the table; the batch's end delivers it.
    if (table_.batches_ > 0) {
        table_.untold_ = true;
        return;
    }
    if (observers_.empty())
        return;
    // An observer may subscribe or unsubscribe while being told.
    const auto observers = observers_;
    for (const auto& o : observers)
        o.second();
}

// --- TMemTable ------------------------------------------------------------------------

const TIndexDef* TMemTable::FindIndex(std::string_view name) const {
    for (const TIndexDef& index : indexes_)
        if (index.Name.size() == name.size() &&
            strncasecmp(index.Name.data(), name.data(), name.size()) == 0)
            return &index;
    return nullptr;
}

// The table is its own first cursor: table_ refers back to this object.
TMemTable::TMemTable() : TDataSet(*this) {}

TMemTable::~TMemTable() = default;

void TMemTable::UpdateRows(const std::function<void(TRow&)>& update) {
    bool keysChanged = false;
    std::vector<TValue> keysBefore;
    std::vector<TValue> before;
    for (const auto& row : rows_) {
        // Only a row still unchanged needs all its values kept to be compared after.
        const bool unchanged = row->State == TChangeState::Unchanged;
        // A row already Modified or Inserted keeps its state, so its values need no copy.
        if (unchanged)
            before = row->Values;
        keysBefore.clear();
        for (const auto& index : keyIndexes_)
            keysBefore.push_back(row->Values[static_cast<std::size_t>(index->Field())]);
        update(*row);
        if (unchanged && row->Values != before)
            row->State = TChangeState::Modified;
        for (std::size_t k = 0; k < keyIndexes_.size() && !keysChanged; ++k)
            keysChanged =
                row->Values[static_cast<std::size_t>(keyIndexes_[k]->Field())] != keysBefore[k];
    }
    // Rare: a recalculation rewrites derived fields, not the keys.
    if (keysChanged)
        keyIndexes_.clear();
    // The plain Changed records no row change, so every cursor selects again.
    Changed();
}

std::span<TRow* const> TMemTable::KeyRange(int field, std::string_view value, bool prefix) const {
    auto index = std::find_if(keyIndexes_.begin(), keyIndexes_.end(),
                              [field](const auto& ix) { return ix->Field() == field; });
    if (index == keyIndexes_.end()) {
        // Built from every row at first use; the span returned points into the index and holds
        // until the next row change.
        keyIndexes_.push_back(std::make_unique<TKeyIndex>(field));
        keyIndexes_.back()->Build(rows_);
        index = std::prev(keyIndexes_.end());
    }
    return (*index)->Range(value, prefix);
}

TRow& TMemTable::AddRow(std::vector<TValue> values) {
    rows_.push_back(
        std::make_unique<TRow>(TRow{std::move(values), TChangeState::Inserted, ++nextSeq_}));
    TRow& row = *rows_.back();
    for (const auto& index : keyIndexes_)
        index->Insert(row);
    return row;
}

void TMemTable::AssignRow(TRow& row, std::vector<TValue> values) {
    std::vector<TKeyIndex*> moved;
    for (const auto& index : keyIndexes_) {
        const auto f = static_cast<std::size_t>(index->Field());
        // values must hold one entry per field. Only an index whose key changes is touched, and it
        // must drop the row by its old key before the values are replaced.
        if (row.Values[f] != values[f]) {
            index->Remove(row);
            moved.push_back(index.get());
        }
    }
    row.Values = std::move(values);
    for (TKeyIndex* index : moved)
        index->Insert(row);
}

void TMemTable::RemoveRow(const TRow& row) {
    // The indexes let go while the row is still alive; the erase then destroys it. The row must
    // belong to this table.
    for (const auto& index : keyIndexes_)
        index->Remove(row);
    rows_.erase(std::find_if(rows_.begin(), rows_.end(),
                             [&row](const std::unique_ptr<TRow>& r) { return r.get() == &row; }));
}

void TMemTable::TakeRows(std::vector<std::unique_ptr<TRow>> rows) {
    rows_ = std::move(rows);
    for (const auto& row : rows_)
        row->Seq = ++nextSeq_;
    // Any built index refers to the old rows.
    keyIndexes_.clear();
}

void TMemTable::SetIndexDefs(std::vector<TIndexDef> indexes) {
    indexes_ = std::move(indexes);
    // SortKeys reads the index definitions, so cursors must select again.
    Changed();
}

void TMemTable::CreateTable(std::vector<TFieldDef> fields, std::vector<TIndexDef> indexes) {
    // The table ends up inactive either way; Open activates it.
    if (active_)
        Close();
    fields_ = std::move(fields);
    indexes_ = std::move(indexes);
    TakeRows({});
    Changed();
}

void TMemTable::Close() {
    // Views are closed first, each running its own AfterClose; the table's AfterClose runs last.
    for (TDataSet* view : views_)
        if (view->active_)
            view->Close();
    Cancel();
    TakeRows({});
    active_ = false;
    // The table is not closed through TDataSet::Close, so Changed is what tells the cursors.
    Changed();
    if (Hooks.AfterClose)
        Hooks.AfterClose(*this);
}

void TMemTable::Load(std::vector<TFieldDef> fields, std::vector<TIndexDef> indexes,
                     std::vector<std::unique_ptr<TRow>> rows) {
    Cancel();
    // Pending edits everywhere are dropped, since their rows are replaced. An open view stays open
    // and sees the new rows.
    for (TDataSet* view : views_)
        view->Cancel();
    fields_ = std::move(fields);
    indexes_ = std::move(indexes);
    TakeRows(std::move(rows));
    active_ = true;
    Changed();
}

void TMemTable::AppendRows(std::vector<std::vector<TValue>> rows) {
    // An empty batch leaves the version and the cursors untouched.
    if (rows.empty())
        return;
    for (std::vector<TValue>& values : rows)
        AddRow(std::move(values));
    // One plain change for all rows: cursors select once, not once per row.
    Changed();
}

void TMemTable::LoadFrom(TMemTable& other) {
    other.Cancel();
    std::vector<std::unique_ptr<TRow>> rows = std::move(other.rows_);
    other.TakeRows({});
    other.Changed();
    // The definitions are copied, since Load takes them by value, so the other table keeps its
    // fields with no rows.
    Load(other.fields_, other.indexes_, std::move(rows));
}

std::vector<const TRow*> TMemTable::RowsInOrder() const {
    // The table's own filter narrows what it shows, never what it saves.
    std::vector<TRow*> rows;
    rows.reserve(rows_.size());
    for (const auto& row : rows_)
        rows.push_back(row.get());
    // Sorted by this table's own order; with no keys, insertion order.
    SortRows(rows);
    return {rows.begin(), rows.end()};
}

void TMemTable::Changed() {
    // A new version makes every cursor's cached list stale, since each compares it with the
    // version it saw.
    ++version_;
    NotifyAll();
}

void TMemTable::NotifyAll() {
    Notify();
    // Every view is told, whether or not its rows changed.
    for (TDataSet* view : views_)
        view->Notify();
}

TBatchedChanges::TBatchedChanges(TMemTable& table) : table_(table) {
    // Batches nest through the count; only the outermost end delivers.
    ++table_.batches_;
}

TBatchedChanges::~TBatchedChanges() {
    // Notices go out once, and only if one was held back; the flag is cleared for the next batch.
    if (--table_.batches_ == 0 && std::exchange(table_.untold_, false))
        table_.NotifyAll();
}

void TMemTable::Changed(TRow* row, TRowChange::Kind what) {
    // Recorded with the version the next Changed is about to make, so OneChangeBehind can match
    // them.
    lastChange_ = {version_ + 1, what, row};
    Changed();
}

void TMemTable::Forget(const TRow* row) {
    const auto forget = [row](TDataSet& ds) {
        // An edit of the row is dropped, not posted.
        if (ds.editRow_ == row)
            ds.Cancel();
        if (ds.current_ == row)
            ds.current_ = nullptr;
    };
    forget(*this);
    for (TDataSet* view : views_)
        forget(*view);
}

void TMemTable::Attach(TDataSet& view) {
    // More than MaxViews (four) attached views throws std::length_error.
    if (views_.size() >= MaxViews)
        throw std::length_error("a table takes at most four views");
    views_.push_back(&view);
}

void TMemTable::Detach(TDataSet& view) {
    std::erase(views_, &view);
}

// --- TMemView -------------------------------------------------------------------------

TMemView::TMemView(TMemTable& table) : TDataSet(table) {
    // Attaching lets the table's Close, Load and Forget reach this view.
    table.Attach(*this);
}

TMemView::~TMemView() {
    // Detaching needs the table to still exist, hence a view must not outlive it.
    Table().Detach(*this);
}

} // namespace tarvo
