// Reading a link: the part after the work folder, the markers found without
// regard to case and only their first occurrence, the pieces each viewer
// cuts, and the checks the pieces must pass.
#include <gtest/gtest.h>

#include "viewers/enlaces.h"

namespace {

using namespace viewers;

TEST(Enlace, OnlyTheTextAfterTheWorkFolderIsRead) {
    // The folder itself contains the _TC_ marker, so a reading that searched the whole path would
    // find a marker in the folder name instead of in the link.
    const std::string carpeta = "/tmp/x_TC_y/paginas/";
    // Backslashes in the link match the slashes of the folder, and the cut keeps the separator
    // that follows the folder, so the result starts with a backslash.
    EXPECT_EQ(ParteEnlace("\\tmp\\x_TC_y\\paginas\\FrmPelquinTCSTOCK.htm", carpeta), "\\FrmPelquinTCSTOCK.htm");
    EXPECT_EQ(ParteEnlace("\\TMP\\X_tc_Y\\paginas\\_TC_FC", carpeta), "\\_TC_FC") << "case aside";
    // The folder ends in a separator, so paginasotra does not match the folder and the whole text
    // comes back unchanged; the same holds for a web address and for an empty folder.
    EXPECT_EQ(ParteEnlace("\\tmp\\x_TC_y\\paginasotra\\_TC_FC", carpeta), "\\tmp\\x_TC_y\\paginasotra\\_TC_FC");
    EXPECT_EQ(ParteEnlace("http://example.com/_TC_FC", carpeta), "http://example.com/_TC_FC");
    EXPECT_EQ(ParteEnlace("_TC_FC", ""), "_TC_FC");
    // PosMarca gives a 1-based position and ignores case: the lowercase _tc_ at index 1 is the
    // first match, so the result is 2, and 0 means the marker is absent.
    EXPECT_EQ(PosMarca("a_tc_b_TC_", "_TC_"), 2);
    EXPECT_EQ(PosMarca("abc", "_TC_"), 0);
}

// One expected reading of a link by one viewer; pieces the reading should not fill stay empty, and
// valido is checked only for links that get a type.
struct Caso {
    Visor visor;
    std::string texto;
    TipoEnlace tipo;
    std::string tc, sucursal, numero, letra, cuenta, articulo;
    bool valido;
};

TEST(Enlace, EachViewerCutsItsPieces) {
    using T = TipoEnlace;
    // The branch, number and letter markers that the FC cases share; each case appends the letter
    // and any later pieces.
    const std::string fc = "_SUCURSAL_0001_NUMERO_00000004_LETRA_";
    // The cases show that Detalle keeps a two-character letter and then fails the check, while
    // CbteCuentas keeps only its first character. Stock reads a _TC_ marker inside an entry link
    // as a voucher link. Asiento does not read entry links, and Stock does not read article links.
    // A missing branch, an empty letter, a quote in the type, a non-digit number, a non-ASCII
    // letter or a space in the account each fail the check.
    const std::vector<Caso> casos = {
        {Visor::Detalle, "\\_TC_IR_SUCURSAL_0001_NUMERO_00000005_LETRA_X", T::Comprobante, "IR", "0001", "00000005", "X", "", "", true},
        {Visor::Detalle, "\\_tc_fc_sucursal_0001_numero_00000004_letra_a", T::Comprobante, "fc", "0001", "00000004", "a", "", "", true},
        {Visor::Detalle, "\\_TC_FC" + fc + "AB", T::Comprobante, "FC", "0001", "00000004", "AB", "", "", false},
        {Visor::CbteCuentas, "\\_TC_FC" + fc + "AB", T::Comprobante, "FC", "0001", "00000004", "A", "", "", true},
        {Visor::CbteCuentas, "\\_TC_FC" + fc + "A_CUENTA_000108", T::Comprobante, "FC", "0001", "00000004", "A", "000108", "", true},
        {Visor::CbteCuentas, "\\_VER_ASIENTOTC_FC" + fc + "A_CABCUENTA_1.1.01", T::Asiento, "FC", "0001", "00000004", "A", "1.1.01", "", true},
        {Visor::CbteCuentas, "\\_TC_IR" + fc + "X", T::Comprobante, "IR", "0001", "00000004", "X", "", "", true},
        {Visor::Stock, "\\_VER_ASIENTOTC_FC" + fc + "A", T::Asiento, "FC", "0001", "00000004", "A", "", "", true},
        {Visor::Stock, "\\_VER_ASIENTOTC_RM_TC_FC" + fc + "A", T::Comprobante, "FC", "0001", "00000004", "A", "", "", true},
        {Visor::Asiento, "\\_VER_ASIENTOTC_FC" + fc + "A", T::Ninguno, "", "", "", "", "", "", false},
        {Visor::Recibo, "\\ARTICULO_123", T::Articulo, "", "", "", "", "", "123", true},
        {Visor::Recibo, "ARTICULO_A-1.2", T::Articulo, "", "", "", "", "", "A-1.2", true},
        {Visor::Asiento, "\\ARTICULO_123_TC_FC" + fc + "A", T::Articulo, "", "", "", "", "", "123_TC_FC" + fc + "A", false},
        {Visor::Stock, "\\ARTICULO_123", T::Ninguno, "", "", "", "", "", "", false},
        {Visor::Detalle, "\\_TC_FC_NUMERO_00000004_LETRA_A", T::Comprobante, "", "", "00000004", "A", "", "", false},
        {Visor::Detalle, "\\_TC_FC" + fc, T::Comprobante, "FC", "0001", "00000004", "", "", "", false},
        {Visor::Detalle, "\\_TC_F'C" + fc + "A", T::Comprobante, "F'C", "0001", "00000004", "A", "", "", false},
        {Visor::Detalle, "\\_TC_FC_SUCURSAL_0001_NUMERO_0000000X_LETRA_A", T::Comprobante, "FC", "0001", "0000000X", "A", "", "", false},
        {Visor::Detalle, "\\_TC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_\xC3\xB1", T::Comprobante, "FC", "0001", "00000004", "\xC3\xB1", "", "", false},
        {Visor::CbteCuentas, "\\_TC_FC" + fc + "A_CUENTA_00 08", T::Comprobante, "FC", "0001", "00000004", "A", "00 08", "", false},
        {Visor::Detalle, "\\FrmConsCpteVtasDetalle.htm", T::Ninguno, "", "", "", "", "", "", false},
    };
    for (const auto& c : casos) {
        const Enlace e = LeeEnlace(c.visor, c.texto);
        EXPECT_EQ(e.tipo, c.tipo) << c.texto;
        EXPECT_EQ(e.tc, c.tc) << c.texto;
        EXPECT_EQ(e.sucursal, c.sucursal) << c.texto;
        EXPECT_EQ(e.numero, c.numero) << c.texto;
        EXPECT_EQ(e.letra, c.letra) << c.texto;
        EXPECT_EQ(e.cuenta, c.cuenta) << c.texto;
        EXPECT_EQ(e.articulo, c.articulo) << c.texto;
        // A link of type Ninguno has nothing to check, so EnlaceValido is asked only about the
        // other links.
        if (c.tipo != T::Ninguno) {
            EXPECT_EQ(EnlaceValido(e), c.valido) << c.texto;
        }
    }
}

}  // namespace
