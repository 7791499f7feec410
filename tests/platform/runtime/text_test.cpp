/*
 * Tests the runtime's text functions on UTF-8 strings. Lengths and 1-based positions count
 * characters, not bytes, and a stray byte or a cut sequence counts as one character. Case mapping,
 * character codes and the Ansi conversions go through a single-byte code page, in which kSep255 is
 * the character with code 255. Bad counts, starts and codes raise err::InvalidCall, read back
 * through errorOf.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "helpers.h"

using namespace vbrt;

namespace {

const std::string kYUml = "\xC3\xBF";       // ÿ
const std::string kYUmlUpper = "\xC5\xB8";  // Ÿ

}  // namespace

TEST(Text, CountsCharactersNotBytes) {
    struct Case { std::string s; long n; };
    const std::vector<Case> cases = {
        {"", 0}, {"abc", 3}, {"ñÿ", 2}, {"€", 1}, {"añob", 4}, {std::string("a\0b", 3), 3},
        {"\xFF", 1},  // a stray byte is one character
    };
    for (const auto& c : cases) EXPECT_EQ(len(c.s), c.n) << c.s;
}

TEST(Text, LeftRightMid) {
    EXPECT_EQ(left("añob", 2), "añ");
    EXPECT_EQ(left("ab", 5), "ab");
    EXPECT_EQ(left("ab", 0), "");
    EXPECT_EQ(right("añob", 3), "ñob");
    EXPECT_EQ(right("ab", 4), "ab");
    EXPECT_EQ(right("ab", 0), "");
    // mid takes a 1-based start and an optional length; a start past the end gives empty text.
    EXPECT_EQ(mid("añob", 3, 1), "o");
    EXPECT_EQ(mid("añob", 2), "ñob");
    EXPECT_EQ(mid("abc", 4), "");
    EXPECT_EQ(mid("abc", 9, 2), "");
    EXPECT_EQ(mid("0001000012345A", 5, 8), "00001234");
    // Unlike mid, midClamped accepts a start of 0 and a negative length. Start 0 with length 3
    // keeps only the first two characters, as if the range began before the text; a negative
    // length gives empty text.
    EXPECT_EQ(midClamped("[", 2, -1), "");
    EXPECT_EQ(midClamped("abcdef", 0, 3), "ab");
    EXPECT_EQ(midClamped("abcdef", 3, 2), "cd");
}

TEST(Text, InvalidArgumentsRaiseFive) {
    const std::vector<std::function<void()>> calls = {
        [] { left("ab", -1); },      [] { right("ab", -1); },       [] { mid("[", 2, -1); },
        [] { mid("abc", 0); },       [] { mid("abc", 0, 1); },      [] { space(-1); },
        [] { stringOf(-1, U'x'); },  [] { stringOf(2, ""); },       [] { chr(256); },
        [] { chr(-1); },             [] { asc(""); },               [] { inStr("a", "a", Compare::Binary, 0); },
        [] { replace("a", "a", "b", Compare::Binary, 0); },
    };
    // The calls pass a negative count, a start of 0, an empty character text or a code outside 0
    // to 255. Each is checked by index so a failure names the call.
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(errorOf(calls[i]), err::InvalidCall) << "call " << i;
}

TEST(Text, InStr) {
    // An empty search text is found at the start position, except in an empty text, where the
    // result is 0.
    EXPECT_EQ(inStr("A,B,C", ""), 1);
    EXPECT_EQ(inStr("A,B,C", "", Compare::Binary, 3), 3);
    EXPECT_EQ(inStr("", ""), 0);
    EXPECT_EQ(inStr("", "a"), 0);
    EXPECT_EQ(inStr("abc", "B", Compare::Text), 2);
    // The default compare is binary, so case matters unless Compare::Text is given.
    EXPECT_EQ(inStr("abc", "B"), 0);
    // o is the third character, though it is the fourth byte.
    EXPECT_EQ(inStr("añob", "o"), 3);
    EXPECT_EQ(inStr("ÑANDÚ", "ú", Compare::Text), 5);
    EXPECT_EQ(inStr("abcabc", "abc", Compare::Binary, 2), 4);
    EXPECT_EQ(inStr("abc", "c", Compare::Binary, 9), 0);
    EXPECT_EQ(inStr("@UsuarioLogeado=ana;", "@usuario", Compare::Text), 1);
    EXPECT_EQ(inStr("L1" + kSep255 + "S1", kSep255), 3);
}

TEST(Text, InStrRev) {
    // inStrRev returns the start of the last match. With start 5, the match spanning 4 to 6
    // reaches past the limit, so the one at 1 is returned.
    EXPECT_EQ(inStrRev("NORTE  (125)", "  ("), 6);
    EXPECT_EQ(inStrRev("a\\b\\c.txt", "\\"), 4);
    EXPECT_EQ(inStrRev("abc", "x"), 0);
    EXPECT_EQ(inStrRev("", "x"), 0);
    EXPECT_EQ(inStrRev("abcabc", "abc", Compare::Binary, 5), 1);
    EXPECT_EQ(inStrRev("ñañá", "Á", Compare::Text), 4);
}

TEST(Text, ReplaceKeepsOnlyTheTextFromStart) {
    struct Case { std::string s, find, with; Compare c; long start, count; std::string expected; };
    // replace returns only the text from start onwards, so from 2 the first cases lose the leading
    // bar and the L. A start past the end gives empty text, and matches do not overlap: aaaa with
    // aa gives bb. count caps the replacements, and an empty find leaves the text unchanged.
    const std::vector<Case> cases = {
        {"|L1|L2|", "|", kSep255 + "|", Compare::Binary, 2, -1, "L1" + kSep255 + "|L2" + kSep255 + "|"},
        {"L1|L2|", "|", kSep255 + "|", Compare::Binary, 2, -1, "1" + kSep255 + "|L2" + kSep255 + "|"},
        {"", "|", "x", Compare::Binary, 2, -1, ""},
        {"abc", "b", "x", Compare::Binary, 9, -1, ""},
        {"a*b*", "*", "%", Compare::Binary, 1, -1, "a%b%"},
        {"aaaa", "aa", "b", Compare::Binary, 1, -1, "bb"},
        {"aaa", "a", "b", Compare::Binary, 1, 2, "bba"},
        {"FROM v_ma_articulos, V_MA_ARTICULOS", "V_MA_ARTICULOS", "T", Compare::Text, 1, -1, "FROM T, T"},
        {"FROM v_ma_articulos", "V_MA_ARTICULOS", "T", Compare::Binary, 1, -1, "FROM v_ma_articulos"},
        {"O'Brien's", "'", "", Compare::Binary, 1, -1, "OBriens"},
        {"ñaÑa", "ñ", "n", Compare::Text, 1, -1, "nana"},
        {"abc", "", "x", Compare::Binary, 1, -1, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replace(c.s, c.find, c.with, c.c, c.start, c.count), c.expected) << c.s << " / " << c.find;
}

TEST(Text, TrimRemovesBlanksOnly) {
    // Only spaces are trimmed; tabs, NULs, CR LF and kSep255 stay.
    EXPECT_EQ(trim("\t a "), "\t a");
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(ltrim("  a "), "a ");
    EXPECT_EQ(rtrim("  a "), "  a");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim(kSep255 + " "), kSep255);
    EXPECT_EQ(trim(std::string(" \0 ", 3)), std::string("\0", 1));
    EXPECT_EQ(trim("a\r\n "), "a\r\n");
}

TEST(Text, CaseMappingCoversTheCodePage) {
    // Letters with a case pair in the code page are mapped, ÿ and Ÿ included. ß, ÷, µ, × and the
    // arrow, which lies outside the page, stay as they are.
    EXPECT_EQ(ucase("ñandú " + kYUml), "ÑANDÚ " + kYUmlUpper);
    EXPECT_EQ(lcase("ÑANDÚ " + kYUmlUpper), "ñandú " + kYUml);
    EXPECT_EQ(ucase("šžœàçß÷µ"), "ŠŽŒÀÇß÷µ");
    EXPECT_EQ(lcase("ŠŽŒÀÇ×"), "šžœàç×");
    EXPECT_EQ(ucase("a→b"), "A→B");
    EXPECT_EQ(ucase("a\xFF" "b"), "A\xFF" "B");  // a stray byte is kept
    // All ASCII, ASCII then more, nothing.
    EXPECT_EQ(ucase("art-0042_x.y"), "ART-0042_X.Y");
    EXPECT_EQ(lcase("ART-0042_X.Y ñ"), "art-0042_x.y ñ");
    EXPECT_EQ(ucase("abc ñ def"), "ABC Ñ DEF");
    EXPECT_EQ(ucase(""), "");
    // properCase raises the first letter after a blank, tab, CR or LF and lowers the rest. Letters
    // after an apostrophe, hyphen, digit or parenthesis stay lowercase.
    EXPECT_EQ(properCase("uno dos ñu tres"), "Uno Dos Ñu Tres");
    EXPECT_EQ(properCase("código DE artículo"), "Código De Artículo");
    EXPECT_EQ(properCase("  dos  palabras"), "  Dos  Palabras");
    EXPECT_EQ(properCase("o'neil 2da-parte (nota)"), "O'neil 2da-parte (nota)");
    EXPECT_EQ(properCase("UNO\tDOS\r\ntres"), "Uno\tDos\r\nTres");
}

TEST(Text, Comparisons) {
    // Case is ignored, but accents and blanks are not.
    EXPECT_TRUE(equalsText("Artículo", "ARTÍCULO"));
    EXPECT_FALSE(equalsText("Articulo", "ARTÍCULO"));  // accents are not folded
    EXPECT_FALSE(equalsText("NO", " NO"));
    EXPECT_TRUE(equalsText("", ""));
    // Names compared byte by byte while both are ASCII, characters after that.
    struct Par { const char* a; const char* b; bool iguales; };
    const std::vector<Par> pares = {
        {"IdVendedor", "IDVENDEDOR", true}, {"importe_s_iva", "Importe_S_IVA", true}, {"abc", "abd", false},
        {"abc", "ab", false},              {"ab", "abc", false},                     {"a[", "A{", false},
        {"nombreñ", "NOMBREÑ", true},      {"ÿ", "Ÿ", true},                         {"año", "AÑOS", false},
        {"a", "á", false},                 {"á", "a", false},                        {"x\xFF", "X\xFF", true},
    };
    // Each pair is checked both ways and against strComp in text mode, so the two functions must
    // agree.
    for (const auto& p : pares) {
        EXPECT_EQ(equalsText(p.a, p.b), p.iguales) << p.a << " / " << p.b;
        EXPECT_EQ(equalsText(p.b, p.a), p.iguales) << p.b << " / " << p.a;
        EXPECT_EQ(strComp(p.a, p.b, Compare::Text) == 0, p.iguales) << p.a << " / " << p.b;
    }
    // In binary mode a sorts after B, and in text mode before it. Digits compare as characters,
    // not numbers, so 99999999 follows 12.
    EXPECT_EQ(strComp("a", "B"), 1);
    EXPECT_EQ(strComp("a", "B", Compare::Text), -1);
    EXPECT_EQ(strComp("abc", "ABC", Compare::Text), 0);
    EXPECT_EQ(strComp("99999999", "12"), 1);
    EXPECT_EQ(strComp("", "a"), -1);
}

TEST(Text, BuildingTexts) {
    EXPECT_EQ(space(4), "    ");
    EXPECT_EQ(space(0), "");
    EXPECT_EQ(stringOf(3, U'0'), "000");
    EXPECT_EQ(stringOf(2, U'ñ'), "ññ");
    // Given a text, stringOf repeats only its first character.
    EXPECT_EQ(stringOf(2, "Xy"), "XX");
    EXPECT_EQ(padLeft("1", 4), "   1");
    // padLeft pads to a width in characters and never cuts.
    EXPECT_EQ(padLeft("12345", 4), "12345");
    EXPECT_EQ(padLeft("ñ", 3, U'0'), "00ñ");
    EXPECT_EQ(fitRight("añob", 6), "añob  ");
    // fitRight pads with blanks or cuts to exactly the width, in characters.
    EXPECT_EQ(fitRight("añob", 2), "añ");
    // Every occurrence of each listed code point is dropped, NUL and kSep255's code point
    // included.
    EXPECT_EQ(removeChars(std::string("a\0b", 3) + kSep255 + "c\n", std::u32string(U"\0\u00FF\n", 3)), "abc");
}

TEST(Text, CharacterCodesGoThroughTheCodePage) {
    struct Case { int code; std::string ch; };
    const std::vector<Case> cases = {
        {0, std::string(1, '\0')}, {13, "\r"}, {34, "\""}, {65, "A"}, {128, "€"}, {159, kYUmlUpper},
        {241, "ñ"}, {255, kYUml}, {0x81, "\xC2\x81"}, {0xA0, "\xC2\xA0"},
    };
    for (const auto& c : cases) {
        // chr and asc must be inverses for each case; 128 giving the euro sign and 159 giving Ÿ
        // show the page is not Latin-1.
        EXPECT_EQ(chr(c.code), c.ch) << c.code;
        EXPECT_EQ(asc(c.ch), c.code) << c.code;
    }
    EXPECT_EQ(chr(255), kSep255);
    // A character outside the page gives 63, the code of ?; asc looks only at the first character
    // of a longer text.
    EXPECT_EQ(asc("→"), 63);
    EXPECT_EQ(asc("ñandú"), 241);
}

TEST(Text, AnsiBoundary) {
    EXPECT_EQ(toAnsi("€ÿñ"), "\x80\xFF\xF1");
    EXPECT_EQ(toAnsi("→"), "?");
    EXPECT_EQ(toAnsi("página"), "p\xE1gina");
    EXPECT_EQ(toAnsi(std::string("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(toAnsi("a\xFF" "b"), "a?b");  // not UTF-8: not a character of ours
    EXPECT_EQ(toAnsi("plain ascii run, then €, then → and ñ at the end: ñ"),
              "plain ascii run, then \x80, then ? and \xF1 at the end: \xF1");
    std::string linea = "kept ";
    // appendAnsi adds the converted bytes after what the string already held.
    appendAnsi(linea, "añ€");
    EXPECT_EQ(linea, "kept a\xF1\x80");
    EXPECT_EQ(fromAnsi("\xFF"), kYUml);
    EXPECT_EQ(fromAnsi("\x9F"), kYUmlUpper);
    EXPECT_EQ(fromAnsi("\x80"), "€");
    // Every byte, the five undefined ones included, comes back as it went.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // 256 characters from 256 bytes means each byte became exactly one character, and the round
    // trip returns every byte.
    EXPECT_EQ(len(fromAnsi(all)), 256);
    EXPECT_EQ(toAnsi(fromAnsi(all)), all);
}

TEST(Text, CodePoints) {
    EXPECT_EQ(codePoints("añ€"), std::u32string(U"añ€"));
    EXPECT_EQ(utf8(U"añ€"), "añ€");
    // A code point beyond 16 bits takes four bytes, which len counts as one character.
    EXPECT_EQ(utf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
    EXPECT_EQ(len("\xF0\x9F\x98\x80"), 1);
    EXPECT_EQ(len("\xC3"), 1);  // a cut sequence is one character
}
