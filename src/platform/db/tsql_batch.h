#pragma once
// Cutting a batch of the server's dialect into its statements: where each
// begins and ends, found from the top-level statement keywords and semicolons
// (a batch needs no separators). The cutter is fed the batch's tokens in
// order, as they are read, so that the batch is read once: each statement is
// known whole as soon as the first token of the next one (or a semicolon, or
// the end of the text) is met, and a batch of thousands of statements is cut
// without holding the tokens of them all.
#include "platform/db/tsql_lexer.h"

namespace ado::tsql {

class StatementCutter {
public:
    enum class Cut {
        None,       // the token belongs to the current statement
        Before,     // the token starts a new statement: the current one ends before it
        Separator,  // a top-level semicolon: the current statement ends, the token belongs to none
    };
    // Where the token stands; tokens are fed in the order of the text, as the
    // lexer reads them (their `view` is what is read).
    Cut feed(const Token& k);

    // The statement keywords the cutter tells apart.
    enum class Verb : unsigned char {
        None, Select, Insert, Update, Delete, Begin, Commit, Rollback, Save, If, Exec, Execute, Alter, Create,
        Drop, Truncate, Set, Use, Print, Declare
    };

private:
    // What the cutter needs of the last top-level token.
    enum class Prev : unsigned char { Other, Dot, As, Union, All, Except, Intersect, On };

    bool any_ = false;  // the current statement has a token
    Prev prev_ = Prev::Other;
    Verb head_ = Verb::None, bodyHead_ = Verb::None;
    bool ifBody_ = false;
    bool sawValues_ = false;  // INSERT ... VALUES (...) ends before a SELECT; INSERT ... SELECT does not
};

}  // namespace ado::tsql
