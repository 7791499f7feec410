#pragma once
// A fully fetched set of rows with a current position, its fields by index or
// by name (without regard to case, the first of equal names winning), and
// writes of single rows back to the one table a query reads.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/ado_constants.h"
#include "platform/db/connection.h"
#include "platform/runtime/variant.h"

namespace ado {

struct RowSet;
struct Column;
struct RowLayout;
class RowStore;

class Field {
public:
    const std::string& Name() const;
    long Type() const;
    long DefinedSize() const;
    // The current row's value (or the pending edit's); 3021 without a current row.
    const vbrt::Variant& Value() const;
    // Edits the current row (or the pending addition); the recordset must be updatable
    // (3251) and the value must suit the field's type (3421).
    void setValue(const vbrt::Variant& value);
    Field& operator=(const vbrt::Variant& value) {
        setValue(value);
        return *this;
    }
    operator const vbrt::Variant&() const { return Value(); }
    // The current row's value read in place when it is a text, no value made:
    // true, and `out` views it until the recordset moves or changes; false
    // for any other value (and while an edit is pending), which Value() reads.
    bool textInPlace(std::string_view& out) const;

private:
    friend class Recordset;
    Field(Recordset* rs, size_t index) : rs_(rs), index_(index) {}
    Recordset* rs_;
    size_t index_;
};

class Fields {
public:
    long Count() const { return static_cast<long>(items_.size()); }
    Field& Item(long index);                 // 0-based; 3265 when out of range
    Field& Item(std::string_view name);      // 3265 when no field has that name
    Field& operator[](long index) { return Item(index); }
    Field& operator[](int index) { return Item(static_cast<long>(index)); }
    Field& operator[](std::string_view name) { return Item(name); }
    Field& operator[](const char* name) { return Item(std::string_view(name)); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    friend class Recordset;
    void clear();
    std::vector<Field> items_;
    // Loaders read a wide row's fields by name over and over: the names are
    // found through a case-blind hash table, made once per result.
    const RowLayout* layout_ = nullptr;
};

// An Open option of this program's own (no ADO value uses the bit): the query's
// text never changes, so an engine that binds literals prepares it with its
// literals as written, and an index whose condition names them can serve it.
// Only for a text built from no outside value.
inline constexpr long kLiteralsAsWritten = 0x40000000;

class Recordset : public std::enable_shared_from_this<Recordset> {
public:
    static RecordsetPtr create() { return RecordsetPtr(new Recordset()); }
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Kept when Open leaves them unspecified (-1).
    long CursorType = adOpenForwardOnly;
    long LockType = adLockReadOnly;
    long CursorLocation = -1;  // unset: the connection's
    std::string Source;
    ConnectionPtr ActiveConnection;

    // 3705 when open; 3709 without an open connection. A lock other than
    // read-only makes the recordset updatable when the query reads one table.
    // Of the options only kLiteralsAsWritten counts (-1 leaves them unspecified).
    void Open(const std::string& source = "", ConnectionPtr activeConnection = nullptr,
              long cursorType = adOpenUnspecified, long lockType = adLockUnspecified,
              long options = -1);
    void Close();  // 3704 when closed; 3219 with an edit or addition pending
    long State() const { return open_ ? adStateOpen : adStateClosed; }

    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    long RecordCount() const;
    // Up to `rows` rows (all when negative) from the current one on, indexed
    // [field][row] as the language's two-dimensional array; the position moves past them.
    std::vector<std::vector<vbrt::Variant>> GetRows(long rows = -1);
    long EditMode() const { return editMode_; }

    ado::Fields& Fields();
    Field& Fields(long index) { return Fields().Item(index); }
    Field& Fields(int index) { return Fields().Item(static_cast<long>(index)); }
    Field& Fields(std::string_view name) { return Fields().Item(name); }
    Field& Fields(const char* name) { return Fields().Item(std::string_view(name)); }

    void AddNew();
    void Update();
    void CancelUpdate();

    // A recordset over rows already fetched (what Execute returns).
    static RecordsetPtr fromRows(ConnectionPtr connection, RowSet rows);
    // A read-only copy of the rows as they stand, at its first row (3704 when closed).
    RecordsetPtr Clone() const;

private:
    friend class Field;
    friend class ado::Fields;
    Recordset();
    void requireOpen() const;
    void attach(RowSet rows);
    void attach(std::shared_ptr<const RowLayout> layout, RowStore rows);
    void flushPending();
    const vbrt::Variant& valueAt(size_t index) const;
    bool textAt(size_t index, std::string_view& out) const;
    void setValueAt(size_t index, const vbrt::Variant& value);
    void prepareUpdatable(const std::string& source);

    struct Data;
    std::unique_ptr<Data> d_;
    ado::Fields fields_;
    bool open_ = false;
    long pos_ = 0;
    long editMode_ = adEditNone;
};

// Sees the text of every query a recordset opens, before it runs: for tools
// that measure what a routine asks of the database. An empty one removes it.
using QueryObserver = std::function<void(const std::string& query)>;
void setQueryObserver(QueryObserver observer);
// The same for every text a connection's Execute runs (statements and
// batches, the transaction's own included), before it runs.
void setExecuteObserver(QueryObserver observer);
// The observer of Execute's texts (empty when none).
const QueryObserver& executeObserver();

}  // namespace ado
