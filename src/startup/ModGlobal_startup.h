#pragma once
// Start and end of the program: the command line of the suite, the business
// and statistics connections, the access log and the launching of the suite's
// other programs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DB_Dll;

namespace ModGlobal {

// ---- start-up values (they live for the whole run)
extern std::string gUsuarioLogeado;      // "@UsuarioLogeado", then the database login once connected
extern std::string gCaja;                // "@Caja"; "1" when the item is absent
extern std::string gParametroAdicional;  // "@ParametroAdicional" (replaces the user's business unit)
extern std::string gMenu;                // "@Menu" (read by nothing)
extern std::string gSeccionIni;          // the INI section of this computer and system user
extern int32_t gFlatToolbars;            // toolbar style from the INI key "FlatToolbars"
// Connection text handed to the report component. It carries the password:
// never show it nor write it to a log.
extern std::string gDsnReportes;
extern int16_t gTimeOut;     // command time-out of the business connection, in seconds
extern int32_t gColorLetra;  // text colour of the field with the focus (0x00BBGGRR)
extern int32_t gColorFondo;  // back colour of the field with the focus
extern int32_t gIdAcceso;    // ID of the access-log row this run wrote last; 0 before
// ID of the program's own access-log row (its first start-up call's; a viewer's
// later call writes a row of its own); 0 before. The exit is stamped on it.
extern int32_t gIdAccesoPrograma;
// The help file: the program's folder + "htmlhelp/vuvuzoravoz.chm".
extern std::string gArchivoAyuda;

// The name of the statistics database, which is also the name of its login.
inline constexpr const char* kBaseEstadisticas = "ZO_ZEVUDOVARIDE";
// The suite's INI file; a bare name, found in the data folder, then in the program's folder.
inline constexpr const char* kArchivoIni = "KR552ts.INI";

// The lookups' masks file: "consultas.vlm" in the data folder, found there
// without regard to case. The start-up writes it when missing; every routine
// that points the lookup object at it names this one.
std::string RutaMascarasConsultas();

// ---- start and end
// Brings the program up. The first call reads the command line (Comando when
// not empty), checks that the data folder can be written, connects the
// business database (the login dialog when server or user is missing) and the
// statistics database; every call then hands the connection data to the report
// component and the lookup object, loads the configuration and writes an
// access-log row. The first call ends the program (exit code 1) when the data
// folder cannot be written, when no connection is made, or when the operator
// answers "Anular" to any report shown meanwhile; a later call only leaves.
// LeeIni builds the command from the INI file when it is blank.
// ConnString is handed to the connection; for an Oracle server ("#" in front)
// it comes back filled when it was empty.
void InicializaSistema(bool LeeIni, const std::string& Comando, std::string& ConnString, long lCursor = 3);
void InicializaSistema(bool LeeIni = false, const std::string& Comando = "");

// Stamps the exit on the program's own access-log row and releases the shared
// objects (except the statistics connection and the lookup object).
void FinalizaSistema();

// Opens the statistics database and sets gTimeOut (360 unless its "TimeOut" key says otherwise).
bool ConectaEstadisticas();

// The path of the file in the program's folder that a program name names: names
// compare without regard to case, and ".exe" is optional on either side (a name
// "MaArt" finds "maart.EXE", "MaArt.exe" finds "maart"). "" when there is none.
std::string ArchivoPrograma(const std::string& Nombre);

// Starts another program of the suite with the current connection data on its
// command line. Programa: a six-character prefix ("shell:"), then the program's
// file name or path, optionally followed by the caller's own item (" @idarticulo=...").
// A name without a folder is started from the program's folder. Item values
// that would break the items of the command line (";" or another item's name)
// stop the launch. IdProceso receives the process number (0 when none started).
// A bare name is looked for as ArchivoPrograma finds it.
void MenuExes(const std::string& Programa, const std::string& ParametroAdicional, int32_t& IdProceso);

// ---- command line
// The value of one item of a command line: items are separated by ";", the
// name runs to the first "=", the value is the rest, trimmed. Names compare
// whole and without regard to case. Absent: Ausente.
std::string LeeItemComando(const std::string& Comando, const std::string& Nombre, const std::string& Ausente = "");
// The items text that MenuExes puts after the program.
std::string ArmaItemsComando(const std::string& ParametroAdicional);
// The INI section of this computer and system user: "EQUIPO|USUARIO", at most 50 characters.
std::string SeccionIni();

// ---- access log (CONTROL_ACCESO)
// Writes the row of this start (Formulario empty: the program's executable name)
// and keeps its ID, as the insert gives it, in gIdAcceso. A row the database
// refuses is told to the operator (a box titled "Aviso al Operador!" and an
// AUX_ERR row) and leaves gIdAcceso as it was: no other row is taken for it.
void RegistraAcceso(const std::string& Formulario = "");
// Stamps the exit time on the program's own row (gIdAccesoPrograma); the rows
// of the viewers opened meanwhile keep no exit. A program that ends before its
// row was written (its file's pages still being checked), or whose row was
// refused, has none to stamp.
void CierraRegistroAcceso();

// ---- statistics database provisioning
// Gives the server the statistics login (with the password of the program's
// settings) and lets it read and write its own database, nothing more. A login
// that exists already stops it. Conexion: gDB() when null.
void CreaUsuarioBase(const std::string& BaseDatos, const std::string& Login, const std::string& Password,
                     DB_Dll* Conexion = nullptr);
// Writes the creation script of the statistics database (CDB7.SQL in the
// temporary folder; the password stays out of it, given to sqlcmd as the
// variable ClaveEstadisticas) and reopens the statistics connection. False when
// "completovle.sql" is missing beside the program, the script could not be
// written whole (reported, "Disco lleno" for want of room, and removed) or the
// reopening failed.
bool CreaBaseEstadisticas(const std::string& Servidor, const std::string& Login, const std::string& Password,
                          const std::string& BaseDatos);
// The server without protocol prefix and port: "tcp/SRV01:1433" gives "SRV01".
std::string ServidorSinProtocolo(const std::string& Servidor);

// ---- settings of the program's own (from the suite's INI file)
// The password of the statistics login; "" when not configured.
std::string ClaveEstadisticas();
// The marker item that the suite's programs place among their command-line items.
std::string MarcaMenu();
// The supervisor user, whose starts log the program's name as the task when
// the menu gives none; "" when not configured.
std::string UsuarioSupervisor();

namespace detalle {
// Ends the program, with exit code 1, when the start-up stops it (tests stand in here).
extern std::function<void()> terminaPrograma;
}  // namespace detalle

}  // namespace ModGlobal
