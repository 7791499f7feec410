#pragma once
// The statement cache of the translator.
//
// A save sends thousands of statements that differ only in their values. The
// literals of such a statement are taken out: the rest of its tokens (the
// shape) is the key of a translation made once, whose text takes the literals
// as bound values. Literals the translation copies into other places, or that
// name result columns, stay in the shape.
//
// A cached shape keeps its translation prepared on the translator's
// connection; the cache holds at most its capacity of shapes, forgetting the
// least recently used first. A SELECT, INSERT, UPDATE or DELETE is looked up
// while the batch is read, its key built token by token and its literals kept
// as places in the batch's text; only a shape not met before has its tokens
// kept and translated. A batch repeats its shapes in the same order, voucher
// after voucher: the shape that followed the last one read is tried first by
// its text (the statement's text around its literals compared byte for byte),
// which spares the statement's tokens; a statement whose text differs is read
// token by token.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/tsql.h"
#include "platform/db/tsql_batch.h"
#include "platform/db/tsql_lexer.h"

struct sqlite3;

namespace ado::tsql {

class Rewriter;

// A date literal read last and the value it stands for.
struct LastDate {
    std::string literal;  // as written, quoted
    std::string value;
};

class StatementCache {
public:
    bool on() const { return on_; }
    void setCapacity(bool on, size_t capacity);
    size_t size() const { return shapes_.size(); }
    void forget();

    // Translates the statement held by tokens through the cache, preparing a
    // new shape on db; false when the statement is not one the cache takes
    // (the caller translates it as usual).
    bool translate(Rewriter& rw, std::vector<Token>& tokens, std::string_view source, sqlite3* db,
                   std::vector<Statement>& out);

    // A SELECT, INSERT, UPDATE or DELETE met again is found as its tokens are
    // read, without keeping them: the caller starts at the statement's first
    // token (readsShape says whether it is one of those) and hands over every
    // token of it, the first included, as the lexer read it (its `view`, in the
    // batch's text, is what counts; its `text` need not be set).
    static bool readsShape(const Token& first);
    void startShape(const Token& first);
    void shapeToken(const Token& k);
    // The statement read, made from its cached translation and appended to
    // out; false when no translation of its shape is kept (the caller then
    // translates the statement's tokens as usual). [begin, end) is where the
    // statement stands in source.
    // after is the cutter as the statement's last token left it.
    bool fromReadShape(std::string_view source, size_t begin, size_t end, const StatementCutter& after,
                       std::vector<Statement>& out);
    // The same as a step of batch (see Batch), its values kept with the batch's.
    bool stepFromReadShape(std::string_view source, size_t begin, size_t end, const StatementCutter& after,
                           Batch& batch);

    // A batch repeats its statements' shapes in the same order, voucher after
    // voucher: the statement that starts at begin, its first token read, is
    // compared with the text of the shape that followed the last one read (or
    // that one again). The text around the literals must be the same byte for
    // byte and each literal of the same kind where it was, so its tokens are
    // those of the shape. True when it is: end is where it ends, last the text
    // of its last token, after (the cutter as that token leaves it) what goes
    // on from there. The statement is then whole only if the token after end
    // starts another; if it does not, dropMatch() and read it token by token.
    bool matchText(std::string_view source, size_t begin, size_t& end, std::string_view& last,
                   StatementCutter& after);
    void dropMatch() { matched_ = nullptr; }

private:
    struct Shape {
        std::string sql;                       // empty: this shape is translated every time
        std::vector<unsigned char> met;        // per bound literal: the column type it was read for
        std::shared_ptr<sqlite3_stmt> prepared;
        std::list<std::string>::iterator use;  // place in the order of use
        // A guarded statement ("if [not] exists (query) statement"): `sql` is the
        // test, this its statement, with the literals of each bound apart.
        std::unique_ptr<Shape> then;
        bool negate = false;
        // The text of a statement of this shape without its bound literals,
        // and where each stood and its kind (see matchText).
        std::string text;
        std::vector<std::pair<uint32_t, TokType>> textLiterals;
        uint32_t lastLength = 0;  // of its last token
        StatementCutter after;    // as its last token left the cutter
        bool hasText = false;
        uint64_t id = 0;    // its number, never given again (see at)
        uint64_t next = 0;  // the shape of the statement that followed it last
    };
    // The shape read, found by its text or its key (null: not kept).
    Shape* readShape();
    // Notes the shape read: its text when it has none, what followed what.
    void noteRead(Shape& shape, std::string_view source, size_t begin, size_t end, const StatementCutter& after);
    bool matchesText(const Shape& shape, std::string_view source, size_t begin, size_t& end);
    // The shape of that number, if it is still kept.
    Shape* at(uint64_t id) {
        const auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }
    void keep(std::string key, Shape shape);
    bool translateGuarded(Rewriter& rw, std::vector<Token>& tokens, std::string_view source, sqlite3* db,
                          std::vector<Statement>& out);
    // The statement of a shape met again: its prepared text, its literals
    // coerced as the shape read them and bound.
    Statement fromShape(const Shape& shape, Kind kind, const std::vector<Token>& t,
                        const std::vector<size_t>& literals) {
        Statement s;
        fill(shape, kind, t, literals, s);
        return s;
    }
    // The same written into s, a statement made in place.
    void fill(const Shape& shape, Kind kind, const std::vector<Token>& t, const std::vector<size_t>& literals,
              Statement& s);
    // Prepares a bound text for a shape; false when it does not prepare whole.
    static bool prepareShape(sqlite3* db, std::string sql, const std::vector<Token>& t,
                             const std::vector<size_t>& literals, Shape& shape);

    bool on_ = false;
    size_t capacity_ = 512;
    std::unordered_map<std::string, Shape> shapes_;
    std::list<std::string> order_;  // most recently used first
    // The statement whose shape is being read.
    struct ReadLiteral {
        TokType type;
        std::string_view text;  // in the batch's text
    };
    Kind readKind_ = Kind::Query;
    bool readInsert_ = false;    // an INSERT: its own SELECT's list is bound
    size_t readCount_ = 0;       // its tokens so far
    bool readTooMany_ = false;   // more literals than can be bound
    TokType prevType_ = TokType::Op;
    Kw prevKw_ = Kw::None;
    std::string_view prevText_;
    std::vector<ReadLiteral> readLiterals_;
    LastDate lastDate_;
    std::unordered_map<uint64_t, Shape*> byId_;
    uint64_t lastId_ = 0;  // the number of the last shape given
    uint64_t last_ = 0;    // the shape of the last statement read
    Shape* matched_ = nullptr;  // the shape the statement being read was found by its text
    std::vector<ReadLiteral> matchLiterals_;
    Token matchToken_;
    // Room reused from one statement to the next.
    std::string key_;
    std::vector<size_t> literals_;
    std::vector<char> listAt_, sizeAt_;
};

}  // namespace ado::tsql
