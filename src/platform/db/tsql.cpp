// The translator: a batch is read once, token by token; the cutter
// (tsql_batch) says where each statement ends, and each statement is rewritten,
// rule by rule, into the engine's dialect. Statements that differ only in their
// literals go through the statement cache (tsql_cache) instead, found as their
// tokens are read or by their text. A batch is checked whole before any of it
// runs.
#include "platform/db/tsql.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_set>

#include "platform/db/sqlite_functions.h"
#include "platform/db/tsql_batch.h"
#include "platform/db/tsql_cache.h"
#include "platform/db/tsql_dates.h"
#include "platform/db/tsql_lexer.h"
#include "platform/db/tsql_rewriter.h"
#include "platform/db/tsql_text.h"

namespace ado::tsql {

namespace {

ColType classify(const std::string& declared) {
    const std::string t = lower(declared);
    if (t.find("date") != std::string::npos || t.find("time") != std::string::npos) return ColType::Date;
    if (t.find("char") != std::string::npos || t.find("text") != std::string::npos ||
        t.find("clob") != std::string::npos)
        return ColType::Text;
    static constexpr std::string_view numeric[] = {"int", "bit", "float", "real", "money", "decimal", "numeric",
                                                   "double"};
    for (auto n : numeric)
        if (t.find(n) != std::string::npos) return ColType::Number;
    return ColType::Unknown;
}

bool isKeyword(const Token& t) { return t.type == TokType::Word && t.keyword; }
bool isIdent(const Token& t) { return t.type == TokType::QIdent || (t.type == TokType::Word && !isKeyword(t)); }

const std::unordered_set<std::string>& textFunctions() {
    static const std::unordered_set<std::string> f = {"ltrim", "rtrim", "substring", "substr", "tsql_left",
                                                      "tsql_right", "upper", "lower", "replace", "replicate",
                                                      "space", "tsql_text", "trim"};
    return f;
}

const std::unordered_set<std::string>& numberFunctions() {
    static const std::unordered_set<std::string> f = {"len", "charindex", "count", "sum", "avg", "abs",
                                                      "round", "year", "month", "day", "tsql_num", "length",
                                                      "floor", "ceiling", "sign", "power", "sqrt"};
    return f;
}

bool isComparison(const Token& t) {
    if (t.type != TokType::Op) return false;
    return t.text == "=" || t.text == "<>" || t.text == "!=" || t.text == "<" || t.text == ">" ||
           t.text == "<=" || t.text == ">=";
}

constexpr const char* kNow = "tsql_now()";
constexpr std::string_view kTopPercent = "TOP ... PERCENT other than TOP 100 PERCENT";

// A number literal whose value is 100 (100, 0100, 100.00).
bool hundred(std::string_view number) {
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
    if (const size_t point = number.find('.'); point != std::string_view::npos) {
        if (number.find_first_not_of('0', point + 1) != std::string_view::npos) return false;
        number = number.substr(0, point);
    }
    return number == "100";
}

SyntaxError syntaxNear(const Token& t) {
    if (t.type == TokType::Word && isKeyword(t))
        return SyntaxError{156, "Incorrect syntax near the keyword '" + t.text + "'."};
    return SyntaxError{102, "Incorrect syntax near '" + t.text + "'."};
}

}  // namespace

const TableColumns* Catalog::columns(const std::string& table) {
    const std::string key = lower(table);
    if (auto it = cache.find(key); it != cache.end()) return &it->second;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info(?1)", -1, &st, nullptr) != SQLITE_OK)
        return nullptr;
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    TableColumns cols;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const std::string n = lower(name ? name : "");
        cols.order.push_back(n);
        cols.types.emplace(n, classify(type ? type : ""));
        cols.declared.emplace(n, lower(type ? type : ""));
        // Identity columns are declared exactly so (see columnDefinition).
        if (type && std::string_view(type) == "INTEGER" && sqlite3_column_int(st, 2) == 1) cols.identity = n;
    }
    sqlite3_finalize(st);
    if (cols.order.empty()) return nullptr;  // not there (yet): ask again next time
    return &cache.emplace(key, std::move(cols)).first->second;
}

std::string Rewriter::render(size_t b, size_t e, const std::vector<size_t>* literals) const {
    std::string out;
    if (b >= e) return out;
    out.reserve(t_[e - 1].end - t_[b].begin + 16);
    bool pendingSpace = false;
    bool afterNumber = false;  // the text ends with a number
    size_t nextLiteral = 0;
    std::string mark;
    for (size_t i = b; i < e; ++i) {
        const Token& k = t_[i];
        if (k.drop) {
            pendingSpace = pendingSpace || k.space;
            continue;
        }
        const bool bound = literals && nextLiteral < literals->size() && (*literals)[nextLiteral] == i;
        const std::string* written = &k.text;
        if (bound) {
            mark = "?" + std::to_string(++nextLiteral);
            written = &mark;
        } else if (k.type == TokType::String && k.text.find('\0') != std::string::npos) {
            // The engine reads no text past a NUL byte: a quoted value holding
            // one is written as its pieces joined around char(0).
            mark = "(";
            for (char c : k.text) mark += c ? std::string(1, c) : std::string("' || char(0) || '");
            mark += ")";
            written = &mark;
        }
        const std::string& text = *written;
        const std::string& head = !k.pre.empty() ? k.pre : !text.empty() ? text : k.post;
        if (!out.empty() && !head.empty()) {
            const auto last = static_cast<unsigned char>(out.back());
            const auto first = static_cast<unsigned char>(head.front());
            const bool word = std::isalnum(first) || first == '_' || first == '$' || first >= 0x80;
            // The engine reads a number followed by a letter as one bad word
            // ("1.x"): the two stay apart as they were read here, whether the
            // number is written or bound (the statement cache writes "?n").
            const bool glue = (std::isalnum(last) || last == '_' || last >= 0x80 || afterNumber) && word;
            if (k.space || pendingSpace || glue) out += ' ';
        }
        out += k.pre;
        out += text;
        out += k.post;
        afterNumber = k.type == TokType::Number && k.post.empty() && !text.empty();
        pendingSpace = false;
    }
    return out;
}

// Token-level rules that hold anywhere in a statement.
void Rewriter::tokenRules(size_t b, size_t e) {
    static const std::unordered_set<std::string> hints = {
        "nolock", "readuncommitted", "rowlock", "updlock", "holdlock", "tablock", "tablockx", "paglock",
        "readpast", "nowait", "xlock", "serializable", "repeatableread", "readcommitted", "readcommittedlock"};
    auto isHintGroup = [&](size_t open) {
        const auto close = static_cast<size_t>(t_[open].match);
        if (close == open + 1) return false;
        for (size_t k = open + 1; k < close; ++k) {
            if (t_[k].isOp(",")) continue;
            if (t_[k].type != TokType::Word || !hints.count(lower(t_[k].text))) return false;
        }
        return true;
    };
    for (size_t i = b; i < e; ++i) {
        Token& k = t_[i];
        if (k.drop) continue;
        const bool callNext = i + 1 < e && t_[i + 1].isOp("(");
        if ((k.is("dbo") || (k.type == TokType::QIdent && iequals(k.name(), "dbo"))) && i + 2 < e &&
            t_[i + 1].isOp(".") && (t_[i + 2].type == TokType::Word || t_[i + 2].type == TokType::QIdent)) {
            k.drop = true;
            t_[i + 1].drop = true;
            t_[i + 2].space = t_[i + 2].space || k.space;
        } else if (k.is("with") && callNext && isHintGroup(i + 1)) {
            dropRange(i, static_cast<size_t>(t_[i + 1].match) + 1);
        } else if (k.isOp("(") && i > b && isIdent(t_[i - 1]) && isHintGroup(i) &&
                   t_[i + 1].is("nolock")) {
            dropRange(i, static_cast<size_t>(k.match) + 1);
        } else if (k.is("isnull") && callNext) {
            k.text = "IFNULL";
        } else if (callNext && refusedDateFunction(k)) {
            throw dateFunctionRefused(k);
        } else if ((k.is("getdate") || k.is("getutcdate")) && callNext && t_[i + 1].match == static_cast<int>(i + 2)) {
            k.text = k.is("getdate") ? kNow : "strftime('%Y-%m-%d %H:%M:%f','now')";  // UTC
            // The parentheses stay as empty tokens: later rules may write around them.
            t_[i + 1].text.clear();
            t_[i + 2].text.clear();
            t_[i + 1].match = t_[i + 2].match = -1;
        } else if (k.is("current_timestamp")) {
            k.text = kNow;
        } else if ((k.is("left") || k.is("right")) && callNext) {
            k.text = k.is("left") ? "tsql_left" : "tsql_right";
            k.keyword = false;
            k.kw = Kw::None;
        } else if (k.is("convert") && callNext) {
            convertCall(i);
        } else if (k.is("cast") && callNext) {
            castCall(i);
        } else if (k.isOp("!<")) {
            k.text = ">=";
        } else if (k.isOp("!>")) {
            k.text = "<=";
        }
    }
}

