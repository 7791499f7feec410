// The access log: one CONTROL_ACCESO row per start-up call, and the exit time
// stamped on the program's own row when the program ends. A row's ID is taken
// from its insert (the identity the engine gave it), never looked up
// afterwards: a call whose insert was refused (told to the operator) has no
// row, and no other run's row becomes its own.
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

// The statement's refusal, as a refused batch is told: the errors ("native :
// description", without the provider's closing notice; the failure itself
// when the provider left none) in a box to the operator, and an AUX_ERR row.
void avisaRechazo(const std::string& sentencia, const vbrt::Error& fallo) {
    auto& errores = gDB().gCnn->Errors();
    const long n = errores.Count();
    std::string mensaje;
    for (long i = 0; i < n && (i == 0 || i < n - 1); ++i)
        mensaje += std::to_string(errores[i].NativeError) + " : " + errores[i].Description + "\r\n";
    const int32_t nro = n > 0 ? errores[0].NativeError : fallo.number;
    if (n == 0) mensaje = std::to_string(fallo.number) + " : " + fallo.description + "\r\n";
    errores.Clear();
    RegistraErrorSQL(sentencia, nro, mensaje);
    ui::MsgBox(mensaje, ui::vbCritical + ui::vbOKOnly, "Aviso al Operador!");
}

// Writes this call's row and gives its ID, taken from the insert itself (the
// identity the engine gave the new row, as a recordset's new row receives it);
// 0 when the row was not written (the refusal told) or the engine gives no
// identity: the exit is then stamped on no row.
int32_t insertaFila(const std::string& maquina, const std::string& usuario, const std::string& formulario,
                    const std::string& tarea) {
    DB_Dll& db = gDB();
    const std::string sql = "SELECT * FROM Control_Acceso WHERE 1 = 0";
    ado::RecordsetPtr rs;
    int32_t id = 0;
    try {
        db.AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
        if (!rs || rs->State() != ado::adStateOpen) return 0;
        // To the minute, as the exit is stamped.
        const vbrt::DateTime n = vbrt::now();
        const vbrt::DateTime ingreso =
            vbrt::makeDate(vbrt::year(n), vbrt::month(n), vbrt::day(n), vbrt::hour(n), vbrt::minute(n));
        rs->AddNew();
        rs->Fields("Maquina") = maquina;
        rs->Fields("Usuario") = usuario;
        rs->Fields("Formulario") = formulario;
        rs->Fields("Tarea") = tarea;
        rs->Fields("Ingreso") = ingreso;
        rs->Fields("NombreUsuario") = gUsuarioLogeado;
        rs->Update();
        const vbrt::Variant nuevo = rs->Fields("ID").Value();
        if (!nuevo.isNull()) id = vbrt::clng(nuevo);
    } catch (const vbrt::Error& e) {
        avisaRechazo("INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario)", e);
        id = 0;
    }
    if (rs) {
        try {
            if (rs->State() == ado::adStateOpen && rs->EditMode() != ado::adEditNone) rs->CancelUpdate();
        } catch (const vbrt::Error&) {
        }
        db.CierraRecordset(rs);
    }
    return id;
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
                // Only a row this call wrote is its own: another run's row of
                // this computer, user and program is never taken for it.
                if (const int32_t id = insertaFila(maquina, usuario, formulario, vbrt::ucase(vbrt::trim(tarea))))
                    gIdAcceso = id;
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
