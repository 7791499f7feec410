/*
 * Splits a batch's text into tokens and tags each one with its kind, its reserved word, its
 * nesting depth and whether blanks or comments came before it. Lexer::next skips blanks and
 * comments, then reads one string, quoted name, number, word or operator, and keeps its position,
 * depth and last token between calls. lex hands each token to a sink, and tokenize collects them
 * and records in each "(" and ")" the index of its partner. Errors are LexError values carrying
 * the server's numbers: 105 for an unclosed quote, 113 for an unclosed comment, and 102 for a
 * stray byte or unbalanced parenthesis.
 */
#include "platform/db/tsql_lexer.h"

#include <array>
#include <cctype>

namespace ado::tsql {

namespace {

// Plain ASCII tests: the bytes above 0x7f (UTF-8) are identifier characters
// whatever the process's locale says of them. Each byte's classes are looked
// up in one table (every byte of every batch is asked).
enum : unsigned char { kDigit = 1, kIdentStart = 2, kIdentChar = 4, kAsciiBlank = 8 };

// Built at compile time, each entry is the OR of its byte's classes. For example, '$' may continue
// a word but not start one, '@' and '#' may do both, and every byte from 0x80 up is an identifier
// character.
constexpr auto kClasses = [] {
    std::array<unsigned char, 256> c{};
    for (int b = 0; b < 256; ++b) {
        const bool alpha = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
        const bool digit = b >= '0' && b <= '9';
        unsigned char k = 0;
        if (digit) k |= kDigit;
        if (alpha || b == '_' || b == '@' || b == '#' || b >= 0x80) k |= kIdentStart;
        if (alpha || digit || b == '_' || b == '@' || b == '#' || b == '$' || b >= 0x80) k |= kIdentChar;
        // '\t' through '\r' are tab, newline, vertical tab, form feed and carriage return, the
        // same blanks the C locale's isspace reports.
        if (b == ' ' || (b >= '\t' && b <= '\r')) k |= kAsciiBlank;
        c[static_cast<size_t>(b)] = k;
    }
    return c;
}();

bool asciiDigit(unsigned char c) { return kClasses[c] & kDigit; }
bool isIdentStart(unsigned char c) { return kClasses[c] & kIdentStart; }
bool isIdentChar(unsigned char c) { return kClasses[c] & kIdentChar; }

// Blanks as the C library classifies them, without asking the locale for the
// ASCII bytes (whose class no locale changes).
bool blank(unsigned char c) {
    // Only bytes from 0x80 up reach isspace, where the answer depends on the process's locale.
    if (c < 0x80) return kClasses[c] & kAsciiBlank;
    return std::isspace(c) != 0;
}

// ASCII only: 32 is the distance from 'A' to 'a', and every other byte, UTF-8 included, is left
// unchanged.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The reserved words by length, so that a word is compared with the few of
// its length only (every word of every statement is asked).
struct Reserved {
    std::string_view word;
    Kw kw = Kw::None;
};
Kw reserved(std::string_view word) {
    // Row n holds the words of n characters and ends at its first default entry (kw None); 20 is
    // only the row's capacity. For example, "Where" has five characters, so only row 5 is
    // searched.
    static constexpr Reserved byLength[][20] = {
        {},
        {},
        {{"as", Kw::As}, {"by", Kw::By}, {"go", Kw::Go}, {"if", Kw::If}, {"in", Kw::In}, {"is", Kw::Is},
         {"on", Kw::On}, {"or", Kw::Or}},
        {{"all", Kw::All}, {"and", Kw::And}, {"asc", Kw::Asc}, {"end", Kw::End}, {"key", Kw::Key},
         {"not", Kw::Not}, {"set", Kw::Set}, {"top", Kw::Top}, {"use", Kw::Use}},
        {{"case", Kw::Case}, {"desc", Kw::Desc}, {"drop", Kw::Drop}, {"else", Kw::Else}, {"exec", Kw::Exec},
         {"from", Kw::From}, {"full", Kw::Full}, {"into", Kw::Into}, {"join", Kw::Join}, {"left", Kw::Left},
         {"like", Kw::Like}, {"null", Kw::Null}, {"save", Kw::Save}, {"then", Kw::Then}, {"tran", Kw::Tran},
         {"view", Kw::View}, {"when", Kw::When}, {"with", Kw::With}},
        {{"alter", Kw::Alter}, {"begin", Kw::Begin}, {"check", Kw::Check}, {"cross", Kw::Cross},
         {"group", Kw::Group}, {"index", Kw::Index}, {"inner", Kw::Inner}, {"limit", Kw::Limit},
         {"order", Kw::Order}, {"outer", Kw::Outer}, {"print", Kw::Print}, {"right", Kw::Right},
         {"table", Kw::Table}, {"union", Kw::Union}, {"where", Kw::Where}},
        {{"commit", Kw::Commit}, {"create", Kw::Create}, {"delete", Kw::Delete}, {"escape", Kw::Escape},
         {"except", Kw::Except}, {"exists", Kw::Exists}, {"having", Kw::Having}, {"insert", Kw::Insert},
         {"select", Kw::Select}, {"unique", Kw::Unique}, {"update", Kw::Update}, {"values", Kw::Values}},
        {{"between", Kw::Between}, {"collate", Kw::Collate}, {"declare", Kw::Declare}, {"default", Kw::Default},
         {"execute", Kw::Execute}, {"foreign", Kw::Foreign}, {"percent", Kw::Percent}, {"primary", Kw::Primary}},
        {{"distinct", Kw::Distinct}, {"identity", Kw::Identity}, {"rollback", Kw::Rollback},
         {"truncate", Kw::Truncate}},
        {{"clustered", Kw::Clustered}, {"intersect", Kw::Intersect}},
        {{"constraint", Kw::Constraint}, {"references", Kw::References}},
        {{"transaction", Kw::Transaction}},
        {{"nonclustered", Kw::Nonclustered}},
    };
    // There are 13 rows (lengths 0 to 12), so any word of 13 characters or more is never reserved.
    if (word.empty() || word.size() >= std::size(byLength)) return Kw::None;
    const char first = asciiLower(word[0]);
    for (const Reserved& k : byLength[word.size()]) {
        if (k.kw == Kw::None) break;
        // The cheap first-letter test rules out most entries before iequals compares the whole
        // word.
        if (k.word[0] == first && iequals(word, k.word)) return k.kw;
    }
    return Kw::None;
}

// At most 40 bytes, and fewer when the text ends sooner.
std::string excerpt(std::string_view text, size_t from) {
    std::string s(text.substr(from, 40));
    return s;
}

// Where the quoted text, name or string opened at `open` ends: the closing
// mark that is not doubled.
size_t closingQuote(std::string_view text, size_t open, char close) {
    size_t j = open + 1;
    for (;;) {
        if (j >= text.size())
            throw LexError{105, "Unclosed quotation mark after the character string '" + excerpt(text, open + 1) +
                                    "'."};
        if (text[j] == close) {
            // A doubled closing mark is part of the text, not its end: in 'it''s' the two quotes
            // are skipped together and the last quote closes the string.
            if (j + 1 < text.size() && text[j + 1] == close) {
                j += 2;
                continue;
            }
            return j;
        }
        ++j;
    }
}

}  // namespace

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = asciiLower(c);
    return r;
}