TypeClass typeClass(std::string_view name) {
    // Asked for every word before a parenthesis: no type name is longer.
    if (name.size() > 13) return TypeClass::Other;
    char buf[13];
    for (size_t i = 0; i < name.size(); ++i) buf[i] = (name[i] >= 'A' && name[i] <= 'Z') ? char(name[i] + 32) : name[i];
    const std::string_view t(buf, name.size());
    if (t == "int" || t == "integer" || t == "smallint" || t == "tinyint" || t == "bigint" || t == "bit")
        return TypeClass::Integer;
    if (t == "float" || t == "real" || t == "money" || t == "smallmoney") return TypeClass::Real;
    if (t == "decimal" || t == "numeric") return TypeClass::Decimal;
    if (t == "char" || t == "varchar" || t == "nchar" || t == "nvarchar" || t == "text" || t == "ntext")
        return TypeClass::Text;
    if (t == "datetime" || t == "smalldatetime" || t == "date" || t == "datetime2") return TypeClass::Date;
    return TypeClass::Other;
}

// CONVERT(type[(n[,m])], x [, style]) becomes CAST, round(CAST ...), tsql_text or tsql_date.
void Rewriter::convertCall(size_t i) {
    const size_t open = i + 1;
    const auto close = static_cast<size_t>(t_[open].match);
    size_t k = open + 1;
    if (k >= close || t_[k].type != TokType::Word) return;
    const TypeClass cls = typeClass(t_[k].text);
    if (cls == TypeClass::Other) return;
    std::vector<std::string> params;  // (n[,m])
    size_t afterType = k + 1;
    if (t_[afterType].isOp("(")) {
        const auto pc = static_cast<size_t>(t_[afterType].match);
        for (size_t q = afterType + 1; q < pc; ++q)
            if (!t_[q].isOp(",")) params.push_back(t_[q].text);
        afterType = pc + 1;
    }
    if (afterType >= close || !t_[afterType].isOp(",")) return;
    // Find the comma before the style, if any.
    size_t styleComma = SIZE_MAX;
    for (size_t q = afterType + 1; q < close; q = after(q))
        if (t_[q].isOp(",")) styleComma = q;
    dropRange(open + 1, afterType + 1);
    t_[afterType + 1].space = false;
    Token& paren = t_[close];
    switch (cls) {
        case TypeClass::Integer:
        case TypeClass::Real:
        case TypeClass::Decimal:
            if (styleComma != SIZE_MAX) dropRange(styleComma, close);
            if (cls == TypeClass::Decimal) {
                // round(CAST(x AS REAL), s): the call's "(" opens CAST, its ")" closes round.
                t_[i].text = "round(CAST";
                paren.pre = " AS REAL), " + (params.size() > 1 ? params[1] : std::string("0")) + paren.pre;
            } else {
                t_[i].text = "CAST";
                paren.pre = (cls == TypeClass::Integer ? " AS INTEGER" : " AS REAL") + paren.pre;
            }
            break;
        case TypeClass::Text: {
            t_[i].text = "tsql_text";
            const std::string len = params.empty() ? (lower(t_[k].text).find("char") != std::string::npos ? "30" : "NULL")
                                                   : (iequals(params[0], "max") ? "NULL" : params[0]);
            paren.pre = (styleComma == SIZE_MAX ? ", NULL, " : ", ") + len + paren.pre;
            break;
        }
        case TypeClass::Date:
            t_[i].text = "tsql_date";
            if (styleComma != SIZE_MAX) dropRange(styleComma, close);
            break;
        case TypeClass::Other: break;
    }
}

// CAST(x AS datetime) reads the text as a date; CAST(x AS varchar(n)) cuts to n.
void Rewriter::castCall(size_t i) {
    const size_t open = i + 1;
    const auto close = static_cast<size_t>(t_[open].match);
    size_t as = SIZE_MAX;
    for (size_t q = open + 1; q < close; q = after(q))
        if (t_[q].is("as")) as = q;
    if (as == SIZE_MAX || as + 1 >= close || t_[as + 1].type != TokType::Word) return;
    const TypeClass cls = typeClass(t_[as + 1].text);
    if (cls == TypeClass::Date) {
        t_[i].text = "tsql_date";
        dropRange(as, close);
    } else if (cls == TypeClass::Text) {
        std::string len = "NULL";
        if (as + 2 < close && t_[as + 2].isOp("(") && !iequals(t_[as + 3].text, "max")) len = t_[as + 3].text;
        t_[i].text = "tsql_text";
        dropRange(as, close);
        t_[close].pre = ", NULL, " + len + t_[close].pre;
    }
}

size_t Rewriter::tableRef(size_t k, size_t e, TableRef& ref) const {
    if (k >= e || !isIdent(t_[k])) return SIZE_MAX;
    ref.name = lower(t_[k].name());
    ref.last = k;
    size_t a = nextKept(k, e);
    while (a + 1 < e && t_[a].isOp(".") && isIdent(t_[a + 1])) {  // database.table (a "dbo." is gone)
        ref.name = lower(t_[a + 1].name());
        ref.otherDatabase = true;
        ref.last = a + 1;
        a = nextKept(a + 1, e);
    }
    if (a < e && t_[a].is("as")) a = nextKept(a, e);
    if (a < e && isIdent(t_[a]) && !(a + 1 < e && t_[a + 1].isOp("("))) {
        ref.alias = lower(t_[a].name());
        ref.last = a;
        a = nextKept(a, e);
    }
    return a;
}

void Rewriter::collectTables(size_t b, size_t e) {
    static const std::unordered_set<std::string> starters = {"from", "join", "into", "update", "table"};
    refs_.clear();
    for (size_t i = b; i < e; ++i) {
        if (t_[i].drop || !t_[i].keyword) continue;
        const std::string w = lower(t_[i].text);
        const bool deleteTarget = w == "delete";
        if (!starters.count(w) && !deleteTarget) continue;
        size_t k = nextKept(i, e);
        if (deleteTarget && k < e && t_[k].is("from")) continue;
        for (;;) {
            TableRef ref;
            const size_t a = tableRef(k, e, ref);
            if (a == SIZE_MAX) break;
            refs_.push_back(ref);
            if (w == "from" && a < e && t_[a].isOp(",")) {
                k = nextKept(a, e);
                continue;
            }
            break;
        }
    }
}

const TableColumns* Rewriter::columnAt(size_t i, size_t e, std::string& column, size_t* last) {
    if (i >= e || !isIdent(t_[i])) return nullptr;
    if (i + 1 < e && t_[i + 1].isOp("(")) return nullptr;
    std::string qualifier;
    column = lower(t_[i].name());
    size_t end = i;
    if (i + 2 < e && t_[i + 1].isOp(".") && isIdent(t_[i + 2])) {
        qualifier = column;
        column = lower(t_[i + 2].name());
        end = i + 2;
    }
    if (last) *last = end;
    for (const auto& r : refs_) {
        if (!qualifier.empty() && qualifier != r.alias && qualifier != r.name) continue;
        const TableColumns* cols = impl_.columns(r.name);
        if (cols && cols->types.count(column)) return cols;
    }
    return nullptr;
}

// The type of the column named at i (a.b or b); last receives its last token.
ColType Rewriter::columnType(size_t i, size_t e, size_t* last) {
    std::string column;
    const TableColumns* cols = columnAt(i, e, column, last);
    return cols ? cols->types.at(column) : ColType::Unknown;
}

void coerceLiteral(ColType type, Token& lit) {
    if (lit.type != TokType::String) return;
    lit.met = static_cast<unsigned char>(type);
    if (type == ColType::Date) {
        lit.text = quoteLiteral(storedDate(lit.value()));
    } else if (type == ColType::Number) {
        const std::string v = lit.value();
        const auto blank = v.find_first_not_of(' ') == std::string::npos;
        if (blank) lit.text = "0";
        else if (iequals(v, "true")) lit.text = "1";
        else if (iequals(v, "false")) lit.text = "0";
    }
}

void Rewriter::coerce(ColType type, Token& lit) { coerceLiteral(type, lit); }

// The type of the operand that ends at token l (a column, a.column or a call); start receives its first token.
ColType Rewriter::operandEndingAt(size_t l, size_t b, size_t e, size_t& start) {
    if (l == SIZE_MAX) return ColType::Unknown;
    if (t_[l].isOp(")")) {
        const auto m = static_cast<size_t>(t_[l].match);
        if (m > b && t_[m - 1].type == TokType::Word && !t_[m - 1].drop) {
            start = m - 1;
            return unitType(start, e);
        }
        return ColType::Unknown;
    }
    if (!isIdent(t_[l])) return ColType::Unknown;
    start = l;
    if (l >= b + 2 && t_[l - 1].isOp(".") && isIdent(t_[l - 2])) start = l - 2;
    if (start > b && t_[start - 1].isOp(".")) return ColType::Unknown;
    return columnType(start, e);
}

