// The dialog's numbering and accounting operations.
#include "dialogo_fixture.h"

namespace {

using namespace totaltest;

TEST(NumeracionTotales, AccountingEquivalents) {
    Dialogo d(ajustesDialogo() + clave("EQU_NC", " NCV ") + clave("NUM_FC", " FA ") +
              clave("TIPOREGFACTURACION", " V "));
    FrmMvVentasTotales f;
    EXPECT_EQ(f.FNTC(), "CB");
    EXPECT_EQ(f.ObtieneEQCpteCont(" nc "), "NCV");
    EXPECT_EQ(f.ObtieneEQCpteCont("FC"), "");  // key missing
    EXPECT_EQ(f.ObtieneEQCpteCont("RM"), "");
    EXPECT_EQ(f.NumerarEnBaseA(" FC"), "FA");
    EXPECT_EQ(f.NumerarEnBaseA(" ND"), " ND");  // key missing: as passed
    EXPECT_EQ(f.ObtieneTipoRegCont(), " V ");
    EXPECT_FALSE(f.Loaded());  // none of them needs the window
}

TEST(NumeracionTotales, EmptyARow) {
    Dialogo d;
    FrmMvVentasTotales f;
    ui::MSFlexGrid g{nullptr, "g"};
    g.setRows(2);
    g.setCols(8);
    for (int c = 0; c < 8; ++c) g.setTextMatrix(1, c, "x");
    f.BlanqueaFila(g, 1, 2);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(g.TextMatrix(1, c), c < 2 ? "x" : "") << c;
    f.BlanqueaFila(g, 1, 9);
    EXPECT_EQ(g.TextMatrix(1, 0), "x");
}

TEST(NumeracionTotales, VoucherNumberNeedsTheHeaderBoxes) {
    Dialogo d;
    FrmMvVentasTotales f;
    f.pNoHabilitarMediosDePago = true;
    ui::Load(f);
    const std::string antes = Dialogo::campo(f, "Parcial").Text();
    f.AsignarNumeroComprobante();
    EXPECT_TRUE(d.op.shown.empty());
    EXPECT_EQ(Dialogo::campo(f, "Parcial").Text(), antes);
}

}  // namespace

namespace {

using namespace totaltest;

// A dialog given the four header boxes the numbering writes into.
TEST(NumeracionTotales, VoucherNumberIntoTheHeaderBoxes) {
    Dialogo d(ajustesDialogo() +  // company condition 1
             
              "INSERT INTO MA_CUENTASADIC (Codigo, IVA) VALUES ('C1', '3')\n");
    FrmMvVentasTotales f;
    f.pNoHabilitarMediosDePago = true;
    ui::Load(f);
    const char* campos[] = {"CABCUENTA", "SUCURSAL", "NUMERO", "LETRA"};
    for (int i = 0; i < 4; ++i) f.txtFields.add(40 + i).setDataField(campos[i]);
    f.txtFields(40).setText("C1");
    std::vector<std::string> preguntas;
    d.op.Unanswered = [&](const std::string& p) { preguntas.push_back(p); };
    f.AsignarNumeroComprobante();
    for (const auto& p : preguntas) ADD_FAILURE() << p;
    // A receipt is not a fiscal voucher: the numbering settles its letter.
    EXPECT_EQ(f.txtFields(43).Text(), "X");
    EXPECT_EQ(f.txtFields(41).Text(), "0001");
    EXPECT_EQ(f.txtFields(42).Text(), "00000001");
}

}  // namespace
