#include "platform/db/tsql_batch.h"

#include "platform/db/tsql.h"

namespace ado::tsql {

namespace {

using Verb = StatementCutter::Verb;

// The statement keyword a reserved word is, if any.
Verb verbOf(const Token& k) {
    static constexpr std::pair<std::string_view, Verb> verbs[] = {
        {"select", Verb::Select},   {"insert", Verb::Insert},     {"update", Verb::Update},
        {"delete", Verb::Delete},   {"begin", Verb::Begin},       {"commit", Verb::Commit},
        {"rollback", Verb::Rollback}, {"save", Verb::Save},       {"if", Verb::If},
        {"exec", Verb::Exec},       {"execute", Verb::Execute},   {"alter", Verb::Alter},
        {"create", Verb::Create},   {"drop", Verb::Drop},         {"truncate", Verb::Truncate},
        {"set", Verb::Set},         {"use", Verb::Use},           {"print", Verb::Print},
        {"declare", Verb::Declare}};
    for (const auto& [word, verb] : verbs)
        if (word.size() == k.text.size() && iequals(k.text, word)) return verb;
    return Verb::None;
}

}  // namespace

StatementCutter::Cut StatementCutter::feed(const Token& k) {
    if (k.depth > 0) return Cut::None;
    if (k.type == TokType::Op && k.text == ";") {
        any_ = false;
        head_ = Verb::None;
        prev_ = Prev::Other;
        return Cut::Separator;
    }
    const bool first = !any_;
    any_ = true;
    auto done = [&](Cut cut) {
        if (k.type == TokType::Op) prev_ = k.text == "." ? Prev::Dot : Prev::Other;
        else if (k.type != TokType::Word || !k.keyword) prev_ = Prev::Other;
        else if (iequals(k.text, "as")) prev_ = Prev::As;
        else if (iequals(k.text, "union")) prev_ = Prev::Union;
        else if (iequals(k.text, "all")) prev_ = Prev::All;
        else if (iequals(k.text, "except")) prev_ = Prev::Except;
        else if (iequals(k.text, "intersect")) prev_ = Prev::Intersect;
        else if (iequals(k.text, "on")) prev_ = Prev::On;
        else prev_ = Prev::Other;
        return cut;
    };
    if (k.type != TokType::Word || !k.keyword) return done(Cut::None);
    if (iequals(k.text, "values")) sawValues_ = true;
    const Verb w = verbOf(k);
    if (w == Verb::None) return done(Cut::None);
    auto startAt = [&] {
        head_ = w;
        bodyHead_ = Verb::None;
        ifBody_ = false;
        sawValues_ = false;
    };
    if (first) {
        startAt();
        return done(Cut::None);
    }
    if (prev_ == Prev::Dot) return done(Cut::None);
    Verb effective = head_;
    if (head_ == Verb::If) {
        if (!ifBody_) {
            ifBody_ = true;
            bodyHead_ = w;
            return done(Cut::None);
        }
        effective = bodyHead_;
    }
    bool split = true;
    if (w == Verb::Set && (effective == Verb::Update || effective == Verb::Alter)) split = false;
    if (w == Verb::Select &&
        (prev_ == Prev::As || prev_ == Prev::Union || prev_ == Prev::All || prev_ == Prev::Except ||
         prev_ == Prev::Intersect || (effective == Verb::Insert && !sawValues_) || effective == Verb::Create))
        split = false;
    if ((w == Verb::Delete || w == Verb::Update) && prev_ == Prev::On) split = false;
    if (w == Verb::Drop && effective == Verb::Alter) split = false;
    if (!split) return done(Cut::None);
    startAt();
    return done(Cut::Before);
}

std::vector<std::pair<size_t, size_t>> statementRanges(std::string_view tsql) {
    std::vector<std::pair<size_t, size_t>> ranges;
    StatementCutter cutter;
    bool any = false;
    size_t begin = 0, end = 0;
    try {
        Lexer lexer(tsql);
        Token k;
        while (lexer.next(k)) {
            switch (cutter.feed(k)) {
            case StatementCutter::Cut::Separator:
                if (any) ranges.emplace_back(begin, end);
                any = false;
                continue;
            case StatementCutter::Cut::Before:
                ranges.emplace_back(begin, end);
                any = false;
                break;
            case StatementCutter::Cut::None: break;
            }
            if (k.depth > 0) continue;
            if (!any) begin = k.begin;
            any = true;
            end = k.end;
        }
    } catch (const LexError& err) {
        throw SyntaxError{err.native, err.message};
    }
    if (any) ranges.emplace_back(begin, end);
    return ranges;
}

}  // namespace ado::tsql