void Rewriter::literalsMeetColumns(size_t b, size_t e) {
    for (size_t i = b; i < e; ++i) {
        if (t_[i].drop) continue;
        const Token& op = t_[i];
        const bool assignment = i >= setBegin_ && i < setEnd_ && op.isOp("=") && op.depth == t_[setBegin_].depth;
        if (isComparison(op)) {
            const size_t l = prevKept(i, b);
            const size_t r = nextKept(i, e);
            if (l == SIZE_MAX || r >= e) continue;
            size_t start = l;
            const ColType ct = operandEndingAt(l, b, e, start);
            if (ct != ColType::Unknown) {  // column op literal
                coerce(ct, t_[r]);
                const size_t n = nextKept(r, e);
                const bool alone = n >= e || !(t_[n].isOp("+") || t_[n].isOp("-") || t_[n].isOp("*") ||
                                               t_[n].isOp("/") || t_[n].isOp("%"));
                if (ct == ColType::Date && t_[r].type == TokType::Number && alone) daysAsDate(t_[r]);
                if (ct == ColType::Text && t_[r].type == TokType::Number && !assignment && isIdent(t_[l])) {
                    // The server compares a text column with a number as numbers.
                    t_[start].pre = "tsql_num(" + t_[start].pre;
                    t_[l].post += ")";
                }
                if (!assignment && t_[r].type != TokType::String && t_[r].type != TokType::Number) {
                    dateMeetsColumn(ct, start, l, r, b, e);
                }
            } else if (t_[l].type == TokType::String) {  // literal op column
                coerce(unitType(r, e), t_[l]);
            } else if (t_[l].type == TokType::Number && !assignment) {  // number op column, as column op number
                size_t last = r;
                const ColType rt = columnType(r, e, &last);
                const size_t p = prevKept(l, b);
                const bool alone = p == SIZE_MAX || !(t_[p].isOp("+") || t_[p].isOp("-") || t_[p].isOp("*") ||
                                                      t_[p].isOp("/") || t_[p].isOp("%"));
                if (rt == ColType::Date && alone) {
                    daysAsDate(t_[l]);
                } else if (rt == ColType::Text) {
                    t_[r].pre = "tsql_num(" + t_[r].pre;
                    t_[last].post += ")";
                }
            }
        } else if (op.is("between") || op.is("in")) {
            size_t l = prevKept(i, b);
            if (l != SIZE_MAX && t_[l].is("not")) l = prevKept(l, b);
            size_t start = l;
            const ColType ct = operandEndingAt(l, b, e, start);
            if (ct == ColType::Unknown) continue;
            if (op.is("between")) {
                const size_t lo = nextKept(i, e);
                const size_t andTok = lo < e ? nextKept(lo, e) : e;
                const size_t hi = andTok < e ? nextKept(andTok, e) : e;
                if (lo < e) coerce(ct, t_[lo]);
                if (hi < e && t_[andTok].is("and")) coerce(ct, t_[hi]);
            } else {
                const size_t open = nextKept(i, e);
                if (open >= e || !t_[open].isOp("(")) continue;
                for (size_t q = open + 1; q < static_cast<size_t>(t_[open].match); ++q)
                    if (t_[q].type == TokType::String) coerce(ct, t_[q]);
            }
        }
    }
}

// INSERT INTO t [(cols)] VALUES (...)[, (...)]: each literal meets its column
// (and so does a text of an INSERT ... SELECT's list, see selectIntoColumns).
void Rewriter::insertValues(size_t b, size_t e) {
    size_t i = b;
    if (!t_[i].is("insert")) return;
    i = nextKept(i, e);
    if (i < e && t_[i].is("into")) i = nextKept(i, e);
    if (i >= e || !isIdent(t_[i])) return;
    const TableColumns* cols = impl_.columns(t_[i].name());
    if (!cols) return;
    i = nextKept(i, e);
    std::vector<std::string> names;
    if (i < e && t_[i].isOp("(")) {
        for (size_t q = i + 1; q < static_cast<size_t>(t_[i].match); ++q)
            if (isIdent(t_[q])) names.push_back(lower(t_[q].name()));
        i = nextKept(static_cast<size_t>(t_[i].match), e);
    } else if (i < e && t_[i].is("select")) {
        for (const auto& n : cols->order)
            if (n != cols->identity) names.push_back(n);
    } else if (i < e && t_[i].is("values")) {
        // Without a column list the server fills every column but the identity one.
        std::string list;
        for (const auto& n : cols->order)
            if (n != cols->identity) {
                names.push_back(n);
                list += (list.empty() ? "" : ", ") + quoteName(n);
            }
        if (!cols->identity.empty()) t_[i].pre = "(" + list + ") " + t_[i].pre;
    }
    if (i < e && t_[i].is("select")) {
        selectIntoColumns(i, e, *cols, names);
        return;
    }
    if (i >= e || !t_[i].is("values")) return;
    i = nextKept(i, e);
    while (i < e && t_[i].isOp("(")) {
        const auto close = static_cast<size_t>(t_[i].match);
        size_t col = 0;
        size_t itemStart = i + 1;
        for (size_t q = i + 1; q <= close; q = after(q)) {
            if (q == close || t_[q].isOp(",")) {
                if (col < names.size()) {
                    auto it = cols->types.find(names[col]);
                    if (it != cols->types.end() && q == itemStart + 1) coerce(it->second, t_[itemStart]);
                    if (it != cols->types.end() && it->second == ColType::Date) dateValues_.emplace_back(itemStart, q);
                }
                ++col;
                itemStart = q + 1;
                if (q == close) break;
            }
        }
        i = nextKept(close, e);
        if (i < e && t_[i].isOp(",")) i = nextKept(i, e);
    }
}

bool Rewriter::inSelectList(size_t i, size_t b) const {
    const int depth = t_[i].depth;
    while (i > b) {
        --i;
        const Token& k = t_[i];
        if (k.depth != depth || k.type != TokType::Word) continue;
        if (k.is("select")) return true;
        if (k.is("from") || k.is("where") || k.is("by") || k.is("on") || k.is("set") || k.is("values") ||
            k.is("having") || k.is("when") || k.is("then") || k.is("else"))
            return false;
    }
    return false;
}

// Texts compare as the server's collation: literals that meet a comparison and
// the results of text functions carry it explicitly (a column carries it already).
void Rewriter::collations(size_t b, size_t e) {
    const std::string collate = std::string(" COLLATE ") + kCollation;
    for (size_t i = b; i < e; ++i) {
        if (t_[i].drop) continue;
        Token& k = t_[i];
        const bool assignment = i >= setBegin_ && i < setEnd_ && k.isOp("=");
        if (isComparison(k) && !assignment) {
            const size_t r = nextKept(i, e);
            const size_t l = prevKept(i, b);
            if (r < e && t_[r].type == TokType::String) t_[r].post += collate;
            else if (l != SIZE_MAX && t_[l].type == TokType::String) t_[l].post += collate;
        } else if (k.is("in")) {
            const size_t open = nextKept(i, e);
            if (open < e && t_[open].isOp("("))
                for (size_t q = open + 1; q < static_cast<size_t>(t_[open].match); ++q)
                    if (t_[q].type == TokType::String && (t_[q + 1].isOp(",") || t_[q + 1].isOp(")")))
                        t_[q].post += collate;
        } else if (k.is("between")) {
            const size_t lo = nextKept(i, e);
            if (lo < e && t_[lo].type == TokType::String) t_[lo].post += collate;
        } else if (k.type == TokType::Word && i + 1 < e && t_[i + 1].isOp("(") &&
                   textFunctions().count(lower(k.text))) {
            const auto close = static_cast<size_t>(t_[i + 1].match);
            const size_t before = prevKept(i, b);
            const size_t next = nextKept(close, e);
            const bool wholeItem = before != SIZE_MAX &&
                                   (t_[before].is("select") || t_[before].is("distinct") || t_[before].isOp(",")) &&
                                   (next >= e || t_[next].isOp(",") || t_[next].is("from") || t_[next].isOp(")")) &&
                                   inSelectList(i, b);
            if (!wholeItem) t_[close].post += collate;
        }
    }
}

