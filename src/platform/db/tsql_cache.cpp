#include "platform/db/tsql_cache.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/db/tsql_dates.h"
#include "platform/db/tsql_rewriter.h"
#include "platform/db/tsql_text.h"

namespace ado::tsql {

namespace {

constexpr size_t kMostBoundValues = 30000;  // the engine takes up to 32766

// What a keyword says of the literals after it at its depth: a select list,
// ORDER BY or GROUP BY (1: not bound) or the end of one (0). The select list
// of an INSERT's own SELECT names no column anyone reads, so it is bound.
void marcaLista(Kw kw, bool selectOfInsert, char& listAt) {
    switch (kw) {
    case Kw::Select: listAt = selectOfInsert ? 0 : 1; break;
    case Kw::Order:
    case Kw::Group: listAt = 1; break;
    case Kw::From:
    case Kw::Where:
    case Kw::Having:
    case Kw::Union:
    case Kw::Values:
    case Kw::Set:
    case Kw::On:
    case Kw::Into:
    case Kw::Except:
    case Kw::Intersect: listAt = 0; break;
    default: break;
    }
}

// The literals of [b, e) that can be bound: not in a select list (they would
// name the column), ORDER BY or GROUP BY (a number there is a column position),
// not a type's length or TOP's count, not a LIKE pattern (its prefix decides
// how the rows are searched). The select list of an INSERT's own SELECT names
// nothing anyone sees: its literals are bound like those of VALUES (a save
// writes each line as "INSERT ... SELECT values").
// out, listAt and sizeAt are the caller's, so that their room is reused from
// one statement to the next.
void bindableLiterals(const std::vector<Token>& t, size_t b, size_t e, std::vector<size_t>& out,
                      std::vector<char>& listAt, std::vector<char>& sizeAt) {
    out.clear();
    listAt.assign(1, 0);  // per parenthesis depth: inside a select list or ORDER/GROUP BY
    sizeAt.assign(1, 0);  // per parenthesis depth: the "(" follows a type name (its size)
    const int base = t[b].depth;
    const bool insert = t[b].type == TokType::Word && t[b].kw == Kw::Insert;
    for (size_t i = b; i < e; ++i) {
        const Token& k = t[i];
        const auto d = static_cast<size_t>(std::max(0, k.depth - base));
        if (listAt.size() <= d + 1) {
            listAt.resize(d + 2, 0);
            sizeAt.resize(d + 2, 0);
        }
        if (k.type == TokType::Word && k.keyword) {
            marcaLista(k.kw, insert && d == 0, listAt[d]);
            continue;
        }
        if (k.isOp("(")) {
            listAt[d + 1] = 0;
            // Asked once per parenthesis, not once per literal in it (a VALUES list holds many).
            // TOP (n) is a count too.
            sizeAt[d + 1] = i > b && t[i - 1].type == TokType::Word &&
                            (t[i - 1].kw == Kw::Top || typeClass(t[i - 1].text) != TypeClass::Other);
            continue;
        }
        if (k.type != TokType::String && k.type != TokType::Number) continue;
        bool inList = false;
        for (size_t q = 0; q <= d && !inList; ++q) inList = listAt[q] != 0;
        if (inList) continue;
        if (i > b) {
            const Token& prev = t[i - 1];
            if (prev.type == TokType::Word && (prev.kw == Kw::Like || prev.kw == Kw::Escape || prev.kw == Kw::Top))
                continue;
            // varchar(10), decimal(18, 4)
            if (d > 0 && sizeAt[d]) continue;
        }
        out.push_back(i);
    }
}

// A literal its statement's translation dropped, or wrote by its value (a
// text added to a number), is no value to bind: the shape is translated each time.
bool staysBindable(const Token& k) { return !k.drop && k.met != kMetByValue; }

void appendPiece(std::string& key, std::string_view piece) {
    const auto n = static_cast<uint32_t>(piece.size());
    key.append(reinterpret_cast<const char*>(&n), sizeof n);
    key.append(piece);
}

// Appends the shape of [b, e) to key: each token's kind and whether a blank
// went before it, and the text of every token but the bound literals.
void shapeKey(std::string& key, const std::vector<Token>& t, size_t b, size_t e, const std::vector<size_t>& literals) {
    size_t next = 0;
    for (size_t i = b; i < e; ++i) {
        key += static_cast<char>('0' + static_cast<int>(t[i].type) + (t[i].space ? 8 : 0));
        if (next < literals.size() && literals[next] == i) {
            ++next;
            continue;
        }
        appendPiece(key, t[i].text);
    }
}

// The value a literal written as SQLite text stands for.
BoundValue boundValueOf(std::string_view text) {
    BoundValue v;
    if (!text.empty() && text.front() == '\'') {
        v.text = unquote(text);
        return v;
    }
    // The number's text on its own, ended as the C library reads it.
    char small[64];
    std::string large;
    const char* p = small;
    if (text.size() < sizeof small) {
        std::memcpy(small, text.data(), text.size());
        small[text.size()] = '\0';
    } else {
        large.assign(text);
        p = large.c_str();
    }
    if (text.find_first_not_of("0123456789") == std::string_view::npos) {
        errno = 0;
        char* end = nullptr;
        const long long n = std::strtoll(p, &end, 10);
        if (errno == 0 && end && *end == '\0') {
            v.type = BoundValue::Type::Integer;
            v.integer = n;
            return v;
        }
    }
    v.type = BoundValue::Type::Real;
    v.real = std::strtod(p, nullptr);
    return v;
}

BoundValue boundValueOf(const Token& k) { return boundValueOf(std::string_view(k.text)); }

// The value a literal stands for once read as the column it meets reads it
// (met: the column type the shape noted for it, see coerceLiteral), without
// rewriting the literal.
// A batch writes the same date in statement after statement: the last one
// read is kept with its value.
BoundValue boundValueFor(unsigned char met, TokType type, std::string_view text, LastDate& last) {
    if (type != TokType::String || met == 0) return boundValueOf(text);
    const auto column = static_cast<ColType>(met);
    BoundValue v;
    if (column == ColType::Date) {
        if (text != last.literal) {
            last.value = storedDate(unquote(text));  // refused as the statement's own translation refuses it
            last.literal.assign(text);
        }
        v.text = last.value;
        return v;
    }
    if (column == ColType::Number) {
        v.text = unquote(text);
        const bool blank = v.text.find_first_not_of(' ') == std::string::npos;
        const bool yes = !blank && iequals(v.text, "true");
        if (blank || yes || iequals(v.text, "false")) {
            v.text.clear();
            v.type = BoundValue::Type::Integer;
            v.integer = yes ? 1 : 0;
        }
        return v;
    }
    return boundValueOf(text);
}

// Prepares a bound text; the statement when it prepares whole, else null.
std::shared_ptr<sqlite3_stmt> prepareWhole(sqlite3* db, const std::string& sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, &tail);
    const bool whole = tail && std::all_of(tail, sql.c_str() + sql.size(),
                                           [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if (rc != SQLITE_OK || !st || !whole) {
        sqlite3_finalize(st);
        return nullptr;
    }
    return std::shared_ptr<sqlite3_stmt>(st, sqlite3_finalize);
}

}  // namespace

namespace {

// Binds count values from first on, as many as the statement takes; texts stay
// where they are until the statement has run.
template <class V>
void bindRange(sqlite3_stmt* st, const V* first, size_t count) {
    const int n = std::min(sqlite3_bind_parameter_count(st), static_cast<int>(count));
    for (int i = 0; i < n; ++i) {
        const V& v = first[i];
        switch (v.type) {
        case BoundValue::Type::Integer: sqlite3_bind_int64(st, i + 1, v.integer); break;
        case BoundValue::Type::Real: sqlite3_bind_double(st, i + 1, v.real); break;
        case BoundValue::Type::Text:
            sqlite3_bind_text(st, i + 1, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
            break;
        }
    }
}

}  // namespace

void bindValues(sqlite3_stmt* st, const std::vector<BoundValue>& values) {
    bindRange(st, values.data(), values.size());
}

void Batch::bind(sqlite3_stmt* st, const Step& s) const { bindRange(st, values_.data() + s.first, s.count); }

void Batch::clear() {
    // The room of a very large batch is given back.
    constexpr size_t kStepsKept = 32768, kValuesKept = 262144;
    if (steps_.capacity() > kStepsKept) std::vector<Step>().swap(steps_);
    if (statements_.capacity() > kStepsKept) std::vector<Statement>().swap(statements_);
    if (values_.capacity() > kValuesKept) std::vector<Value>().swap(values_);
    steps_.clear();
    statements_.clear();
    values_.clear();
    if (blocks_.size() > 1) blocks_.resize(1);
    current_ = used_ = 0;
    dateLiteral_ = dateValue_ = {};
}

std::string_view Batch::keep(std::string_view text) {
    constexpr size_t kBlock = 16384;
    while (current_ < blocks_.size() && used_ + text.size() > blocks_[current_].size) {
        ++current_;
        used_ = 0;
    }
    if (current_ == blocks_.size()) {
        const size_t size = std::max(kBlock, text.size());
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(size), size});
        used_ = 0;
    }
    char* at = blocks_[current_].data.get() + used_;
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    used_ += text.size();
    return {at, text.size()};
}

bool StatementCache::readsShape(const Token& first) {
    if (first.type != TokType::Word || !first.keyword) return false;
    return first.kw == Kw::Select || first.kw == Kw::Insert || first.kw == Kw::Update || first.kw == Kw::Delete;
}

void StatementCache::startShape(const Token& first) {
    readKind_ = first.kw == Kw::Select ? Kind::Query : Kind::Modify;
    readInsert_ = first.kw == Kw::Insert;
    readCount_ = 0;
    readTooMany_ = false;
    matched_ = nullptr;
    readLiterals_.clear();
    key_.clear();
    listAt_.assign(1, 0);
    sizeAt_.assign(1, 0);
}

// The rules of bindableLiterals and the key of shapeKey, token by token (the
// statement's first token stands at depth 0).
void StatementCache::shapeToken(const Token& k) {
    const size_t i = readCount_++;
    const std::string_view text = k.view;
    const auto d = static_cast<size_t>(std::max(0, k.depth));
    if (listAt_.size() <= d + 1) {
        listAt_.resize(d + 2, 0);
        sizeAt_.resize(d + 2, 0);
    }
    bool literal = false;
    if (k.type == TokType::Word && k.keyword) {
        marcaLista(k.kw, readInsert_ && d == 0, listAt_[d]);
    } else if (k.type == TokType::Op && text == "(") {
        listAt_[d + 1] = 0;
        sizeAt_[d + 1] = i > 0 && prevType_ == TokType::Word &&
                         (prevKw_ == Kw::Top || typeClass(prevText_) != TypeClass::Other);
    } else if (k.type == TokType::String || k.type == TokType::Number) {
        literal = true;
        for (size_t q = 0; q <= d && literal; ++q) literal = listAt_[q] == 0;
        if (literal && i > 0) {
            if (prevType_ == TokType::Word && (prevKw_ == Kw::Like || prevKw_ == Kw::Escape || prevKw_ == Kw::Top))
                literal = false;
            else if (d > 0 && sizeAt_[d])
                literal = false;
        }
    }
    prevType_ = k.type;
    prevKw_ = k.kw;
    prevText_ = text;
    if (readTooMany_) return;
    key_ += static_cast<char>('0' + static_cast<int>(k.type) + (k.space ? 8 : 0));
    if (!literal) {
        appendPiece(key_, text);
        return;
    }
    readLiterals_.push_back({k.type, text});
    if (readLiterals_.size() > kMostBoundValues) {
        // Not a statement the cache takes: its key is not worth building.
        readTooMany_ = true;
        key_.clear();
    }
}

StatementCache::Shape* StatementCache::readShape() {
    if (Shape* found = matched_) {
        matched_ = nullptr;
        return found;
    }
    if (readTooMany_) return nullptr;
    const auto it = shapes_.find(key_);
    if (it == shapes_.end() || it->second.sql.empty()) return nullptr;
    return &it->second;
}

void StatementCache::noteRead(Shape& shape, std::string_view source, size_t begin, size_t end,
                              const StatementCutter& after) {
    order_.splice(order_.begin(), order_, shape.use);
    if (last_ != shape.id) {
        if (Shape* before = at(last_)) before->next = shape.id;
        last_ = shape.id;
    } else {
        shape.next = shape.id;
    }
    if (shape.hasText) return;
    // The text around the literals, as this statement has it.
    shape.text.clear();
    shape.textLiterals.clear();
    size_t at = begin;
    for (const ReadLiteral& lit : readLiterals_) {
        const auto from = static_cast<size_t>(lit.text.data() - source.data());
        shape.text.append(source.substr(at, from - at));
        shape.textLiterals.emplace_back(static_cast<uint32_t>(shape.text.size()), lit.type);
        at = from + lit.text.size();
    }
    shape.text.append(source.substr(at, end - at));
    shape.lastLength = static_cast<uint32_t>(prevText_.size());
    shape.after = after;
    shape.hasText = true;
}

namespace {

bool asciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool StatementCache::matchesText(const Shape& shape, std::string_view source, size_t begin, size_t& end) {
    if (!shape.hasText || shape.sql.empty()) return false;
    const std::string_view text = shape.text;
    const auto same = [&](size_t pos, std::string_view piece) {
        return source.size() - pos >= piece.size() && source.compare(pos, piece.size(), piece) == 0;
    };
    matchLiterals_.clear();
    size_t pos = begin, t = 0;
    try {
        for (const auto& [at, type] : shape.textLiterals) {
            const std::string_view piece = text.substr(t, at - t);
            if (!same(pos, piece)) return false;
            pos += piece.size();
            t = at;
            // The literal read as the lexer reads it: of the same kind, right here.
            Lexer lexer(source);
            lexer.seek(pos);
            if (!lexer.next(matchToken_, false) || matchToken_.type != type ||
                matchToken_.view.data() != source.data() + pos)
                return false;
            matchLiterals_.push_back({type, matchToken_.view});
            pos = matchToken_.end;
        }
    } catch (const LexError&) {
        return false;  // read token by token, the statement reports it
    }
    const std::string_view rest = text.substr(t);
    if (!same(pos, rest)) return false;
    pos += rest.size();
    // Its last token ends here: nothing that could go on with it follows.
    if (pos < source.size() && !asciiBlank(source[pos]) && source[pos] != ';') return false;
    end = pos;
    return true;
}

bool StatementCache::matchText(std::string_view source, size_t begin, size_t& end, std::string_view& last,
                               StatementCutter& after) {
    matched_ = nullptr;
    Shape* const before = at(last_);
    if (!before) return false;
    for (Shape* shape : {at(before->next), before}) {
        if (!shape || !matchesText(*shape, source, begin, end)) continue;
        matched_ = shape;
        readLiterals_.swap(matchLiterals_);
        const bool endsWithLiteral = !shape->textLiterals.empty() && shape->textLiterals.back().first == shape->text.size();
        last = endsWithLiteral ? readLiterals_.back().text : source.substr(end - shape->lastLength, shape->lastLength);
        after = shape->after;
        return true;
    }
    return false;
}

bool StatementCache::fromReadShape(std::string_view source, size_t begin, size_t end, const StatementCutter& after,
                                   std::vector<Statement>& out) {
    Shape* found = readShape();
    if (!found) return false;
    Shape& shape = *found;
    noteRead(shape, source, begin, end, after);
    Statement& s = out.emplace_back();
    s.kind = readKind_;
    s.prepared = shape.prepared;
    s.values.reserve(readLiterals_.size());
    for (size_t k = 0; k < readLiterals_.size(); ++k)
        s.values.push_back(boundValueFor(shape.met[k], readLiterals_[k].type, readLiterals_[k].text, lastDate_));
    s.sql = shape.sql;
    s.original.assign(source.substr(begin, end - begin));
    return true;
}

// The values are those boundValueFor gives, written into the batch: a text
// that is the literal's own, quotes aside, is viewed where it stands.
bool StatementCache::stepFromReadShape(std::string_view source, size_t begin, size_t end,
                                       const StatementCutter& after, Batch& batch) {
    Shape* found = readShape();
    if (!found) return false;
    Shape& shape = *found;
    noteRead(shape, source, begin, end, after);
    Batch::Step& step = batch.steps_.emplace_back();
    step.kind = readKind_;
    step.prepared = shape.prepared;
    step.first = static_cast<uint32_t>(batch.values_.size());
    step.count = static_cast<uint32_t>(readLiterals_.size());
    step.begin = begin;
    step.end = end;
    const auto unquoted = [&batch](std::string_view quoted) -> std::string_view {
        if (quoted.size() < 2) return {};
        const std::string_view inner = quoted.substr(1, quoted.size() - 2);
        if (inner.find('\'') == std::string_view::npos) return inner;
        return batch.keep(unquote(quoted));
    };
    for (size_t k = 0; k < readLiterals_.size(); ++k) {
        const ReadLiteral& lit = readLiterals_[k];
        Batch::Value& v = batch.values_.emplace_back();
        const bool quoted = !lit.text.empty() && lit.text.front() == '\'';
        const auto column = lit.type == TokType::String ? static_cast<ColType>(shape.met[k]) : ColType::Unknown;
        if (column == ColType::Date) {
            if (lit.text != batch.dateLiteral_ || batch.dateValue_.data() == nullptr) {
                const std::string value = storedDate(unquote(lit.text));  // as the statement's own translation
                batch.dateLiteral_ = lit.text;
                batch.dateValue_ = batch.keep(value);
            }
            v.text = batch.dateValue_;
        } else if (column == ColType::Number) {
            v.text = unquoted(lit.text);
            const bool blank = v.text.find_first_not_of(' ') == std::string_view::npos;
            const bool yes = !blank && iequals(v.text, "true");
            if (blank || yes || iequals(v.text, "false")) {
                v.text = {};
                v.type = BoundValue::Type::Integer;
                v.integer = yes ? 1 : 0;
            }
        } else if (quoted) {
            v.text = unquoted(lit.text);
        } else {
            const BoundValue n = boundValueOf(lit.text);
            v.type = n.type;
            if (n.type == BoundValue::Type::Integer) v.integer = n.integer;
            else v.real = n.real;
        }
    }
    return true;
}

void StatementCache::setCapacity(bool on, size_t capacity) {
    on_ = on;
    capacity_ = std::max<size_t>(capacity, 1);
    if (!on || shapes_.size() > capacity_) forget();
}

void StatementCache::forget() {
    shapes_.clear();
    order_.clear();
    byId_.clear();
    last_ = 0;
    matched_ = nullptr;
}

void StatementCache::keep(std::string key, Shape shape) {
    while (shapes_.size() >= capacity_ && !order_.empty()) {
        if (const auto it = shapes_.find(order_.back()); it != shapes_.end()) {
            byId_.erase(it->second.id);
            if (matched_ == &it->second) matched_ = nullptr;
            shapes_.erase(it);
        }
        order_.pop_back();
    }
    order_.push_front(key);
    shape.use = order_.begin();
    shape.id = ++lastId_;
    const auto [it, added] = shapes_.emplace(std::move(key), std::move(shape));
    if (added) byId_[it->second.id] = &it->second;
}

void StatementCache::fill(const Shape& shape, Kind kind, const std::vector<Token>& t,
                          const std::vector<size_t>& literals, Statement& s) {
    s.kind = kind;
    s.sql = shape.sql;
    s.prepared = shape.prepared;
    s.values.reserve(literals.size());
    for (size_t k = 0; k < literals.size(); ++k) {
        const Token& lit = t[literals[k]];
        s.values.push_back(boundValueFor(shape.met[k], lit.type, lit.text, lastDate_));
    }
}

bool StatementCache::prepareShape(sqlite3* db, std::string sql, const std::vector<Token>& t,
                                  const std::vector<size_t>& literals, Shape& shape) {
    int rc = SQLITE_OK;
    auto st = prepareWhole(db, sql, rc);
    if (!st) return false;
    shape.prepared = std::move(st);
    shape.sql = std::move(sql);
    for (size_t i : literals) shape.met.push_back(t[i].met);
    return true;
}

// "if [not] exists (query) statement": the test and the statement are each
// kept as a shape of their own, with their own bound values, under one key.
bool StatementCache::translateGuarded(Rewriter& rw, std::vector<Token>& t, std::string_view source, sqlite3* db,
                                      std::vector<Statement>& out) {
    const size_t b = 0, e = t.size();
    size_t i = b + 1;
    const bool negate = i < e && t[i].is("not");
    if (negate) ++i;
    if (i + 1 >= e || !t[i].is("exists") || !t[i + 1].isOp("(") || t[i + 1].match < 0) return false;
    const size_t open = i + 1, close = static_cast<size_t>(t[open].match);
    if (close + 1 >= e || t[close + 1].type != TokType::Word) return false;
    const Token& verb = t[close + 1];
    if (!verb.is("insert") && !verb.is("update") && !verb.is("delete")) return false;
    std::vector<size_t> testLiterals, thenLiterals;
    bindableLiterals(t, open + 1, close, testLiterals, listAt_, sizeAt_);
    bindableLiterals(t, close + 1, e, thenLiterals, listAt_, sizeAt_);
    if (testLiterals.size() + thenLiterals.size() > kMostBoundValues) return false;
    std::string key = negate ? "if not|" : "if|";
    shapeKey(key, t, open + 1, close, testLiterals);
    key += "|";
    shapeKey(key, t, close + 1, e, thenLiterals);

    if (auto it = shapes_.find(key); it != shapes_.end()) {
        Shape& shape = it->second;
        order_.splice(order_.begin(), order_, shape.use);
        if (shape.sql.empty() || !shape.then) return false;
        Statement s = fromShape(shape, Kind::IfExists, t, testLiterals);
        s.negate = shape.negate;
        s.original = std::string(source.substr(t[b].begin, t[e - 1].end - t[b].begin));
        Statement then = fromShape(*shape.then, Kind::Modify, t, thenLiterals);
        then.original = std::string(source.substr(verb.begin, t[e - 1].end - verb.begin));
        s.then.push_back(std::move(then));
        out.push_back(std::move(s));
        return true;
    }

    auto part = rw.statement(b, e, source);
    bool bindable = part.size() == 1 && part[0].kind == Kind::IfExists && part[0].then.size() == 1 &&
                    part[0].then[0].kind == Kind::Modify && part[0].then[0].then.empty();
    for (size_t k : testLiterals) bindable = bindable && staysBindable(t[k]);
    for (size_t k : thenLiterals) bindable = bindable && staysBindable(t[k]);
    Shape shape;
    if (bindable) {
        auto then = std::make_unique<Shape>();
        if (prepareShape(db, "SELECT EXISTS (" + rw.renderBound(open + 1, close, testLiterals) + ")", t,
                         testLiterals, shape) &&
            prepareShape(db, rw.renderBound(close + 1, e, thenLiterals), t, thenLiterals, *then)) {
            Statement& r = part[0];
            r.sql = shape.sql;
            r.prepared = shape.prepared;
            for (size_t k : testLiterals) r.values.push_back(boundValueOf(t[k]));
            Statement& inner = r.then[0];
            inner.sql = then->sql;
            inner.prepared = then->prepared;
            for (size_t k : thenLiterals) inner.values.push_back(boundValueOf(t[k]));
            shape.negate = r.negate;
            shape.then = std::move(then);
        } else {
            shape = Shape{};
            // A table made earlier in the same batch: try again next time.
            if (!isSyntaxMessage(sqlite3_errmsg(db))) key.clear();
        }
    }
    if (!key.empty()) keep(std::move(key), std::move(shape));
    for (auto& p : part) out.push_back(std::move(p));
    return true;
}

bool StatementCache::translate(Rewriter& rw, std::vector<Token>& t, std::string_view source, sqlite3* db,
                               std::vector<Statement>& out) {
    const size_t b = 0, e = t.size();
    if (t[b].type != TokType::Word) return false;
    if (t[b].is("if")) return translateGuarded(rw, t, source, db, out);
    const bool query = t[b].is("select");
    if (!query && !t[b].is("insert") && !t[b].is("update") && !t[b].is("delete")) return false;
    std::vector<size_t>& literals = literals_;
    bindableLiterals(t, b, e, literals, listAt_, sizeAt_);
    if (literals.size() > kMostBoundValues) return false;
    std::string& key = key_;
    key.clear();
    shapeKey(key, t, b, e, literals);

    const Kind kind = query ? Kind::Query : Kind::Modify;
    if (auto it = shapes_.find(key); it != shapes_.end()) {
        Shape& shape = it->second;
        order_.splice(order_.begin(), order_, shape.use);
        if (shape.sql.empty()) return false;
        Statement& s = out.emplace_back();
        fill(shape, kind, t, literals, s);
        s.original.assign(source.substr(t[b].begin, t[e - 1].end - t[b].begin));
        return true;
    }

    auto part = rw.statement(b, e, source);
    bool bindable = part.size() == 1 && part[0].kind == kind && part[0].then.empty();
    for (size_t i : literals) bindable = bindable && staysBindable(t[i]);
    bool keepIt = true;
    Shape shape;
    if (bindable) {
        std::string sql = rw.renderBound(b, e, literals);
        int rc = SQLITE_OK;
        if (auto st = prepareWhole(db, sql, rc)) {
            shape.prepared = std::move(st);
            shape.sql = sql;
            Statement& r = part[0];
            r.sql = std::move(sql);
            r.prepared = shape.prepared;
            for (size_t i : literals) {
                shape.met.push_back(t[i].met);
                r.values.push_back(boundValueOf(t[i]));
            }
        } else if (rc != SQLITE_OK && !isSyntaxMessage(sqlite3_errmsg(db))) {
            // A table made earlier in the same batch: try again next time.
            keepIt = false;
        }
    }
    if (keepIt) keep(key, std::move(shape));
    for (auto& p : part) out.push_back(std::move(p));
    return true;
}

}  // namespace ado::tsql
