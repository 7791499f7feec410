// The payment grid's layout and its editor's binding to a column.
#include "payments/ModMediosDePago.h"
#include "totals/dialogo_fixture.h"

namespace {

using namespace totaltest;

class FrmFuente : public ui::Form {
public:
    FrmFuente() : Form("FrmFuente") {}
    ui::MSFlexGrid Grilla{this, "Grilla"};
};

TEST(InicializaGridsMP, Layout) {
    FrmFuente f;
    auto& g = f.Grilla;
    // The grid starts with more rows than it will keep and with stale text in a body cell, so the
    // asserts below show the call cuts it to a header and one empty row, widens it to 18 columns
    // and clears the old text.
    g.setRows(5);
    g.setCols(3);
    g.setTextMatrix(3, 1, "viejo");
    ModMediosDePago::InicializaGridsMP(g, f);
    ASSERT_EQ(g.Rows(), 2);
    ASSERT_EQ(g.Cols(), 18);
    const char* captions[] = {"Cpte",     "Descripción", "Cod.Bco.",     "Banco",         "Serie",
                              "Numero",   "Vencimiento", "Importe",      "Clearing",      "SocioNro",
                              "CuponNro", "Cuotas",      "Autorizacion", "Observaciones", "AuxCuentaOrigen",
                              "AuxMedioDePago", "Moneda", "Cotizacion"};
    // Widths of the first nine columns, given as counts of 'X' and measured through the form's own
    // TextWidth; columns 9 to 17 must come out hidden, at width 0.
    const int equis[] = {4, 21, 7, 16, 4, 8, 10, 9, 7};
    for (int c = 0; c < 18; ++c) {
        EXPECT_EQ(g.TextMatrix(0, c), captions[c]) << c;
        EXPECT_EQ(g.TextMatrix(1, c), "") << c;
        if (c < 9)
            EXPECT_EQ(g.ColWidth(c), f.TextWidth(std::string(equis[c], 'X'))) << c;
        else
            EXPECT_EQ(g.ColWidth(c), 0) << c;
    }
    // A plain ordering check: the description column is several times wider than the voucher
    // column, which holds whatever the exact text widths are.
    EXPECT_GT(g.ColWidth(1), g.ColWidth(0) * 4);  // 21 against 4
}

TEST(TextPropiedades, BindsOnlyThePaymentEditor) {
    Dialogo d;
    FrmMvVentasTotales f;
    // Set before ui::Load so the flag is already in force while the dialog loads.
    f.pNoHabilitarMediosDePago = true;
    ui::Load(f);
    struct Caso {
        int col;
        const char* campo;
        int largo;
        const char* tag;
    } casos[] = {{0, "MP_Cuenta", 4, ""},          {1, "MP_Descripcion", 0, ""}, {2, "MP_Banco", 4, "V_TA_BANCOS"},
                 {3, "", 0, ""},                   {4, "MP_Serie", 8, "Serie"},  {5, "MP_Comprobante", 0, ""},
                 {6, "MP_Vencimiento", 10, "FECHA"}, {7, "MP_Importe", 0, ""},   {8, "MP_CLEARING", 0, ""},
                 {12, "", 0, ""}};
    for (const auto& c : casos) {
        f.TextPropiedades(f.txtEdit2, c.col);
        EXPECT_EQ(f.txtEdit2.DataField(), c.campo) << c.col;
        EXPECT_EQ(f.txtEdit2.MaxLength(), c.largo) << c.col;
        EXPECT_EQ(f.txtEdit2.Tag(), c.tag) << c.col;
    }
    // TxtAnticipo is not bound by column: even column 0, which binds txtEdit2 to MP_Cuenta, leaves
    // it with no field and a MaxLength of 10.
    f.TextPropiedades(f.TxtAnticipo, 0);
    EXPECT_EQ(f.TxtAnticipo.DataField(), "");
    EXPECT_EQ(f.TxtAnticipo.MaxLength(), 10);
    // Entering a cell binds the editor to its column.
    f.MSFlexGrid2.setRow(1);
    f.MSFlexGrid2.setCol(6);
    f.MSFlexGrid2_EnterCell();
    EXPECT_EQ(f.txtEdit2.DataField(), "MP_Vencimiento");
    // The colour set here is arbitrary; losing focus must bring the editor back to white whatever
    // colour it had.
    f.txtEdit2.setBackColor(0x123456);
    f.txtEdit2_LostFocus();
    EXPECT_EQ(f.txtEdit2.BackColor(), 0x00FFFFFFu);
}

}  // namespace