ColType Rewriter::unitType(size_t s, size_t e) {
    const Token& k = t_[s];
    if (k.type == TokType::String) return ColType::Text;
    if (k.type == TokType::Number) return ColType::Number;
    if (k.is("null")) return ColType::Null;
    if (k.isOp("(")) {
        const auto close = static_cast<size_t>(k.match);
        if (close > s + 1 && after(s + 1) == close) return unitType(s + 1, close);
        return ColType::Unknown;
    }
    if (k.type == TokType::Word && s + 1 < e && t_[s + 1].isOp("(")) {
        const std::string f = lower(k.text);
        if (textFunctions().count(f)) return ColType::Text;
        if (numberFunctions().count(f)) return ColType::Number;
        if (f == "tsql_date") return ColType::Date;
        if (f == "cast") {
            for (size_t q = s + 2; q < static_cast<size_t>(t_[s + 1].match); ++q)
                if (t_[q].is("as") && q + 1 < e) {
                    const TypeClass c = typeClass(t_[q + 1].text);
                    return c == TypeClass::Text ? ColType::Text : c == TypeClass::Other ? ColType::Unknown : ColType::Number;
                }
        }
        if (f == "ifnull" || f == "coalesce" || f == "max" || f == "min") {
            const size_t a = s + 2;
            const auto close = static_cast<size_t>(t_[s + 1].match);
            if (a < close) {
                size_t endArg = a;
                while (endArg < close && !t_[endArg].isOp(",")) endArg = after(endArg);
                size_t last = a;
                const ColType ct = columnType(a, close, &last);
                if (ct != ColType::Unknown && last + 1 == endArg) return ct;
                if (endArg == a + 1) return unitType(a, close);
            }
        }
        return ColType::Unknown;
    }
    if (k.type == TokType::Word && (k.text == kNow || k.text.rfind("strftime(", 0) == 0))
        return ColType::Date;  // getdate()
    return columnType(s, e);
}

// The server's "+" joins texts and adds numbers; SQLite's adds always. Each
// chain of "+" at one level is decided from its operands: all texts join with
// "||", any number keeps "+", and what cannot be told here goes to tsql_add.
void Rewriter::plusChains(size_t b, size_t e) {
    // Inner levels first.
    for (size_t i = b; i < e; i = after(i))
        if (t_[i].isOp("(")) plusChains(i + 1, static_cast<size_t>(t_[i].match));

    struct Unit {
        size_t s, e;  // [s, e)
        bool op;      // arithmetic operator
    };
    std::vector<Unit> units;
    auto isArith = [&](const Token& k) {
        return k.type == TokType::Op &&
               (k.text == "+" || k.text == "-" || k.text == "*" || k.text == "/" || k.text == "%");
    };
    auto flush = [&]() {
        // units holds one run: operands separated by operators, with unary signs.
        bool hasPlus = false, hasMinus = false;
        for (size_t u = 1; u < units.size(); ++u)
            if (units[u].op && !units[u - 1].op) {
                if (t_[units[u].s].isOp("+")) hasPlus = true;
                if (t_[units[u].s].isOp("-")) hasMinus = true;
            }
        if (!hasPlus && !hasMinus) {
            units.clear();
            return;
        }
        // Split into additive terms.
        std::vector<Term> terms;
        std::vector<size_t> plusOps;
        bool minus = false;
        bool dateInArithmetic = false;  // a date multiplied, divided or signed
        size_t u = 0;
        while (u < units.size()) {
            size_t start = u;
            bool numeric = false;
            while (u < units.size() && units[u].op) {  // unary signs
                numeric = true;
                ++u;
            }
            size_t operands = 0;
            ColType type = ColType::Unknown;
            bool date = false;
            while (u < units.size()) {
                if (!units[u].op) {
                    type = unitType(units[u].s, units[u].e);
                    if (type == ColType::Date) date = true;
                    ++operands;
                    ++u;
                } else if (!t_[units[u].s].isOp("+") && !t_[units[u].s].isOp("-") && u > start) {
                    numeric = true;  // * / %
                    ++u;
                } else {
                    break;
                }
            }
            if (numeric || operands > 1) {
                if (date) dateInArithmetic = true;
                type = ColType::Number;
            }
            terms.push_back({units[start].s, units[u - 1].e - 1, type});
            if (u < units.size()) {
                if (t_[units[u].s].isOp("-")) minus = true;
                plusOps.push_back(units[u].s);
                ++u;
            }
        }
        units.clear();
        bool anyNumber = false, allText = true, anyDate = false;
        for (const auto& t : terms) {
            if (t.type == ColType::Number) anyNumber = true;
            if (t.type == ColType::Date) anyDate = true;
            if (t.type != ColType::Text && t.type != ColType::Null) allText = false;
        }
        if (dateInArithmetic) throw notSupported(kDateArithmetic);
        if (anyDate && terms.size() >= 2) {
            dateChain(terms, plusOps);
            return;
        }
        textsMeetNumbers(terms);
        if ((anyNumber && !anyDate) || minus || terms.size() < 2) return;
        if (allText) {
            for (size_t p : plusOps) t_[p].text = "||";
            return;
        }
        std::string opens;
        for (size_t p : plusOps) {
            t_[p].text = ",";
            t_[p].space = false;
            opens += "tsql_add(";
        }
        t_[terms[0].first].pre = opens + t_[terms[0].first].pre;
        for (size_t k = 1; k < terms.size(); ++k) t_[terms[k].last].post += ")";
    };
    for (size_t i = b; i < e;) {
        if (t_[i].drop) {
            ++i;
            continue;
        }
        const Token& k = t_[i];
        size_t next = after(i);
        if (isArith(k)) {
            units.push_back({i, i + 1, true});
        } else if (k.is("case")) {
            int nest = 0;
            size_t q = i;
            for (; q < e; q = after(q)) {
                if (t_[q].is("case")) ++nest;
                else if (t_[q].is("end") && --nest == 0) break;
            }
            next = std::min(q + 1, e);
            if (!units.empty() && !units.back().op) flush();
            units.push_back({i, next, false});
        } else if (k.type == TokType::String || k.type == TokType::Number || k.is("null") || isIdent(k) ||
                   k.isOp("(")) {
            // An operand: a literal, a (qualified) name, a call or a parenthesised expression.
            if (isIdent(k)) {
                while (next + 1 < e && t_[next].isOp(".") && isIdent(t_[next + 1])) next += 2;
                if (next < e && t_[next].isOp("(")) next = after(next);
                // GETDATE()'s parentheses, emptied, belong to it.
                while (next < e && t_[next].type == TokType::Op && t_[next].text.empty()) ++next;
            }
            if (!units.empty() && !units.back().op) flush();
            units.push_back({i, next, false});
        } else {
            flush();
        }
        i = next;
    }
    flush();
}

// The name the server gives a select item that is a plain column, [a.]column:
// the column as the statement writes it (the engine would give the table's
// spelling). Empty for anything else.
std::string Rewriter::plainColumnName(size_t first, size_t end) const {
    std::string name;
    bool wantName = true;
    for (size_t i = first; i < end; ++i) {
        if (t_[i].drop) continue;
        const Token& k = t_[i];
        // Text written around a token makes the item an expression (a "+" of
        // names becomes tsql_add(a, b), whose comma does not end an item).
        if (!k.pre.empty() || !k.post.empty()) return {};
        if (wantName) {
            // A rewritten word (CURRENT_TIMESTAMP) or a variable is no column.
            if (!isIdent(k) || k.text.find('(') != std::string::npos || k.text.front() == '@') return {};
            name = k.name();
        } else if (!k.isOp(".")) {
            return {};
        }
        wantName = !wantName;
    }
    return wantName ? std::string() : name;
}

// The select item "alias = expression" becomes "expression AS alias"; a plain
// column is named as written.
void Rewriter::selectItems(size_t b, size_t e) {
    for (size_t i = b; i < e; ++i) {
        if (t_[i].drop || !t_[i].is("select")) continue;
        const int depth = t_[i].depth;
        size_t q = nextKept(i, e);
        if (q < e && (t_[q].is("distinct") || t_[q].is("all"))) q = nextKept(q, e);
        if (q < e && t_[q].is("top")) {
            q = nextKept(q, e);
            if (q < e) q = nextKept(t_[q].isOp("(") ? static_cast<size_t>(t_[q].match) : q, e);
            if (q < e && t_[q].is("percent")) q = nextKept(q, e);
        }
        size_t itemStart = q;
        for (; q <= e; q = q < e ? after(q) : e + 1) {
            const bool endOfList = q >= e || t_[q].is("from") || t_[q].isOp(")") ||
                                   (t_[q].depth == depth && (t_[q].is("where") || t_[q].is("union") ||
                                                             t_[q].is("order") || t_[q].is("group")));
            if (endOfList || t_[q].isOp(",")) {
                size_t first = itemStart < e && t_[itemStart].drop ? nextKept(itemStart, e) : itemStart;
                size_t eq = first < e ? nextKept(first, e) : e;
                if (first < q && eq < q && t_[eq].isOp("=") &&
                    (isIdent(t_[first]) || t_[first].type == TokType::String)) {
                    size_t last = prevKept(q, eq);
                    if (last != SIZE_MAX && last > eq) {
                        std::string alias = t_[first].type == TokType::String
                                                ? "\"" + t_[first].value() + "\""
                                                : t_[first].text;
                        t_[first].drop = true;
                        t_[eq].drop = true;
                        t_[last].post += " AS " + alias;
                    }
                } else if (const std::string name = plainColumnName(first, q < e ? q : e); !name.empty()) {
                    t_[prevKept(q, first)].post += " AS " + quoteName(name);
                }
                if (endOfList) break;
                itemStart = q + 1;
            }
        }
    }
}

