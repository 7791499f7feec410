// Opening a data-access object's connection: the connection texts, the login
// dialog, the administrator check and the retry dialog; reconnection.
#include <memory>

#include "data/DB_Dll.h"
#include "data/dialect.h"
#include "data/frmAcceso.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"

namespace {

constexpr const char* kProveedorOracle = "OraOLEDB.Oracle.1";

// A '#' anywhere in the server name selects the Oracle text and provider; dialogoAcceso adds one
// when Oracle is picked.
bool esServidorOracle(const std::string& servidor) { return servidor.find('#') != std::string::npos; }

}  // namespace

// The connection text from the object's data; every value is quoted as the
// provider reads it, so a ";" or "=" inside a value stays inside it.
static std::string textoConexion(const DB_Dll& db) {
    using data::valorConexion;
    if (esServidorOracle(db.gServidor))
        return "Provider=OraOLEDB.Oracle.1;Data Source=" + valorConexion(db.gDBName) +
               ";User Id=" + valorConexion(db.gUsuario) + ";Password=" + valorConexion(db.gUserPassWord) + ";";
    // gExtended is appended as it stands, unquoted, so it must already be a well-formed list of
    // items.
    return std::string("PROVIDER=") + "SQLOLEDB" + ";" + "Server=" + valorConexion(db.gServidor) + ";" +
           "Database =" + valorConexion(db.gDBName) + ";" + "UId=" + valorConexion(db.gUsuario) + ";" +
           "Pwd=" + valorConexion(db.gUserPassWord) + ";" + db.gExtended;
}

// The login dialog, filled with the object's data; on acceptance the data come
// back from it. False when the operator cancelled.
static bool dialogoAcceso(DB_Dll& db) {
    auto form = std::make_unique<frmAcceso>();
    form->TxtDbName.setText(db.gDBName);
    form->TxtServidor.setText(db.gServidor);
    form->TxtUserId.setText(db.gUsuario);
    form->TxtUserPassword.setText(db.gUserPassWord);
    // The platform list always opens on SQL Server; the operator's choice is read back only on
    // acceptance.
    form->CboPlataformaDB.setListIndex(frmAcceso::kSqlServer);
    form->Show(ui::vbModal);
    if (form->Aceptar) {
        db.gOpenFlag = true;
        db.gDBName = form->TxtDbName.Text();
        db.gServidor = form->TxtServidor.Text();
        db.gUsuario = form->TxtUserId.Text();
        db.gUserPassWord = form->TxtUserPassword.Text();
        // Any entry past SQL Server counts as Oracle; a '#' is added only when the server name
        // lacks one, so repeated acceptances do not stack marks.
        if (form->CboPlataformaDB.ListIndex() > frmAcceso::kSqlServer) {
            db.gProveedor = kProveedorOracle;
            if (!esServidorOracle(db.gServidor)) db.gServidor += "#";
        } else {
            db.gProveedor = db.pSQLOLEDB();
        }
    } else {
        db.gOpenFlag = false;
    }
    ui::Unload(*form);
    // A cancel leaves the object's login data as they were but marks the connection unusable.
    return db.gOpenFlag;
}

