// The payment tab's figures: the payment totals and withholdings, the cash
// row proposed for the balance, duplicate cheques, painting negative amounts,
// and emptying or removing a row.
#include "totals/dialogo_fixture.h"

namespace {

using namespace totaltest;

// A loaded sale dialog whose payment grid is emptied of the proposed row.
struct Pagos {
    FrmMvVentasTotales f;
    ui::MSFlexGrid& g = f.MSFlexGrid2;
    explicit Pagos(bool limpia = true) {
        Dialogo::venta(f);
        ui::Load(f);
        f.MSFlexGrid2_GotFocus();  // the grid takes the focus from the editor
        if (limpia) f.BlanqueaFila(g, 1);
    }
    void fila(int32_t r, std::initializer_list<std::pair<const int, std::string>> celdas) {
        if (g.Rows() <= r) g.setRows(r + 1);
        for (const auto& [c, t] : celdas) g.setTextMatrix(r, c, t);
    }
};

TEST(ObtieneTotales, WorkedExample) {
    Dialogo d;
    Pagos p;
    p.fila(1, {{0, "EF"}, {7, "100"}});
    p.fila(2, {{0, "TJ"}, {7, "50"}, {13, "@5"}});
    p.fila(3, {{0, "RI"}, {7, "10"}, {15, " ri "}});
    p.f.TxtTot_Debitos.setText("150");
    p.f.TxtTot_Descuentos.setText("");
    p.f.ObtieneTotales();
    EXPECT_EQ(p.f.TxtTot_Cobrado.Text(), monto(160));
    EXPECT_EQ(p.f.TxtImporteRecargo.Text(), monto(5));
    EXPECT_EQ(p.f.TxtTot_Creditos.Text(), monto(0));
    EXPECT_EQ(p.f.TxtAnticipo.Text(), monto(5));
    EXPECT_EQ(p.f.mTotalRetIVA, C(10));
    EXPECT_EQ(p.f.mTotalRetIB, C(0));
    EXPECT_EQ(p.f.mTotalRetGan, C(0));
    EXPECT_EQ(p.g.TextMatrix(1, 7), monto(100));  // amounts shown formatted
    // Short of the vouchers: no advance; remarks without the marker add nothing.
    p.fila(2, {{13, "5"}});
    p.f.TxtTot_Debitos.setText("1000");
    p.f.ObtieneTotales();
    EXPECT_EQ(p.f.TxtAnticipo.Text(), monto(0));
    EXPECT_EQ(p.f.TxtImporteRecargo.Text(), monto(0));
    // Not written by the dialog's own code.
    EXPECT_EQ(p.f.mTotalCobrado, C(0));
    EXPECT_EQ(p.f.mTotalDebitos, C(0));
}

TEST(ObtieneTotales, WithholdingsByClass) {
    Dialogo d;
    Pagos p;
    p.fila(1, {{7, "3"}, {15, "RB"}});
    p.fila(2, {{7, "4"}, {15, "rg"}});
    p.fila(3, {{7, "5"}, {15, "RB "}});
    p.fila(4, {{7, "6"}, {15, "EF"}});
    p.f.Tot_Retenciones();
    EXPECT_EQ(p.f.mTotalRetIB, C(8));
    EXPECT_EQ(p.f.mTotalRetGan, C(4));
    EXPECT_EQ(p.f.mTotalRetIVA, C(0));
}

TEST(PagoCpteMPVaciaLinea, EmptiesOrRemoves) {
    Dialogo d;
    Pagos p;
    p.fila(1, {{0, "EF"}, {7, "10"}, {17, "1"}});
    p.f.PagoCpteMPVaciaLinea(vbrt::Variant(int32_t(1)));
    EXPECT_EQ(p.g.Rows(), 2);
    for (int c = 0; c < 18; ++c) EXPECT_EQ(p.g.TextMatrix(1, c), "") << c;
    p.fila(1, {{0, "EF"}, {7, "10"}});
    p.fila(2, {{0, "CH"}, {7, "20"}});
    p.f.PagoCpteMPVaciaLinea(vbrt::Variant(int32_t(1)));
    ASSERT_EQ(p.g.Rows(), 2);
    EXPECT_EQ(p.g.TextMatrix(1, 0), "CH");
    EXPECT_EQ(p.f.TxtTot_Cobrado.Text(), monto(20));
}

TEST(MediosPagoDefault, ProposedCashRow) {
    {
        Dialogo d;
        // The balance goes into the current row when it is empty.
        Pagos p;
        p.g.setRow(1);
        p.f.MediosPagoDefault();
        EXPECT_EQ(p.g.TextMatrix(1, 0), "EF");
        EXPECT_EQ(p.g.TextMatrix(1, 1), "Caja");
        EXPECT_EQ(p.g.TextMatrix(1, 7), monto(1210));
        EXPECT_EQ(p.g.Col(), 0);
        EXPECT_EQ(p.f.TxtTot_Cobrado.Text(), monto(1210));
        // Everything paid: nothing more.
        p.f.MediosPagoDefault();
        EXPECT_EQ(p.g.Rows(), 2);
    }
    {
        Dialogo d;
        // Current row taken, no next row: one is added; next row taken too: nothing.
        Pagos p;
        p.fila(1, {{0, "CH"}, {7, "10"}});
        p.g.setRow(1);
        p.f.MediosPagoDefault();
        ASSERT_EQ(p.g.Rows(), 3);
        EXPECT_EQ(p.g.TextMatrix(2, 7), monto(1200));
        p.fila(2, {{7, "5"}});
        p.g.setRow(1);
        p.f.MediosPagoDefault();
        EXPECT_EQ(p.g.Rows(), 3);
    }
    // A bank-type cash account also gets its bank; an unknown code only its code.
    for (const char* codigo : {"BU", "ZZ"}) {
        Dialogo e(ajustesBase() + ajustesBancos() + clave("MedioDePagoContado", codigo) +
                  "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES "
                  "('1120', 'Banco Uno', 'BU', 'EF', 'bc')\n");
        FrmMvVentasTotales f;
        Dialogo::venta(f);
        ui::Load(f);
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 0), codigo);
        if (std::string(codigo) == "BU") {
            EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 2), "1120");
            EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 7), monto(1210));
        } else {
            EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 1), "");
            EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 7), "");
        }
    }
}