// TOP n [PERCENT] becomes LIMIT n at the end of the same query level.
void Rewriter::topToLimit(size_t b, size_t e) {
    for (size_t i = b; i < e; ++i) {
        if (t_[i].drop || !t_[i].is("select")) continue;
        size_t q = nextKept(i, e);
        if (q < e && (t_[q].is("distinct") || t_[q].is("all"))) q = nextKept(q, e);
        if (q >= e || !t_[q].is("top")) continue;
        const size_t top = q;
        const size_t n = nextKept(top, e);
        if (n >= e) continue;
        std::string limit;
        size_t endTop = n + 1;
        if (t_[n].type == TokType::Number) {
            limit = t_[n].text;
        } else if (t_[n].isOp("(")) {
            limit = "(" + render(n + 1, static_cast<size_t>(t_[n].match)) + ")";
            endTop = static_cast<size_t>(t_[n].match) + 1;
        } else {
            throw syntaxNear(t_[n]);
        }
        bool percent = false;
        if (endTop < e && t_[endTop].is("percent")) {
            percent = true;
            ++endTop;
            // TOP 100 PERCENT is the whole result (it lets a view or a
            // subquery be ordered); a part of it is not written here.
            const size_t count = t_[n].isOp("(") && n + 2 == endTop - 2 ? n + 1 : n;
            if (t_[count].type != TokType::Number || !hundred(t_[count].text)) throw notSupported(kTopPercent);
        }
        dropRange(top, endTop);
        if (percent) continue;
        // The end of this query level.
        size_t levelEnd = e;
        const int depth = t_[i].depth;
        for (size_t k = i; k < e; ++k)
            if (t_[k].isOp(")") && t_[k].depth < depth) {
                levelEnd = k;
                break;
            }
        const size_t last = prevKept(levelEnd, i);
        if (last != SIZE_MAX) t_[last].post += " LIMIT " + limit;
    }
}

// "column LIKE 'ABC%'" on a text column: the rows it finds are those whose
// text, case and accents folded, starts with the folded prefix; in the
// collation's order they lie from the folded prefix up to the prefix with its
// last character raised. That range is written beside the LIKE, which still
// decides each row, so that an index on the column is searched instead of
// every row read. Since the LIKE implies the range, the two together find
// exactly what the LIKE alone finds, wherever the condition stands.
void Rewriter::likePrefixes(size_t b, size_t e) {
    const std::string collate = std::string(" COLLATE ") + kCollation;
    for (size_t i = b; i < e; ++i) {
        if (t_[i].drop || !t_[i].is("like")) continue;
        const size_t l = prevKept(i, b);
        const size_t r = nextKept(i, e);
        if (l == SIZE_MAX || r >= e || t_[r].type != TokType::String || !isIdent(t_[l])) continue;
        const size_t after = nextKept(r, e);
        if (after < e && t_[after].is("escape")) continue;
        size_t start = l;
        if (l >= b + 2 && t_[l - 1].isOp(".") && isIdent(t_[l - 2])) start = l - 2;
        if (start > b && t_[start - 1].isOp(".")) continue;
        if (columnType(start, e) != ColType::Text) continue;
        const std::string pattern = t_[r].value();
        const std::u32string prefix = folded(pattern.substr(0, pattern.find_first_of("%_[")), true);
        if (prefix.empty() || prefix.find(U'\0') != std::u32string::npos) continue;
        // The first character after the last one of the prefix that no folding
        // brings back below it, and is no blank (blanks at the end do not count).
        const char32_t last = prefix.back();
        char32_t next = last + 1;
        while (next < 0x110000 && (next <= U' ' || (next >= 0xD800 && next <= 0xDFFF) ||
                                   foldAccent(foldCase(next)) <= last))
            ++next;
        if (next >= 0x110000) continue;
        std::string low, high;
        for (char32_t c : prefix) appendUtf8(low, c);
        for (size_t k = 0; k + 1 < prefix.size(); ++k) appendUtf8(high, prefix[k]);
        appendUtf8(high, next);
        const std::string column = render(start, l + 1);
        t_[start].pre = "(" + column + " >= " + quoteLiteral(low) + collate + " AND " + column + " < " +
                        quoteLiteral(high) + collate + " AND " + t_[start].pre;
        t_[r].post += ")";
    }
}

void Rewriter::queryRules(size_t b, size_t e) {
    tokenRules(b, e);
    collectTables(b, e);
    setBegin_ = setEnd_ = 0;
    if (t_[b].is("update")) {
        for (size_t i = b; i < e; i = after(i))
            if (t_[i].is("set")) setBegin_ = i;
            else if (setBegin_ && !setEnd_ && t_[i].is("where")) setEnd_ = i;
        if (setBegin_ && !setEnd_) setEnd_ = e;
    }
    if (t_[b].is("delete")) {
        const size_t k = nextKept(b, e);
        if (k < e && !t_[k].is("from")) t_[b].post += " FROM";
    }
    dateValues_.clear();
    updateDateValues(e);
    insertValues(b, e);
    literalsMeetColumns(b, e);
    collations(b, e);
    plusChains(b, e);
    // After the chains: the conversion takes the value they wrote.
    dateValues();
    selectItems(b, e);
    likePrefixes(b, e);
    keyLookups(b, e);
    // Last: LIMIT follows whatever the other rules wrote after a level's last token.
    topToLimit(b, e);
}

Statement Rewriter::plain(Kind kind, size_t b, size_t e, std::string_view source) {
    Statement s;
    s.kind = kind;
    s.original = std::string(source.substr(t_[b].begin, t_[e - 1].end - t_[b].begin));
    return s;
}

// DECLARE @a type, @b type: the names are noted, so that a later statement of
// the batch that uses one is told apart from one that names no variable.
void Rewriter::declare(size_t b, size_t e) {
    for (size_t i = b + 1; i < e; ++i)
        if (t_[i].type == TokType::Word && t_[i].text.size() > 1 && t_[i].text[0] == '@' && t_[i].text[1] != '@' &&
            (i == b + 1 || (t_[i - 1].isOp(",") && t_[i - 1].depth == t_[b].depth)))
            declared_.push_back(lower(t_[i].text));
}

// The engine takes ?, ?NNN, :name, @name, $name and #name in a statement's
// text as parameters of its own; the server has none of them. Left in the
// text, such a parameter would run unbound (NULL), or, where the statement
// cache binds the statement's literals, take a literal's value. A statement
// holding one is refused as the server refuses it, on every road, before any
// of its batch runs. Only the statement cache writes parameters ("?n"), into
// the text it renders, never into the tokens read here.
void Rewriter::engineParameters(size_t b, size_t e) {
    for (size_t i = b; i < e; ++i) {
        Token& k = t_[i];
        if (k.type == TokType::Op && (k.text == "?" || k.text == ":")) throw syntaxNear(k);
        if (k.type == TokType::Op && k.text == "$") {
            const bool glued = i + 1 < e && !t_[i + 1].space;
            // $12.50 is a money literal: the number.
            if (glued && t_[i + 1].type == TokType::Number) {
                k.drop = true;
                continue;
            }
            throw SyntaxError{102, "Incorrect syntax near '$" + (glued ? t_[i + 1].text : std::string()) + "'."};
        }
        if (k.type != TokType::Word || k.text.size() < 2) continue;
        if (k.text[0] == '#')
            throw SyntaxError{0, "Temporary tables are not supported by this database."};
        // @@name: the engine reads it as no parameter at all, a syntax error.
        if (k.text[0] != '@' || k.text[1] == '@') continue;
        if (std::find(declared_.begin(), declared_.end(), lower(k.text)) == declared_.end())
            throw SyntaxError{137, "Must declare the scalar variable \"" + k.text + "\"."};
        throw SyntaxError{0, "Variables are not supported by this database."};
    }
}

