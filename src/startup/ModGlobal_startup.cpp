#include "startup/ModGlobal_startup.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <vector>

#include "data/DB_Dll.h"
#include "data/lecturas_fallidas.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/components/archivo_ini.h"
#include "platform/components/error_report.h"
#include "platform/components/shared.h"
#include "platform/components/sistema.h"
#include "platform/components/utilidades.h"
#include "platform/db/connection_text.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/quiet_time.h"
#include "platform/db/lock_wait.h"
#include "platform/db/schema_loader.h"
#include "platform/reports/DLL_Print.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/status_notice.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_masks.h"
#include "startup/startup_detail.h"

namespace ModGlobal {

std::string gUsuarioLogeado;
std::string gCaja;
std::string gParametroAdicional;
std::string gMenu;
std::string gSeccionIni;
int32_t gFlatToolbars = 0;
std::string gDsnReportes;
int16_t gTimeOut = 0;
int32_t gColorLetra = 0;
int32_t gColorFondo = 0;
std::string gArchivoAyuda;

namespace detalle {
// A start-up that ends without a connection is a failure for whoever started the program.
std::function<void()> terminaPrograma = [] { vbrt::endProgram(1); };
}  // namespace detalle

namespace {

// The item names of the suite's command line, in the order they are read.
constexpr const char* kItems[] = {"@ParametroAdicional", "@Menu",    "@Server", "@DbName",
                                  "@Usuario",            "@Password", "@UsuarioLogeado", "@Caja"};

std::string carpetaPrograma() { return Zentrax2::gUtil().NormalizaCarpeta(vbrt::appPath()); }

// The command text of the INI connection option. The password is never kept
// in the INI file: the login dialog asks for it.
std::string comandoDesdeIni() {
    const std::string seccion = vbrt::ucase(Zentrax2::gSistema().NombreEquipo()) + "|" +
                                vbrt::ucase(Zentrax2::gSistema().NombreUsuarioSistema()) + "BaseDeDatos";
    auto lee = [&](const char* clave) {
        return Zentrax2::gUtil().QuitaCaracteres(Zentrax2::gIni().LeeValor(kArchivoIni, seccion, clave, ""), "|");
    };
    return "@server=" + lee("Servidor") + "; @dbname= " + lee("DbName") + "; @usuario= " + lee("Usuario") +
           "; @Password= ; @ParametroAdicional=; @Caja=1;" + MarcaMenu();
}

// The error policy of the start-up: an invalid call (5) is passed over; any
// other error is reported, and the operator retries the step, goes on, or
// stops the start-up there.
vbrt::ErrorPolicy politicaInicio() {
    return [](const vbrt::Error& e) {
        if (e.number == vbrt::err::InvalidCall) return vbrt::Answer::Ignore;
        const int16_t r = detalle::reporta(e, "InicializaSistema");
        if (r == 4) return vbrt::Answer::Retry;
        if (r == 5) return vbrt::Answer::Ignore;
        return vbrt::Answer::Abort;
    };
}

// The program keeps its databases, lookup masks and logs in its data folder:
// a folder it cannot write is told once, naming it, and the start-up ends.
bool carpetaDatosUtil() {
    const std::string carpeta = vbrt::dataDir();
    std::error_code ec;
    if (std::filesystem::is_directory(carpeta, ec) && vbrt::canWrite(carpeta)) return true;
    ui::MsgBox("No se puede escribir en la carpeta de datos del programa:\r\n" + carpeta +
                   "\r\nAllí guarda sus bases de datos, sus consultas y sus registros de errores. Revise que "
                   "la carpeta exista y que este usuario pueda escribir en ella (RIVE_DATA_DIR la elige).",
               ui::vbCritical, vbrt::appTitle());
    return false;
}

// An embedded database file that opens but holds none of the system's tables
// (an empty database, another program's file) is told once, naming the file,
// instead of a report for every setting the start-up reads; so is a file whose
// tables could not be read (the lock named); the connection is closed again
// and the start-up ends. A server's database is left to its own rights and
// reports.
bool esBaseDelSistema(DB_Dll& db) {
    if (!vbrt::equalsText(vbrt::trim(db.gServidor), ado::kEmbeddedServer)) return true;
    const long fallidas = data::lecturasFallidas();
    if (db.ExisteTablaDB("TA_CONFIGURACION")) return true;
    if (data::lecturasFallidas() != fallidas) {
        // The file could not be read (another program's lock held past the
        // time-out, among others) and the operator passed over the report:
        // without knowing what the file holds the start-up cannot go on.
        ui::MsgBox("No se pudo leer la base de datos " + db.gDBName + ": " + data::motivoUltimaLecturaFallida() +
                       "\r\nEl programa termina. Vuelva a iniciarlo cuando la base de datos se pueda leer (si otro "
                       "programa la tiene ocupada, cuando la libere).",
                   ui::vbCritical, " Error de Conexion a Base de Datos");
    } else {
        ui::MsgBox("La base de datos " + db.gDBName + " no es una base de datos del sistema: el archivo " +
                   ado::embeddedDatabasePath(db.gDBName).string() +
                   " no tiene la tabla TA_CONFIGURACION (Invalid object name 'TA_CONFIGURACION'.)\r\n"
                   "Restaure el archivo desde una copia, o créelo de nuevo con rive-demo-db.",
                   ui::vbCritical, " Error de Conexion a Base de Datos");
    }
    try {
        db.gCnn->Close();
    } catch (const vbrt::Error&) {
    }
    db.gOpenFlag = false;
    return false;
}

// A statement that waits for a lock another program holds on the database
// (at start-up nothing shows yet) says so after a few seconds, until the wait
// ends; the command's time-out still bounds it.
void avisaEsperaBloqueo(bool esperando, const std::string& base) {
    if (esperando)
        ui::showStatusNotice("La base de datos " + base +
                             " está ocupada por otro programa. Esperando a que la libere...");
    else
        ui::clearStatusNotice();
}

// A write that waits for the program's own check of the database file says
// so, in the same way, until the verdict is in.
void avisaEsperaVerificacion(bool esperando, const std::string& base) {
    if (esperando)
        ui::showStatusNotice("La base de datos " + base + " se está verificando. Espere por favor...");
    else
        ui::clearStatusNotice();
}

// A database file that a statement found damaged after the start-up's check
// is told as the start-up tells it, once, and the program ends: the engine has
// rolled back the operation and writes nothing more to the file.
void avisaBaseDaniada(const std::string&, const ado::Error& e) {
    const std::string cr = "\r";
    ui::MsgBox(" Estado de Sql: " + e.SQLState + cr + "Numero de Error: " + std::to_string(e.Number) + cr +
                   "Descripcion: " + e.Description + cr + "Codigo Nativo: " + std::to_string(e.NativeError) + cr +
                   "El programa termina sin escribir nada más en ese archivo. Restaure el archivo desde una copia.",
               ui::vbCritical, " Error de Conexion a Base de Datos");
    detalle::terminaPrograma();
}

// A value that cannot travel as an item of the suite's command line: it would
// end its item (";") or bring in another item (peers find names anywhere).
bool valorInseguro(const std::string& valor) {
    if (valor.find(';') != std::string::npos) return true;
    for (const char* item : kItems)
        if (vbrt::inStr(valor, item, vbrt::Compare::Text) > 0) return true;
    return vbrt::inStr(valor, "@idarticulo", vbrt::Compare::Text) > 0;
}

}  // namespace

std::string LeeItemComando(const std::string& Comando, const std::string& Nombre, const std::string& Ausente) {
    size_t inicio = 0;
    while (inicio <= Comando.size()) {
        size_t fin = Comando.find(';', inicio);
        if (fin == std::string::npos) fin = Comando.size();
        const std::string item = Comando.substr(inicio, fin - inicio);
        const size_t igual = item.find('=');
        const std::string nombre = vbrt::trim(item.substr(0, igual));
        if (vbrt::equalsText(nombre, Nombre))
            return igual == std::string::npos ? std::string() : vbrt::trim(item.substr(igual + 1));
        inicio = fin + 1;
    }
    return Ausente;
}

std::string SeccionIni() {
    std::string s = vbrt::ucase(Zentrax2::gSistema().NombreEquipo()) + "|" +
                    vbrt::ucase(Zentrax2::gSistema().NombreUsuarioSistema());
    if (vbrt::len(vbrt::trim(s)) > 50) s = vbrt::left(vbrt::trim(s), 50);
    return s;
}

std::string ArmaItemsComando(const std::string& ParametroAdicional) {
    DB_Dll& db = gDB();
    return " ; @server=" + db.gServidor + "; @dbname=" + db.gDBName + "; @usuario=" + db.gUsuario +
           "; @Password=" + db.gUserPassWord + "; @ParametroAdicional=" + ParametroAdicional + "; " + MarcaMenu() +
           " ; @UsuarioLogeado = " + gUsuarioLogeado + "; @Caja=" + gCaja + ";";
}

void InicializaSistema(bool LeeIni, const std::string& Comando) {
    std::string conexion;
    InicializaSistema(LeeIni, Comando, conexion, 3);
}

std::string RutaMascarasConsultas() { return vbrt::dataFile("consultas.vlm"); }

void InicializaSistema(bool LeeIni, const std::string& Comando, std::string& ConnString, long lCursor) {
    DB_Dll& db = gDB();
    // The first call brings the program up: when the operator answers "Anular"
    // to any report of it, or it cannot connect, the program ends there. A
    // later call (a viewer's) only leaves.
    const bool primera = !db.gOpenFlag;
    std::string carpeta;
    std::string comando;
    std::string servidor, base, usuario, password;
    bool termina = false;
    bool sinBase = false;

    const std::initializer_list<std::function<void()>> conexion = {
        [&] {
            for (const char* item : kItems) {
                const std::string v = LeeItemComando(comando, item, vbrt::equalsText(item, "@Caja") ? "1" : "");
                if (vbrt::equalsText(item, "@ParametroAdicional")) gParametroAdicional = v;
                else if (vbrt::equalsText(item, "@Menu")) gMenu = v;
                else if (vbrt::equalsText(item, "@Server")) servidor = v;
                else if (vbrt::equalsText(item, "@DbName")) base = v;
                else if (vbrt::equalsText(item, "@Usuario")) usuario = v;
                else if (vbrt::equalsText(item, "@Password")) password = v;
                else if (vbrt::equalsText(item, "@UsuarioLogeado")) gUsuarioLogeado = v;
                else gCaja = v;
            }
        },
        [&] {
            if (!vbrt::trim(servidor).empty() && vbrt::left(vbrt::trim(servidor), 1) == "#") {
                servidor = vbrt::mid(vbrt::trim(servidor), 2);
                if (ConnString.empty())
                    ConnString = "Provider=OraOLEDB.Oracle.1;Data Source=" + base + ";User Id=" + usuario +
                                 ";Password=" + password + ";";
            }
        },
        [&] {
            db.gUsuario = usuario;
            db.gDBName = base;
            db.gUserPassWord = password;
            db.gServidor = ServidorSinProtocolo(servidor);
        },
        [&] {
            const bool pide = vbrt::trim(servidor).empty() || vbrt::trim(usuario).empty();
            db.OpenServerADODB(pide, lCursor, ConnString, true, true);
        },
        [&] {
            if (!db.gOpenFlag || !esBaseDelSistema(db)) termina = true;
        },
    };
    const std::initializer_list<std::function<void()>> sesion = {
        [&] { ConectaEstadisticas(); },
        [&] { gUsuarioLogeado = db.gUsuario; },
        [&] { db.gCnn->CommandTimeout = gTimeOut; },
        [&] { db.gCnn->IsolationLevel = ado::adXactReadUncommitted; },
    };
    const std::initializer_list<std::function<void()>> configuracion = {
        [&] { gDsnReportes = "DSN=" + db.gDBName + "; UID=" + db.gUsuario + "; PWD=" + db.gUserPassWord; },
        [&] {
            gReportes().setPPathSistema(carpeta);
        },
        [&] { db.gCnn->DefaultDatabase = db.gDBName; },
        [&] {
            Lib_ClsCons3& consulta = gConsulta();
            consulta.gConnString = db.gConnString;
            consulta.gUsarMascarasConsultas = true;
            // The masks file is written by the program: it lives in the data folder.
            consulta.gRutaMascaraConsultas = RutaMascarasConsultas();
        },
        [&] {
            if (!vbrt::fileExists(gConsulta().gRutaMascaraConsultas)) CreaArchivoConsultas();
        },
        [&] { CargaConfiguracion(carpeta); },
        // The access-log row is the start's first write: it waits for the
        // file's pages to be found whole, off the start-up's road. The indexes
        // an earlier build's file lacks are added just before it.
        [&] {
            db.gCnn->WhenFileChecked([primera] {
                if (primera) detalle::CompletaIndices();
                RegistraAcceso("");
                if (primera) gIdAccesoPrograma = gIdAcceso;
            });
        },
    };

    const auto politica = politicaInicio();
    const long anuladas = Zentrax2::respuestasAnular();
    auto corre = [&](std::initializer_list<std::function<void()>> pasos) {
        for (const auto& paso : pasos) {
            if (vbrt::runSteps({paso}, politica) == vbrt::StepsEnd::Left) return false;
            if (Zentrax2::respuestasAnular() != anuladas) return false;
        }
        return true;
    };
    auto anula = [&] {
        if (primera) detalle::terminaPrograma();
    };
    // Reports deep inside a step (data access, settings) end the first call at once.
    struct Vigilancia {
        explicit Vigilancia(bool activa) : activa_(activa) {
            if (activa_) Zentrax2::alAnular([] { detalle::terminaPrograma(); });
        }
        ~Vigilancia() {
            if (activa_) Zentrax2::alAnular({});
        }
        bool activa_;
    } vigilancia(primera);
    const bool inicio = corre(
        {
            [&] { carpeta = carpetaPrograma(); },
            [&] { gArchivoAyuda = carpeta + "htmlhelp/vuvuzoravoz.chm"; },
            [&] {
                gColorLetra = 0;
                gColorFondo = 0xFFFFFF;
            },
            [&] { comando = Comando.empty() ? vbrt::commandLine() : Comando; },
            [&] {
                if (LeeIni && vbrt::trim(comando).empty()) comando = comandoDesdeIni();
            },
            [&] {
                gSeccionIni = SeccionIni();
                gFlatToolbars = vbrt::clng(vbrt::val(Zentrax2::gIni().LeeValor(kArchivoIni, gSeccionIni, "FlatToolbars", "1")));
            },
        });
    if (!inicio) return anula();

    if (!db.gOpenFlag) {
        ado::setLockWaitNotice(avisaEsperaBloqueo);
        ado::setCheckWaitNotice(avisaEsperaVerificacion);
        // The notice stays drawn while the wait it tells holds the program.
        ado::setWaitGoesOn(ui::keepStatusNoticeDrawn);
        ado::setDamageNotice(avisaBaseDaniada);
        // A large database file is checked on a thread of its own while the
        // window shows: its verdict comes back as one more event.
        ado::setVerdictPoster(ui::postToProgramThread);
        // The connections, the file checks and their threads go with the
        // application, as its forms do: never after the toolkit or the
        // checks' own registry.
        static const char kConexiones = 0;
        ui::releaseHolderAtApplicationEnd(&kConexiones, [] {
            LiberaGDBConsultas();
            LiberaGDBEstadisticas();
            LiberaGDB();
            ado::endPageChecks();
        });
        if (!carpetaDatosUtil()) return detalle::terminaPrograma();
        if (!corre(conexion)) return anula();
        if (termina) {
            // No connection: the program ends here, before its window shows.
            detalle::terminaPrograma();
            return;
        }
        if (!corre(sesion)) return anula();
    }
    if (db.gDBName.empty()) sinBase = true;
    // The first call's row is the program's own: its exit is stamped there,
    // whatever rows the viewers write later.
    if (sinBase) {
        if (!corre({[&] { RegistraAcceso(""); }})) anula();
        if (primera) gIdAccesoPrograma = gIdAcceso;
        return;
    }
    if (!corre(configuracion)) anula();
}

void FinalizaSistema() {
    // What waited for the file's verdict (the access row among it) is written
    // before the exit is stamped on that row: a program closed before the
    // verdict waits for it here, with the check's notice.
    ado::runHeldNow([](const std::function<void()>& run) { ui::runHandler(run); });
    CierraRegistroAcceso();
    Zentrax2::LiberaCompartidos();
    LiberaGDB();
    // The statistics database is closed as the business one is, so that its
    // write-ahead log is folded into the file and leaves nothing beside it.
    LiberaGDBEstadisticas();
    LiberaGDBConsultas();
    LiberaGReportes();
}

namespace {
// A program name as the suite compares it: lower case, without ".exe".
std::string nombreSinExe(std::string n) {
    n = vbrt::lcase(n);
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".exe") == 0) n.resize(n.size() - 4);
    return n;
}
}  // namespace

