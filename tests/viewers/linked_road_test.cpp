// The operator's road through the viewers: from the voucher detail viewer
// of a delivery note, through the links of each page, to the receipt, its
// accounting entry and back; each click is the browser navigating to the
// page folder and the link the page wrote.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <cstdlib>
#include <filesystem>

#include "viewers/FrmConsCpteVtasDetalle.h"
#include "viewers/despacho.h"
#include "viewers/visores_vinculados.h"
#include "linked_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace viewers;

constexpr std::string_view kRemito = R"(
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, UNEGOCIO, IMPORTE, ANULADA) VALUES ('RM', '000100000009R', 0, '0001', '00000009', 'R', '04/03/2026', '000108', 'Lopez <Hnos> & Cia', '   1', 1210.5, 0)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL, IMPORTEDTO) VALUES ('RM', '000100000009R', 0, 'A001', 'Agua 2L', 'UN', 10, 100, 1000, 0)
)";

class Recorrido : public viewtest::Base {
protected:
    Recorrido() : Base(std::string(viewtest::kVinculados) + std::string(kRemito)) {}
    ~Recorrido() override {
        LiberaVentanasVinculadas();
        LiberaFrmPelquinCBTECTABLE();
        LiberaFrmConsCpteVtasDetalle();
    }
    // The link a page wrote that begins with the given text.
    static std::string enlace(const std::string& ruta, const std::string& inicio) {
        const std::string p = viewtest::bytes(ruta);
        const auto i = p.find("HREF=" + inicio);
        if (i == std::string::npos) return {};
        const auto fin = p.find('>', i);
        return p.substr(i + 5, fin - i - 5);
    }
    template <class F>
    static void clic(F& f, const std::string& inicio) {
        const std::string e = enlace(f.RutaPagina(), inicio);
        ASSERT_FALSE(e.empty()) << inicio;
        const std::string antes = f.wbExplorer.LocationURL();
        f.wbExplorer.Navigate(f.Carpeta() + e);
        EXPECT_EQ(f.wbExplorer.LocationURL(), antes) << "a link never navigates";
    }
    static bool tiene(const ui::WebBrowser& b, const std::string& t) {
        return b.documentText().find(t) != std::string::npos;
    }

};

TEST_F(Recorrido, FromTheDeliveryNoteToTheReceiptsEntryAndBack) {
    // 1. The detail viewer shows the delivery note.
    auto& detalle = FrmConsCpteVtasDetalleForm();
    ui::Load(detalle);
    detalle.Mostrar("RM", "0001", "00000009", "R", true);
    detalle.Show();
    EXPECT_EQ(detalle.Caption(), "Detalle del Comprobante RM 000100000009R");
    EXPECT_TRUE(tiene(detalle.wbExplorer, "COMPROBANTES QUE APLICAN A RM 000100000009 R"));
    EXPECT_TRUE(tiene(detalle.wbExplorer, "INFORMES DE RECEPCION"));

    // 3. Its FC link: a new voucher-with-accounts window.
    clic(detalle, "_TC_FC_");
    auto v = VentanasVinculadas();
    ASSERT_EQ(v.size(), 1u);
    auto* factura = v[0];
    EXPECT_EQ(factura->Caption(), "Detalle del Comprobante FC 000100000004A");
    for (const char* t : {"INSUMOS", "1,50", "Fragil", "SUBTOTAL:", "COMPROBANTES APLICADOS POR FC",
                          "COMPROBANTES QUE APLICAN A FC", "ALTA", "MODIFICACION", "Unidad de negocio:", "[VER ASIENTO]"})
        EXPECT_TRUE(tiene(factura->wbExplorer, t)) << t;
    EXPECT_TRUE(tiene(detalle.wbExplorer, "INFORMES DE RECEPCION")) << "the detail viewer's page stays";

    // 4. The CB link: a new receipt window.
    clic(*factura, "_TC_CB_");
    v = VentanasVinculadas();
    ASSERT_EQ(v.size(), 2u);
    auto* recibo = v[1];
    EXPECT_EQ(recibo->Caption(), "Detalle de CB 000100000001X");
    for (const char* t : {"DETALLES DEL PAGO", "0001-00012345", "Banco Nacion", "COMPROBANTES AFECTADOS",
                          "FC 000100000004A", "SON PESOS QUINIENTOS CON 00/100 (500)", "EN CONCEPTO DE:",
                          "RETENCION IVA"})
        EXPECT_TRUE(tiene(recibo->wbExplorer, t)) << t;
    EXPECT_FALSE(tiene(recibo->wbExplorer, "000108 - ")) << "no customer line among the payments";

    // 5. Its entry link: the accounting-entry window.
    clic(*recibo, "_VER_ASIENTOTC_");
    FrmPelquinCBTECTABLE* asiento = FrmPelquinCBTECTABLEAbierta();
    ASSERT_NE(asiento, nullptr);
    EXPECT_EQ(asiento->Caption(), "Detalle del Comprobante Contable CB 000100000001X");
    EXPECT_TRUE(tiene(asiento->wbExplorer, "Asiento N°"));
    EXPECT_TRUE(tiene(asiento->wbExplorer, "DEBE"));
    EXPECT_TRUE(tiene(asiento->wbExplorer, "HABER"));
    EXPECT_NE(viewtest::bytes(asiento->RutaPagina()).find("align=right>500</td><td class=TableCABpIE align=right>500</td>"),
              std::string::npos)
        << "equal sums";

    // 6. The detail viewer's entry link refills the same window.
    clic(detalle, "_VER_ASIENTOTC_");
    EXPECT_EQ(FrmPelquinCBTECTABLEAbierta(), asiento);
    EXPECT_EQ(asiento->Caption(), "Detalle del Comprobante Contable RM 000100000009R");
    EXPECT_FALSE(tiene(asiento->wbExplorer, "Asiento N°")) << "the delivery note has no entry: the short page";
    EXPECT_EQ(VentanasVinculadas().size(), 2u);

    // 7. The IR link: a stock-voucher window.
    clic(detalle, "_TC_IR_");
    v = VentanasVinculadas();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_TRUE(tiene(v[2]->wbExplorer, "FECHA:"));
    EXPECT_TRUE(tiene(v[2]->wbExplorer, "1 - Deposito Central"));
    EXPECT_TRUE(tiene(v[2]->wbExplorer, "A001"));

    // 8. Ctrl+Break closes one viewer; closing the detail viewer leaves the others open.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(recibo->widget()));
    QTest::keyClick(recibo->wbExplorer.widget(), Qt::Key_Escape);
    EXPECT_TRUE(recibo->Visible());
    QTest::keyClick(recibo->wbExplorer.widget(), Qt::Key_Pause, Qt::ControlModifier);
    EXPECT_EQ(VentanasVinculadas().size(), 2u);
    ui::Unload(detalle);
    EXPECT_EQ(VentanasVinculadas().size(), 2u);
    EXPECT_TRUE(factura->Visible());
    EXPECT_TRUE(asiento->Visible());
    EXPECT_TRUE(op.shown.empty());
}

}  // namespace
