#pragma once
// DB_Dll: the data-access class. One object per database connection holds the
// connection and the data it was opened with; every statement of the system
// reaches the database through one of them. The program keeps three shared
// objects, made on first use: gDB() (the business database), gDBEstadisticas()
// (the statistics database) and gDBConsultas() (the list lookup form's, never
// opened by the program).
//
// Conventions of the statement text handed to this class:
// - SQL Server dialect; on an Oracle connection the text is rewritten first.
// - For a user who is not an administrator, seven tables are read through the
//   restricted "SS_" views (SS_TSinonimos). "@Admin_" written right in front of a
//   table name exempts that reference; the marker never reaches the server. The
//   marker is for the program's own statements: never build it from typed input.
// - Values go in through SQLValue, which doubles embedded quotes.
//
// Operator answers of the error reports (RespuestaError): 3 abort, 4 retry the
// failed step, 5 ignore and go on; 0 when no box was shown.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "data/as_new.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/variant.h"

namespace Zentrax2 {
class ClsDialogo;
class ClsUtilidades;
}  // namespace Zentrax2

class DB_Dll {
public:
    DB_Dll();
    ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // ---- public variables
    // File dialog of OpenLocalADODB when no database file is known.
    data::AsNew<Zentrax2::ClsDialogo> CmdDlg;
    // The connection is usable (the system's test before any database work).
    bool gOpenFlag = false;
    // When true, OpenLocalADODB answers a wrong database password with gUserPassWord.
    vbrt::Variant gIgnoraPassWord;
    // The connection itself, made on first use; callers use it directly for
    // transactions, the provider error collection, time-out, isolation level.
    data::AsNew<ado::Connection> gCnn;
    ado::RecordsetPtr glrcs;          // kept for callers that share a recordset here
    vbrt::Variant gCursorLocation;    // kept for callers; OpenServerADODB takes the location
    std::string gProveedor;           // "SQLOLEDB" or "OraOLEDB.Oracle.1" after OpenServerADODB
    std::string gDsn;
    std::string gServidor;            // a "#" anywhere marks an Oracle server
    std::string gDBName;              // database (SQL Server), data source (Oracle), file (Access)
    std::string gUsuario;             // login user, also the operator's user name
    bool gEsAdmin = false;            // reads the full tables instead of the "SS_" views
    std::string gUserPassWord;        // login password; never shown nor logged
    std::string gConnString;          // the connection text last built or given
    std::string gExtended;            // extra items appended to the SQL Server and Access texts
    std::string gLogErr;              // error log of this object ("" = VLERR.LOG in the program's folder)
    bool ParametrosSQL = false;
    int16_t gVLTimeOut = 0;

    // ---- values and single lookups
    // The largest value of a column (a number; with Tipo 7 the value itself). A
    // Condicion given (even empty) adds " WHERE " + Condicion and may come back
    // extended (article codes that begin with "0" are left out).
    vbrt::Variant BuscaMaximo(const std::string& QueTabla, const std::string& QueCampo,
                              const vbrt::Variant& Tipo = {});
    vbrt::Variant BuscaMaximo(const std::string& QueTabla, const std::string& QueCampo,
                              const vbrt::Variant& Tipo, vbrt::Variant& Condicion);
    // The smallest value of a column, as a number.
    vbrt::Variant BuscaMinimo(const std::string& QueTabla, const std::string& QueCampo,
                              const vbrt::Variant& Tipo = {});
    vbrt::Variant BuscaMinimo(const std::string& QueTabla, const std::string& QueCampo,
                              const vbrt::Variant& Tipo, vbrt::Variant& Condicion);

    // ---- connection and login
    // Opens this object's connection on SQL Server, Oracle (a "#" in gServidor) or
    // the embedded engine (server "(embedded)"); the login dialog when asked or on a
    // retry. The outcome is gOpenFlag; gEsAdmin from TA_USUARIOS.
    void OpenServerADODB(bool PideParametrosSQL = false, long lCursor = 3,
                         const std::string& ConnString = "", bool ValidaAdmin = true,
                         bool MuestraError = true);
    // Closes and reopens the connection with its own connection text and this
    // object's credentials, then puts back the command time-out it had.
    void ReintentaConectar();
    // Opens an Access database file (kept for the suite's interface; no such
    // provider is reachable on this platform, so it ends in the error box).
    void OpenLocalADODB(const std::string& ConnString = "", const std::string& CadenaID = "User Id",
                        const std::string& CadenaPWD = "Password");

