#include "platform/db/recordset.h"

#include <algorithm>
#include <array>

#include "platform/db/field_types.h"
#include "platform/db/messages.h"
#include "platform/db/provider.h"
#include "platform/db/select_text.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"

namespace ado {

namespace {
// A hash of the name with ASCII letters upper-cased. Folding keeps ASCII in
// ASCII and the rest out of it, so names equal without regard to case have
// equal hashes; the text comparison still decides. `ascii` tells whether the
// name is all ASCII.
uint64_t nameHash(std::string_view name, bool& ascii) {
    uint64_t h = 1469598103934665603ull;
    unsigned char seen = 0;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        seen |= c;
        h = (h ^ (c >= 'a' && c <= 'z' ? c - 0x20u : c)) * 1099511628211ull;
    }
    ascii = seen < 0x80;
    return h;
}
}  // namespace

// The columns of a result and its fields' names in a hash table, made once
// and shared by the recordset and its clones.
struct RowLayout {
    std::vector<Column> columns;
    std::vector<size_t> fields;  // the columns shown as fields (not hidden), in order
    // Open addressing over the fields' names, each slot holding the name it
    // was made from (the columns never change): of equal names only the
    // first is entered.
    struct Slot {
        uint64_t hash = 0;
        const char* name = nullptr;
        uint32_t size = 0;
        uint32_t field = 0;  // 1 + the field's position; 0 when the slot is empty
        std::string_view text() const { return std::string_view(name, size); }
    };
    std::vector<Slot> slots;

    explicit RowLayout(std::vector<Column> cols) : columns(std::move(cols)) {
        for (size_t i = 0; i < columns.size(); ++i)
            if (!columns[i].hidden) fields.push_back(i);
        size_t size = 8;
        while (size < fields.size() * 2) size *= 2;
        slots.assign(size, Slot{});
        for (size_t f = 0; f < fields.size(); ++f) {
            const std::string& name = columns[fields[f]].name;
            bool ascii = true;
            const uint64_t h = nameHash(name, ascii);
            size_t at = h & (size - 1);
            for (; slots[at].field != 0; at = (at + 1) & (size - 1))
                if (slots[at].hash == h && vbrt::equalsText(slots[at].text(), name)) break;
            if (slots[at].field == 0)
                slots[at] = Slot{h, name.data(), static_cast<uint32_t>(name.size()), static_cast<uint32_t>(f + 1)};
        }
    }

    // The position of the first field of that name, without regard to case.
    std::optional<size_t> find(std::string_view name) const {
        bool ascii = true;
        const uint64_t h = nameHash(name, ascii);
        // A name beyond ASCII may equal one with other bytes: every field is compared.
        if (!ascii) {
            for (size_t f = 0; f < fields.size(); ++f)
                if (vbrt::equalsText(columns[fields[f]].name, name)) return f;
            return std::nullopt;
        }
        const size_t mask = slots.size() - 1;
        for (size_t at = h & mask; slots[at].field != 0; at = (at + 1) & mask)
            if (slots[at].hash == h && vbrt::equalsText(slots[at].text(), name)) return slots[at].field - 1;
        return std::nullopt;
    }
};

struct Recordset::Data {
    ConnectionPtr connection;
    std::shared_ptr<const RowLayout> layout;
    RowStore rows;
    // Writing back: the table, the types of its columns, the key columns.
    std::optional<std::string> table;
    std::vector<ColumnInfo> tableColumns;
    std::vector<size_t> keyFields;   // indexes into the columns
    bool updatable = false;
    bool executed = false;  // the source has run (a text runs once per open)
    // The pending edit or addition.
    std::vector<vbrt::Variant> buffer;
    std::vector<bool> changed;
    long posBeforeAdd = 0;
    // The current row's values, each made on its first read there: a
    // value is valid while its mark is the recordset's, which changes
    // whenever the position or the row does.
    std::vector<vbrt::Variant> current;
    std::vector<uint64_t> currentMark;
    uint64_t mark = 1;
    void moved() { ++mark; }
};

