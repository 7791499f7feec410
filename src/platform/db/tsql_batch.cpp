/*
 * Finds where each statement of a batch begins by looking at its tokens one at a time.
 * StatementCutter::feed ignores tokens inside parentheses and ends a statement at a top-level
 * semicolon. A top-level statement keyword starts a new statement unless it continues the current
 * one. The cutter remembers the current statement's leading verb, the verb that follows an IF,
 * whether VALUES has appeared, and the previous top-level token.
 */
#include "platform/db/tsql_batch.h"

#include <string_view>
#include <utility>

namespace ado::tsql {

namespace {

using Verb = StatementCutter::Verb;

// The statement keyword a reserved word is, if any.
Verb verbOf(Kw kw) {
    // Any other keyword maps to None, so it never starts a statement.
    switch (kw) {
    case Kw::Select: return Verb::Select;
    case Kw::Insert: return Verb::Insert;
    case Kw::Update: return Verb::Update;
    case Kw::Delete: return Verb::Delete;
    case Kw::Begin: return Verb::Begin;
    case Kw::Commit: return Verb::Commit;
    case Kw::Rollback: return Verb::Rollback;
    case Kw::Save: return Verb::Save;
    case Kw::If: return Verb::If;
    case Kw::Exec: return Verb::Exec;
    case Kw::Execute: return Verb::Execute;
    case Kw::Alter: return Verb::Alter;
    case Kw::Create: return Verb::Create;
    case Kw::Drop: return Verb::Drop;
    case Kw::Truncate: return Verb::Truncate;
    case Kw::Set: return Verb::Set;
    case Kw::Use: return Verb::Use;
    case Kw::Print: return Verb::Print;
    case Kw::Declare: return Verb::Declare;
    default: return Verb::None;
    }
}

}  // namespace

StatementCutter::Cut StatementCutter::feed(const Token& k) {
    // A subquery's SELECT sits inside parentheses, so it never splits its statement.
    if (k.depth > 0) return Cut::None;
    if (k.type == TokType::Op && k.view == ";") {
        any_ = false;
        head_ = Verb::None;
        prev_ = Prev::Other;
        return Cut::Separator;
    }
    const bool first = !any_;
    any_ = true;
    auto done = [&](Cut cut) {
        // Every return goes through done, so prev_ always describes the token just fed.
        if (k.type == TokType::Op) prev_ = k.view == "." ? Prev::Dot : Prev::Other;
        else if (k.type != TokType::Word || !k.keyword) prev_ = Prev::Other;
        else {
            switch (k.kw) {
            case Kw::As: prev_ = Prev::As; break;
            case Kw::Union: prev_ = Prev::Union; break;
            case Kw::All: prev_ = Prev::All; break;
            case Kw::Except: prev_ = Prev::Except; break;
            case Kw::Intersect: prev_ = Prev::Intersect; break;
            case Kw::On: prev_ = Prev::On; break;
            default: prev_ = Prev::Other; break;
            }
        }
        return cut;
    };
    if (k.type != TokType::Word || !k.keyword) return done(Cut::None);
    if (k.kw == Kw::Values) sawValues_ = true;
    const Verb w = verbOf(k.kw);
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
    // After a dot the keyword is part of a qualified name, such as t.update.
    if (prev_ == Prev::Dot) return done(Cut::None);
    Verb effective = head_;
    // In IF EXISTS (...) UPDATE ..., the condition is parenthesised, so the first top-level verb
    // opens the body; later verbs are judged against it.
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
    // For INSERT t VALUES (1) SELECT 2 the SELECT is a new statement; for INSERT t SELECT 2 it is
    // the row source.
    if (w == Verb::Select &&
        (prev_ == Prev::As || prev_ == Prev::Union || prev_ == Prev::All || prev_ == Prev::Except ||
         prev_ == Prev::Intersect || (effective == Verb::Insert && !sawValues_) || effective == Verb::Create))
        split = false;
    // The ON DELETE and ON UPDATE clauses of a foreign key.
    if ((w == Verb::Delete || w == Verb::Update) && prev_ == Prev::On) split = false;
    if (w == Verb::Drop && effective == Verb::Alter) split = false;
    if (!split) return done(Cut::None);
    startAt();
    return done(Cut::Before);
}

}  // namespace ado::tsql
