// FrmMenus: the menus of the holder as one table, one line per menu control:
//   parent|name|kind|code
// parent empty: a top-level menu (its caption is never displayed); kinds:
//   M  a menu or submenu          F  stores the code
//   S  stores the code, then hides   N  no handler: stores nothing
//   C  checks itself, stores the code
//   T  element 0 of an array: stores the chosen element's Tag
//   R  element 0 of an array: stores its trimmed caption, then hides
#include "runform/FrmMenus.h"

#include <sstream>

#include "platform/runtime/text.h"
#include "platform/ui/form.h"

namespace {

// Each line is parsed by the constructor below, so a parent must come before its children, because
// the lookup by parent name only sees the controls already made. The table also uses kind H, which
// stores nothing and then hides. An F or S item with an empty code stores "" over PRespuesta,
// whereas an N item leaves it as it was.
const char* const kMenus = R"(|mnu_Emergente|M|Emergente
mnu_Emergente|MNU_Emergente_Eliminar|S|Eliminar
mnu_Emergente|MNU_Emergente_Ejecutar|S|Ejecutar
mnu_Emergente|MNU_Emergente_Cancelar|S|
|MNU_EmergenteII|M|EmergenteII
MNU_EmergenteII|MNU_EmergenteII_Consultar|S|Consultar
MNU_EmergenteII|MNU_EmergenteII_Reimprimir|S|Reimprimir
MNU_EmergenteII|MNU_EmergenteII_Cancelar|H|
|MNU_EmergenteIII|M|EmergenteIII
MNU_EmergenteIII|MNU_EmergenteIII_Tecnicos|R|(Tecnico)
MNU_EmergenteIII|MNU_EmergenteIII_Cancelar|S|
|MNU_EmergenteIV|M|EmergenteIV
MNU_EmergenteIV|MNU_EmergenteIV_Editar|F|EditarSolicitud
MNU_EmergenteIV|MNU_EmergenteIV_Cancelar|N|
|MNU_EmergenteV|M|EmergenteV
MNU_EmergenteV|Mnu_EmergenteV_Citar|F|Citar
MNU_EmergenteV|Mnu_EmergenteV_SeleccionarTodo|F|seleccionar_todas
MNU_EmergenteV|Mnu_EmergenteV_QuitarTodo|F|deseleccionar_todas
MNU_EmergenteV|Mnu_EmergenteV_EditarPostulante|F|Editar_Postulante
MNU_EmergenteV|Mnu_EmergenteV_EliminarBusqueda|F|EliminarResultadoBusqueda
MNU_EmergenteV|Mnu_EmergenteV_Cancelar|F|
|MNU_EmergenteVI|M|EmergenteVI
MNU_EmergenteVI|MNU_EmergenteVIAprobar|C|Aprobar
MNU_EmergenteVI|MNU_CitarEvaluar|F|CitarEvaluar
MNU_EmergenteVI|MNU_EmergenteVIAnulBActual|F|AnularActual
MNU_EmergenteVI|MNU_EmergenteVIAnulTodaslasB|F|AnularTodas
MNU_EmergenteVI|MNU_EmergenteVIEditaPostulante|F|EditaFichaPostulante
MNU_EmergenteVI|MNU_EmergenteVICAncelar|N|
|MNU_EmergenteVII|M|EmergenteVII
MNU_EmergenteVII|MNU_EmergenteVII_Presentar|F|PresentarAlCliente
MNU_EmergenteVII|MNU_EmergenteVII_Contratar|C|Contratar
MNU_EmergenteVII|MNU_EmergenteVIIDescartarEsta|F|AnularActual
MNU_EmergenteVII|MNU_EmergenteVIIDescartarTodas|F|AnularTodas
MNU_EmergenteVII|MNU_EmergenteVIIVerEntrevistas|F|VerEntrevistas
MNU_EmergenteVII|MNU_EmergenteVIIVerEvaluaciones|F|VerEvaluaciones
MNU_EmergenteVII|MNU_VerEntrevistasEvaluaciones|F|VerEntrevistasEvaluaciones
MNU_EmergenteVII|MNU_EmergenteVCancelar|N|
|MNU_EmergenteVIII|M|EmergenteVIII
MNU_EmergenteVIII|MNU_EmergenteVIIIBuscar|F|Buscar
MNU_EmergenteVIII|MNU_EmergenteVIIIAbrirArchivo|F|Abrir
MNU_EmergenteVIII|MNU_EmergenteVIIICancelar|F|
|MNU_EmergenteIX|M|EmergenteIX
MNU_EmergenteIX|MNU_EmergenteIX_EliminarEntrevista|F|EliminarEntrevista
MNU_EmergenteIX|MNU_EmergenteIX_EliminarEvaluacion|F|EliminarEvaluacion
MNU_EmergenteIX|MNU_EmergenteIX_Cancelar|F|
|mnu_EmergenteX|M|EmergenteX
mnu_EmergenteX|MNU_EmergenteX_Eliminar|F|Eliminar
mnu_EmergenteX|MNU_EmergenteX_Cancelar|N|
|MNU_EmergenteXI|M|EmergenteXI
MNU_EmergenteXI|MNU_EmergenteXIEliminarMenu|M|Eliminar Menu
MNU_EmergenteXIEliminarMenu|MNU_EmergenteXIMenu|T|(Menu)
MNU_EmergenteXI|MNU_EmergenteXI_EliminarTodos|F|EliminarTodos
MNU_EmergenteXI|MNU_EmergenteXICancelar|F|
|MNU_EmergenteXII|M|EmergenteXII
MNU_EmergenteXII|EmergenteXII_EditarOrden|F|EditarOrden
MNU_EmergenteXII|EmergenteXII_FinalizarOrden|F|FinalizarOrden
MNU_EmergenteXII|EmergenteXII_NuevaOrden|F|NuevaOrden
MNU_EmergenteXII|EmergenteXII_CargarTareaDiaria|F|CargarTareasDiarias
MNU_EmergenteXII|EmergenteXII_CambiarFechas|F|CambiarFechas
MNU_EmergenteXII|EmergenteXII_CambiarCronograma|F|CambiarCronograma
MNU_EmergenteXII|EmergenteXII_CambiarOrigen|F|CambiarOrigen
MNU_EmergenteXII|EmergenteXII_CambiarEstado|F|CambiarEstado
MNU_EmergenteXII|EmergenteXII_HistorialEstados|F|HistorialEstados
MNU_EmergenteXII|EmergenteXII_Eliminar|F|EliminarOrdenes
MNU_EmergenteXII|EmergenteXII_SeleccionarTodas|F|SeleccionarTodas
MNU_EmergenteXII|EmergenteXII_Cancelar|F|
|MNU_EmergenteXIII|M|EmergenteXIII
MNU_EmergenteXIII|Mnu_Campos|M|Campos
Mnu_Campos|Mnu_Campo|T|...
MNU_EmergenteXIII|MNU_Operadores|M|Operadores
MNU_Operadores|MNU_Operador|T|...
MNU_EmergenteXIII|MNU_OperadoresLogicos|M|Operadores Logicos
MNU_OperadoresLogicos|MNU_OperadorLogico|T|...
MNU_EmergenteXIII|MNU_EmergenteXIII_Cancelar|F|
|MNU_EmergenteXIV|M|EmergenteXIV
MNU_EmergenteXIV|MNU_EmergenteXIV_Agenda|F|Agenda
MNU_EmergenteXIV|MNU_EmergenteXIV_Propiedades|F|Propiedades
MNU_EmergenteXIV|MNU_EmergenteXIV_Sistema|F|Sistema
MNU_EmergenteXIV|MNU_EmergenteXIV_Red|F|Red
MNU_EmergenteXIV|MNU_EmergenteXIV_VelmoraUpdate|F|VelmoraUpdate
MNU_EmergenteXIV|MNU_EmergenteXIV_Apagar|F|Apagar
MNU_EmergenteXIV|MNU_EmergenteXIV_Cancelar|N|
|MNU_EmergenteXV|M|EmergenteXV
MNU_EmergenteXV|Vistas|M|Vistas
Vistas|MNU_View_Icono|F|Iconos
Vistas|MNU_View_Icono_Pequeno|F|IconosPequeños
Vistas|MNU_View_Lista|F|Lista
Vistas|MNU_View_Reporte|F|Reporte
|MNU_Emergente_XVI|M|EmergenteXVI
MNU_Emergente_XVI|MNU_InsertaVentanaPersonalizada|F|Insertar
MNU_Emergente_XVI|MNU_EliminaVentanaPersonalizada|M|Eliminar Ventana
MNU_EliminaVentanaPersonalizada|MNU_VentanaPersonalizada|T|(Vacio...)
MNU_Emergente_XVI|MNU_EmergenteXVI_Cancelar|F|
|MNU_Emergente_XV|M|Emergente_XV
MNU_Emergente_XV|MNU_Emergente_XV_VerDetalle|F|VerDetalle
MNU_Emergente_XV|MNU_Emergente_XV_VerAsiento|F|VerAsiento
MNU_Emergente_XV|MNU_Emergente_XV_Cancelar|F|
|MNU_EmergenteXViIIi|M|EmergenteXVIII
MNU_EmergenteXViIIi|MNU_EmergenteXViII_LetraDefault|F|EstablecerDefault
MNU_EmergenteXViIIi|EmergenteXVIiI_Cancelar|N|
|MNU_EmergenteXXV|M|EmergenteXXV
MNU_EmergenteXXV|MNU_EmergenteXXV_Depositar|F|Depositar
MNU_EmergenteXXV|MNU_EmergenteXXV_Cancelar|F|
|MNU_EmergenteXXVI|M|EmergenteXXVI
MNU_EmergenteXXVI|MNU_EmergenteXXVI_Editar|F|Editar
MNU_EmergenteXXVI|MNU_EmergenteXXVI_Cancelar|F|Cancelar
|MNU_EmergenteXXVIII|M|EmergenteXXVIII
MNU_EmergenteXXVIII|MNU_EmergenteXXVIICambiaImporte|F|CambiarImporte
MNU_EmergenteXXVIII|MNU_EmergenteXXVIICancelar|F|
|MNU_EmergenteXXIX|M|EmergenteXXIX
MNU_EmergenteXXIX|MNU_EmergenteXXIXReimprimir|F|Reimprimir
MNU_EmergenteXXIX|MNU_EmergenteXXIXEditarParte|F|EditarParte
MNU_EmergenteXXIX|MNU_EmergenteXXIXCancelar|F|
|mnu_EmergenteXXXI|M|EmergenteXXXI
mnu_EmergenteXXXI|MNU_EmergenteXXXIAsiento|N|
mnu_EmergenteXXXI|MNU_EmergenteXXXIRechazar|N|
mnu_EmergenteXXXI|MNU_EmergenteXXXICancelar|N|
|mnu_EmergenteXXX|M|EmergenteXXX
mnu_EmergenteXXX|MNU_EmergenteXXX_NoInformado|F|cambiar
mnu_EmergenteXXX|MNU_EmergenteXXX_Cancelar|N|
|mnu_emergenteXXXII|M|EmergenteXXXII
mnu_emergenteXXXII|mnu_emergenteXXXII_Finalizar|F|NP_Finalizar
mnu_emergenteXXXII|mnu_emergenteXXXII_Nueva|F|NP_Nueva
mnu_emergenteXXXII|mnu_emergenteXXXII_Cancelar|F|NP_Cancelar
|mnu_emergenteXXXIII|M|EmergenteXXXIII
mnu_emergenteXXXIII|mnu_emergenteXXXIII_Finalizar|F|FinalizarTarea
mnu_emergenteXXXIII|mnu_emergenteXXXIII_Insertar|F|Insertar
mnu_emergenteXXXIII|mnu_emergenteXXXIII_Editar|F|Editar
mnu_emergenteXXXIII|mnu_emergenteXXXIII_Usuario|F|CambiaTecnico
mnu_emergenteXXXIII|mnu_emergenteXXXIII_Imprimir|F|Imprimir
mnu_emergenteXXXIII|Mnu_emergenteXXXIII_Cargar|F|CargarTareasDiarias
mnu_emergenteXXXIII|mnu_emergenteXXXIII_CambiarEstado|F|CambiarEstado
mnu_emergenteXXXIII|mnu_emergenteXXXIII_VerHistorial|F|HistorialEstados
mnu_emergenteXXXIII|mnu_emergenteXXXIII_Cancelar|N|
|mnu_EmergenteXXXIV|M|EmergenteXXXIV
mnu_EmergenteXXXIV|mnu_EmergenteXXXIV_ArtSustituto|F|ArtSustituto
mnu_EmergenteXXXIV|mnu_EmergenteXXXIV_Cancelar|F|
|mnu_EmergenteXXXIIV|M|EmergenteXXXIIV
mnu_EmergenteXXXIIV|mnu_EmergenteXXXIIV_Nuevo|F|Nuevo
mnu_EmergenteXXXIIV|mnu_EmergenteXXXIIV_Edit|F|Edit
mnu_EmergenteXXXIIV|mnu_EmergenteXXXIIV_ConvertirTarea|F|ConvertirTarea
mnu_EmergenteXXXIIV|mnu_EmergenteXXXIIV_Cancelar|F|
|mnu_EmergenteZ1|M|EmergenteZ1
mnu_EmergenteZ1|mnu_EmergenteZ1_MarcarSel|F|MarCarSel
mnu_EmergenteZ1|mnu_EmergenteZ1_QuitarSel|F|QuitarSel
mnu_EmergenteZ1|mnu_EmergenteZ1_VerAsiento|F|VerComprobante
mnu_EmergenteZ1|mnu_EmergenteZ1_Cancelar|F|Cancelar
|mnuDrumelI|M|DrumelI
mnuDrumelI|mnu_DrumelCopiarA|F|CopiarA
mnuDrumelI|mnu_DrumelICancelar|F|Cancelar
|mnuEmergenteConcBancarias|M|EmergenteConcBancarias
mnuEmergenteConcBancarias|mnuConcCargarAsiento|F|Cargar
mnuEmergenteConcBancarias|mnuConcVerAsiento|F|VerAsiento
mnuEmergenteConcBancarias|mnuConcExportar|F|Exportar
mnuEmergenteConcBancarias|mnu_ConcCancelar|F|
|mnuBrondik|M|Brondik
mnuBrondik|mnu_ImprimirComanda|F|ImprimirComanda
mnuBrondik|mnuCerrarMesa|F|Cerrar
mnuBrondik|mnu_CobrarMesa|F|Cobrar
mnuBrondik|mnu_Reservar|F|Reservar
mnuBrondik|mnu_CancelarReservar|F|CancelarReserva
mnuBrondik|mnu_UnificarMesa|F|Unificar
mnuBrondik|mnu_CambiarMesa|F|CambiarMesa
mnuBrondik|mnuCancelar|F|
|MNU_CRM|M|CRM
MNU_CRM|MNU_CRM_Reimpresion|F|Reimpresion
MNU_CRM|MNU_CRM_Cancelar_Click|F|
|MENU_EMERGENTE_CONSULTA_SALDOS|M|EmergenteConsultaSaldos
MENU_EMERGENTE_CONSULTA_SALDOS|MENU_EMERGENTE_CONSULTA_SALDOS_DETALLE_CPTES|F|ACCESO_A_COMPROBANTES
MENU_EMERGENTE_CONSULTA_SALDOS|MENU_EMERGENTE_CONSULTA_CTACTE|F|MENU_EMERGENTE_CONSULTA_CTACTE
MENU_EMERGENTE_CONSULTA_SALDOS|MENU_EMERGENTE_CONSULTA_CTACTERES|F|MENU_EMERGENTE_CONSULTA_CTACTERES
MENU_EMERGENTE_CONSULTA_SALDOS|MENU_EMERGENTE_CONSULTA_CH_CARTERA|F|ACCESO_A_CHEQUES_EN_CARTERA
MENU_EMERGENTE_CONSULTA_SALDOS|MENU_EMERGENTE_CONSULTA_SALDOS_COBRANAS|F|ACCESO_A_PAGOS_COBRANZAS
MENU_EMERGENTE_CONSULTA_SALDOS|MENU_EMERGENTE_CONSULTA_SALDOS_INGRESO_A_CUENTA|F|ACCESO_A_CUENTA
MENU_EMERGENTE_CONSULTA_SALDOS|MENU_EMERGENTE_CONSULTA_SALDOS_CRM|F|ACCESO_A_CRM
MENU_EMERGENTE_CONSULTA_SALDOS|MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL|F|MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL
MENU_EMERGENTE_CONSULTA_SALDOS|MENU_EMERGENTE_CONSULTA_SALDOS_CANCELAR|F|
|MNU_EMERGENTE_COBRANZAS_GLOBALES|M|EmergenteCobranzasGlobales
MNU_EMERGENTE_COBRANZAS_GLOBALES|MNU_EMERGENTE_COBRANZAS_GLOBALES_AGREGAR_CUOTAS|F|INCREMENTAR_CUOTAS
MNU_EMERGENTE_COBRANZAS_GLOBALES|MNU_EMERGENTE_COBRANZAS_GLOBALES_ANULAR|F|CobGlobales_Anular
MNU_EMERGENTE_COBRANZAS_GLOBALES|MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES|F|CobGlobales_AplicaAnteriores
MNU_EMERGENTE_COBRANZAS_GLOBALES|MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES_CBFP|F|CobGlobales_AplicaAnterioresCBFP
MNU_EMERGENTE_COBRANZAS_GLOBALES|MNU_EMERGENTE_COBRANZAS_GLOBALES_CONSULTA_CLIENTE|F|CobGlobales_ConsultaCliente
MNU_EMERGENTE_COBRANZAS_GLOBALES|MNU_ConsultaPlanDePagos|F|CONSULTA_PLAN_DE_PAGOS
MNU_EMERGENTE_COBRANZAS_GLOBALES|MNU_CobranzasGlobalesConsultaCancelacionCuotas|F|CONSULTA_CANCELACION
MNU_EMERGENTE_COBRANZAS_GLOBALES|MNU_EMERGENTE_COBRANZAS_GLOBALES_Cancelar|N|
|MNU_EMERGENTE_COMANDA_RESERVAS|M|EmergenteComandaReservas
MNU_EMERGENTE_COMANDA_RESERVAS|Mnu_Confirmada|F|Confirmada
MNU_EMERGENTE_COMANDA_RESERVAS|Mnu_Cancelada|F|Cancelada
MNU_EMERGENTE_COMANDA_RESERVAS|Mnu_AsignarMesa|F|AsignarMesa
)";