// ---- Field ----

const std::string& Field::Name() const { return rs_->d_->layout->columns[index_].name; }
long Field::Type() const { return rs_->d_->layout->columns[index_].type; }
long Field::DefinedSize() const { return rs_->d_->layout->columns[index_].definedSize; }
const vbrt::Variant& Field::Value() const { return rs_->valueAt(index_); }
bool Field::textInPlace(std::string_view& out) const { return rs_->textAt(index_, out); }
void Field::setValue(const vbrt::Variant& value) { rs_->setValueAt(index_, value); }

// ---- Fields ----

Field& Fields::Item(long index) {
    if (index < 0 || index >= Count()) raiseAdo(err::ItemNotFound);
    return items_[static_cast<size_t>(index)];
}

void Fields::clear() {
    items_.clear();
    layout_ = nullptr;
}

Field& Fields::Item(std::string_view name) {
    if (layout_)
        if (auto f = layout_->find(name)) return items_[*f];
    raiseAdo(err::ItemNotFound);
}

// ---- Recordset ----

namespace {
QueryObserver& queryObserver() {
    static QueryObserver observer;
    return observer;
}
}  // namespace

void setQueryObserver(QueryObserver observer) { queryObserver() = std::move(observer); }

namespace {
QueryObserver& executeObserverOf() {
    static QueryObserver observer;
    return observer;
}
}  // namespace

void setExecuteObserver(QueryObserver observer) { executeObserverOf() = std::move(observer); }
const QueryObserver& executeObserver() { return executeObserverOf(); }

Recordset::Recordset() : d_(std::make_unique<Data>()) {}
Recordset::~Recordset() = default;

namespace {
// A static client cursor over rows already fetched, on the connection's side.
RecordsetPtr overFetched(const ConnectionPtr& connection) {
    auto rs = Recordset::create();
    rs->ActiveConnection = connection;
    rs->CursorLocation = connection ? connection->CursorLocation : adUseClient;
    rs->CursorType = rs->CursorLocation == adUseClient ? adOpenStatic : adOpenForwardOnly;
    return rs;
}
}  // namespace

RecordsetPtr Recordset::fromRows(ConnectionPtr connection, RowSet rows) {
    auto rs = overFetched(connection);
    rs->d_->connection = std::move(connection);
    rs->attach(std::move(rows));
    return rs;
}

RecordsetPtr Recordset::Clone() const {
    requireOpen();
    // The copy shares the columns and the rows; whichever later changes the
    // rows takes its own.
    auto rs = overFetched(d_->connection);
    rs->d_->connection = d_->connection;
    rs->attach(d_->layout, d_->rows);
    rs->Source = Source;
    return rs;
}

namespace {
// The layouts made lately from columns a provider numbered, by number: the
// same statement run again finds its fields' table made.
std::shared_ptr<const RowLayout> layoutOf(RowSet& rows) {
    if (rows.sameColumnsAs == 0) return std::make_shared<const RowLayout>(std::move(rows.columns));
    struct Kept {
        uint64_t number = 0;
        std::shared_ptr<const RowLayout> layout;
    };
    thread_local std::array<Kept, 64> kept;
    thread_local size_t next = 0;
    for (const Kept& k : kept)
        if (k.number == rows.sameColumnsAs) return k.layout;
    Kept& k = kept[next++ % kept.size()];
    k = Kept{rows.sameColumnsAs, std::make_shared<const RowLayout>(std::move(rows.columns))};
    return k.layout;
}
}  // namespace

void Recordset::attach(RowSet rows) {
    auto layout = layoutOf(rows);
    attach(std::move(layout), std::move(rows.rows));
}

