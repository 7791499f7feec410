// A statement that names one row by its key is run on the key's index.
//
// The engine chooses an index from guesses when the file holds no statistics,
// and a guarded statement such as "... where tc = 'RM' and idcomprobante = 'X'
// and IdReparto = -1" fixes one column of an index on the state as well as the
// leading columns of the voucher's key: the engine may take the state's index
// and read every voucher in that state to find one. Such a statement is
// written with "INDEXED BY" the key's index, whatever the file holds, so that
// the same text is planned the same way on a new file, the demo's and a
// site's file made by an older version.
//
// A block (a SELECT, UPDATE or DELETE with a WHERE) names a row by a key when
// the conditions its WHERE joins with AND fix, each by an equality with a
// value (a literal, signed or not), the key's leading columns: all of them, or
// all but the last of a key of three columns or more (a voucher's complement
// is 0 but for a few vouchers, and the type and number name the voucher). The
// key is the table's primary key or a unique constraint or index that has no
// condition of its own. Only the table the block reads first (or changes) is
// given its key's index; a WHERE with an OR at its level is left as it is.
//
// The index serves an equality only when the comparison is made in the
// index's collation and with a value of the column's kind: a quoted value
// compares in the server's collation (COLLATE RZ_CI), which an index of a
// number or date column does not hold, and a number meeting a text column is
// compared as a number. A key whose fixed columns the index does not all
// serve so is not named: the engine, left to itself, may use another index,
// where the hint would force a read of the whole key's index. A qualifier
// names the target only as the statement names it: by its alias where it has
// one (its own name then stands for another table, or none).
//
// The hint is an index name, and indexes change under the program: another
// program may drop one or make it again under another name. The catalog
// follows the file's schema (Catalog::schemaMoved), a statement after DDL of
// its own batch names no index, and nothing written to the file (a view's
// text) names one.
#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

#include "platform/db/tsql_rewriter.h"

namespace ado::tsql {

namespace {

bool isIdentifier(const Token& t) { return t.type == TokType::QIdent || (t.type == TokType::Word && !t.keyword); }

// The engine's affinity rule for a declared type: does the column take texts?
bool textAffinity(std::string_view declared) {
    const std::string t = lower(declared);
    if (t.find("int") != std::string::npos) return false;
    return t.find("char") != std::string::npos || t.find("clob") != std::string::npos ||
           t.find("text") != std::string::npos;
}

// The collation a literal's text names after it (" COLLATE X"), or "".
std::string_view collationAfter(std::string_view post) {
    constexpr std::string_view kw = " COLLATE ";
    const auto at = post.find(kw);
    if (at == std::string_view::npos) return {};
    std::string_view name = post.substr(at + kw.size());
    const auto stop = name.find_first_of(" )");
    return stop == std::string_view::npos ? name : name.substr(0, stop);
}

}  // namespace

Catalog::~Catalog() { sqlite3_finalize(version_); }

bool Catalog::schemaMoved() {
    long long version = -1;
    if (version_ || sqlite3_prepare_v3(db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &version_,
                                       nullptr) == SQLITE_OK) {
        if (sqlite3_step(version_) == SQLITE_ROW) version = sqlite3_column_int64(version_, 0);
        sqlite3_reset(version_);
    }
    // A version that cannot be read counts as moved: nothing is kept on trust.
    if (version != -1 && version == seen_) return false;
    seen_ = version;
    forget();
    return true;
}

const std::vector<TableKey>& Catalog::keysOf(const std::string& table) {
    const std::string name = lower(table);
    if (auto it = keys.find(name); it != keys.end()) return it->second;
    std::vector<TableKey> found;
    sqlite3_stmt* list = nullptr;
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM pragma_index_list(?1) WHERE \"unique\" = 1 AND partial = 0 "
                           "ORDER BY origin = 'pk' DESC, seq",
                           -1, &list, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT name, coll FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno", -1,
                           &info, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(list, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(list) == SQLITE_ROW) {
            TableKey key;
            key.index = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
            sqlite3_bind_text(info, 1, key.index.c_str(), -1, SQLITE_TRANSIENT);
            bool plain = true;  // every column of the key is a column (none an expression)
            while (sqlite3_step(info) == SQLITE_ROW) {
                const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
                const auto* collation = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
                const char* declared = nullptr;
                const char* own = nullptr;
                if (!column || sqlite3_table_column_metadata(db, nullptr, table.c_str(), column, &declared, &own,
                                                             nullptr, nullptr, nullptr) != SQLITE_OK) {
                    plain = false;
                    continue;
                }
                key.columns.push_back({lower(column), collation ? collation : "BINARY", own ? own : "BINARY",
                                       textAffinity(declared ? declared : "")});
            }
            sqlite3_reset(info);
            if (plain && !key.columns.empty()) found.push_back(std::move(key));
        }
    }
    sqlite3_finalize(list);
    sqlite3_finalize(info);
    // A table not (yet) there is asked about again next time.
    if (!columns(table)) {
        static const std::vector<TableKey> none;
        return none;
    }
    return keys.emplace(name, std::move(found)).first->second;
}

