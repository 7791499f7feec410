// The access log: one CONTROL_ACCESO row per start-up call, and the exit time
// stamped on this run's last row when the program ends.
#include <initializer_list>
#include <string_view>
#include <utility>

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/sistema.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "startup/ModGlobal_startup.h"
#include "startup/startup_detail.h"
#include "startup/ModGlobal_script.h"

namespace ModGlobal {

int32_t gIdAcceso = 0;
int32_t gIdAccesoPrograma = 0;

namespace {

// Variants of the suite's programs that log under the program they stand for.
constexpr std::pair<std::string_view, std::string_view> kAlias[] = {
    {"rive-ro-zudov-oc", "rive-ro-zudov"},
};
// Programs of the suite that log without a task.
constexpr std::string_view kSinTarea[] = {"rive-demo-db"};

std::string ahora() { return vbrt::format(vbrt::now(), "dd/mm/yy hh:mm"); }

std::string tareaDe(const std::string& nombre) {
    DB_Dll& db = gDB();
    std::string tarea;
    ado::RecordsetPtr rs;
    const std::string sql =
        "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre "
        " FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
        " WHERE (TA_TAREAS.USUARIO = " +
        detalle::entreComillas(gUsuarioLogeado) + ") AND (TA_MENU.Proceso LIKE " +
        detalle::entreComillas("%" + nombre + "%") + ")";
    vbrt::runSteps(
        {
            [&] { db.AbrirRecordset(sql, rs); },
            [&] {
                if (!rs->Eof()) {
                    tarea = vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs->Fields("Nombre").Value()));
                    return;
                }
                const std::string exe = vbrt::appExeName();
                if (vbrt::equalsText(exe, "KR552TS"))
                    tarea = "Menu Principal";
                else if (vbrt::equalsText(db.gUsuario, db.gDBName) ||
                         (!UsuarioSupervisor().empty() && vbrt::equalsText(db.gUsuario, UsuarioSupervisor())))
                    tarea = exe;
            },
        },
        vbrt::ignoreAll());
    if (rs) db.CierraRecordset(rs);
    return tarea;
}

void insertaFila(const std::string& maquina, const std::string& usuario, const std::string& formulario,
                 const std::string& tarea) {
    ScriptSQL sentencias;
    AgregaCampo("Maquina", maquina, "'", true);
    AgregaCampo("Usuario", usuario);
    AgregaCampo("Formulario", formulario);
    AgregaCampo("Tarea", tarea);
    AgregaCampo("Ingreso", ahora());
    AgregaCampo("NombreUsuario", gUsuarioLogeado);
    ArmaSentencia(gCampos, sentencias, "Control_Acceso");
    bool huboError = false;
    int32_t nro = 0;
    std::string ejecutado, mensaje;
    GActualizarDatoScript(sentencias, huboError, nro, false, false, ejecutado, mensaje, true);
}

}  // namespace

void RegistraAcceso(const std::string& Formulario) {
    DB_Dll& db = gDB();
    std::string nombre;
    std::string tarea;
    bool buscaTarea = true;
    std::string maquina, usuario, formulario;
    vbrt::runSteps(
        {
            [&] { nombre = Formulario.empty() ? vbrt::appExeName() : Formulario; },
            [&] { gUsuarioLogeado = db.gUsuario; },
            [&] {
                for (const auto& [variante, programa] : kAlias)
                    if (vbrt::equalsText(nombre, variante)) {
                        nombre = std::string(programa);
                        return;
                    }
                for (const auto& otro : kSinTarea)
                    if (vbrt::equalsText(nombre, otro)) buscaTarea = false;
            },
            [&] {
                if (buscaTarea) tarea = tareaDe(nombre);
            },
            [&] {
                maquina = vbrt::ucase(vbrt::trim(Zentrax2::gSistema().NombreEquipo()));
                usuario = vbrt::ucase(vbrt::trim(gUsuarioLogeado));
                formulario = vbrt::ucase(vbrt::trim(nombre));
                insertaFila(maquina, usuario, formulario, vbrt::ucase(vbrt::trim(tarea)));
            },
            [&] {
                // The row just written: the newest of this computer, user and program.
                ado::RecordsetPtr rs;
                db.AbrirRecordset("SELECT TOP 1 ID FROM Control_Acceso WHERE Maquina = " +
                                      detalle::entreComillas(maquina) + " AND Usuario = " +
                                      detalle::entreComillas(usuario) + " AND Formulario = " +
                                      detalle::entreComillas(formulario) + " ORDER BY ID DESC",
                                  rs);
                if (rs->State() == ado::adStateOpen && !rs->Eof()) gIdAcceso = vbrt::clng(rs->Fields("ID").Value());
                db.CierraRecordset(rs);
            },
        },
        vbrt::ignoreAll());
}

void CierraRegistroAcceso() {
    if (gIdAccesoPrograma == 0) return;
    try {
        gDB().EjecutaConsultaSQL("UPDATE CONTROL_ACCESO  SET EGRESO = '" + ahora() + "' WHERE EGRESO IS NULL AND  ID = " +
                                 std::to_string(gIdAccesoPrograma));
    } catch (const vbrt::Error& e) {
        ui::MsgBox(e.description, ui::vbOKOnly);
    }
}

}  // namespace ModGlobal