std::vector<Statement> Rewriter::statement(size_t b, size_t e, std::string_view source) {
    const Token& head = t_[b];
    const std::string w = head.type == TokType::Word ? lower(head.text) : std::string();
    auto word = [&](size_t i, std::string_view x) { return i < e && t_[i].is(x); };
    if (w == "begin" || w == "commit" || w == "rollback") {
        const bool tran = word(b + 1, "tran") || word(b + 1, "transaction") || word(b + 1, "work");
        if (w == "begin" && !tran) throw syntaxNear(head);
        if (e > b + (tran ? 3 : 2) || (!tran && e > b + 1 && t_[b + 1].type != TokType::Word))
            throw syntaxNear(t_[b + (tran ? 3 : 1)]);
        return {plain(w == "begin" ? Kind::Begin : w == "commit" ? Kind::Commit : Kind::Rollback, b, e, source)};
    }
    if (w == "declare") declare(b, e);
    if (w == "save" || w == "set" || w == "print" || w == "declare") return {plain(Kind::NoOp, b, e, source)};
    if (w == "use") {
        Statement s = plain(Kind::NoOp, b, e, source);
        if (e > b + 1) s.name = t_[b + 1].name();
        return {s};
    }
    if (w == "exec" || w == "execute") {
        Statement s = plain(Kind::SystemProcedure, b, e, source);
        size_t i = b + 1;
        if (i >= e || !isIdent(t_[i])) throw syntaxNear(i < e ? t_[i] : head);
        s.name = t_[i].name();
        while (i + 2 < e && t_[i + 1].isOp(".") && isIdent(t_[i + 2])) {
            i += 2;
            s.name = t_[i].name();
        }
        std::string arg;
        bool any = false;
        for (size_t k = i + 1; k < e; ++k) {
            if (t_[k].isOp(",")) {
                s.arguments.push_back(arg);
                arg.clear();
                continue;
            }
            any = true;
            if (t_[k].type == TokType::String) arg += t_[k].value();
            else arg += t_[k].type == TokType::QIdent ? t_[k].name() : t_[k].text;
        }
        if (any) s.arguments.push_back(arg);
        return {s};
    }
    // Every statement below writes engine text.
    engineParameters(b, e);
    if (w == "if") {
        size_t i = b + 1;
        Statement s = plain(Kind::IfExists, b, e, source);
        if (word(i, "not")) {
            s.negate = true;
            ++i;
        }
        if (!word(i, "exists")) throw syntaxNear(i < e ? t_[i] : head);
        ++i;
        if (i >= e || !t_[i].isOp("(")) throw syntaxNear(i < e ? t_[i] : head);
        const auto close = static_cast<size_t>(t_[i].match);
        if (close + 1 >= e) throw syntaxNear(t_[close]);
        queryRules(i + 1, close);
        s.sql = "SELECT EXISTS (" + render(i + 1, close) + ")";
        s.then = statement(close + 1, e, source);
        return {s};
    }
    if (w == "select" || w == "insert" || w == "update" || w == "delete" || w == "truncate") {
        Kind kind = w == "select" ? Kind::Query : Kind::Modify;
        Statement s = plain(kind, b, e, source);
        if (w == "truncate") {
            if (!word(b + 1, "table")) throw syntaxNear(b + 1 < e ? t_[b + 1] : head);
            t_[b].text = "DELETE";
            t_[b + 1].text = "FROM";
            tokenRules(b, e);
        } else {
            queryRules(b, e);
        }
        s.sql = render(b, e);
        return {s};
    }
    if (w == "create" || w == "drop" || w == "alter") {
        // What DDL writes stays in the file (a view's text): it names no index,
        // which another program may drop or replace.
        struct InDdl {
            bool& flag;
            bool was;
            ~InDdl() { flag = was; }
        } inDdl{inDdl_, inDdl_};
        inDdl_ = true;
        return ddl(b, e, source);
    }
    throw syntaxNear(head);
}

// Column definition of CREATE TABLE / ALTER TABLE ADD, over kept token indices k.
std::string Rewriter::columnDefinition(const std::vector<size_t>& k, const std::string& table, bool& identity,
                                       std::string& columnName) {
    (void)table;
    size_t p = 0;
    auto tok = [&](size_t at) -> Token& { return t_[k[at]]; };
    columnName = tok(0).name();
    std::string out = tok(0).text;
    p = 1;
    if (p >= k.size() || tok(p).type != TokType::Word) throw syntaxNear(p < k.size() ? tok(p) : tok(0));
    std::string type = tok(p).text;
    std::string length;
    ++p;
    if (p < k.size() && tok(p).isOp("(")) {
        const auto close = static_cast<size_t>(tok(p).match);
        type += "(";
        bool firstParam = true;
        while (++p < k.size() && k[p] < close) {
            if (tok(p).isOp(",")) {
                type += ",";
                firstParam = false;
            } else {
                type += tok(p).text;
                if (firstParam) length = tok(p).text;
            }
        }
        type += ")";
        ++p;
    }
    const TypeClass cls = typeClass(lower(tok(1).text));
    std::string constraints;
    bool notNull = false;
    identity = false;
    while (p < k.size()) {
        Token& c = tok(p);
        if (c.is("identity")) {
            identity = true;
            ++p;
            if (p < k.size() && tok(p).isOp("(")) {
                const auto close = static_cast<size_t>(tok(p).match);
                while (p < k.size() && k[p] <= close) ++p;
            }
        } else if (c.is("not") && p + 1 < k.size() && tok(p + 1).is("null")) {
            notNull = true;
            p += 2;
        } else if (c.is("null")) {
            ++p;
        } else if (c.is("constraint") && p + 1 < k.size()) {
            constraints += " CONSTRAINT " + tok(p + 1).text;
            p += 2;
        } else if (c.is("default") && p + 1 < k.size()) {
            const size_t from = k[p + 1];
            size_t to = from + 1;
            if (t_[from].isOp("(")) to = static_cast<size_t>(t_[from].match) + 1;
            else if ((t_[from].isOp("-") || t_[from].isOp("+")) && to < t_.size()) ++to;
            std::string value = render(from, to);
            if (!t_[from].isOp("(")) {
                if (t_[from].type == TokType::Word && !t_[from].is("null")) value = "(" + value + ")";
            }
            constraints += " DEFAULT " + value;
            while (p < k.size() && k[p] < to) ++p;
        } else if (c.is("primary") && p + 1 < k.size() && tok(p + 1).is("key")) {
            p += 2;
            while (p < k.size() && (tok(p).is("clustered") || tok(p).is("nonclustered") || tok(p).is("asc") ||
                                    tok(p).is("desc")))
                ++p;
            if (!identity) {
                constraints += " PRIMARY KEY";
                notNull = true;
            }
        } else if (c.is("unique")) {
            constraints += " UNIQUE";
            ++p;
            while (p < k.size() && (tok(p).is("clustered") || tok(p).is("nonclustered"))) ++p;
        } else if ((c.is("references") || c.is("check")) && p + 1 < k.size()) {
            // Copied as written up to the next column option.
            const size_t from = k[p];
            ++p;
            while (p < k.size() && !(tok(p).is("constraint") || tok(p).is("default") || tok(p).is("not") ||
                                     tok(p).is("null") || tok(p).is("primary") || tok(p).is("unique")))
                ++p;
            const size_t to = p < k.size() ? k[p] : k.back() + 1;
            constraints += " " + render(from, to);
        } else if (c.is("collate") && p + 1 < k.size()) {
            p += 2;  // the engine's own collation stands for the server's
        } else {
            throw syntaxNear(c);
        }
    }
    // A name left dangling before a dropped key is removed.
    const std::string dangling = " CONSTRAINT ";
    if (const auto at = constraints.rfind(dangling);
        at != std::string::npos && constraints.find(' ', at + dangling.size()) == std::string::npos)
        constraints.erase(at);
    if (identity) {
        out += " INTEGER PRIMARY KEY AUTOINCREMENT";
        return out + constraints;
    }
    out += " " + type;
    if (cls == TypeClass::Text) out += std::string(" COLLATE ") + kCollation;
    if (notNull) out += " NOT NULL";
    out += constraints;
    if (cls == TypeClass::Text && !length.empty() && std::all_of(length.begin(), length.end(), ::isdigit)) {
        // The engine's length() stops at a NUL character: a value holding one
        // is measured in bytes instead, which counts everything after it.
        const std::string value = "rtrim(" + tok(0).text + ", ' ')";
        out += std::string(" CONSTRAINT \"") + kLengthCheckPrefix + columnName + "\" CHECK (length(" + value +
               ") <= " + length + " AND (instr(" + tok(0).text + ", char(0)) = 0 OR length(CAST(" + value +
               " AS BLOB)) <= " + length + "))";
    }
    if (cls == TypeClass::Date) {
        // A text must be a date in the stored form, from 1753 on, one the
        // engine's own date() reads back to the same day: the translator
        // writes every date so (see tsql_todate), and the checks hold other
        // writers to it with the server's numbers. The first refuses what is
        // no date at all (241); a text of a date's shape (the stored form, or
        // a first word that starts with a digit and holds nothing but digits
        // and date separators) passes it, and is refused by the second unless
        // it is a stored date (242, out of range). A stored date costs one
        // full reading and two patterns; both checks are compiled into every
        // statement that writes the table, so they stay short.
        const std::string& c = tok(0).text;
        const std::string forma = c + " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' AND substr(" + c +
                                  ", 1, 4) >= '1753'";
        // (A modifier makes date() carry a day past the month's end over,
        // which it otherwise gives back as written: 2026-02-31.)
        const std::string guardada = forma + " AND date(" + c + ", '+0 days') IS substr(" + c + ", 1, 10)";
        const std::string palabra = "substr(ltrim(" + c + "), 1, instr(ltrim(" + c + ") || ' ', ' ') - 1)";
        const std::string comoFecha = "(ltrim(" + c + ") || ' ') GLOB '[0-9]*[/.-]* *' AND " + palabra +
                                      " NOT GLOB '*[^0-9/.-]*'";
        out += std::string(" CONSTRAINT \"") + kDateCheckPrefix + columnName + "\" CHECK (typeof(" + c +
               ") <> 'text' OR (" + forma + ") OR (" + comoFecha + "))";
        out += std::string(" CONSTRAINT \"") + kDateRangeCheckPrefix + columnName + "\" CHECK (typeof(" + c +
               ") <> 'text' OR (" + guardada + "))";
    }
    return out;
}

