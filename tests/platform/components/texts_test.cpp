// Code fitting and text clean-up of the component library.
#include <gtest/gtest.h>

#include "platform/components/utilidades.h"
#include "platform/db/recordset.h"
#include "support/db_fixture.h"

namespace {

using Zentrax2::ClsUtilidades;


// Codes shorter than the width are trimmed and right-aligned. A code already as long as the width
// or longer, like "RM  " or "TKFCX", comes back untouched, and width counts characters, so "Ñu"
// gets two spaces.
TEST(FormateaCodigo, RightAlignsToTheStoredWidth) {
    ClsUtilidades u;
    struct Case { const char* code; int width; const char* fitted; };
    const Case cases[] = {
        {"7", 4, "   7"},     {"FC", 4, "  FC"},       {"", 4, "    "},
        {"RM  ", 4, "RM  "},  {"'RM'", 4, "'RM'"},     {"TKFCX", 4, "TKFCX"},
        {" 5 ", 4, "   5"},   {"Ñu", 4, "  Ñu"},       {"A1", 25, "                       A1"},
        {"12", 8, "      12"},
    };
    for (const auto& c : cases) EXPECT_EQ(u.FormateaCodigo(c.code, c.width), c.fitted) << c.code;
    EXPECT_EQ(u.FormateaCodigo("VJ"), "  VJ");  // default width: voucher types
}

TEST(Codes, CleanAndClassify) {
    ClsUtilidades u;
    EXPECT_EQ(u.LimpiaCodigo("   7 "), "7");
    EXPECT_EQ(u.FormateaCodigo(u.LimpiaCodigo("  FC"), 4), "  FC");
    // Only letters count: digits and spaces alone, or blank text, are not a code with letters.
    EXPECT_TRUE(u.EsCodigoConLetras(" A12"));
    EXPECT_FALSE(u.EsCodigoConLetras("  012"));
    EXPECT_FALSE(u.EsCodigoConLetras("   "));
    EXPECT_EQ(u.RellenaIzquierda("2", 12), "           2");
    // RellenaIzquierda pads on the left up to the width, with spaces unless a fill character is
    // given, and never cuts a longer text.
    EXPECT_EQ(u.RellenaIzquierda("12345", 3), "12345");
    EXPECT_EQ(u.RellenaIzquierda("7", 3, U'0'), "007");
}

// Quotes and outer spaces are stripped, any case of NULL becomes empty, and hyphens and inner
// spaces are removed, while ñ and underscores stay.
TEST(DepuraTexto, PreparedValuesComeBackBare) {
    ClsUtilidades u;
    struct Case { const char* text; const char* clean; };
    const Case cases[] = {{"'  RM'", "RM"},   {"'OC'", "OC"},         {"NULL", ""},
                          {" null ", ""},     {"4509-1234 5678", "450912345678"},
                          {"Año_1", "Año_1"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(u.DepuraTexto(c.text), c.clean) << c.text;
}

TEST(Texts, CutRemoveReplaceCount) {
    ClsUtilidades u;
    // CortaTexto counts characters, not bytes: 8 of "Descripción" is "Descripc".
    EXPECT_EQ(u.CortaTexto("Descripción", 8), "Descripc");
    EXPECT_EQ(u.CortaTexto("abc", 10), "abc");
    EXPECT_EQ(u.CortaTexto("abc", 0), "");
    EXPECT_EQ(u.QuitaCaracteres("a'b=c'd", "'", "="), "abcd");
    // Each removal argument is a whole string, which may be a NUL byte or a two-byte sequence.
    EXPECT_EQ(u.QuitaCaracteres(std::string("x\0y\xC3\xBFz\n", 7), std::string(1, '\0'), "\xC3\xBF", "\n"),
              "xyz");
    EXPECT_EQ(u.Reemplaza("1234,5", ",", "."), "1234.5");
    EXPECT_EQ(u.Reemplaza("abc", "", "x"), "abc");
    // Reemplaza matches case exactly and ignores an empty search text; ReemplazaTexto matches
    // ignoring case.
    EXPECT_EQ(u.ReemplazaTexto("from v_ma_articulos a", "V_MA_ARTICULOS", "SS_ART"), "from SS_ART a");
    EXPECT_EQ(u.Reemplaza("from v_ma_articulos", "V_MA_ARTICULOS", "x"), "from v_ma_articulos");
    EXPECT_EQ(u.CuentaPalabras("  len "), 1);
    // Spaces, CR, LF and tab all separate words.
    EXPECT_EQ(u.CuentaPalabras("SELECT a\r\nFROM\tb"), 4);
    EXPECT_EQ(u.CuentaPalabras(""), 0);
}

// Any run of trailing separators becomes one. A backslash is used only when the folder has a
// backslash and no slash, so an empty folder gives "/".
TEST(NormalizaCarpeta, EndsInExactlyOneSeparator) {
    ClsUtilidades u;
    struct Case { const char* folder; const char* normal; };
    const Case cases[] = {{"/tmp", "/tmp/"},       {"/tmp/", "/tmp/"},     {"/tmp//", "/tmp/"},
                          {"C:\\temp", "C:\\temp\\"}, {"C:\\temp\\\\", "C:\\temp\\"},
                          {"/a/b\\", "/a/b/"},     {"", "/"}};
    for (const auto& c : cases) EXPECT_EQ(u.NormalizaCarpeta(c.folder), c.normal) << c.folder;
}

TEST(EstaEnLista, ComparesWithoutRegardToCase) {
    ClsUtilidades u;
    EXPECT_TRUE(u.EstaEnLista("ajp", {"AJP", "AJN", "VS", "IR"}));
    EXPECT_FALSE(u.EstaEnLista("RM", {"AJP", "AJN"}));
    EXPECT_TRUE(u.EstaEnLista(vbrt::Variant("Codigo"), {vbrt::Variant("CODIGO"), vbrt::Variant("CUENTA")}));
    // Variants compare by value across types, 5 against 5.0, and Null matches nothing, not even
    // Null.
    EXPECT_TRUE(u.EstaEnLista(vbrt::Variant(int32_t{5}), {vbrt::Variant(5.0)}));
    EXPECT_FALSE(u.EstaEnLista(vbrt::Variant::null(), {vbrt::Variant::null()}));
}

TEST(ValorCampo, NullBecomesEmptyText) {
    ClsUtilidades u;
    // Null becomes an empty Variant of type String; other values keep their type.
    vbrt::Variant v = u.ValorCampo(vbrt::Variant::null());
    EXPECT_EQ(v.type(), vbrt::Variant::Type::String);
    EXPECT_EQ(vbrt::cstr(v), "");
    EXPECT_EQ(vbrt::cstr(u.ValorCampo(vbrt::Variant("MAYOR"))), "MAYOR");
    EXPECT_EQ(u.ValorCampo(vbrt::Variant(int32_t{7})).type(), vbrt::Variant::Type::Long);
}

TEST(ValorCampo, RecordsetFields) {
    testsupport::EmbeddedDb db("INSERT INTO MA_VEHICULOS (PATENTE, cap_kilos, cap_m3) VALUES ('AB123CD', 8000, NULL)");
    auto rs = db.connection()->Execute("SELECT PATENTE, cap_kilos, cap_m3 FROM MA_VEHICULOS");
    ClsUtilidades u;
    EXPECT_EQ(vbrt::cstr(u.ValorCampo(rs->Fields("PATENTE"))), "AB123CD");
    EXPECT_EQ(vbrt::clng(u.ValorCampo(rs->Fields("cap_kilos"))), 8000);
    // A NULL database field also comes back as empty text.
    EXPECT_EQ(u.ValorCampo(rs->Fields("cap_m3")).type(), vbrt::Variant::Type::String);
    EXPECT_EQ(vbrt::cstr(u.ValorCampo(rs->Fields("cap_m3"))), "");
}

}  // namespace