void Recordset::attach(std::shared_ptr<const RowLayout> layout, RowStore rows) {
    d_->layout = std::move(layout);
    d_->rows = std::move(rows);
    fields_.clear();
    fields_.layout_ = d_->layout.get();
    for (size_t i : d_->layout->fields) fields_.items_.push_back(Field(this, i));
    d_->current.assign(d_->layout->columns.size(), vbrt::Variant());
    d_->currentMark.assign(d_->layout->columns.size(), 0);
    d_->moved();
    pos_ = 0;
    editMode_ = adEditNone;
    open_ = true;
}

void Recordset::requireOpen() const {
    if (!open_) raiseAdo(err::ObjectClosed);
}

void Recordset::Open(const std::string& source, ConnectionPtr activeConnection, long cursorType,
                     long lockType, long options) {
    if (open_) raiseAdo(err::ObjectOpen);
    if (activeConnection) ActiveConnection = activeConnection;
    if (!source.empty()) Source = source;
    if (cursorType != adOpenUnspecified) CursorType = cursorType;
    if (lockType != adLockUnspecified) LockType = lockType;
    if (!ActiveConnection || ActiveConnection->State() != adStateOpen) raiseAdo(err::ConnectionInvalid);
    if (CursorLocation == -1) CursorLocation = ActiveConnection->CursorLocation;
    // Rows are always fetched whole; a client cursor is a static one.
    if (CursorLocation == adUseClient) CursorType = adOpenStatic;

    *d_ = Data{};
    d_->connection = ActiveConnection;
    if (queryObserver()) queryObserver()(Source);
    if (LockType != adLockReadOnly) {
        prepareUpdatable(Source);
        if (d_->executed) return;
    }
    bool returned = false;
    const bool asWritten = options != -1 && (options & kLiteralsAsWritten) != 0;
    RowSet rows = d_->connection->runQuery(Source, &returned, asWritten);
    if (returned) attach(std::move(rows));
}

// Finds the table and its key; fetches the key columns too when the query
// does not select them, so that each row can be found again.
void Recordset::prepareUpdatable(const std::string& source) {
    auto table = singleTableOf(source);
    if (!table) return;
    Provider& p = d_->connection->provider();
    try {
        d_->tableColumns = p.columns(*table);
    } catch (const ProviderFailure& f) {
        d_->connection->raiseFailure(f.number, f.errors);
    }
    if (d_->tableColumns.empty()) return;
    std::vector<ColumnInfo> key;
    for (const auto& c : d_->tableColumns)
        if (c.keyPosition > 0) key.push_back(c);
    std::sort(key.begin(), key.end(), [](auto& a, auto& b) { return a.keyPosition < b.keyPosition; });

    bool returned = false;
    RowSet rows = d_->connection->runQuery(source, &returned);
    d_->executed = true;
    if (!returned) return;
    auto findColumn = [&](const RowSet& r, const std::string& name) -> std::optional<size_t> {
        for (size_t i = 0; i < r.columns.size(); ++i)
            if (vbrt::equalsText(r.columns[i].name, name)) return i;
        return std::nullopt;
    };
    std::vector<std::string> missing;
    for (const auto& k : key)
        if (!findColumn(rows, k.name)) missing.push_back(k.name);
    if (!missing.empty()) {
        if (auto withKey = withLeadingColumns(source, missing)) {
            try {
                bool again = false;
                RowSet keyed = d_->connection->runQuery(*withKey, &again);
                if (again && keyed.columns.size() == rows.columns.size() + missing.size()) {
                    for (size_t i = 0; i < missing.size(); ++i) keyed.columns[i].hidden = true;
                    rows = std::move(keyed);
                }
            } catch (const vbrt::Error&) {
                // Without the key the rows are found by all their values.
                d_->connection->Errors().Clear();
            }
        }
    }
    d_->keyFields.clear();
    for (const auto& k : key)
        if (auto i = findColumn(rows, k.name)) d_->keyFields.push_back(*i);
    if (d_->keyFields.size() != key.size()) d_->keyFields.clear();
    // Declared types of the table decide how values are written.
    for (auto& col : rows.columns)
        for (const auto& tc : d_->tableColumns)
            if (vbrt::equalsText(col.name, tc.name)) {
                col.table = *table;
                break;
            }
    d_->table = table;
    d_->updatable = true;
    rows.sameColumnsAs = 0;  // their tables were set here
    attach(std::move(rows));
}