// The holder lives in a function-local static, so it outlasts every caller. LiberaFrmMenus resets
// it, and the next FrmMenusForm makes and loads a fresh one.
std::unique_ptr<FrmMenus>& instancia() {
    static std::unique_ptr<FrmMenus> f;
    return f;
}

}  // namespace

// Builds every menu control once, at construction, in the table's order. The mnu_Reparto group is
// inserted where the table names mnuCancelar, so FrmMenus() must finish before any lookup by name
// or walk of Menus().
FrmMenus::FrmMenus() : Form("FrmMenus") {
    // Each load starts with no answer. After that, PRespuesta keeps the last stored code until a
    // caller clears it or an item overwrites it.
    Load = [this] { PRespuesta.clear(); };
    // Places one of the fixed member items under mnu_Reparto. Unlike the table's items, these
    // never hide the form, and the one made with an empty code stores "".
    auto reparto = [this](ui::Menu& m, const char* caption, const char* codigo) {
        m.setContainer(&mnu_Reparto);
        m.setCaption(caption);
        // The code is copied into a std::string so the handler does not keep a pointer to the
        // caller's literal.
        const std::string c = codigo;
        m.Click = [this, c] { PRespuesta = c; };
    };
    std::istringstream in(kMenus);
    std::string linea;
    while (std::getline(in, linea)) {
        if (linea.empty()) continue;
        // Fields missing at a line's end stay empty. For example,
        // "mnu_Emergente|MNU_Emergente_Cancelar|S|" yields the code "".
        std::string campos[4];
        std::istringstream l(linea);
        for (auto& c : campos) std::getline(l, c, '|');
        const std::string& padre = campos[0];
        const std::string& nombre = campos[1];
        // Only the first character of the kind field counts. An empty kind is treated as N, so the
        // item gets no handler.
        const char tipo = campos[2].empty() ? 'N' : campos[2][0];
        const std::string codigo = campos[3];
        // T and R lines stand for element 0 of a control array. Every other kind is made with -1
        // as the third argument.
        const bool arreglo = tipo == 'T' || tipo == 'R';
        propios_.push_back(std::make_unique<ui::Menu>(this, nombre, arreglo ? 0 : -1));
        ui::Menu& m = *propios_.back();
        todos_.push_back(&m);
        // A top-level line uses its code as the caption and is hidden. Adding it to menus_ here
        // fixes the order that Menus() returns.
        if (padre.empty()) {
            m.setCaption(codigo);
            m.setVisible(false);
            menus_.push_back(&m);
        } else {
            // The parent is found by case-blind name among the controls made so far. For example,
            // Mnu_Campo goes under Mnu_Campos, which itself sits under MNU_EmergenteXIII.
            m.setContainer(Menu(padre));
            // Items of kinds F, S, C, N and H are captioned with their control name. M, T and R
            // lines take the table's code as their caption, such as "Eliminar Menu" or
            // "(Tecnico)".
            m.setCaption(tipo == 'F' || tipo == 'S' || tipo == 'C' || tipo == 'N' || tipo == 'H' ? nombre : codigo);
        }
        // The handlers capture this pointer rather than the reference m, which is a local name
        // that changes on every pass of the loop.
        ui::Menu* p = &m;
        // Kind M and any unlisted kind fall to default and get no Click.
        switch (tipo) {
            case 'F': m.Click = [this, codigo] { PRespuesta = codigo; }; break;
            case 'S': m.Click = [this, codigo] { PRespuesta = codigo; Salir(); }; break;
            case 'H': m.Click = [this] { Salir(); }; break;  // stores nothing, then hides
            // The item only ever checks itself here. Clearing the check is left to the caller.
            case 'C': m.Click = [this, p, codigo] { p->setChecked(true); PRespuesta = codigo; }; break;
            // Stores the Tag of the control this handler was made for, p, read at click time, so a
            // Tag set later by a caller is what comes back.
            case 'T': m.Click = [this, p] { PRespuesta = p->Tag(); }; break;
            // The caption is trimmed before it is stored. For example, "(Tecnico) " would come
            // back as "(Tecnico)".
            case 'R': m.Click = [this, p] { PRespuesta = vbrt::trim(p->Caption()); Salir(); }; break;
            default: break;
        }
        // The run form's menu stands after the other menus of the cash-desk program.
        if (nombre == "mnuCancelar") {
            // The match on the name is exact and the table has a single mnuCancelar line, so the
            // group is added exactly once, after mnuBrondik's items and before MNU_CRM. Like the
            // other top-level menus, mnu_Reparto is hidden and captioned.
            mnu_Reparto.setCaption("EmergenteReparto");
            mnu_Reparto.setVisible(false);
            menus_.push_back(&mnu_Reparto);
            todos_.push_back(&mnu_Reparto);
            // Each of the four items stores its code: Modificar, Anular, GenerarRM, or "" for
            // Cancelar.
            reparto(mnu_RepartoModificarNP, "Modificar Pedido", "Modificar");
            reparto(mnu_RepartoAnularNP, "Anular Comprobante", "Anular");
            reparto(mnu_RepartoGenerarRM, "Generar Remito", "GenerarRM");
            reparto(mnu_RepartoCancelar, "Cancelar", "");
            for (ui::Menu* r : {&mnu_RepartoModificarNP, &mnu_RepartoAnularNP, &mnu_RepartoGenerarRM,
                                &mnu_RepartoCancelar})
                todos_.push_back(r);
        }
    }
}

// Only the caption is set here; every menu control is made in the constructor.
void FrmMenus::design() {
    setCaption("FrmMenus");
}

// A linear search in design order that returns the first control whose name matches without regard
// to case, or nullptr when none does. The constructor relies on it to resolve parents while the
// table is still being read.
ui::Menu* FrmMenus::Menu(const std::string& Nombre) {
    for (ui::Menu* m : todos_)
        if (vbrt::equalsText(m->Name(), Nombre)) return m;
    return nullptr;
}

// Hides the form without unloading it, so the caller can still read PRespuesta once the popup
// returns.
void FrmMenus::Salir() { Hide(); }

FrmMenus& FrmMenusForm() {
    auto& form = instancia();
    // This is read before heldForm because that call makes the holder on first use. Only a holder
    // made by this call is loaded, so PRespuesta is cleared once per instance and not on every
    // call.
    const bool nueva = !form;
    FrmMenus& f = ui::heldForm(form);
    if (nueva) ui::Load(f);
    return f;
}

// Destroys the holder and every menu it owns. Pointers obtained from Menu() or Menus() must not be
// used afterwards.
void LiberaFrmMenus() { instancia().reset(); }
