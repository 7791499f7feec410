// The popup-menu holder and the voucher list's right-button menu, which
// starts the suite's order-entry and annulment programs.
#include <filesystem>
#include <fstream>

#include "runform/FrmMenus.h"
#include "runform/runform_fixture.h"

namespace runformtest {
namespace {

TEST(Menus, ItemsStoreTheirCodesAsTheTableSays) {
    // Each case presets PRespuesta with antes so the test can tell whether the item's handler
    // wrote it: "x" turning into "" shows a write, and "x" staying "x" shows there was no handler.
    ui::ScriptedAnswerer op;
    FrmMenus& m = FrmMenusForm();
    struct Caso {
        std::string item, antes, despues;
    } casos[] = {
        {"mnu_RepartoModificarNP", "", "Modificar"},
        {"mnu_RepartoAnularNP", "", "Anular"},
        {"mnu_RepartoGenerarRM", "", "GenerarRM"},
        {"mnu_RepartoCancelar", "x", ""},
        {"MNU_EmergenteIV_Cancelar", "x", "x"},  // no handler
        {"MNU_EmergenteXXVI_Cancelar", "", "Cancelar"},
        {"mnu_emergenteXXXII_Cancelar", "", "NP_Cancelar"},
        {"MNU_EmergenteVIAnulBActual", "", "AnularActual"},
        {"MNU_EmergenteVIIDescartarEsta", "", "AnularActual"},
        {"MNU_View_Icono_Pequeno", "", "IconosPequeños"},
        {"MENU_EMERGENTE_CONSULTA_SALDOS_DETALLE_CPTES", "", "ACCESO_A_COMPROBANTES"},
    };
    for (const auto& c : casos) {
        ui::Menu* item = m.Menu(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        m.PRespuesta = c.antes;
        // Items without a Click handler are skipped rather than called.
        if (item->Click) item->Click();
        EXPECT_EQ(m.PRespuesta, c.despues) << c.item;
    }
    ui::Menu* aprobar = m.Menu("MNU_EmergenteVIAprobar");
    aprobar->Click();
    EXPECT_TRUE(aprobar->Checked());
    ui::Menu* tecnico = m.Menu("MNU_EmergenteIII_Tecnicos");
    // The technician item answers with its caption trimmed: "  PEREZ " gives PEREZ.
    tecnico->setCaption("  PEREZ ");
    tecnico->Click();
    EXPECT_EQ(m.PRespuesta, "PEREZ");
    ui::Menu* menu = m.Menu("MNU_EmergenteXIMenu");
    // This item answers with its Tag, not its caption.
    menu->setTag("Ventas");
    menu->Click();
    EXPECT_EQ(m.PRespuesta, "Ventas");
    EXPECT_EQ(m.Menus().size(), 37u);
    EXPECT_EQ(m.mnu_Reparto.Caption(), "EmergenteReparto");
    LiberaFrmMenus();
}

TEST(Menus, ADismissedMenuLeavesTheAnswerEmpty) {
    ui::ScriptedAnswerer op;
    FrmMenus& m = FrmMenusForm();
    m.PRespuesta.clear();
    // Scripts a dismissal: the popup closes with no choice, so PRespuesta keeps the empty value
    // set just before.
    op.menu("");
    m.PopupMenu(m.mnu_Reparto);
    EXPECT_TRUE(op.done());
    EXPECT_EQ(m.PRespuesta, "");
    LiberaFrmMenus();
}

class MenuLista : public FormaReparto {
protected:
    // Frees the menus form after each test so the form and its answer do not carry over into the
    // next test.
    ~MenuLista() override { LiberaFrmMenus(); }

    // The run form with an order note, a delivery note and an invoice listed,
    // run 0001-00000057-X in the header; launches are recorded, not made.
    frmReparto& preparada(const std::string& ini = {}) {
        frmReparto& f = arranca(varianteNotasPedido(), true);
        // The optional text is written as KR552ts.INI in the database folder, where the form looks
        // for program settings.
        if (!ini.empty()) std::ofstream(std::filesystem::path(db->folder()) / "KR552ts.INI") << ini;
        // Replaces the real launcher so that each launch is recorded as "program|arguments" and
        // nothing is started.
        f.Lanzador = [this](const std::string& p, const std::string& a) { lanzados.push_back(p + "|" + a); };
        f.CargarList1(comprobante("NP", "000400000001X"));
        f.CargarList1(comprobante("RM", "000100000009R"));
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset("SELECT * FROM V_MV_CPTE WHERE TC = 'FC'", rs);
        f.CargarList1(rs);
        // These header fields feed the Generar Remito parameter: sucursal 1 and number 57 appear
        // as 0001 and 00000057 after the X voucher id.
        f.Campo("SUCURSAL").setText("1");
        f.Campo("NUMERO").setText("57");
        f.Campo("LETRA").setText("X");
        return f;
    }
    // The operator right-clicks (or clicks with `boton`) row i of the list.
    void clic(frmReparto& f, int fila, int boton = ui::RightButton) {
        f.ListView1.setSelectedItem(&f.ListView1.ListItems()(fila));
        f.ListView1.MouseUp(boton, 0, 10, 10);
    }
    // Returns the first row whose trimmed type equals tc; on a miss it records a failure and
    // returns row 1 so the test can continue.
    int fila(frmReparto& f, const std::string& tc) {
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i)
            if (vbrt::trim(f.ListView1.ListItems()(i).SubItems(1)) == tc) return i;
        ADD_FAILURE() << "no row " << tc;
        return 1;
    }
    std::vector<std::string> lanzados;
};

TEST_F(MenuLista, EachChoiceStartsItsProgramWithItsParameter) {
    // The setting lists "anulador.exe, anulador2", and the expected launches use only the first
    // entry, anulador.exe.
    frmReparto& f = preparada("[Suite]\nProgramaAnulaciones=anulador.exe, anulador2\n");
    struct Caso {
        std::string tc, item, lanzado;
    } casos[] = {
        {"NP", "Modificar Pedido", "shell:pedidos|ModificacionPedidos|000400000001X"},
        {"NP", "Generar Remito", "shell:pedidos|RM|NP000400000001X000100000057X"},
        {"NP", "Anular Comprobante", "shell:anulador.exe|V_NP|000400000001X"},
        {"RM", "Anular Comprobante", "shell:anulador.exe|V_RM|000100000009R"},
    };
    for (const auto& c : casos) {
        lanzados.clear();
        op.menu(c.item);
        clic(f, fila(f, c.tc));
        EXPECT_TRUE(op.done()) << c.item;
        EXPECT_EQ(lanzados, std::vector<std::string>{c.lanzado}) << c.item;
    }
}

TEST_F(MenuLista, ADeliveryNoteDisablesTheOrderItemsUntilAnOrderNoteIsClicked) {
    frmReparto& f = preparada();
    FrmMenus& m = FrmMenusForm();
    // The first popup is dismissed; it is opened only so the enabled state of the items can be
    // read.
    op.menu("");
    // On a delivery note both order-note items are disabled and only annulment stays enabled;
    // clicking the order note re-enables them.
    clic(f, fila(f, "RM"));
    EXPECT_FALSE(m.mnu_RepartoModificarNP.Enabled());
    EXPECT_FALSE(m.mnu_RepartoGenerarRM.Enabled());
    EXPECT_TRUE(m.mnu_RepartoAnularNP.Enabled());
    op.menu("Cancelar");
    clic(f, fila(f, "NP"));
    EXPECT_TRUE(m.mnu_RepartoModificarNP.Enabled());
    EXPECT_TRUE(m.mnu_RepartoGenerarRM.Enabled());
    EXPECT_TRUE(lanzados.empty()) << "Cancelar and a dismissed menu start nothing";
}

TEST_F(MenuLista, NoMenuOnOtherTypesLeftClicksOrAFinishedRun) {
    frmReparto& f = preparada();
    // Three clicks must each leave no menu: a row of type FC, a left-button click, and a
    // right-click once CmTodos is disabled.
    clic(f, fila(f, "FC"));
    clic(f, fila(f, "NP"), ui::LeftButton);
    f.CmTodos.setEnabled(false);
    clic(f, fila(f, "NP"));
    EXPECT_TRUE(op.shown.empty());
    EXPECT_TRUE(lanzados.empty());
}

TEST_F(MenuLista, ARoleWithoutProgramIsNotImplemented) {
    frmReparto& f = preparada();
    // Without an ini file no annulment program is configured, so choosing Anular shows a message,
    // answered OK, and launches nothing.
    op.menu("Anular Comprobante").answer(ui::vbOK);
    clic(f, fila(f, "NP"));
    EXPECT_TRUE(op.done());
    EXPECT_EQ(op.shown.back().prompt, "Opcion no Implementada!");
    EXPECT_TRUE(lanzados.empty());
}

}  // namespace
}  // namespace runformtest
