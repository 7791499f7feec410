// Start-up, the ready mode, unload and resize of the run form.
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <filesystem>

#include "runform/runform_fixture.h"

namespace runformtest {
namespace {

using ArranqueVentana = FormaReparto;

TEST_F(ArranqueVentana, LoadBringsTheProgramUpAndClosingTakesItDown) {
    db = std::make_unique<testsupport::EmbeddedDb>(testsupport::EmbeddedDb::Contents::DemoData);
    vbrt::setCommandLine("@Server=(embedded);@DbName=RIVETEST;@Usuario=DESPACHO;@Caja=2;@ParametroAdicional=   3;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = [this](int codigo) { finPrograma.push_back(codigo); };
    ui::Load(f);
    EXPECT_EQ(f.Caption(), "Rive ro Zudov");
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(ModGlobal::gUNegocio, "3");
    EXPECT_EQ(f.Campo("UNegocio").Text(), "3") << "the start parameter fills the business-unit filter";
    EXPECT_EQ(gConsulta().gConnString, gDB().gConnString);
    EXPECT_EQ(ModGlobal::gCaja, "2");
    auto panel = [&](const char* clave) { return f.sbStatusBar.Panels()(std::string(clave)).Text(); };
    EXPECT_EQ(panel("SERVER"), "Srv: (embedded)");
    EXPECT_EQ(panel("USUARIO"), "Uid: DESPACHO");
    EXPECT_EQ(panel("BASEDEDATOS"), "Db: RIVETEST");
    EXPECT_EQ(panel("CAJA"), "2 CAJA DESPACHO");
    EXPECT_EQ(panel("VERSION").rfind("V.", 0), 0u);
    const int32_t fila = ModGlobal::gIdAcceso;
    ASSERT_GT(fila, 0);
    EXPECT_TRUE(finPrograma.empty());
    ui::Unload(f);
    EXPECT_EQ(finPrograma, std::vector<int>{0}) << "the unload ends the program";
    EXPECT_FALSE(gDB().gOpenFlag) << "after the shared objects were released";
    EXPECT_EQ(db->rows("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NOT NULL AND ID = " + std::to_string(fila)),
              (Filas{{"1"}}));
    EXPECT_EQ(db->rows("SELECT Grupo, Valor FROM TA_CONFIGURACION WHERE Clave = 'TOLM_TC'"), (Filas{{"DATOS", ""}}))
        << "the voucher kinds are saved even when none is chosen";
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(ArranqueVentana, StartsReadyForANewRun) {
    frmReparto& f = arranca();
    EXPECT_TRUE(f.mAlta);
    EXPECT_FALSE(f.mModif);
    EXPECT_FALSE(f.mBaja);
    EXPECT_EQ(f.mTablaActiva, "V_MV_CPTE");
    ASSERT_TRUE(f.mRs);
    // Tab 0 alone, selected; the others hidden and disabled.
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    EXPECT_TRUE(f.SSTab1.TabVisible(0));
    for (int t = 1; t <= 4; ++t) {
        EXPECT_FALSE(f.SSTab1.TabVisible(t)) << t;
        EXPECT_FALSE(f.SSTab1.TabEnabled(t)) << t;
    }
    // The proposed run: the demo book of "VJ" is at 2, run 1 is saved.
    EXPECT_EQ(f.Campo("SUCURSAL").Text(), "0001");
    EXPECT_EQ(f.Campo("NUMERO").Text().size(), 8u);
    EXPECT_GT(std::stoi(f.Campo("NUMERO").Text()), 1);
    EXPECT_EQ(f.Campo("LETRA").Text(), "X");
    // Ready: NUEVO and CERRAR; saving, cancelling, deleting and the report wait.
    const bool esperado[] = {false, true, false, true, true, false, false, true};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(f.UtilVel1.BotonHabilitado(n), esperado[n - 1]) << "flag " << n;
    EXPECT_EQ(f.ListView1.ListItems().Count(), 0);
    EXPECT_EQ(f.ListView1.ColumnHeaders().Count(), 15);
    EXPECT_TRUE(f.ListView1.Checkboxes());
    EXPECT_GT(f.LstZonaPendiente.ListItems().Count(), 0);
    EXPECT_EQ(std::to_string(f.lstVendedores.ListCount()), db->rows("SELECT COUNT(*) FROM V_TA_VENDEDORES")[0][0]);
    EXPECT_EQ(f.lstVendedores.List(0), "1 - Lucia Ferreyra" + std::string(100, ' ') + "   1");
    EXPECT_EQ(f.lstVendedores.SelCount(), 0);
    for (ui::Label* l : {&f.lblCapKG, &f.lblCapM3, &f.lblDifKg, &f.lblDifM3}) EXPECT_EQ(l->Caption(), "0.00");
    EXPECT_EQ(f.lblDifKg.BackColor(), 0u);
    EXPECT_EQ(f.CmTodos.Caption(), "Marcar");
    EXPECT_EQ(f.CmdBorrar.Caption(), "Desmarcar");
    EXPECT_EQ(f.LblDescVehiculo.Caption(), "...");
    EXPECT_FALSE(f.FrmEnc.Enabled());
    EXPECT_TRUE(op.shown.empty());
}

// The order-note variant follows "TransporteCombustibles" = "SI" in any case.
TEST_F(ArranqueVentana, TheOrderNoteVariantFollowsItsKey) {
    struct Caso {
        const char* valor;  // nullptr: key missing
        bool variante;
    };
    const Caso casos[] = {{"SI", true}, {"si", true}, {"Si", true}, {"NO", false}, {"S", false}, {nullptr, false}};
    for (const auto& c : casos) {
        std::string filas = "DELETE FROM TA_CONFIGURACION WHERE Clave = 'TRANSPORTECOMBUSTIBLES'\n";
        if (c.valor)
            filas += std::string("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES "
                                 "('DATOS', 'TRANSPORTECOMBUSTIBLES', '") +
                     c.valor + "', 0)\n";
        frmReparto& f = arranca(filas);
        SCOPED_TRACE(c.valor ? c.valor : "(missing)");
        EXPECT_EQ(f.mTransporteCombustibles, c.variante);
        EXPECT_EQ(f.FrmHelp.Visible(), c.variante);
        EXPECT_EQ(f.cboTCs.Visible(), c.variante);
        EXPECT_EQ(f.cmdFinalizar.Visible(), c.variante);
        EXPECT_EQ(f.cboTCs.ListCount(), 2);
        EXPECT_EQ(f.cboTCs.List(0), "Notas de Pedido");
        EXPECT_EQ(f.cboTCs.List(1), "Otros Comprobantes");
        EXPECT_EQ(f.cboTCs.ListIndex(), 0);
        LiberaFrmReparto();
        LiberaGDB();
        LiberaGDBEstadisticas();
    }
}

TEST_F(ArranqueVentana, ResizeKeepsTheStackAndSkipsImpossibleSizes) {
    frmReparto& f = arranca();
    // At the design size the layout is the design's: the tab control ends one
    // pixel above the totals, which sit above the status bar.
    f.setHeight(f.Height() + 15);
    f.setHeight(f.Height() - 15);
    EXPECT_EQ(f.SSTab1.Width(), 12525);
    EXPECT_EQ(f.ListView1.Width(), 12425);
    EXPECT_EQ(f.SSTab1.Height(), 3060);
    EXPECT_EQ(f.ListView1.Height(), 2100);
    EXPECT_EQ(f.Frame3.Top(), 6345);
    EXPECT_EQ(f.sbStatusBar.Top(), 7200);
    // Narrower: the tab control and its lists follow the client area's width.
    const int alto = f.ScaleHeight();
    f.setWidth(800);
    EXPECT_EQ(f.ScaleWidth(), 800 - ui::Form::FrameWidth);
    EXPECT_EQ(f.SSTab1.Width(), f.ScaleWidth() - 90);
    EXPECT_EQ(f.ListView1.Width(), f.SSTab1.Width() - 100);
    EXPECT_EQ(f.ListView2.Width(), f.SSTab1.Width() - 100);
    EXPECT_EQ(f.PicMsg.Width(), f.ScaleWidth() - 120);
    EXPECT_EQ(f.Frame3.Top(), alto - 1110);
    // Taller: the tab control and the lists take the height, the totals stay at the bottom.
    f.setHeight(f.Height() + 3000);
    EXPECT_EQ(f.Frame3.Top(), alto + 3000 - 1110);
    EXPECT_EQ(f.SSTab1.Height(), 3060 + 3000);
    EXPECT_EQ(f.ListView1.Height(), 2100 + 3000);
    EXPECT_EQ(f.ListView2.Height(), 2580 + 3000);
    EXPECT_EQ(f.sbStatusBar.Top(), alto + 3000 - f.sbStatusBar.Height());
    // Too low for the tab control: its height and the list's are skipped, the frame still moves.
    const int tabAlto = f.SSTab1.Height();
    f.setHeight(3000);
    EXPECT_EQ(f.SSTab1.Height(), tabAlto);
    EXPECT_EQ(f.Frame3.Top(), 3000 - ui::Form::FrameHeight - 1110);
}

// The dispatcher's road: the program starts on the demo day and shows its
// screen, empty list, zones, proposed run number, focus on the driver filter.
TEST_F(ArranqueVentana, ScenarioTheDispatchersScreenOnTheDemoDay) {
    frmReparto& f = arranca({}, true);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.ActiveControl(), &f.Campo("CHOFER_Desde"));
    EXPECT_EQ(f.Campo("CHOFER_Desde").BackColor(), 0xFFFF00u);
    EXPECT_EQ(f.ListView1.ListItems().Count(), 0);
    EXPECT_EQ(f.Campo("LETRA").Text(), "X");
    EXPECT_EQ(f.LstZonaPendiente.ListItems().Count(), 12) << "the demo day's twelve zones";
    const auto carpeta = std::filesystem::path(RIVE_TEST_DATA_DIR).parent_path().parent_path().parent_path() /
                         "build" / "screenshots";
    std::filesystem::create_directories(carpeta);
    const QPixmap foto = f.widget()->grab();
    EXPECT_FALSE(foto.isNull());
    foto.save(QString::fromStdString((carpeta / "frmReparto_demo.png").string()));
    EXPECT_TRUE(op.shown.empty());
}

}  // namespace
}  // namespace runformtest
