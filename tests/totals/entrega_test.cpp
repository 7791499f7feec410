// The totalling handing its sums to the totals dialog, the operator working
// the dialog, and what the calculator reads back.
#include "dialogo_fixture.h"
#include "startup/ModGlobal_startup.h"

namespace {

using namespace totaltest;

// The modal handler receives a plain form; every test here casts it to the totals dialog, so it
// assumes that dialog is the form Totalizar opens.
FrmMvVentasTotales& dialogo(ui::Form& f) { return static_cast<FrmMvVentasTotales&>(f); }

// The operator's road: the totals come up, he gives a 10 % discount on the
// totals tab, looks at the payment tab with the cash proposed, accepts.
TEST(EntregaTotales, OperatorGivesADiscountAndAccepts) {
    Dialogo d;
    ModGlobal::gUsuarioLogeado = "";
    Grillas g;
    // One article line with quantity 1 (column 7) at price 100 (column 17); under letter A at 21 %
    // its total is 121, the cash figure row 1, column 7 of the payment grid shows.
    g.articulo({{0, "A"}, {7, "1"}, {17, "100"}});
    clsTotales t;
    // This preset is replaced: after the accept it reads 90, the net the dialog hands back.
    t.mNetoGravado = C(55);
    FrmMvVentasTotales* visto = nullptr;
    d.op.modal([&](ui::Form& form) {
        auto& f = dialogo(form);
        visto = &f;
        EXPECT_EQ(f.Caption(), "Totales - Carga de Medios de Pago");
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 7), monto(121));  // cash proposed for the balance
        // An empty login loses the right to change discounts.
        EXPECT_FALSE(Dialogo::campo(f, "PorcentDescuento").Enabled());
        Dialogo::campo(f, "PorcentDescuento").setEnabled(true);
        f.SSTab1.setTab(0);
        Dialogo::campo(f, "PorcentDescuento").SetFocus();
        Dialogo::campo(f, "PorcentDescuento").setText("10");
        int key = 13;
        // Key 13 is Enter; the recalculation it sets off gives net 100 less 10 % = 90, VAT 21 % of
        // 90 = 18.9, total 108.9.
        f.txtFields_KeyDown(1, key, 0);
        EXPECT_FALSE(f.ErrorCampo());
        EXPECT_EQ(Dialogo::campo(f, "NetoGravado").Text(), monto(90));
        EXPECT_EQ(Dialogo::campo(f, "TOTAL").Text(), monto(108.9));
        // On the payment tab the cash row is brought to the new balance by hand.
        f.SSTab1.setTab(1);
        f.MSFlexGrid2.setTextMatrix(1, 7, "108,9");
        key = 113;
        // Key 113 is F2, the accept key named on CmdAceptar's caption.
        f.Form_KeyDown(key, 0);  // F2
        EXPECT_FALSE(f.Visible());
    });
    // Sums the article grid, runs the handler above while the dialog is modal, then reads the
    // dialog's figures back into t.
    t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A");
    EXPECT_TRUE(d.op.done());
    EXPECT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mDescuento, 10);
    EXPECT_EQ(t.mNetoGravado, C(90));
    EXPECT_EQ(t.mImporteIVA, C(18.9));
    EXPECT_EQ(t.mTotal, C(108.9));
    // The cash row set to 108,9 makes the amount collected and the debits equal the new total.
    EXPECT_EQ(t.mTotalCobrado, C(108.9));
    EXPECT_EQ(t.mTotalDebitos, C(108.9));
    EXPECT_TRUE(t.mTienePagos);
    // Kept with its payment rows: the next totalling shows the same dialog; cancel keeps the figures.
    ASSERT_TRUE(t.TieneFormTotales());
    EXPECT_EQ(&t.FrmMvVTotales(), visto);
    FrmMvVentasTotales* segundo = nullptr;
    d.op.modal([&](ui::Form& form) {
        segundo = &dialogo(form);
        // A cancel on the second showing must leave the accepted figures of the first in t.
        dialogo(form).CmdCancelar_Click();
    });
    t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A");
    EXPECT_EQ(segundo, visto);
    EXPECT_FALSE(t.Aceptar);
    EXPECT_EQ(t.mNetoGravado, C(90));
    EXPECT_FALSE(t.TieneFormTotales());  // released: no payments after a cancel
}

