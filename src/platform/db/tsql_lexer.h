#pragma once
// Tokens of SQL Server text. The translator rewrites token by token; every
// token keeps where it came from so that the original text of a statement can
// be given back, and carries the edits made to it (replaced text, text put
// before or after it, or dropped).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ado::tsql {

enum class TokType {
    Word,     // identifier or keyword, also @variable and #temp
    QIdent,   // [bracketed] or "double-quoted" identifier
    String,   // 'text' (N'text' too: the N is dropped)
    Number,   // 12, 12.5, .5, 1e3
    Op,       // ( ) , . ; = <> != < > <= >= + - * / % and the like
};

// The reserved words of the dialect, each with a number of its own
// (Token::kw), so that the rules asked for every token compare numbers.
enum class Kw : unsigned char {
    None,
    All, Alter, And, As, Asc, Begin, Between, By, Case, Check, Clustered, Collate, Commit, Constraint, Create,
    Cross, Declare, Default, Delete, Desc, Distinct, Drop, Else, End, Escape, Except, Exec, Execute, Exists,
    Foreign, From, Full, Go, Group, Having, Identity, If, In, Index, Inner, Insert, Intersect, Into, Is, Join,
    Key, Left, Like, Limit, Nonclustered, Not, Null, On, Or, Order, Outer, Percent, Primary, Print, References,
    Right, Rollback, Save, Select, Set, Table, Then, Top, Tran, Transaction, Truncate, Union, Unique, Update,
    Use, Values, View, When, Where, With,
};

struct Token {
    TokType type = TokType::Op;
    std::string text;     // the text to write out (may be rewritten)
    std::string_view view;  // the token's text as read, in the text the lexer read
    size_t begin = 0;     // span in the source
    size_t end = 0;
    bool space = false;   // blank or comment before it in the source
    bool drop = false;
    std::string pre;      // written before the token
    std::string post;     // written after the token
    int match = -1;       // for ( and ): index of the other parenthesis
    int depth = 0;        // parenthesis depth (the parentheses themselves count outside)
    bool keyword = false; // a Word that is a reserved word of the dialect (never a plain name)
    Kw kw = Kw::None;     // which reserved word (None when not keyword)
    unsigned char met = 0; // a literal: the kind of column it was read for (set by the translator)

    bool is(std::string_view word) const;   // a Word equal to word, without regard to case
    bool isOp(std::string_view op) const { return type == TokType::Op && text == op; }
    // The identifier's name without brackets or quotes.
    std::string name() const;
    // The value of a String token, quotes removed and doubled quotes undone.
    std::string value() const;
};

// Thrown for text that cannot be read (unclosed quote, bracket or comment,
// unbalanced parentheses, parentheses nested too deeply).
struct LexError {
    int native;
    std::string message;
};

// The deepest the parentheses of a text may nest: the translator walks
// nested parentheses level by level, and a text nested deeper is refused as
// it is read, before anything walks it, as the server refuses it.
inline constexpr int kMostNesting = 1000;
inline constexpr int kNestedTooDeeplyNative = 191;
inline constexpr const char* kNestedTooDeeplyMessage =
    "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.";

// Cuts text into tokens and pairs the parentheses. Throws LexError.
std::vector<Token> tokenize(std::string_view text);
// The same into out, whose storage is reused (a batch can hold thousands of tokens).
void tokenize(std::string_view text, std::vector<Token>& out);
// The tokens handed over one by one, parentheses not paired (depth is set), so
// that a long text can be read without holding all of its tokens. Throws LexError.
void lex(std::string_view text, const std::function<void(Token&&)>& sink);

// The same reading, one token at a time into a token the caller keeps: its
// strings keep their room from one token to the next.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}
    // The next token into t (every field set anew, `text` only when withText:
    // `view` always holds it); false at the end of the text. Throws LexError.
    bool next(Token& t, bool withText = true);
    // Goes on reading from at, outside any parenthesis, as if last had just
    // been read (a text found whole elsewhere is stepped over).
    void seek(size_t at, std::string_view last = {}) {
        i_ = at;
        depth_ = 0;
        last_ = last;
    }

private:
    std::string_view text_;
    size_t i_ = 0;
    int depth_ = 0;
    std::string_view last_;  // the text of the last token
};

// The value of a quoted literal's text: quotes removed, doubled quotes undone.
std::string unquote(std::string_view quoted);
// Quotes a text as an SQL literal, doubling embedded quotes.
std::string quoteLiteral(std::string_view value);
bool iequals(std::string_view a, std::string_view b);
std::string lower(std::string_view s);

}  // namespace ado::tsql
