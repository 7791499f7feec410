// frmReparto: the right-button menu of the first voucher list. On an order
// note or a delivery note it offers the suite's order-entry program (change
// the order, make a delivery note of it for this run) and its annulment
// program; the run form starts them and does not wait.
//
// The programs are settings of the installation: the INI file's [Suite] keys
// "ProgramaModificacionPedidos" (order entry; "pedidos" unless set) and
// "ProgramaAnulaciones" (no program unless set: "Opcion no Implementada!").
// The first name of a list is the one started. A value that would add items
// to the peer's command line stops the launch there (MenuExes).
#include "platform/components/archivo_ini.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "runform/FrmMenus.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"

namespace {

std::string programaDelRol(const std::string& rol, const std::string& porDefecto) {
    const std::string valor =
        Zentrax2::gIni().LeeValor(ModGlobal::kArchivoIni, "Suite", "Programa" + rol, porDefecto);
    const auto coma = valor.find(',');
    return vbrt::trim(coma == std::string::npos ? valor : valor.substr(0, coma));
}

}  // namespace

void frmReparto::LanzaProgramaDelRol(const std::string& Rol, const std::string& PorDefecto,
                                     const std::string& Parametro) {
    const std::string programa = programaDelRol(Rol, PorDefecto);
    if (programa.empty()) {
        ui::MsgBox("Opcion no Implementada!", ui::vbInformation);
        return;
    }
    Lanzador("shell:" + programa, Parametro);
}

void frmReparto::ListView1_MouseUp(int Button, int, int, int) {
    if (ListView1.ListItems().Count() == 0) return;
    ui::ListItem* fila = ListView1.SelectedItem();
    if (!fila) return;
    // The type is trimmed in every use: a blank around the code must not
    // leave a delivery note's items enabled nor reach the peer's parameter.
    const std::string tc = vbrt::trim(fila->SubItems(1));
    const std::string cpte = vbrt::trim(fila->SubItems(2));
    if (!vbrt::equalsText(tc, "NP") && !vbrt::equalsText(tc, "RM")) return;
    if (Button != ui::RightButton || !CmTodos.Enabled()) return;
    FrmMenus& menus = FrmMenusForm();
    menus.PRespuesta.clear();
    const bool remito = vbrt::equalsText(tc, "RM");
    menus.mnu_RepartoGenerarRM.setEnabled(!remito);
    menus.mnu_RepartoModificarNP.setEnabled(!remito);
    PopupMenu(menus.mnu_Reparto);
    const std::string r = menus.PRespuesta;
    const std::string viaje = IdReparto();
    if (vbrt::equalsText(r, "Modificar"))
        LanzaProgramaDelRol("ModificacionPedidos", "pedidos", "ModificacionPedidos|" + cpte);
    else if (vbrt::equalsText(r, "Anular"))
        LanzaProgramaDelRol("Anulaciones", "", "V_" + tc + "|" + cpte);
    else if (vbrt::equalsText(r, "GenerarRM"))
        LanzaProgramaDelRol("ModificacionPedidos", "pedidos", "RM|NP" + cpte + viaje);
}

void LanzaMenuExes(const std::string& Programa, const std::string& Parametro, int32_t& IdProceso) {
    ModGlobal::MenuExes(Programa, Parametro, IdProceso);
}