void Recordset::Close() {
    requireOpen();
    if (editMode_ != adEditNone) raiseAdo(err::OperationNotAllowedInContext);
    open_ = false;
    d_->rows = RowStore();
    d_->layout.reset();
    d_->current.clear();
    d_->currentMark.clear();
    d_->moved();
    fields_.clear();
}

ado::Fields& Recordset::Fields() {
    requireOpen();
    return fields_;
}

static long rowCount(const RowStore& r) { return static_cast<long>(r.size()); }

bool Recordset::Bof() const {
    requireOpen();
    if (editMode_ == adEditAdd) return false;
    return rowCount(d_->rows) == 0 || pos_ < 0;
}

bool Recordset::Eof() const {
    requireOpen();
    if (editMode_ == adEditAdd) return false;
    return rowCount(d_->rows) == 0 || pos_ >= rowCount(d_->rows);
}

void Recordset::MoveFirst() {
    requireOpen();
    flushPending();
    if (rowCount(d_->rows) == 0) raiseAdo(err::NoCurrentRecord);
    pos_ = 0;
    d_->moved();
}

void Recordset::MoveLast() {
    requireOpen();
    flushPending();
    if (rowCount(d_->rows) == 0) raiseAdo(err::NoCurrentRecord);
    pos_ = rowCount(d_->rows) - 1;
    d_->moved();
}

void Recordset::MoveNext() {
    requireOpen();
    flushPending();
    if (Eof()) raiseAdo(err::NoCurrentRecord);
    ++pos_;
    d_->moved();
}

void Recordset::MovePrevious() {
    requireOpen();
    flushPending();
    if (Bof()) raiseAdo(err::NoCurrentRecord);
    --pos_;
    d_->moved();
}

long Recordset::RecordCount() const {
    requireOpen();
    if (CursorLocation != adUseClient && (CursorType == adOpenForwardOnly || CursorType == adOpenDynamic))
        return -1;
    return rowCount(d_->rows);
}

std::vector<std::vector<vbrt::Variant>> Recordset::GetRows(long rows) {
    requireOpen();
    flushPending();
    if (Eof()) raiseAdo(err::NoCurrentRecord);
    std::vector<std::vector<vbrt::Variant>> out(fields_.items_.size());
    for (long taken = 0; (rows < 0 || taken < rows) && pos_ < rowCount(d_->rows); ++taken, ++pos_)
        for (size_t f = 0; f < fields_.items_.size(); ++f)
            out[f].push_back(d_->rows.at(static_cast<size_t>(pos_), fields_.items_[f].index_));
    d_->moved();
    return out;
}

const vbrt::Variant& Recordset::valueAt(size_t index) const {
    requireOpen();
    if (editMode_ != adEditNone) return d_->buffer[index];
    if (Bof() || Eof()) raiseAdo(err::NoCurrentRecord);
    Data& d = *d_;
    if (d.currentMark[index] != d.mark) {
        d.current[index] = d.rows.at(static_cast<size_t>(pos_), index);
        d.currentMark[index] = d.mark;
    }
    return d.current[index];
}

bool Recordset::textAt(size_t index, std::string_view& out) const {
    requireOpen();
    if (editMode_ != adEditNone) return false;
    if (Bof() || Eof()) raiseAdo(err::NoCurrentRecord);
    const RowStore::Raw cell = d_->rows.raw(static_cast<size_t>(pos_), index);
    if (cell.kind != RowStore::Kind::Text) return false;
    out = cell.text;
    return true;
}