std::string quoteLiteral(std::string_view value) {
    std::string r = "'";
    for (char c : value) {
        r += c;
        if (c == '\'') r += '\'';
    }
    r += '\'';
    return r;
}

bool Token::is(std::string_view word) const { return type == TokType::Word && iequals(text, word); }

std::string Token::name() const {
    if (type != TokType::QIdent) return text;
    std::string r;
    // The closing mark is ']' for a bracketed name and '"' otherwise. The marks themselves are
    // stripped and a doubled closing mark is kept once, so [a]]b] gives a]b.
    const char close = text.front() == '[' ? ']' : '"';
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        r += text[i];
        if (text[i] == close) ++i;  // doubled closing character
    }
    return r;
}

std::string Token::value() const { return unquote(text); }

std::string unquote(std::string_view text) {
    if (text.size() < 2) return {};
    const std::string_view inner = text.substr(1, text.size() - 2);
    // The text is taken to be one quoted string whose first and last bytes are its quotes; fewer
    // than two bytes give an empty result.
    if (inner.find('\'') == std::string_view::npos) return std::string(inner);  // the common case: no quote inside
    std::string r;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        r += text[i];
        // A doubled quote inside becomes one: 'it''s' gives it's.
        if (text[i] == '\'') ++i;
    }
    return r;
}

std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> out;
    tokenize(text, out);
    return out;
}

void tokenize(std::string_view text, std::vector<Token>& out) {
    out.clear();
    std::vector<int> open;
    // open is a stack of the indexes of "(" still waiting for a partner. The lexer has already
    // refused a ")" with nothing open and an unclosed "(" at the end, so open is never empty when
    // a ")" arrives.
    lex(text, [&](Token&& t) {
        if (t.isOp("(")) {
            open.push_back(static_cast<int>(out.size()));
        } else if (t.isOp(")")) {
            t.match = open.back();
            out[static_cast<size_t>(open.back())].match = static_cast<int>(out.size());
            open.pop_back();
        }
        out.push_back(std::move(t));
    });
}

void lex(std::string_view text, const std::function<void(Token&&)>& sink) {
    Lexer lexer(text);
    Token t;
    while (lexer.next(t)) sink(std::move(t));
}