std::string ArchivoPrograma(const std::string& Nombre) {
    namespace fs = std::filesystem;
    const std::string buscado = nombreSinExe(vbrt::trim(Nombre));
    if (buscado.empty()) return {};
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(vbrt::appPath()), ec), fin; !ec && it != fin; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (nombreSinExe(it->path().filename().string()) == buscado) return it->path().string();
    }
    return {};
}

void MenuExes(const std::string& Programa, const std::string& ParametroAdicional, int32_t& IdProceso) {
    // 0 until a process has started, whatever the caller preset and however
    // the launch fails.
    IdProceso = 0;
    std::string comando;
    bool inseguro = false;
    vbrt::runSteps(
        {
            [&] {
                DB_Dll& db = gDB();
                std::string resto = vbrt::len(Programa) > 6 ? vbrt::mid(Programa, 7) : std::string();
                // The caller's own item follows the program: " @idarticulo=...".
                std::string propio;
                const long arroba = vbrt::inStr(resto, " @");
                if (arroba > 0) {
                    propio = vbrt::trim(vbrt::mid(resto, arroba));
                    resto = vbrt::left(resto, arroba - 1);
                }
                std::string programa = vbrt::trim(resto);
                const std::string valorPropio =
                    propio.find('=') == std::string::npos ? std::string() : propio.substr(propio.find('=') + 1);
                for (const std::string* v : std::initializer_list<const std::string*>{&db.gServidor, &db.gDBName, &db.gUsuario, &db.gUserPassWord,
                                             &ParametroAdicional, &gUsuarioLogeado, &gCaja, &valorPropio})
                    if (valorInseguro(*v)) inseguro = true;
                if (inseguro) return;
                if (programa.find('\\') == std::string::npos && programa.find('/') == std::string::npos) {
                    const std::string archivo = ArchivoPrograma(programa);
                    programa = archivo.empty() ? carpetaPrograma() + programa : archivo;
                }
                programa = vbrt::replace(programa, "\\", "/");
                comando = "\"" + programa + "\"" + (propio.empty() ? "" : " " + propio) + ArmaItemsComando(ParametroAdicional);
            },
            [&] {
                IdProceso = 0;
                if (!inseguro) IdProceso = vbrt::shell(comando, true);
            },
            [&] {
                if (inseguro) {
                    ui::MsgBox("No se puede abrir el programa: un dato de la conexión contiene \";\" o el "
                               "nombre de un parámetro.",
                               ui::vbCritical, "Atención");
                } else if (IdProceso == 0) {
                    ui::MsgBox("Opcion no Implementada!\r\nComuniquese con su proveedor de sistemas", ui::vbCritical,
                               "Atención");
                }
            },
        },
        [](const vbrt::Error& e) {
            const int16_t r = detalle::reporta(e, "MenuExes");
            if (r == 4) return vbrt::Answer::Retry;
            if (r == 5) return vbrt::Answer::Ignore;
            return vbrt::Answer::Abort;
        });
}

}  // namespace ModGlobal