// Discount and rate boxes follow TA_USUARIOS.V_Descuentos: 1 and NULL enable them, 0 disables
// them, and so do an unknown name and an empty login.
TEST(EntregaTotales, RightsOfTheUser) {
    Dialogo d(ajustesDialogo() +
              "INSERT INTO TA_USUARIOS (Nombre, V_Descuentos) VALUES ('si', 1)\n"
              "INSERT INTO TA_USUARIOS (Nombre, V_Descuentos) VALUES ('no', 0)\n"
              "INSERT INTO TA_USUARIOS (Nombre, V_Descuentos) VALUES ('nulo', NULL)\n");
    Grillas g;
    g.articulo({{0, "A"}, {7, "1"}, {17, "100"}});
    struct Caso {
        const char* usuario;
        bool habilitado;
    } casos[] = {{"si", true}, {"no", false}, {"nulo", true}, {"nadie", false}, {"", false}};
    for (const auto& c : casos) {
        ModGlobal::gUsuarioLogeado = c.usuario;
        clsTotales t;
        d.op.modal([&](ui::Form& form) {
            auto& f = dialogo(form);
            for (const char* k : {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec", "AlicIva2"})
                EXPECT_EQ(Dialogo::campo(f, k).Enabled(), c.habilitado) << c.usuario << " " << k;
            // Cancelling closes the modal dialog so that each case's Totalizar returns before the
            // next case.
            f.CmdCancelar_Click();
        });
        t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A");
    }
    // The login is a global; clearing it keeps it from reaching the tests that follow.
    ModGlobal::gUsuarioLogeado = "";
}

TEST(EntregaTotales, SupplierDiscountsAndAmountToCollect) {
    // The supplier's condition id is stored padded as '   1' while the options pass "1"; the 5 %
    // first discount still reaches the dialog and comes back as MPorcMDescuento1.
    Dialogo d(ajustesDialogo() + clave("UsaMultiplesDescuentosCompras", "SI") +
              "INSERT INTO C_PROVEEDORES_CCOMPRA (IDPROVEEDOR, IDCOND_CPRA_VTA, PorDto1) VALUES ('P1', '   1', 5)\n");
    Grillas g;
    g.articulo({{0, "A"}, {7, "1"}, {17, "100"}});
    clsTotales t;
    t.mEsProveedores = true;
    t.mTotalCobrarComanda = C(-10);
    OpcionesTotalizar o;
    o.Proveedor = "P1";
    o.CondicionCpra = "1";
    d.op.modal([&](ui::Form& form) {
        auto& f = dialogo(form);
        EXPECT_EQ(f.PorcMDescuento1, 5);
        EXPECT_EQ(f.pTotalCobrarComanda, C(-10));  // unchanged on the shown path
        EXPECT_TRUE(f.pEsProveedores);
        f.CmdCancelar_Click();
    });
    t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A", o);
    EXPECT_EQ(t.MPorcMDescuento1, 5);
}

// A price of 100,0051 leaves a partial with more than two decimals: letter A hands the dialog the
// partial rounded by FmtMoneda, lowercase b the raw sum.
TEST(EntregaTotales, RoundingByLetter) {
    Dialogo d;
    Grillas g;
    g.articulo({{0, "A"}, {7, "1"}, {17, "100,0051"}});
    for (const char* letra : {"A", "b"}) {
        clsTotales t;
        vbrt::Currency parcial;
        d.op.modal([&](ui::Form& form) {
            parcial = dialogo(form).pParcial;
            dialogo(form).CmdCancelar_Click();
        });
        std::string l = letra;
        t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", l);
        const vbrt::Currency suma = t.UltimasSumas().SumaParcial;
        if (l == "A")
            EXPECT_EQ(parcial, totales::moneda(ModGlobal::FmtMoneda(vbrt::cstr(suma), 0)));
        else
            EXPECT_EQ(parcial, suma);
        EXPECT_NE(parcial, vbrt::Currency());
    }
}

TEST(EntregaTotales, HiddenTotalsOfferOnlyThePaymentTab) {
    Dialogo d;
    Grillas g;
    g.articulo({{0, "A"}, {7, "1"}, {17, "100"}});
    clsTotales t;
    // With the totals hidden, the dialog disables tab 0 and opens on tab 1, the payment tab.
    t.mOcultarTotales = true;
    d.op.modal([&](ui::Form& form) {
        auto& f = dialogo(form);
        EXPECT_FALSE(f.SSTab1.TabEnabled(0));
        EXPECT_EQ(f.SSTab1.Tab(), 1);
        f.CmdCancelar_Click();
    });
    t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A");
    EXPECT_TRUE(d.op.done());
}

}  // namespace