// t.view always points into the batch's text; t.text is filled only when withText is set. Returns
// false once only blanks or comments remain.
bool Lexer::next(Token& t, bool withText) {
    const std::string_view text = text_;
    size_t i = i_;
    const size_t n = text.size();
    bool space = false;
    for (;;) {
        if (i >= n) {
            i_ = i;
            // The text ended with a parenthesis still open; the message names the last token read.
            if (depth_ > 0) throw LexError{102, "Incorrect syntax near '" + std::string(last_) + "'."};
            return false;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (blank(c)) {
            space = true;
            ++i;
            while (i < n && blank(static_cast<unsigned char>(text[i]))) ++i;
            continue;
        }
        // A "--" comment runs to the end of the line, and the line break itself is then skipped as
        // a blank.
        if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            while (i < n && text[i] != '\n' && text[i] != '\r') ++i;
            space = true;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const size_t close = text.find("*/", i + 2);
            if (close == std::string_view::npos)
                throw LexError{113, "Missing end comment mark '*/'."};
            i = close + 2;
            space = true;
            continue;
        }
        break;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Every field is reset here because the caller passes the same Token on each call.
    t.begin = i;
    t.space = space;
    t.drop = false;
    t.pre.clear();
    t.post.clear();
    t.match = -1;
    t.keyword = false;
    t.kw = Kw::None;
    t.met = 0;
    // A prefix N before a quote is not part of the string's text: t.begin still points at the N,
    // but t.view and last_ begin at the quote.
    if ((c == 'N' || c == 'n') && i + 1 < n && text[i + 1] == '\'') {
        ++i;  // national prefix: the engine's texts are all Unicode
    }
    const unsigned char d = static_cast<unsigned char>(text[i]);
    const size_t inicio = i;  // where the token's text starts
    if (d == '\'' || d == '[' || d == '"') {
        const size_t j = closingQuote(text, i, d == '[' ? ']' : static_cast<char>(d));
        t.type = d == '\'' ? TokType::String : TokType::QIdent;
        t.view = text.substr(i, j + 1 - i);
        i = j + 1;
    } else if (asciiDigit(d) || (d == '.' && i + 1 < n && asciiDigit(static_cast<unsigned char>(text[i + 1])))) {
        size_t j = i;
        while (j < n && asciiDigit(static_cast<unsigned char>(text[j]))) ++j;
        if (j < n && text[j] == '.') {
            ++j;
            while (j < n && asciiDigit(static_cast<unsigned char>(text[j]))) ++j;
        }
        // An exponent is taken only when digits follow it: in "1e+", the number is "1" and the 'e'
        // is read next as a word.
        if (j < n && (text[j] == 'e' || text[j] == 'E')) {
            size_t k = j + 1;
            if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
            if (k < n && asciiDigit(static_cast<unsigned char>(text[k]))) {
                j = k;
                while (j < n && asciiDigit(static_cast<unsigned char>(text[j]))) ++j;
            }
        }
        t.type = TokType::Number;
        t.view = text.substr(i, j - i);
        i = j;
    } else if (isIdentStart(d)) {
        size_t j = i + 1;
        while (j < n && isIdentChar(static_cast<unsigned char>(text[j]))) ++j;
        t.type = TokType::Word;
        t.view = text.substr(i, j - i);
        t.kw = reserved(t.view);
        t.keyword = t.kw != Kw::None;
        i = j;
    } else if (d == 0) {
        // A NUL byte is a stray character like any other; the engine would
        // take it for the end of the text.
        throw LexError{102, "Incorrect syntax near '" + std::string(last_) + "'."};
    } else {
        // The operators of two characters: <> != <= >= !< !> ||
        t.type = TokType::Op;
        size_t len = 1;
        // Only the pairs listed above are read as one operator; any other byte, such as '=' or
        // ',', is an operator of one character.
        if (i + 1 < n) {
            const char a = text[i], b = text[i + 1];
            if ((a == '<' && (b == '>' || b == '=')) || (a == '!' && (b == '=' || b == '<' || b == '>')) ||
                (a == '>' && b == '=') || (a == '|' && b == '|'))
                len = 2;
        }
        t.view = text.substr(i, len);
        i += len;
    }
    if (withText) t.text.assign(t.view);
    t.end = i;
    t.depth = depth_;
    // A "(" carries the depth outside it and then raises it, while a ")" lowers the depth first,
    // so both parentheses of a pair share the depth of their surroundings. Nesting is limited to
    // kMostNesting.
    if (t.type == TokType::Op && t.view.size() == 1) {
        if (t.view[0] == '(') {
            if (depth_ == kMostNesting) throw LexError{kNestedTooDeeplyNative, kNestedTooDeeplyMessage};
            ++depth_;
        } else if (t.view[0] == ')') {
            if (depth_ == 0) throw LexError{102, "Incorrect syntax near ')'."};
            t.depth = --depth_;
        }
    }
    // last_ supplies the text named by the next "Incorrect syntax near" message.
    last_ = text.substr(inicio, i - inicio);
    i_ = i;
    return true;
}

}  // namespace ado::tsql
