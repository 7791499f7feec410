/*
 * Reads a SELECT text as tokens, skipping blanks and comments and keeping quoted texts, quoted
 * names, words, numbers and single marks with their offsets. singleTableOf finds the first FROM
 * outside parentheses and keeps the last part of the dotted name after it. It gives nothing for a
 * comma list, a join word or a later UNION. withLeadingColumns steps over DISTINCT, ALL and TOP to
 * find where the select list starts, and splices bracketed column names in at that byte offset.
 * Both give nothing unless the first token is the word select.
 */
#include "platform/db/select_text.h"

#include <cctype>

#include "platform/runtime/text.h"

namespace ado {
namespace {

// Quoted marks only single-quoted text; double-quoted and bracketed names are both read as
// Bracketed, so isName accepts either.
struct Token {
    enum Kind { Word, Quoted, Bracketed, Number, Punct } kind;
    std::string text;   // a word or bracketed name without its marks
    size_t begin, end;  // offsets in the text
};

std::vector<Token> tokens(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (i < s.size() && s[i] != '\n' && s[i] != '\r') ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            i = e == std::string_view::npos ? s.size() : e + 2;
        } else if (c == '\'' || c == '"' || c == '[') {
            char close = c == '[' ? ']' : c;
            size_t j = i + 1;
            std::string text;
            while (j < s.size()) {
                if (s[j] == close) {
                    // A doubled closing mark stands for one: [a]]b] reads as a]b, and 'it''s'
                    // reads as it's.
                    if (j + 1 < s.size() && s[j + 1] == close) {
                        text += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += s[j++];
            }
            // The end is clamped, so a quote left open ends at the text's end; i then lands past
            // it and the loop stops.
            out.push_back({c == '\'' ? Token::Quoted : Token::Bracketed, text, i, std::min(j + 1, s.size())});
            i = j + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#' ||
                   static_cast<unsigned char>(c) >= 0x80) {
            // Bytes from 0x80 up count as word characters, so a UTF-8 name stays one Word; after
            // the first character, $ belongs to it too.
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' ||
                                    s[j] == '@' || s[j] == '#' || s[j] == '$' ||
                                    static_cast<unsigned char>(s[j]) >= 0x80))
                ++j;
            out.push_back({Token::Word, std::string(s.substr(i, j - i)), i, j});
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // A number takes the letters and dots that follow it, so 12.50 or 1e5 is one token.
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
            out.push_back({Token::Number, std::string(s.substr(i, j - i)), i, j});
            i = j;
        } else {
            out.push_back({Token::Punct, std::string(1, c), i, i + 1});
            ++i;
        }
    }
    return out;
}

bool isWord(const Token& t, std::string_view w) {
    return t.kind == Token::Word && vbrt::equalsText(t.text, w);
}

bool isName(const Token& t) { return t.kind == Token::Word || t.kind == Token::Bracketed; }

}  // namespace

std::optional<std::string> singleTableOf(std::string_view select) {
    auto t = tokens(select);
    if (t.empty() || !isWord(t[0], "select")) return std::nullopt;
    // depth counts parentheses, so a FROM inside a subquery of the select list is passed over.
    int depth = 0;
    size_t i = 1;
    for (; i < t.size(); ++i) {
        if (t[i].text == "(" && t[i].kind == Token::Punct) ++depth;
        else if (t[i].text == ")" && t[i].kind == Token::Punct) --depth;
        else if (depth == 0 && isWord(t[i], "from")) break;
    }
    if (i + 1 >= t.size() || !isName(t[i + 1])) return std::nullopt;
    // owner.table, [owner].[table]
    size_t p = i + 1;
    std::string table = t[p].text;
    // Only the last part of a dotted name is kept: dbo.t gives t, and [db].[dbo].[t] gives t.
    while (p + 2 < t.size() && t[p + 1].text == "." && t[p + 1].kind == Token::Punct && isName(t[p + 2])) {
        table = t[p + 2].text;
        p += 2;
    }
    static const char* const ends[] = {"where", "order", "group", "having", "option", "for"};
    static const char* const joins[] = {"join", "inner", "left", "right", "full", "cross", "union",
                                        "outer", "apply", "except", "intersect"};
    depth = 0;
    // Past the table only the top level counts: a comma there means a list of tables, and a join
    // word means a join.
    for (size_t j = p + 1; j < t.size(); ++j) {
        const Token& k = t[j];
        if (k.kind == Token::Punct && k.text == "(") ++depth;
        else if (k.kind == Token::Punct && k.text == ")") --depth;
        if (depth != 0) continue;
        if (k.kind == Token::Punct && k.text == ",") return std::nullopt;
        // Once a clause word such as WHERE follows, join words no longer refuse. A UNION anywhere
        // after it still does, even inside parentheses.
        for (const char* e : ends)
            if (isWord(k, e)) {
                // The rest must not join or combine either.
                for (size_t m = j; m < t.size(); ++m)
                    if (isWord(t[m], "union")) return std::nullopt;
                return table;
            }
        for (const char* jw : joins)
            if (isWord(k, jw)) return std::nullopt;
    }
    return table;
}

std::optional<std::string> withLeadingColumns(std::string_view select,
                                              const std::vector<std::string>& columns) {
    auto t = tokens(select);
    if (t.empty() || !isWord(t[0], "select")) return std::nullopt;
    size_t i = 1;
    if (i < t.size() && (isWord(t[i], "distinct") || isWord(t[i], "all"))) ++i;
    if (i < t.size() && isWord(t[i], "top")) {
        ++i;
        if (i < t.size() && t[i].kind == Token::Punct && t[i].text == "(") {
            while (i < t.size() && !(t[i].kind == Token::Punct && t[i].text == ")")) ++i;
        }
        ++i;
        if (i < t.size() && isWord(t[i], "percent")) ++i;
    }
    // at is the byte offset of the first item; when nothing follows the prefix, the columns go at
    // the end.
    size_t at = i < t.size() ? t[i].begin : select.size();
    std::string list;
    for (const auto& c : columns) {
        std::string quoted = "[";
        for (char ch : c) {
            // A ] inside a name is doubled: a]b becomes [a]]b].
            if (ch == ']') quoted += ']';
            quoted += ch;
        }
        // Each name ends with a comma so the original list follows: select top 5 x from t with id
        // gives select top 5 [id], x from t.
        list += quoted + "], ";
    }
    std::string out(select.substr(0, at));
    if (!out.empty() && !std::isspace(static_cast<unsigned char>(out.back()))) out += ' ';
    return out + list + std::string(select.substr(at));
}

}  // namespace ado