void Rewriter::keyLookups(size_t b, size_t e) {
    if (!keyHints_ || inDdl_) return;
    for (size_t i = b; i < e; ++i)
        if (!t_[i].drop && t_[i].kw == Kw::Where) keyLookup(b, i, e);
}

void Rewriter::keyLookup(size_t b, size_t where, size_t e) {
    const int depth = t_[where].depth;
    auto level = [&](size_t i) { return !t_[i].drop && t_[i].depth == depth; };

    // The block's head: the SELECT, UPDATE or DELETE the WHERE belongs to.
    size_t head = SIZE_MAX;
    for (size_t i = where; i > b;) {
        --i;
        if (t_[i].depth < depth) break;
        if (level(i) && (t_[i].kw == Kw::Select || t_[i].kw == Kw::Update || t_[i].kw == Kw::Delete)) {
            head = i;
            break;
        }
    }
    if (head == SIZE_MAX) return;

    // The table the block reads first or changes, and the block's other tables.
    size_t at = nextKept(head, where);
    if (t_[head].kw == Kw::Select) {
        while (at < where && !(level(at) && t_[at].kw == Kw::From)) at = nextKept(at, where);
        if (at >= where) return;
        at = nextKept(at, where);
    } else if (t_[head].kw == Kw::Delete && at < where && t_[at].kw == Kw::From) {
        at = nextKept(at, where);
    }
    TableRef target;
    at = tableRef(at, where, target);
    // Another database's table: its keys are not read here.
    if (at == SIZE_MAX || target.otherDatabase) return;
    // An UPDATE goes on with its SET, a DELETE with its WHERE; anything else
    // (a target named through a FROM of its own) is left as it is.
    if (t_[head].kw == Kw::Update && !(at < where && t_[at].kw == Kw::Set)) return;
    if (t_[head].kw == Kw::Delete && at != where) return;
    if (t_[head].kw == Kw::Update)
        for (size_t i = at; i < where; i = nextKept(i, where))
            if (level(i) && t_[i].kw == Kw::From) return;
    std::vector<TableRef> others;
    if (t_[head].kw == Kw::Select)
        for (size_t i = at; i < where; i = nextKept(i, where)) {
            if (!level(i) || !(t_[i].kw == Kw::Join || t_[i].isOp(","))) continue;
            TableRef ref;  // a derived table keeps no name: its columns cannot be told
            tableRef(nextKept(i, where), where, ref);
            others.push_back(ref);
        }
    const TableColumns* columns = impl_.columns(target.name);
    if (!columns) return;

    // The end of the WHERE's condition.
    size_t end = nextKept(where, e);
    for (; end < e; end = nextKept(end, e)) {
        const Token& k = t_[end];
        if (k.depth < depth) break;
        if (k.depth != depth) continue;
        if (k.isOp(";") || k.kw == Kw::Group || k.kw == Kw::Order || k.kw == Kw::Having || k.kw == Kw::Union ||
            k.kw == Kw::Except || k.kw == Kw::Intersect || k.kw == Kw::Limit)
            break;
    }

    // The target's columns fixed by the conditions joined with AND.
    auto column = [&](size_t s, size_t t) -> std::string {  // the target's column s..t names, or ""
        std::string qualifier, name;
        if (s >= t || !isIdentifier(t_[s])) return {};
        const size_t n1 = nextKept(s, t);
        if (n1 == t) {
            name = lower(t_[s].name());
        } else {
            const size_t n2 = nextKept(n1, t);
            if (!t_[n1].isOp(".") || n2 >= t || !isIdentifier(t_[n2]) || nextKept(n2, t) != t) return {};
            qualifier = lower(t_[s].name());
            name = lower(t_[n2].name());
        }
        if (!columns->types.count(name)) return {};
        // Written as a plain column: nothing around it (tsql_num(...) compares numbers).
        if (!t_[s].pre.empty() || !t_[prevKept(t, s)].post.empty()) return {};
        if (!qualifier.empty()) {
            if (qualifier != target.qualifier()) return {};
            for (const auto& o : others)
                if (o.qualifier() == qualifier) return {};  // cannot tell
            return name;
        }
        for (const auto& o : others) {
            const TableColumns* c = impl_.columns(o.name);
            if (!c || c->types.count(name)) return {};  // another table's, or cannot tell
        }
        return name;
    };
    // The literal s..t is (a signed one), or SIZE_MAX.
    auto valueAt = [&](size_t s, size_t t) {
        size_t literal = SIZE_MAX;
        for (size_t i = s; i < t; i = nextKept(i, t)) {
            const Token& k = t_[i];
            if (k.type == TokType::String || k.type == TokType::Number) {
                if (literal != SIZE_MAX) return SIZE_MAX;
                literal = i;
            } else if (!(k.isOp("-") || k.isOp("+")) || literal != SIZE_MAX || !k.pre.empty() ||
                       !k.post.empty()) {
                return SIZE_MAX;
            }
        }
        return literal;
    };
    std::unordered_map<std::string, size_t> fixed;  // column -> the literal it is compared with
    size_t start = nextKept(where, end);
    bool between = false;
    for (size_t i = start; i <= end; i = i < end ? nextKept(i, end) : end + 1) {
        if (i < end && !level(i)) continue;
        if (i < end && t_[i].kw == Kw::Or) return;
        if (i < end && t_[i].kw == Kw::Between) between = true;
        if (i < end && t_[i].kw != Kw::And) continue;
        if (i < end && between) {  // BETWEEN's own AND
            between = false;
            continue;
        }
        // The condition start..i.
        for (size_t q = start; q < i; q = nextKept(q, i)) {
            if (!level(q) || !t_[q].isOp("=")) continue;
            if (std::string c = column(start, q); !c.empty() && valueAt(nextKept(q, i), i) != SIZE_MAX)
                fixed.emplace(c, valueAt(nextKept(q, i), i));
            else if (std::string c2 = column(nextKept(q, i), i); !c2.empty() && valueAt(start, q) != SIZE_MAX)
                fixed.emplace(c2, valueAt(start, q));
            break;
        }
        start = i < end ? nextKept(i, end) : end;
    }
    if (fixed.empty()) return;

    const TableKey* best = nullptr;
    size_t bestFixed = 0;
    // The key's column c is fixed by a comparison its index serves.
    auto served = [&](const TableKey::Column& c) {
        const auto it = fixed.find(c.name);
        if (it == fixed.end()) return false;
        const Token& literal = t_[it->second];
        if ((literal.type == TokType::String) != c.text) return false;
        const std::string_view named = collationAfter(literal.post);
        return iequals(named.empty() ? std::string_view(c.own) : named, c.collation);
    };
    for (const auto& key : impl_.keysOf(target.name)) {
        size_t n = 0;
        while (n < key.columns.size() && served(key.columns[n])) ++n;
        const size_t needed = key.columns.size() >= 3 ? key.columns.size() - 1 : key.columns.size();
        if (n < needed) continue;
        if (!best || n > bestFixed || (n == bestFixed && key.columns.size() < best->columns.size())) {
            best = &key;
            bestFixed = n;
        }
    }
    if (best) t_[target.last].post += " INDEXED BY " + quoteName(best->index);
}

}  // namespace ado::tsql