// Works through its steps in order. A caught failure does not advance paso, so the loop runs the
// failed step again; for example, after the login dialog it retries Abrir with the rebuilt text,
// not the earlier steps.
void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const std::string& ConnString, bool ValidaAdmin,
                             bool MuestraError) {
    gOpenFlag = true;
    bool reabierto = false;  // the already-open retry, at most once per call
    enum Paso { Proveedor, Texto, Dialogo, Cursor, Abrir, Admin, Fin };
    int paso = Proveedor;
    while (paso != Fin) {
        try {
            switch (paso) {
            case Proveedor:
                if (gProveedor.empty()) gProveedor = pSQLOLEDB();
                break;
            case Texto:
                // A non-blank ConnString wins; an empty or all-spaces one builds the text from
                // gServidor, gDBName and the credentials.
                gConnString = vbrt::trim(ConnString).empty() ? textoConexion(*this) : ConnString;
                break;
            case Dialogo:
                if (PideParametrosSQL) {
                    if (!dialogoAcceso(*this)) return;
                    gConnString = textoConexion(*this);
                }
                break;
            case Cursor:
                gCnn->CursorLocation = lCursor;
                break;
            case Abrir:
                // What the collection holds from earlier statements says nothing of this open.
                gCnn->Errors().Clear();
                gCnn->Open(gConnString, "", "", -1);
                break;
            case Admin:
                // Without the check, every user counts as administrator and reads the full tables.
                if (!ValidaAdmin) {
                    gEsAdmin = true;
                    return;
                }
                // A blank database name or a missing TA_USUARIOS table returns with gEsAdmin
                // unchanged. The table test goes through gDB() whichever object is being opened.
                if (vbrt::trim(gDBName).empty()) return;
                gCnn->DefaultDatabase = gDBName;
                if (!gDB().ExisteTablaDB("TA_USUARIOS")) return;
                // With error boxes off, the user is taken as administrator without reading the
                // users table.
                if (!MuestraError) {
                    gEsAdmin = true;
                    return;
                }
                // The user is administrator only when the Administrador field of their TA_USUARIOS
                // row reads as the number 1.
                gEsAdmin = vbrt::val(vbrt::cstr(DatosTabla("ta_usuarios", gUsuario, "Administrador", "nombre",
                                                           int32_t(8), "", true, false))) == 1;
                return;
            }
            ++paso;
        } catch (const vbrt::Error& e) {
            // An already-open connection is closed and the same step tried again once per call; a
            // second such error takes the failure path.
            const bool abierta = e.number == ado::err::ObjectOpen && !reabierto;
            // This path is taken when error boxes are off or the provider reported no errors. The
            // call then either makes that one reopen or ends with gOpenFlag false.
            if (!MuestraError || gCnn->Errors().Count() == 0) {
                if (abierta) {
                    reabierto = true;
                    try {
                        gCnn->Close();
                    } catch (const vbrt::Error&) {
                    }
                    continue;
                }
                if (MuestraError) ui::MsgBox(e.description, ui::vbOKOnly, vbrt::appTitle());
                gOpenFlag = false;
                return;
            }
            // Only the first provider error is shown. Yes clears the collection and shows the
            // login dialog; if accepted, the failed step is retried with the rebuilt text.
            const ado::Error primero = gCnn->Errors()[0];
            const std::string cr = "\r";
            const std::string texto = " Estado de Sql: " + primero.SQLState + cr + "Numero de Error: " +
                                      std::to_string(primero.Number) + cr + "Descripcion: " + primero.Description +
                                      cr + "Codigo Nativo: " + std::to_string(primero.NativeError) + cr +
                                      " - Desea Intentarlo Nuevamente??? ";
            if (ui::MsgBox(texto, ui::vbYesNo + ui::vbCritical, " Error de Conexion a Base de Datos") != ui::vbYes) {
                gOpenFlag = false;
                return;
            }
            gCnn->Errors().Clear();
            if (!dialogoAcceso(*this)) return;
            gConnString = textoConexion(*this);
        }
    }
}

void DB_Dll::ReintentaConectar() {
    gOpenFlag = false;
    const long tiempoConfigurado = gCnn->CommandTimeout;
    vbrt::runSteps(
        {
            [&] { gCnn->CommandTimeout = 5; },
            [&] { gCnn->Close(); },
            // Each object signs in again with its own login.
            [&] { gCnn->Open(gCnn->ConnectionString, gUsuario, gUserPassWord, -1); },
            [&] { gOpenFlag = true; },
        },
        [&](const vbrt::Error& e) {
            // Ignore is answered for an already-closed connection. Every other error first marks
            // the connection unusable.
            if (e.number == ado::err::ObjectClosed) return vbrt::Answer::Ignore;
            gOpenFlag = false;
            // A plain provider failure gets no box and the answer None. Other errors are shown,
            // and the operator's answer is passed back.
            if (e.number == ado::err::Fail) return vbrt::Answer::None;
            return static_cast<vbrt::Answer>(TratamientoErrores(e, 18, "AbrirRecordset"));
        });
    // The short time-out serves the reopening only; statements keep the configured one.
    gCnn->CommandTimeout = tiempoConfigurado;
}

// Builds the text from gProveedor, gDBName and the credentials, under the given key names, unless
// ConnString is passed. gConnString changes only when the open succeeds.
void DB_Dll::OpenLocalADODB(const std::string& ConnString, const std::string& CadenaID, const std::string& CadenaPWD) {
    // No Access provider is reachable on this platform: the open fails and the
    // failure is shown as for any other provider error.
    const std::string texto = ConnString.empty()
                                  ? "PROVIDER=" + gProveedor + ";" + "Data Source =" + data::valorConexion(gDBName) +
                                        ";" + CadenaID + "=" + data::valorConexion(gUsuario) + ";" + CadenaPWD + "=" +
                                        data::valorConexion(gUserPassWord) + ";" + gExtended
                                  : ConnString;
    try {
        gCnn->Open(texto, "", "", -1);
        gConnString = texto;
    } catch (const vbrt::Error& e) {
        ui::MsgBox(std::to_string(e.number) + "  " + e.description, ui::vbCritical);
    }
}
