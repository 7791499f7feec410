// The totals dialog loaded offscreen: its 38 totals boxes with their data
// fields and tab order, its tabs and controls, its public variables, and a
// picture of both tabs for a look.
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/runtime/process.h"
#include "platform/ui/system.h"
#include "totales_fixture.h"

namespace {

using totaltest::C;

TEST(FrmMvVentasTotales, PublicVariablesStartEmpty) {
    FrmMvVentasTotales f;
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(f.pTotal, C(0));
    EXPECT_EQ(f.pCondicionIVA, "");
    EXPECT_FALSE(f.pAcepto);
    // Not written by the dialog's own code.
    EXPECT_EQ(f.mTotalDebitos, C(0));
    EXPECT_EQ(f.mTotalCobrado, C(0));
    EXPECT_EQ(f.mTotalCreditos, C(0));
    EXPECT_EQ(f.mTotalAnticipo, C(0));
    EXPECT_EQ(f.pAlicIVA1, "");
    ui::Load(f);
    f.pTotal = C(10);
    ui::Unload(f);
    EXPECT_EQ(f.pTotal, C(10));  // public variables survive an unload
}

TEST(FrmMvVentasTotales, TotalsBoxes) {
    FrmMvVentasTotales f;
    f.pNoHabilitarMediosDePago = true;  // the totals tab stays selected
    ui::Load(f);
    EXPECT_EQ(f.Caption(), "Totales");
    EXPECT_TRUE(f.KeyPreview());
    ASSERT_EQ(f.txtFields.Count(), 38);
    EXPECT_EQ(f.txtFields.LBound(), 0);
    EXPECT_EQ(f.txtFields.UBound(), 37);
    for (const auto& c : FrmMvVentasTotales::CamposTotales()) {
        auto& t = f.txtFields(c.indice);
        EXPECT_EQ(t.DataField(), c.campo) << c.indice;
        EXPECT_EQ(t.Alignment(), 1) << c.indice;
    }
    // Found by data field without regard to case, as the dialog's code asks for them.
    struct Busqueda {
        const char* campo;
        int indice;
    } busquedas[] = {{"Total", 12},    {"PercepIB", 8},  {"AlicIvaRec", 5}, {"ALiCIVA3", 35},
                     {"SubTotal", 13}, {"AlicIva2", 27}, {"parcial", 0},    {"ITC", 37}};
    for (const auto& b : busquedas) {
        int indice = -2;
        Zentrax2::ClsFormularios().FieldIndex(b.campo, f.txtFields, indice);
        EXPECT_EQ(indice, b.indice) << b.campo;
    }
    // Locked at design: the amounts; editable: the percentages, rates and the general discount amount.
    for (int i : {0, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 21, 28, 32, 33, 34, 36, 37})
        EXPECT_TRUE(f.txtFields(i).Locked()) << i;
    for (int i : {1, 2, 3, 5, 22, 26, 27, 29, 30, 31, 35}) EXPECT_FALSE(f.txtFields(i).Locked()) << i;
    for (int i : {12, 14, 15, 16}) EXPECT_TRUE(f.txtFields(i).FontBold()) << i;
}

TEST(FrmMvVentasTotales, TabOrderOfTheTotalsBoxes) {
    FrmMvVentasTotales f;
    f.pNoHabilitarMediosDePago = true;  // the payment grid does not go first
    ui::Load(f);
    EXPECT_EQ(f.CmdAceptar.TabIndex(), 0);
    std::vector<std::pair<int, int>> porTab;  // (tab index as designed, element)
    for (const auto& c : FrmMvVentasTotales::CamposTotales()) porTab.emplace_back(c.tabIndex, c.indice);
    std::sort(porTab.begin(), porTab.end());
    std::vector<std::pair<int, int>> real;  // (tab index now, element)
    for (const auto& c : FrmMvVentasTotales::CamposTotales())
        real.emplace_back(f.txtFields(c.indice).TabIndex(), c.indice);
    std::sort(real.begin(), real.end());
    ASSERT_EQ(real.size(), porTab.size());
    for (size_t i = 0; i < real.size(); ++i) EXPECT_EQ(real[i].second, porTab[i].second) << i;
    // The first boxes in the order: the other-concepts, articles and services discount amounts.
    EXPECT_EQ(real[0].second, 34);
    EXPECT_EQ(real[1].second, 33);
    EXPECT_EQ(real.back().second, 37);
}

TEST(FrmMvVentasTotales, TabsAndPaymentControls) {
    FrmMvVentasTotales f;
    f.pNoHabilitarMediosDePago = true;  // the totals tab stays selected, no editor opened
    ui::Load(f);
    EXPECT_EQ(f.SSTab1.Tabs(), 2);
    EXPECT_EQ(f.SSTab1.TabCaption(0), "&Totales");
    EXPECT_EQ(f.SSTab1.TabCaption(1), "Carga de &Medios de pago");
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    EXPECT_EQ(f.CmdAceptar.Caption(), "[F2]  Aceptar");
    EXPECT_EQ(f.CmdCancelar.Caption(), "[ESC] Cancelar");
    EXPECT_TRUE(f.CmdCancelar.Cancel());
    EXPECT_FALSE(f.ChkNoPasarACosto.Visible());
    EXPECT_FALSE(f.Frame2.Visible());
    EXPECT_FALSE(f.txtEdit2.Visible());
    EXPECT_FALSE(f.TxtImporteRecargo.Enabled());
    EXPECT_FALSE(f.TxtTot_Descuentos.Locked());
    EXPECT_TRUE(f.TxtTot_Debitos.Locked());
    EXPECT_EQ(f.TxtAnticipo.MaxLength(), 10);
    EXPECT_EQ(f.lblTotales(4).Caption(), "Alicuota IVA Recargo (R.No Insc.)  % ");
    EXPECT_EQ(f.lblTotales(10).Caption(), "TOTAL");
    EXPECT_EQ(f.lblTotales(15).Caption(), "% Dto 5");
    EXPECT_EQ(f.lblTotales(20).Caption(), "Subtotal");
    EXPECT_EQ(f.Label1.Caption(), "Descuentos Múltiples");
    EXPECT_EQ(f.Frame1.Left(), 5740);
    EXPECT_FALSE(f.Frame1.Visible()) << "beyond the narrowed frame";
    EXPECT_EQ(f.FrameTot.Width(), 5795);  // narrowed by the tab handler on a sale
    EXPECT_EQ(f.MSFlexGrid2.Width(), 9255);
    EXPECT_EQ(f.txtFields(12).Container(), &f.FrameTot);
    EXPECT_EQ(f.txtFields(22).Container(), &f.Frame1);
    EXPECT_EQ(f.MSFlexGrid2.ContainerPage(), 1);
}

TEST(FrmMvVentasTotales, PictureOfBothTabs) {
    FrmMvVentasTotales f;
    f.Show();
    ui::doEvents();
    for (int tab : {0, 1}) {
        f.SSTab1.setTab(tab);
        ui::doEvents();
        const QImage imagen = f.widget()->grab().toImage();
        ASSERT_FALSE(imagen.isNull());
        const std::string archivo = vbrt::dataDir() + "/totales_tab" + std::to_string(tab) + ".png";
        EXPECT_TRUE(imagen.save(QString::fromStdString(archivo)));
    }
    ui::Unload(f);
}

}  // namespace
