// frmReparto: the shared instance and the wiring of every event to its handler.
// The handlers live in the files of their concern (see frmReparto.h).
//
// A save lets window events run while it works through the run's list row by
// row, so what the operator does meanwhile is held off here, where the events
// are wired: no command button, list tick, double-click, column sort, popup
// menu or key reaches its handler while mGrabando is set (a tick the operator
// made is put back). The button bar and the window's close guard themselves
// (some commands wait for the save's end); the header fields' focus events and
// the tabs run, since a click into another field or on a tab changes nothing
// the save works on.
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
    // The operator's event, run only while no save is under way.
    auto libre = [this](auto handler) {
        return [this, handler](auto&&... args) {
            if (!mGrabando) handler(args...);
        };
    };
    Load = [this] { Form_Load(); };
    QueryUnload = [this](int& cancel, int modo) { Form_QueryUnload(cancel, modo); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    Resize = [this] { Form_Resize(); };
    // Every key passes here first (the form previews them). While a save runs
    // the bar still hears its shortcuts (it ignores or defers them) and no key
    // goes further: a field's Enter or Tab runs its check, and a scanned
    // voucher code there adds the voucher to the list.
    KeyDown = [this](int& k, int s) {
        if (!mGrabando) return Form_KeyDown(k, s);
        UtilVel1.ProcesaTecla(k);
        k = 0;
    };
    KeyPress = [this](int& k) {
        if (mGrabando)
            k = 0;
        else
            Form_KeyPress(k);
    };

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
    ListView1.ColumnClick = libre([this](ui::ColumnHeader& c) { ListView_ColumnClick(ListView1, c); });
    ListView2.ColumnClick = libre([this](ui::ColumnHeader& c) { ListView_ColumnClick(ListView2, c); });
    ListView1.DblClick = libre([this] { VerComprobanteSeleccionado(); });
    ListView1.MouseUp = libre([this](int b, int s, int x, int y) { ListView1_MouseUp(b, s, x, y); });
    ListView1.ItemCheck = [this](ui::ListItem& item) {
        // The box has already changed under the operator's click: it goes back.
        if (mGrabando)
            item.setChecked(!item.Checked());
        else
            ListView1_ItemCheck(item);
    };
    LstZonaPendiente.DblClick = libre([this] { LstZonaPendiente_DblClick(); });
    SSTab1.Click = [this](int previo) { SSTab1_Click(previo); };

    lstVendedores.KeyPress = libre([this](int& k) { lstVendedores_KeyPress(k); });
    // The form swallows Enter before any control's key press sees it, so the
    // sellers list takes its Enter on the key going down.
    lstVendedores.KeyDown = libre([this](int& k, int s) {
        if (k == ui::vk::Return && s == 0) {
            int enter = 13;
            lstVendedores_KeyPress(enter);
        }
    });
    lstVendedores.MouseDown = libre([this](int b, int s, int x, int y) { lstVendedores_MouseDown(b, s, x, y); });
    SelectALL.Click = libre([this] { SelectALL_Click(); });
    UnSelectAll.Click = libre([this] { UnSelectAll_Click(); });

    CmdCargarCptes.Click = libre([this] { CmdCargarCptes_Click(); });
    CmTodos.Click = libre([this] { CmTodos_Click(); });
    CmdBorrar.Click = libre([this] { CmdBorrar_Click(); });
    cmdFinalizar.Click = libre([this] { cmdFinalizar_Click(); });
    CmdVer.Click = libre([this] { CmdVer_Click(); });
    CmdBuscar.Click = libre([this] { CmdBuscar_Click(); });
    CmdMover.Click = libre([this] { CmdMover_Click(); });
    CmdMoverZona.Click = libre([this] { CmdMoverZona_Click(); });
    CmdPendiente.Click = libre([this] { CmdPendiente_Click(); });
    CmdQuitar.Click = libre([this] { CmdQuitar_Click(); });
    CmdCtaCTe.Click = libre([this] { CmdCtaCTe_Click(); });
    conectaEditor();
}

ui::TextBox& frmReparto::Campo(const std::string& DataField) {
    return txtFields(ui::fieldIndex(txtFields, DataField));
}
