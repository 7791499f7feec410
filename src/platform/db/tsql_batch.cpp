#include "platform/db/tsql_batch.h"

#include <string>
#include <unordered_set>

#include "platform/db/tsql.h"
#include "platform/db/tsql_lexer.h"

namespace ado::tsql {

namespace {

bool startsStatement(const std::string& w) {
    static const std::unordered_set<std::string> s = {
        "select", "insert", "update", "delete", "begin", "commit", "rollback", "save", "if", "exec",
        "execute", "alter", "create", "drop", "truncate", "set", "use", "print", "declare"};
    return s.count(w) != 0;
}

}  // namespace

std::vector<std::pair<size_t, size_t>> statementRanges(std::string_view tsql) {
    // Statement boundaries: top-level statement keywords and semicolons.
    std::vector<std::pair<size_t, size_t>> ranges;
    bool any = false;  // the current statement has a token
    size_t begin = 0, end = 0;
    Token prev;  // the last top-level token
    std::string head, bodyHead;
    bool ifBody = false;
    bool sawValues = false;  // INSERT ... VALUES (...) ends before a SELECT; INSERT ... SELECT does not
    auto startAt = [&](const Token& k, const std::string& w) {
        begin = k.begin;
        any = true;
        head = w;
        bodyHead.clear();
        ifBody = false;
        sawValues = false;
    };
    auto onToken = [&](Token&& k) {
        if (k.depth > 0) return;
        if (k.isOp(";")) {
            if (any) ranges.emplace_back(begin, end);
            any = false;
            head.clear();
            prev = std::move(k);
            return;
        }
        const bool first = !any;
        if (first) {
            begin = k.begin;
            any = true;
        }
        const size_t tokenEnd = k.end;
        auto done = [&] {
            end = tokenEnd;
            prev = std::move(k);
        };
        if (!k.keyword) return done();
        if (k.is("values")) sawValues = true;
        const std::string w = lower(k.text);
        if (!startsStatement(w)) return done();
        if (first) {
            startAt(k, w);
            return done();
        }
        if (prev.isOp(".")) return done();
        std::string effective = head;
        if (head == "if") {
            if (!ifBody) {
                ifBody = true;
                bodyHead = w;
                return done();
            }
            effective = bodyHead;
        }
        bool split = true;
        if (w == "set" && (effective == "update" || effective == "alter")) split = false;
        if (w == "select" && (prev.is("as") || prev.is("union") || prev.is("all") || prev.is("except") ||
                              prev.is("intersect") || (effective == "insert" && !sawValues) || effective == "create"))
            split = false;
        if ((w == "delete" || w == "update") && prev.is("on")) split = false;
        if (w == "drop" && effective == "alter") split = false;
        if ((w == "tran" || w == "transaction")) split = false;
        if (!split) return done();
        ranges.emplace_back(begin, end);
        startAt(k, w);
        done();
    };
    try {
        lex(tsql, onToken);
    } catch (const LexError& err) {
        throw SyntaxError{err.native, err.message};
    }
    if (any) ranges.emplace_back(begin, end);
    return ranges;
}

}  // namespace ado::tsql
