// frmReparto: ticking and unticking the voucher lists as a whole. The two
// dual buttons always work on the first list, whatever tab is shown; with the
// captions the order-note variant gives them ("Insertar", "Quitar") they
// attach and release order notes instead. Nothing here writes to the database.
// Row counters are plain ints: a list is not limited to 32767 rows.
#include "platform/ui/answerer.h"
#include "runform/frmReparto.h"

namespace {

void marcaLista(ui::ListView& lv, bool marcar) {
    auto& filas = lv.ListItems();
    for (int i = 1; i <= filas.Count(); ++i) filas(i).setChecked(marcar);
}

}  // namespace

void frmReparto::CmTodos_Click() {
    if (ui::equalsNoCase(CmTodos.Caption(), "Marcar")) {
        marcaLista(ListView1, true);
        ObtenerSeleccionados(ListView1);
    } else {
        InsertarNP();
    }
}

void frmReparto::CmdBorrar_Click() {
    if (ui::equalsNoCase(CmdBorrar.Caption(), "Desmarcar")) {
        marcaLista(ListView1, false);
        ObtenerSeleccionados(ListView1);
    } else {
        QuitarNP();
    }
}

void frmReparto::MarcarTodos() {
    switch (SSTab1.Tab()) {
    case 0: marcaLista(ListView1, true); break;
    case 1: marcaLista(ListView2, true); break;
    case 2:
        for (int i = 0; i < LstCpte.ListCount(); ++i) LstCpte.setSelected(i, true);
        break;
    default: break;
    }
}

void frmReparto::DesmarcarTodos() {
    switch (SSTab1.Tab()) {
    case 0: marcaLista(ListView1, false); break;
    case 1:
        // Unticked delivered vouchers lose their delivery date at the next save.
        if (ListView2.ListItems().Count() == 0) return;
        if (ui::MsgBox("Esta seguro que desea quitarle la fecha de Entrega de los comprobantes seleccionados?",
                       ui::vbQuestion + ui::vbYesNo, "Atención") == ui::vbYes)
            marcaLista(ListView2, false);
        break;
    case 2:
        for (int i = 0; i < LstCpte.ListCount(); ++i) LstCpte.setSelected(i, false);
        break;
    default: break;
    }
}
