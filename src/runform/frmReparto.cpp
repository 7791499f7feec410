// frmReparto: the shared instance and the wiring of every event to its handler.
// The handlers live in the files of their concern (see frmReparto.h).
#include "runform/frmReparto.h"

#include "vouchergrids/ClsCmnCptes.h"

namespace {
ui::DefaultInstance<frmReparto> gInstancia;
}  // namespace

frmReparto& FrmReparto() { return gInstancia(); }
void LiberaFrmReparto() { gInstancia.release(); }

frmReparto::frmReparto() : Form("frmReparto") {
    conectaEventos();
}

frmReparto::~frmReparto() {
    // The header fields go before the window: a focus moving while they are
    // destroyed must not reach their handlers. A form unloaded already has no
    // window, and reaching its fields would load it again (its Load connects
    // and reads) on its way out.
    if (Loaded())
        txtFields.forEach([](ui::TextBox& t) {
            t.GotFocus = nullptr;
            t.LostFocus = nullptr;
        });
    desconectaEditor();
}

void frmReparto::conectaEventos() {
    Load = [this] { Form_Load(); };
    QueryUnload = [this](int& cancel, int modo) { Form_QueryUnload(cancel, modo); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    Resize = [this] { Form_Resize(); };
    KeyDown = [this](int& k, int s) { Form_KeyDown(k, s); };
    KeyPress = [this](int& k) { Form_KeyPress(k); };

    txtFields.Created = [this](ui::TextBox& t) {
        const int i = t.Index();
        t.GotFocus = [this, i] { txtFields_GotFocus(i); };
        t.LostFocus = [this, i] { txtFields_LostFocus(i); };
        t.KeyDown = [this, i](int& k, int s) { txtFields_KeyDown(i, k, s); };
        t.KeyPress = [this, i](int& k) { txtFields_KeyPress(i, k); };
    };

    UtilVel1.ButtonClick = [this](std::string& key) { UtilVel1_ButtonClick(key); };

    // Neither list lets the operator type over a row's text.
    ListView1.BeforeLabelEdit = [](bool& cancel) { cancel = true; };
    ListView1.AfterLabelEdit = [](bool& cancel, std::string&) { cancel = true; };
    ListView2.BeforeLabelEdit = [](bool& cancel) { cancel = true; };
    ListView2.AfterLabelEdit = [](bool& cancel, std::string&) { cancel = true; };
    ListView1.ColumnClick = [this](ui::ColumnHeader& c) { ListView_ColumnClick(ListView1, c); };
    ListView2.ColumnClick = [this](ui::ColumnHeader& c) { ListView_ColumnClick(ListView2, c); };
    ListView1.DblClick = [this] { VerComprobanteSeleccionado(); };
    ListView1.MouseUp = [this](int b, int s, int x, int y) { ListView1_MouseUp(b, s, x, y); };
    ListView1.ItemCheck = [this](ui::ListItem& item) { ListView1_ItemCheck(item); };
    LstZonaPendiente.DblClick = [this] { LstZonaPendiente_DblClick(); };
    SSTab1.Click = [this](int previo) { SSTab1_Click(previo); };

    lstVendedores.KeyPress = [this](int& k) { lstVendedores_KeyPress(k); };
    // The form swallows Enter before any control's key press sees it, so the
    // sellers list takes its Enter on the key going down.
    lstVendedores.KeyDown = [this](int& k, int s) {
        if (k == ui::vk::Return && s == 0) {
            int enter = 13;
            lstVendedores_KeyPress(enter);
        }
    };
    lstVendedores.MouseDown = [this](int b, int s, int x, int y) { lstVendedores_MouseDown(b, s, x, y); };
    SelectALL.Click = [this] { SelectALL_Click(); };
    UnSelectAll.Click = [this] { UnSelectAll_Click(); };

    CmdCargarCptes.Click = [this] { CmdCargarCptes_Click(); };
    CmTodos.Click = [this] { CmTodos_Click(); };
    CmdBorrar.Click = [this] { CmdBorrar_Click(); };
    cmdFinalizar.Click = [this] { cmdFinalizar_Click(); };
    CmdVer.Click = [this] { CmdVer_Click(); };
    CmdBuscar.Click = [this] { CmdBuscar_Click(); };
    CmdMover.Click = [this] { CmdMover_Click(); };
    CmdMoverZona.Click = [this] { CmdMoverZona_Click(); };
    CmdPendiente.Click = [this] { CmdPendiente_Click(); };
    CmdQuitar.Click = [this] { CmdQuitar_Click(); };
    CmdCtaCTe.Click = [this] { CmdCtaCTe_Click(); };
    conectaEditor();
}

ui::TextBox& frmReparto::Campo(const std::string& DataField) {
    return txtFields(ui::fieldIndex(txtFields, DataField));
}