void Recordset::setValueAt(size_t index, const vbrt::Variant& value) {
    requireOpen();
    if (LockType == adLockReadOnly || !d_->updatable) raiseAdo(err::NotSupported);
    const Column& col = d_->layout->columns[index];
    vbrt::Variant fitted = fitToType(value, col.type);
    if (editMode_ == adEditNone) {
        if (Bof() || Eof()) raiseAdo(err::NoCurrentRecord);
        d_->buffer = d_->rows.row(static_cast<size_t>(pos_));
        d_->changed.assign(d_->buffer.size(), false);
        editMode_ = adEditInProgress;
    }
    d_->buffer[index] = std::move(fitted);
    d_->changed[index] = true;
}

void Recordset::AddNew() {
    requireOpen();
    if (LockType == adLockReadOnly || !d_->updatable) raiseAdo(err::NotSupported);
    flushPending();
    d_->posBeforeAdd = pos_;
    d_->buffer.assign(d_->layout->columns.size(), vbrt::Variant::null());
    d_->changed.assign(d_->layout->columns.size(), false);
    editMode_ = adEditAdd;
}

void Recordset::CancelUpdate() {
    requireOpen();
    if (editMode_ == adEditAdd) pos_ = d_->posBeforeAdd;
    d_->moved();
    editMode_ = adEditNone;
    d_->buffer.clear();
    d_->changed.clear();
}

void Recordset::flushPending() {
    if (editMode_ != adEditNone) Update();
}

void Recordset::Update() {
    requireOpen();
    if (editMode_ == adEditNone) return;
    if (!d_->connection || d_->connection->State() != adStateOpen) raiseAdo(err::ConnectionInvalid);
    Provider& p = d_->connection->provider();
    const auto& cols = d_->layout->columns;
    std::vector<ColumnValue> values;
    for (size_t i = 0; i < cols.size(); ++i)
        if (d_->changed[i] && !cols[i].table.empty()) values.push_back({cols[i].name, cols[i].type, d_->buffer[i]});
    d_->connection->Errors().Clear();
    try {
        if (editMode_ == adEditAdd) {
            auto id = p.insertRow(*d_->table, values);
            // The identity the engine gave the new row.
            if (id && d_->keyFields.size() == 1) {
                size_t k = d_->keyFields[0];
                if (d_->buffer[k].isNull() && (cols[k].type == adInteger || cols[k].type == adBigInt))
                    d_->buffer[k] = fitToType(vbrt::Variant(*id), cols[k].type);
            }
            d_->rows.push_back(d_->buffer);
            pos_ = rowCount(d_->rows) - 1;
            d_->moved();
        } else {
            if (!values.empty()) {
                const auto original = d_->rows.row(static_cast<size_t>(pos_));
                std::vector<ColumnValue> key;
                if (!d_->keyFields.empty()) {
                    for (size_t k : d_->keyFields) key.push_back({cols[k].name, cols[k].type, original[k]});
                } else {
                    // No key: the row is found by every value it was read with.
                    for (size_t i = 0; i < cols.size(); ++i)
                        if (!cols[i].table.empty() && cols[i].type != adLongVarChar && cols[i].type != adLongVarWChar)
                            key.push_back({cols[i].name, cols[i].type, original[i]});
                    if (p.countRows(*d_->table, key) != 1) raiseAdo(err::RowNotFoundForUpdate);
                }
                if (p.updateRow(*d_->table, values, key) == 0) raiseAdo(err::RowNotFoundForUpdate);
            }
            d_->rows.setRow(static_cast<size_t>(pos_), d_->buffer);
            d_->moved();
        }
    } catch (const ProviderFailure& f) {
        d_->connection->raiseFailure(f.number, f.errors);
    }
    editMode_ = adEditNone;
    d_->buffer.clear();
    d_->changed.clear();
}

}  // namespace ado