    // Does a row exist. With Lrcs (a recordset made by the caller) the recordset is
    // left open on the row; Condicion, when given, replaces Campo/ValorBuscado.
    bool ExisteEnTablaST(const std::string& Tabla, const std::string& ValorBuscado,
                         const std::string& Campo = "Codigo", const ado::RecordsetPtr& Lrcs = nullptr,
                         const vbrt::Variant& Tipodato = int32_t(8), const std::string& Condicion = "",
                         bool SoloLectura = false);
    bool ExisteEnTabla(const std::string& Tabla, const std::string& ValorBuscado,
                       const std::string& Campo = "Codigo", const ado::RecordsetPtr& Lrcs = nullptr,
                       const vbrt::Variant& Tipodato = int32_t(8), const std::string& Condicion = "",
                       bool SoloLectura = true);
    // One field of the first matching row, as text; "" when none.
    vbrt::Variant DatosTabla(const std::string& Tabla, const std::string& ValorBuscado,
                             const std::string& CampoDevuelto, const std::string& Campo = "Codigo",
                             const vbrt::Variant& Tipodato = int32_t(8), const std::string& Condicion = "",
                             bool UsaTrim = true, bool IgnoraError = false);

    // Tests on field type codes.
    bool adodate(const vbrt::Variant& Qtype) const;
    std::string ADOComilla(const vbrt::Variant& Qtype) const;  // "'" for dates and texts
    bool ADOText(const vbrt::Variant& Qtype) const;
    bool ADONumeric(const vbrt::Variant& Qtype) const;
    bool ADOCurrency(const vbrt::Variant& Qtype) const;
    bool ADOBoolean(const vbrt::Variant& Qtype) const;

    // Closes a recordset, cancelling a pending edit or addition. Null or closed: nothing.
    void CierraRecordset(const ado::RecordsetPtr& LrcsTemp);

    // Kept for the suite's interface; they do nothing.
    void QConsulta(const std::string& TB, double Rsp, const std::string& Cl1, const std::string& Cl2,
                   const std::string& CmpDisplay = "Codigo", const vbrt::Variant& SQLWHERE = {});
    void QGridConsulta(const std::string& Sentencia, const std::string& CampoDevuelto1,
                       const std::string& gCnnString, const vbrt::Variant& CampoDevuelto2 = {},
                       const vbrt::Variant& CampoDevuelto3 = {});

    // ---- object-name routines
    std::string stSTF(std::string& rsName, int16_t rnPart);
    std::string AddBrackets(const std::string& rObjName);
    std::string StripConnect(const std::string& rsTblName);
    std::string StripBrackets(const std::string& rsObjName);
    std::string StripOwner(std::string& rsTblName);
    std::string StripFileName(const std::string& rsFileName);

    // ---- statement execution and recordsets
    // Executes a statement or a batch; never raises. Provider errors stay in
    // gCnn->Errors() for the caller. The variable receives the text after the
    // marker handling (and is consumed on Oracle).
    void EjecutaConsultaSQL(std::string& SentenciaSQL);
    void EjecutaConsultaSQL(std::string& SentenciaSQL, long& RecordsAffected);
    void EjecutaConsultaSQL(std::string& SentenciaSQL, long& RecordsAffected, ado::RecordsetPtr& Lrcs);
    void EjecutaConsultaSQL(const std::string& SentenciaSQL);
    // Opens a query into the caller's recordset (made when null); the variable
    // receives the text after the restricted-view rewrite. Conexionactiva, when
    // given, becomes this object's connection for good.
    void AbrirRecordset(std::string& SentenciaSQL, ado::RecordsetPtr& Lrcs,
                        const ado::ConnectionPtr& Conexionactiva = nullptr, long CursorType = 0,
                        long LockType = 1, long Options = -1, bool ConvOracle = true);
    void AbrirRecordset(const std::string& SentenciaSQL, ado::RecordsetPtr& Lrcs,
                        const ado::ConnectionPtr& Conexionactiva = nullptr, long CursorType = 0,
                        long LockType = 1, long Options = -1, bool ConvOracle = true);

    // The statement rewritten for Oracle when this object's connection is one.
    std::string ORACLE_Dicc(const std::string& Valor);

