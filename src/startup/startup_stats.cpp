// The statistics database: its connection at start-up, its login on the
// server and the script that creates it.
//
// The login gets only what it needs: access to the statistics database with
// the reader and writer roles. No server role and no right in the business
// database is ever granted, and its password (a setting) is never written to
// a file.
#include <sstream>
#include <initializer_list>

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/sistema.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_startup.h"
#include "startup/ModIIBBRetPercOnLine.h"
#include "startup/startup_detail.h"

namespace ModGlobal {

namespace {

// The native number of the first provider error left on a connection; 0 when none.
long primerErrorNativo(DB_Dll& db) {
    auto& errores = db.gCnn->Errors();
    if (errores.Count() == 0) return 0;
    return errores.Item(0).NativeError;
}

vbrt::Answer respuesta(int16_t r) {
    if (r == 4) return vbrt::Answer::Retry;
    if (r == 5) return vbrt::Answer::Ignore;
    return vbrt::Answer::Abort;
}

// The statements that let the login read and write the statistics database.
std::string permisosEnBase(const std::string& base, const std::string& login) {
    const std::string n = detalle::entreComillas(login);
    const std::string b = "[" + vbrt::replace(base, "]", "]]") + "]";
    return " EXEC " + b + ".dbo.sp_grantdbaccess @loginame = " + n + " , @name_in_db = " + n + " EXEC " + b +
           ".dbo.sp_addrolemember N'db_datareader', " + n + " EXEC " + b +
           ".dbo.sp_addrolemember N'db_datawriter', " + n;
}

}  // namespace

std::string ServidorSinProtocolo(const std::string& Servidor) {
    std::string s = Servidor;
    const size_t barra = s.find('/');
    if (barra != std::string::npos) s = s.substr(barra + 1);
    const size_t puerto = s.find(':');
    if (puerto != std::string::npos) s = s.substr(0, puerto);
    return s;
}

bool ConectaEstadisticas() {
    DB_Dll& est = gDBEstadisticas();
    DB_Dll& db = gDB();
    const std::string clave = ClaveEstadisticas();
    vbrt::runSteps(
        {
            [&] { gTimeOut = 360; },
            [&] {
                if (est.gOpenFlag) est.gCnn->Close();
            },
            [&] {
                if (!clave.empty()) CreaUsuarioBase(kBaseEstadisticas, kBaseEstadisticas, clave);
            },
            [&] {
                est.gProveedor = est.pSQLOLEDB();
                est.gServidor = db.gServidor;
                est.gDBName = kBaseEstadisticas;
                est.gUsuario = kBaseEstadisticas;
                est.gUserPassWord = clave;
            },
            [&] { est.OpenServerADODB(false, 3, "", true, false); },
            [&] {
                if (!est.gOpenFlag) return;
                est.gCnn->DefaultDatabase = kBaseEstadisticas;
                gTimeOut = vbrt::cint(vbrt::val(CfgVL("TimeOut")));
                if (gTimeOut == 0) GrabaCfgVL("TimeOut", int32_t(gTimeOut), "", false, "BaseDeDatos", true);
            },
            [&] {
                if (gTimeOut == 0) gTimeOut = 360;
            },
        },
        vbrt::ignoreAll());
    return est.gOpenFlag;
}

void CreaUsuarioBase(const std::string& BaseDatos, const std::string& Login, const std::string& Password,
                     DB_Dll* Conexion) {
    DB_Dll& db = Conexion ? *Conexion : gDB();
    bool fin = false;
    const auto politica = [](const vbrt::Error& e) {
        if (e.number == ado::err::ErrorsInCommand) return vbrt::Answer::Ignore;
        return respuesta(detalle::reporta(e, ""));
    };
    if (vbrt::inStr(gDB().gProveedor, "ORACLE", vbrt::Compare::Text) > 0) {
        // The statistics "database" of an Oracle server is the login's own schema.
        if (Password.find('"') != std::string::npos) return;
        vbrt::runSteps(
            {[&] {
                gDB().EjecutaConsultaSQL("CREATE USER " + Login + " IDENTIFIED BY \"" + Password +
                                         "\"\r\n DEFAULT TABLESPACE USERS\r\n TEMPORARY TABLESPACE TEMP\r\n"
                                         " QUOTA UNLIMITED ON USERS\r\n PROFILE Default\r\n ACCOUNT UNLOCK\r\n"
                                         " GRANT CREATE SESSION, CREATE TABLE TO " +
                                         Login + "\r\n");
            }},
            politica);
        return;
    }
    vbrt::runSteps(
        {
            [&] {
                db.EjecutaConsultaSQL("EXEC  sp_addlogin N" + detalle::entreComillas(Login) + ", " +
                                      detalle::entreComillas(Password) + ", " + detalle::entreComillas(BaseDatos) +
                                      ",'Spanish'");
            },
            [&] {
                switch (primerErrorNativo(db)) {
                case 0: break;
                case 15010:
                    // The statistics database is missing: leave its creation script for the administrator.
                    CreaBaseEstadisticas(gDB().gServidor, kBaseEstadisticas, Password, kBaseEstadisticas);
                    fin = true;
                    break;
                default:
                    // The login exists already, or this user may not add logins.
                    fin = true;
                }
            },
            [&] {
                if (!fin) db.EjecutaConsultaSQL(permisosEnBase(BaseDatos, Login));
            },
        },
        politica);
}

bool CreaBaseEstadisticas(const std::string& Servidor, const std::string& Login, const std::string& Password,
                          const std::string& BaseDatos) {
    const auto& u = Zentrax2::gUtil();
    const std::string fuente = u.NormalizaCarpeta(vbrt::appPath()) + "completovle.sql";
    bool resultado = true;
    bool sinGuion = false;  // the creation script could not be written whole
    std::string base;
    std::string archivo;
    DB_Dll& est = gDBEstadisticas();
    const auto fin = vbrt::runSteps(
        {
            [&] {
                if (!vbrt::fileExists(fuente)) {
                    ui::MsgBox("No se encuentra el archivo " + fuente + ", Por favor, ingrese la ruta donde se encuentra! ");
                    resultado = false;
                }
            },
            [&] {
                if (resultado) base = vbrt::trim(BaseDatos);
            },
            [&] {
                if (!resultado) return;
                std::string carpeta = vbrt::environVar("TEMP");
                if (vbrt::trim(carpeta).empty()) carpeta = Zentrax2::gSistema().CarpetaTemporal();
                archivo = u.NormalizaCarpeta(carpeta) + "CDB7.SQL";
            },
            [&] {
                if (!resultado) return;
                // The password stays out of the file: sqlcmd takes it as the
                // variable ClaveEstadisticas (-v ClaveEstadisticas="...").
                const std::string n = detalle::entreComillas(Login);
                std::ostringstream f;
                f << "Create Database [" << base << "] COLLATE Latin1_General_CI_AI \r\r\n"
                  << "GO\r\r\n"
                  << "USE [" << base << "]\r\r\n"
                  << "EXEC  sp_addlogin N" << n << ", N'$(ClaveEstadisticas)', " << detalle::entreComillas(base)
                  << "\r\n"
                  << "EXEC sp_grantdbaccess @loginame = " << n << " , @name_in_db =" << n << "\r\n"
                  << "EXEC sp_addrolemember N'db_datareader', N" << n << "\r\n"
                  << "EXEC sp_addrolemember N'db_datawriter', N" << n << "\r\n";
                // A script cut short is never run: it is written whole or not at
                // all, and the creation is told as failed.
                try {
                    vbrt::writeWholeFile(archivo, f.str());
                    sinGuion = false;
                } catch (const vbrt::Error&) {
                    sinGuion = true;
                    throw;
                }
                ModIIBBRetPercOnLine::EjecutaArchivoSQL(archivo);
            },
            [&] {
                if (!resultado) return;
                if (est.gCnn->State() != ado::adStateClosed) est.gCnn->Close();
            },
            [&] {
                if (!resultado) return;
                est.gOpenFlag = false;
                est.gUsuario = Login;
                est.gDBName = base;
                est.gUserPassWord = Password;
                est.gServidor = ServidorSinProtocolo(Servidor);
                est.OpenServerADODB(false, 3, "", false, true);
            },
            [&] {
                if (!resultado) return;
                if (est.gOpenFlag) {
                    est.gCnn->DefaultDatabase = base;
                    ModIIBBRetPercOnLine::EjecutaArchivoSQL(fuente);
                } else
                    resultado = false;
            },
        },
        [](const vbrt::Error& e) {
            if (e.number == ado::err::ObjectClosed) return vbrt::Answer::Ignore;
            return respuesta(detalle::reporta(e, ""));
        });
    return fin == vbrt::StepsEnd::Left || sinGuion ? false : resultado;
}

}  // namespace ModGlobal