TEST(MediosPagoDefault, NothingOnPurchasesOrDuringAcceptance) {
    Dialogo d;
    {
        FrmMvVentasTotales f;
        Dialogo::venta(f);
        f.pEsProveedores = true;
        ui::Load(f);
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 0), "");
        EXPECT_EQ(f.TxtTot_Debitos.Text(), monto(1210));
    }
    {
        // The amount to collect replaces the balance until YaPaso is set.
        Pagos p;
        p.f.pTotalCobrarComanda = C(50.5);
        p.f.YaPaso = false;
        p.g.setRow(1);
        p.f.MediosPagoDefault();
        EXPECT_EQ(p.f.TxtTot_Debitos.Text(), "50,5");  // plain text
        EXPECT_EQ(p.g.TextMatrix(1, 7), monto(50.5));
    }
}

TEST(PagoCpteMPDuplicado, SameChequeInAnotherRow) {
    Dialogo d;
    Pagos p;
    p.fila(1, {{2, "   7"}, {4, "a"}, {5, "150"}});
    p.fila(2, {{2, "8"}, {4, "A"}, {5, "150"}});
    p.fila(3, {});
    p.g.setRow(3);
    int16_t en = -1;
    EXPECT_TRUE(p.f.PagoCpteMPDuplicado("CH", " 7 ", "A150", en));
    EXPECT_EQ(en, 1);
    en = -1;
    p.g.setRow(1);
    EXPECT_FALSE(p.f.PagoCpteMPDuplicado("CH", "7", "A150", en));  // never itself
    EXPECT_EQ(en, -1);
    EXPECT_TRUE(p.f.PagoCpteMPDuplicado("CH", "", "", en));  // the first other row with three empty cells
    EXPECT_EQ(en, 3);
}

TEST(PintarImportes, NegativesInRed) {
    Dialogo d;
    Pagos p;
    p.fila(1, {{7, "-0,01"}});
    p.fila(2, {{7, "0"}});
    p.fila(3, {{7, "12"}});
    p.f.PintarImportes();
    const uint32_t fondo[] = {0x000000FFu, 0x00FFFFFFu, 0x00FFFFFFu};
    const uint32_t letra[] = {0x00FFFFFFu, 0, 0};
    for (int r = 1; r <= 3; ++r) {
        p.g.setRow(r);
        p.g.setCol(7);
        EXPECT_EQ(p.g.CellBackColor(), fondo[r - 1]) << r;
        EXPECT_EQ(p.g.CellForeColor(), letra[r - 1]) << r;
    }
    p.f.PintarImportes();
    EXPECT_EQ(p.g.Row(), 3);
    EXPECT_EQ(p.g.Col(), 7);
    // An empty amount is painted as no amount; a text that is no number
    // stops the painting with the conversion error.
    p.fila(4, {{7, ""}});
    p.f.PintarImportes();
    EXPECT_EQ(p.g.CellBackColor(), 0x00FFFFFFu);
    p.fila(5, {{7, "x"}});
    EXPECT_THROW(p.f.PintarImportes(), vbrt::Error);
}

}  // namespace