std::vector<Statement> Rewriter::ddl(size_t b, size_t e, std::string_view source) {
    tokenRules(b, e);
    for (size_t i = b; i < e; ++i)
        if (t_[i].is("clustered") || t_[i].is("nonclustered")) t_[i].drop = true;
    std::vector<size_t> k;  // kept tokens
    for (size_t i = b; i < e; ++i)
        if (!t_[i].drop) k.push_back(i);
    auto at = [&](size_t p) -> Token& { return t_[k[p]]; };
    auto is = [&](size_t p, std::string_view w) { return p < k.size() && at(p).is(w); };
    Statement s = plain(Kind::Ddl, b, e, source);
    if (is(0, "create") && is(1, "table") && k.size() > 3) {
        const std::string table = at(2).text;
        size_t p = 3;
        if (!at(p).isOp("(")) throw syntaxNear(at(p));
        const auto close = static_cast<size_t>(at(p).match);
        // Elements split at the commas of the outer parentheses.
        std::vector<std::vector<size_t>> elements(1);
        for (++p; p < k.size() && k[p] < close; ++p) {
            if (at(p).isOp(",") && at(p).depth == t_[close].depth + 1) elements.emplace_back();
            else elements.back().push_back(k[p]);
        }
        std::vector<std::string> columns, tableConstraints;
        std::vector<std::string> pkColumns;
        std::string identityColumn;
        std::vector<std::pair<std::string, size_t>> columnIndex;  // lower name -> index in columns
        for (auto& el : elements) {
            if (el.empty()) throw syntaxNear(t_[close]);
            size_t q = 0;
            std::string name;
            if (t_[el[0]].is("constraint") && el.size() > 1) {
                name = t_[el[1]].text;
                q = 2;
            }
            const Token& first = t_[el[q]];
            if (first.is("primary") || first.is("unique") || first.is("foreign") || first.is("check")) {
                if (first.is("primary")) {
                    for (size_t r = q; r < el.size(); ++r)
                        if (isIdent(t_[el[r]]) && !t_[el[r]].is("asc") && !t_[el[r]].is("desc"))
                            pkColumns.push_back(lower(t_[el[r]].name()));
                }
                std::string text = render(el[q], el.back() + 1);
                if (!name.empty()) text = "CONSTRAINT " + name + " " + text;
                tableConstraints.push_back(text);
                continue;
            }
            std::vector<size_t> sub(el.begin(), el.end());
            bool identity = false;
            std::string columnName;
            columns.push_back(columnDefinition(sub, table, identity, columnName));
            columnIndex.emplace_back(lower(columnName), columns.size() - 1);
            if (identity) identityColumn = lower(columnName);
        }
        // The key of an identity column is its rowid; another declared key stays unique.
        for (auto& c : tableConstraints) {
            const auto pk = c.find("PRIMARY KEY");
            const auto pkLower = lower(c).find("primary key");
            if (pkLower == std::string::npos) continue;
            if (!identityColumn.empty()) {
                if (pkColumns.size() == 1 && pkColumns[0] == identityColumn) {
                    c.clear();
                } else {
                    c.replace(pkLower, 11, "UNIQUE");
                }
            }
            (void)pk;
        }
        for (const auto& pkc : pkColumns)
            for (auto& [n, idx] : columnIndex)
                if (n == pkc && n != identityColumn && columns[idx].find(" NOT NULL") == std::string::npos) {
                    // Key columns never hold NULL in the server.
                    const auto cut = columns[idx].find(" CONSTRAINT ");
                    const auto def = columns[idx].find(" DEFAULT ");
                    columns[idx].insert(std::min(cut, def) == std::string::npos ? columns[idx].size() : std::min(cut, def),
                                        " NOT NULL");
                }
        std::string sql = "CREATE TABLE " + table + " (";
        bool firstItem = true;
        for (const auto& c : columns) {
            sql += (firstItem ? "" : ", ") + c;
            firstItem = false;
        }
        for (const auto& c : tableConstraints)
            if (!c.empty()) sql += ", " + c;
        sql += ")";
        s.sql = sql;
        return {s};
    }
    if (is(0, "create") && (is(1, "view") || (is(1, "or") && is(3, "view")))) {
        size_t p = 0;
        while (p < k.size() && !(at(p).is("as") && at(p).depth == t_[b].depth)) ++p;
        if (p + 1 >= k.size()) throw syntaxNear(at(k.size() - 1));
        queryRules(k[p + 1], e);
        s.sql = render(b, e);
        return {s};
    }
    if (is(0, "create")) {  // index
        size_t p = 1;
        if (is(p, "unique")) ++p;
        if (!is(p, "index")) throw syntaxNear(at(std::min(p, k.size() - 1)));
        // Index options after the column list are the server's business.
        for (size_t q = p; q < k.size(); ++q)
            if (at(q).is("with") && q + 1 < k.size() && at(q + 1).isOp("(")) {
                dropRange(k[q], e);
                break;
            }
        // A filtered index's texts compare as a query's do, and are written as
        // a query's are: the engine uses the index only for a query whose
        // condition holds the index's own, written alike.
        for (size_t q = p; q < k.size(); ++q)
            if (at(q).is("where")) {
                collations(k[q], e);
                break;
            }
        s.sql = render(b, e);
        return {s};
    }
    if (is(0, "drop") && is(1, "index")) {
        // DROP INDEX table.index or index ON table: the engine's index names stand alone.
        size_t p = 2;
        std::string name = at(p < k.size() ? p : 1).text;
        if (p + 2 < k.size() && at(p + 1).isOp(".")) name = at(p + 2).text;
        s.sql = "DROP INDEX IF EXISTS " + name;
        return {s};
    }
    if (is(0, "alter") && is(1, "table") && k.size() > 4 && is(3, "add") && !is(4, "constraint")) {
        std::vector<Statement> out;
        std::vector<size_t> col;
        const std::string table = at(2).text;
        auto emit = [&]() {
            if (col.empty()) return;
            bool identity = false;
            std::string name;
            Statement a = s;
            a.sql = "ALTER TABLE " + table + " ADD COLUMN " + columnDefinition(col, table, identity, name);
            out.push_back(a);
            col.clear();
        };
        for (size_t p = 4; p < k.size(); ++p) {
            if (at(p).isOp(",") && at(p).depth == t_[b].depth) emit();
            else if (!(at(p).is("column") && col.empty())) col.push_back(k[p]);
        }
        emit();
        return out;
    }
    s.sql = render(b, e);
    return {s};
}

std::string quoteName(std::string_view name) {
    std::string r = "\"";
    for (char c : name) {
        r += c;
        if (c == '"') r += '"';
    }
    return r + "\"";
}

bool isSyntaxMessage(const std::string& msg) {
    return msg.find("syntax error") != std::string::npos || msg.find("incomplete input") != std::string::npos ||
           msg.find("unrecognized token") != std::string::npos;
}

struct Translator::Impl {
    Catalog catalog;
    bool accentInsensitive = false;
    bool validate = true;
    bool literalsBound = true;
    std::vector<Token> tokens;  // of one statement, kept between statements and batches
    std::vector<int> open;      // the parentheses of the statement not yet closed
    std::function<bool()> expired;
    StatementCache cache;

    void checkTime() const {
        if (expired && expired()) throw Interrupted{};
    }
};

Translator::Translator(sqlite3* db) : impl_(std::make_unique<Impl>()) {
    impl_->catalog.db = db;
    installFunctions(db, impl_->accentInsensitive);
}

Translator::~Translator() = default;

void Translator::schemaChanged() {
    impl_->catalog.forget();
    impl_->cache.forget();
}

