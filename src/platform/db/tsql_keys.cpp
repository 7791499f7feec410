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
#include <sqlite3.h>

#include <algorithm>
#include <unordered_set>

#include "platform/db/tsql_rewriter.h"

namespace ado::tsql {

namespace {

bool isIdentifier(const Token& t) { return t.type == TokType::QIdent || (t.type == TokType::Word && !t.keyword); }

std::string quotedName(std::string_view name) {
    std::string r = "\"";
    for (char c : name) {
        r += c;
        if (c == '"') r += '"';
    }
    return r + "\"";
}

}  // namespace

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
        sqlite3_prepare_v2(db, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno", -1, &info, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_text(list, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(list) == SQLITE_ROW) {
            TableKey key;
            key.index = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
            sqlite3_bind_text(info, 1, key.index.c_str(), -1, SQLITE_TRANSIENT);
            bool plain = true;  // every column of the key is a column (none an expression)
            while (sqlite3_step(info) == SQLITE_ROW) {
                const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
                if (!column) plain = false;
                else key.columns.push_back(lower(column));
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
    bool otherDatabase = false;  // the last table read is named with its database
    auto readRef = [&](size_t& k, TableRef& ref) {
        otherDatabase = false;
        if (k >= where || !isIdentifier(t_[k])) return SIZE_MAX;
        ref.name = lower(t_[k].name());
        size_t last = k;
        size_t a = nextKept(k, where);
        while (a + 1 < where && t_[a].isOp(".") && isIdentifier(t_[a + 1])) {  // database.table
            ref.name = lower(t_[a + 1].name());
            otherDatabase = true;
            last = a + 1;
            a = nextKept(a + 1, where);
        }
        if (a < where && t_[a].kw == Kw::As) a = nextKept(a, where);
        if (a < where && isIdentifier(t_[a]) && !(a + 1 < where && t_[a + 1].isOp("("))) {
            ref.alias = lower(t_[a].name());
            last = a;
            a = nextKept(a, where);
        }
        k = a;
        return last;
    };
    TableRef target;
    const size_t targetEnd = readRef(at, target);
    // Another database's table: its keys are not read here.
    if (targetEnd == SIZE_MAX || otherDatabase) return;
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
            size_t k = nextKept(i, where);
            TableRef ref;  // a derived table keeps no name: its columns cannot be told
            readRef(k, ref);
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
        if (!qualifier.empty()) return qualifier == target.alias || qualifier == target.name ? name : std::string();
        for (const auto& o : others) {
            const TableColumns* c = impl_.columns(o.name);
            if (!c || c->types.count(name)) return {};  // another table's, or cannot tell
        }
        return name;
    };
    auto isValue = [&](size_t s, size_t t) {
        bool literal = false;
        for (size_t i = s; i < t; i = nextKept(i, t)) {
            const Token& k = t_[i];
            if (k.type == TokType::String || k.type == TokType::Number) {
                if (literal) return false;
                literal = true;
            } else if (!(k.isOp("-") || k.isOp("+")) || literal) {
                return false;
            }
        }
        return literal;
    };
    std::unordered_set<std::string> fixed;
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
            if (std::string c = column(start, q); !c.empty() && isValue(nextKept(q, i), i)) fixed.insert(c);
            else if (std::string c2 = column(nextKept(q, i), i); !c2.empty() && isValue(start, q)) fixed.insert(c2);
            break;
        }
        start = i < end ? nextKept(i, end) : end;
    }
    if (fixed.empty()) return;

    const TableKey* best = nullptr;
    size_t bestFixed = 0;
    for (const auto& key : impl_.keysOf(target.name)) {
        size_t n = 0;
        while (n < key.columns.size() && fixed.count(key.columns[n])) ++n;
        const size_t needed = key.columns.size() >= 3 ? key.columns.size() - 1 : key.columns.size();
        if (n < needed) continue;
        if (!best || n > bestFixed || (n == bestFixed && key.columns.size() < best->columns.size())) {
            best = &key;
            bestFixed = n;
        }
    }
    if (best) t_[targetEnd].post += " INDEXED BY " + quotedName(best->index);
}

}  // namespace ado::tsql