    // The largest value of a column as a number (read directly, no rewriting).
    vbrt::Variant BuscaUltimoCodigo(const std::string& QueTabla, const std::string& QueCampo,
                                    const vbrt::Variant& Tipo = int32_t(8), const std::string& Condicion = "");

    std::string pJETOLEDB40() const { return "Microsoft.Jet.OLEDB.4.0"; }
    std::string pJETOLEDB35() const { return "Microsoft.Jet.OLEDB.3.51"; }
    std::string pSQLOLEDB() const { return "SQLOLEDB"; }

    // A value as SQL text: Tipo "'" quotes it (embedded quotes doubled), "@"
    // writes it as a number with "." for decimals, any other marker as it stands.
    // Null gives NULL ("0" with "@").
    vbrt::Variant SQLValue(const vbrt::Variant& Valor, const std::string& Tipo = "'");

    // ---- schema checks
    // A schema read refused and not retried (the operator's "Omitir") finds
    // nothing and counts as a failed read (data::lecturasFallidas): a caller
    // that cannot go on without the answer compares the count.
    bool ExisteTablaDB(const std::string& Tabla);
    bool ExisteCampoDB(const std::string& Tabla, const std::string& Campo);
    bool VerCampoDB(const std::string& Tabla, const std::string& Campo, bool Agregar = true,
                    const std::string& Tipo = "", bool PermiteNulos = false,
                    const std::optional<vbrt::Variant>& ValorDefault = std::nullopt);
    void AddField(const std::string& Tabla, const std::string& Campo, const std::string& Tipo,
                  bool PermiteNulos, const std::optional<vbrt::Variant>& ValorDefault = std::nullopt);
    // The longest text each character column of the table holds, by column
    // name in capitals; other columns are left out. Empty when the schema is
    // not read (Oracle) or cannot be: callers then keep limits of their own.
    std::map<std::string, long> LargosCamposDB(const std::string& Tabla);

    // The statement with the restricted views applied (non-administrators) and the
    // "@Admin_" markers removed.
    std::string SS_TSinonimos(const std::string& SQL);

    // ---- error report
    // The path of this object's error log (gLogErr).
    std::string ArchivoErrores() const;
    void setArchivoErrores(const vbrt::Variant& valor);
    // Shows the error (critical box, abort/retry/ignore by default), appends a line
    // to the error log and returns the operator's answer; 0 for error number 0.
    // Never raises.
    int16_t TratamientoErrores(const vbrt::Error& CodErr, int Botones = 18,
                               const std::optional<std::string>& Rutina = std::nullopt);

private:
    // Runs a statement or a batch on an Oracle connection; consumes the text.
    void EjecutaScriptOracle(std::string& SentenciaSQL, long& RecordsAffected);
    // Empties statements Oracle must not run ("SET NOCOUNT", "IF NOT EXIST").
    std::string& FiltraSentencia(std::string& Sentencia);

    bool conexionOracle();            // the connection's own text names Oracle
    Zentrax2::ClsUtilidades& util();  // this object's utility object, made on first use

    data::AsNew<Zentrax2::ClsUtilidades> util_;
};

// The shared objects, made on first use.
DB_Dll& gDB();
DB_Dll& gDBEstadisticas();
DB_Dll& gDBConsultas();
// Releases a shared object (with its connection); the next use makes a fresh one.
void LiberaGDB();
void LiberaGDBEstadisticas();
void LiberaGDBConsultas();

namespace data::detalle {
// Called with each statement EjecutaConsultaSQL is about to send, on any of
// the objects; a test stops the program between two statements with it.
// Empty in the program.
extern std::function<void(const std::string&)> antesDeEjecutar;
}  // namespace data::detalle

namespace ModGlobal {
// Confidentiality of the accounting entries (configuration key
// "SS_CONFIDENCIALIDAD", set by the configuration load): when off, a statement
// that mentions MV_ASIENTOS reads its tables unrestricted.
extern bool gSSConfidencialidad;

// The existence lookup of the module: as DB_Dll::ExisteEnTabla on gDB(), every
// row matching (no TOP), the value compared untrimmed against the trimmed field,
// the restricted views of gDB() and no Oracle rewriting. Callers pass a recordset
// and read the row from it.
bool AbrirTabla(const std::string& Tabla, const std::string& ValorBuscado, const std::string& Campo,
                const ado::RecordsetPtr& Lrcs, const vbrt::Variant& Tipodato, const std::string& Condicion,
                bool SoloLectura);
}  // namespace ModGlobal