void Translator::setAccentInsensitive(bool on) {
    impl_->cache.forget();
    impl_->accentInsensitive = on;
    installFunctions(impl_->catalog.db, on);
}

void Translator::setValidation(bool on) { impl_->validate = on; }

void Translator::setStatementCache(bool on, size_t capacity) { impl_->cache.setCapacity(on, capacity); }

size_t Translator::cachedShapes() const { return impl_->cache.size(); }

void Translator::setLiteralsBound(bool on) { impl_->literalsBound = on; }

void Translator::setInterrupt(std::function<bool()> expired) { impl_->expired = std::move(expired); }

// The batch is read once, token by token: the cutter says where each
// statement ends, and each statement is translated as soon as it is whole.
// A SELECT, INSERT, UPDATE or DELETE is looked up in the statement cache as
// its tokens come, without keeping them, or by its text, the lexer stepping
// over it (StatementCache::matchText); any other statement, and one whose
// shape is not cached yet, has its tokens kept (or read again from its text)
// and translated. A batch of thousands of statements never holds the tokens
// of them all. Text that cannot be read is reported before any other fault
// of the batch: after a statement fails to translate (or the time runs out),
// the rest is still read to the end, only to find such text.
std::vector<Statement> Translator::translateBatch(std::string_view tsql) {
    std::vector<Statement> out;
    translateInto(tsql, out, nullptr);
    return out;
}

void Translator::translateBatch(std::string_view tsql, Batch& out) {
    out.clear();
    translateInto(tsql, out.statements_, &out);
}

// With steps, every statement also takes its step: a statement found in the
// cache as it is read is only a step, any other is kept whole in out.
void Translator::translateInto(std::string_view tsql, std::vector<Statement>& out, Batch* steps) {
    out.clear();
    std::vector<Token>& toks = impl_->tokens;
    toks.clear();
    std::vector<int>& open = impl_->open;
    open.clear();
    StatementCache& cache = impl_->cache;
    // Another program may have changed the file's schema since the last batch
    // (an index dropped or made under another name): nothing read of the old
    // one is used, neither the catalog nor the statements prepared on it.
    if (impl_->catalog.schemaMoved()) cache.forget();
    bool cached = cache.on() && impl_->literalsBound;
    Rewriter rw(toks, impl_->catalog);
    // The batch is translated before any of it runs: after DDL of its own, a
    // statement is translated without what the schema held before (no key
    // hint, nothing taken from or kept in the cache).
    auto changesSchema = [](const Statement& s, const auto& self) -> bool {
        if (s.kind == Kind::Ddl) return true;
        for (const auto& t : s.then)
            if (self(t, self)) return true;
        return false;
    };
    std::optional<SyntaxError> failed;
    bool interrupted = false;
    bool started = false;    // the current statement has a token
    bool shapeOnly = false;  // the current statement's shape is read, its tokens not kept
    size_t begin = 0, end = 0;  // where the current statement stands in the batch
    // A token kept, its parentheses paired.
    auto keepToken = [&](Token&& k) {
        if (k.type == TokType::Op && k.text.size() == 1) {
            if (k.text[0] == '(') {
                open.push_back(static_cast<int>(toks.size()));
            } else if (k.text[0] == ')') {
                k.match = open.back();
                toks[static_cast<size_t>(open.back())].match = static_cast<int>(toks.size());
                open.pop_back();
            }
        }
        toks.push_back(std::move(k));
    };
    // after: the cutter as the statement's last token left it.
    auto translateStatement = [&](const StatementCutter& after) {
        if (!started) return;
        started = false;
        if (!failed && !interrupted) {
            try {
                impl_->checkTime();
                bool done = shapeOnly && (steps ? cache.stepFromReadShape(tsql, begin, end, after, *steps)
                                                : cache.fromReadShape(tsql, begin, end, after, out));
                const size_t before = out.size();
                if (!done && shapeOnly) {
                    // Read again, its tokens kept this time (offsets in the batch's text).
                    Lexer again(tsql.substr(begin, end - begin));
                    Token k;
                    while (again.next(k)) {
                        k.begin += begin;
                        k.end += begin;
                        keepToken(std::move(k));
                    }
                }
                if (!done && cached) done = cache.translate(rw, toks, tsql, impl_->catalog.db, out);
                if (!done) {
                    auto part = rw.statement(0, toks.size(), tsql);
                    for (auto& s : part) {
                        if (changesSchema(s, changesSchema)) {
                            cached = false;
                            rw.setKeyHints(false);
                        }
                        out.push_back(std::move(s));
                    }
                }
                if (steps)
                    for (size_t i = before; i < out.size(); ++i) {
                        Batch::Step& step = steps->steps_.emplace_back();
                        step.kind = out[i].kind;
                        step.first = static_cast<uint32_t>(i);
                        step.begin = begin;
                        step.end = end;
                    }
            } catch (const SyntaxError& e) {
                failed = e;
            } catch (const Interrupted&) {
                interrupted = true;
            }
        }
        cache.dropMatch();
        toks.clear();
        open.clear();
    };
    StatementCutter cutter;
    // A statement found by its text (StatementCache::matchText) is stepped
    // over; it is whole if the next token starts another statement. If not, it
    // is read again from its start, token by token.
    bool pending = false;
    StatementCutter atStart;      // the cutter before the first token of the current statement
    size_t readWhole = SIZE_MAX;  // the start of a statement read token by token after all
    try {
        Lexer lexer(tsql);
        Token k;
        while (lexer.next(k, false)) {
            const StatementCutter prior = cutter;
            const StatementCutter::Cut cut = cutter.feed(k);
            if (pending) {
                pending = false;
                if (cut == StatementCutter::Cut::None) {
                    cache.dropMatch();
                    cutter = atStart;
                    lexer.seek(begin);
                    started = false;
                    readWhole = begin;
                    continue;
                }
            }
            switch (cut) {
            case StatementCutter::Cut::Separator: translateStatement(prior); continue;
            case StatementCutter::Cut::Before: translateStatement(prior); break;
            case StatementCutter::Cut::None: break;
            }
            if (!started) {
                started = true;
                atStart = prior;
                begin = k.begin;
                k.space = false;  // a statement's text starts at its first token
                shapeOnly = cached && !failed && !interrupted && StatementCache::readsShape(k);
                if (shapeOnly) cache.startShape(k);
            }
            end = k.end;
            if (shapeOnly) {
                cache.shapeToken(k);
                std::string_view last;
                if (k.begin == begin && begin != readWhole && cache.matchText(tsql, begin, end, last, cutter)) {
                    pending = true;
                    lexer.seek(end, last);
                }
            } else {
                k.text.assign(k.view);
                keepToken(std::move(k));
            }
        }
    } catch (const LexError& err) {
        toks.clear();
        throw SyntaxError{err.native, err.message};
    }
    translateStatement(cutter);
    if (toks.capacity() > 65536) std::vector<Token>().swap(toks);  // a very long statement's room is given back
    if (failed) throw *failed;
    if (interrupted) throw Interrupted{};
    if (impl_->validate) validate(out);
}

// A batch with a syntax error runs nothing: every statement is checked first,
// in one pass. A statement is prepared for the check and let go at once (the
// connection prepares it again when its turn comes): a batch of thousands of
// statements never holds them all prepared. Statements from the cache were
// checked when their shape was.
void Translator::validate(std::vector<Statement>& batch) const {
    for (auto& s : batch) {
        if (!s.then.empty()) validate(s.then);
        if (s.sql.empty() || s.prepared) continue;
        impl_->checkTime();
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(impl_->catalog.db, s.sql.c_str(), static_cast<int>(s.sql.size()), &st, nullptr);
        sqlite3_finalize(st);
        if (rc == SQLITE_OK) continue;
        const std::string msg = sqlite3_errmsg(impl_->catalog.db);
        // The engine's parser nests less deeply than the text may (kMostNesting).
        if (msg.find("parser stack overflow") != std::string::npos ||
            msg.starts_with("Expression tree is too large"))
            throw SyntaxError{kNestedTooDeeplyNative, kNestedTooDeeplyMessage};
        if (!isSyntaxMessage(msg)) continue;
        const auto q1 = msg.find("near \"");
        if (q1 != std::string::npos) {
            const auto q2 = msg.find("\":", q1 + 6);
            const std::string near = msg.substr(q1 + 6, q2 == std::string::npos ? std::string::npos : q2 - q1 - 6);
            if (sqlite3_keyword_check(near.c_str(), static_cast<int>(near.size())))
                throw SyntaxError{156, "Incorrect syntax near the keyword '" + near + "'."};
            throw SyntaxError{102, "Incorrect syntax near '" + near + "'."};
        }
        throw SyntaxError{102, "Incorrect syntax near '" + s.original + "'."};
    }
}

}  // namespace ado::tsql
