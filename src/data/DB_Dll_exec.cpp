// Statement execution, recordsets and the restricted views.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "data/DB_Dll.h"
#include "data/dialect.h"
#include "data/lecturas_fallidas.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/db/provider.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"

namespace ModGlobal {
bool gSSConfidencialidad = false;
}

namespace data {

namespace detalle {
std::function<void(const std::string&)> antesDeEjecutar;
}

std::vector<std::string>& programasConDepositosAbiertos() {
    static std::vector<std::string> lista;
    return lista;
}
std::vector<std::string>& programasConFamiliasAbiertas() {
    static std::vector<std::string> lista;
    return lista;
}

namespace {
std::atomic<long> gLecturasFallidas{0};
std::mutex gMotivoGuardia;
std::string gMotivo;
}  // namespace

long lecturasFallidas() { return gLecturasFallidas.load(); }

void anotaLecturaFallida(const std::string& motivo) {
    {
        const std::lock_guard<std::mutex> guardia(gMotivoGuardia);
        gMotivo = motivo;
    }
    ++gLecturasFallidas;
}

std::string motivoUltimaLecturaFallida() {
    const std::lock_guard<std::mutex> guardia(gMotivoGuardia);
    return gMotivo;
}

}  // namespace data

namespace {

using vbrt::Compare;

bool programaEnLista(const std::vector<std::string>& lista) {
    const std::string programa = vbrt::appExeName();
    for (const auto& p : lista)
        if (vbrt::equalsText(p, programa)) return true;
    return false;
}

// A text that opens, commits or rolls back a transaction: its errors are read
// and told by the text's owner (the script runner, the routine that ends a
// transaction), not here. A name that merely holds the letters (a TRANSPORTE
// column) makes no transaction text.
bool textoDeTransaccion(const std::string& sql) {
    for (const char* palabra : {"BEGIN TRAN", "COMMIT", "ROLLBACK"})
        if (data::contieneFueraDeLiterales(sql, palabra)) return true;
    return false;
}

// A reconnection that succeeds but leaves the statement failing again is not
// tried forever within one call.
constexpr int kMaxReconexiones = 3;

}  // namespace

std::string DB_Dll::SS_TSinonimos(const std::string& SQL) {
    if (gEsAdmin) return data::quitaMarcasAdmin(SQL);
    // With the accounting entries' confidentiality off, a statement that reads the
    // entries reads every table of it in full.
    if (!ModGlobal::gSSConfidencialidad && data::contieneFueraDeLiterales(SQL, "MV_ASIENTOS"))
        return data::quitaMarcasAdmin(SQL);
    // The four combinations of the two exemptions, each list made once.
    static const auto lista = [](bool depositos, bool familias) {
        std::vector<data::VistaRestringida> v{{"MA_CUENTAS", "SS_MA_CUENTAS"}};
        if (depositos) v.push_back({"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO"});
        v.push_back({"MV_ASIENTOS", "SS_MV_ASIENTOS"});
        if (familias) v.push_back({"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS"});
        v.push_back({"V_TA_CAJAS", "SS_V_TA_CAJAS"});
        v.push_back({"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO"});
        v.push_back({"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO"});
        return v;
    };
    static const std::vector<data::VistaRestringida> listas[2][2] = {{lista(false, false), lista(false, true)},
                                                                      {lista(true, false), lista(true, true)}};
    const bool depositos = !programaEnLista(data::programasConDepositosAbiertos());
    const bool familias = !programaEnLista(data::programasConFamiliasAbiertas());
    return data::aplicaVistas(SQL, listas[depositos][familias]);
}

bool DB_Dll::conexionOracle() {
    return gCnn.exists() && data::contieneTexto(gCnn->ConnectionString, "ORACLE");
}

void DB_Dll::EjecutaConsultaSQL(std::string& SentenciaSQL) {
    long filas = 0;
    ado::RecordsetPtr ninguno;
    EjecutaConsultaSQL(SentenciaSQL, filas, ninguno);
}

void DB_Dll::EjecutaConsultaSQL(std::string& SentenciaSQL, long& RecordsAffected) {
    ado::RecordsetPtr ninguno;
    EjecutaConsultaSQL(SentenciaSQL, RecordsAffected, ninguno);
}

void DB_Dll::EjecutaConsultaSQL(const std::string& SentenciaSQL) {
    std::string copia = SentenciaSQL;
    EjecutaConsultaSQL(copia);
}

void DB_Dll::EjecutaConsultaSQL(std::string& SentenciaSQL, long& RecordsAffected, ado::RecordsetPtr& Lrcs) {
    try {
        if (data::contieneTexto(SentenciaSQL, "DROP") && data::contieneTexto(SentenciaSQL, "CREATE") && !data::contieneTexto(SentenciaSQL, "DELETE") &&
            !data::contieneTexto(SentenciaSQL, "@ADMIN_"))
            SentenciaSQL = SS_TSinonimos(SentenciaSQL);
        else if (data::contieneTexto(SentenciaSQL, "@ADMIN_"))
            SentenciaSQL = data::quitaMarcasAdmin(SentenciaSQL);  // without the mark the text stays as it is
        if (data::detalle::antesDeEjecutar) data::detalle::antesDeEjecutar(SentenciaSQL);
        if (conexionOracle()) {
            EjecutaScriptOracle(SentenciaSQL, RecordsAffected);
        } else {
            auto devuelto = gCnn->Execute(SentenciaSQL, &RecordsAffected, -1);
            if (Lrcs) Lrcs = devuelto;
        }
        // A truncation the server only warned about (the statement ran) is no failure.
        auto& errores = gCnn->Errors();
        if ((errores.Count() == 1 || errores.Count() == 2) && errores[0].NativeError == 8152 &&
            !textoDeTransaccion(SentenciaSQL))
            errores.Clear();
    } catch (const vbrt::Error& e) {
        if (textoDeTransaccion(SentenciaSQL)) return;  // the text's owner decides on its errors
        auto& errores = gCnn->Errors();
        // A truncation that stopped the statement: the row was not written, so the
        // operator is told, and the caller finds the error in the collection.
        // Inside a transaction its owner (the script runner) reads the errors and
        // tells them in its own box: one box, not two.
        const bool enTransaccion = gCnn->State() == ado::adStateOpen && gCnn->provider().transactionCount() > 0;
        const bool truncado = errores.Count() > 0 && errores[0].NativeError == 8152 && !enTransaccion;
        const bool esperado = e.number == ado::err::Fail || e.number == ado::err::IntegrityViolation ||
                              e.number == ado::err::NoTable || e.number == ado::err::ErrorsInCommand;
        if (truncado || !esperado) ui::MsgBox(e.description, ui::vbCritical, "Aviso al operador!!!");
    } catch (const std::exception& e) {
        if (!textoDeTransaccion(SentenciaSQL)) ui::MsgBox(e.what(), ui::vbCritical, "Aviso al operador!!!");
    }
}

void DB_Dll::AbrirRecordset(const std::string& SentenciaSQL, ado::RecordsetPtr& Lrcs,
                            const ado::ConnectionPtr& Conexionactiva, long CursorType, long LockType, long Options,
                            bool ConvOracle) {
    std::string copia = SentenciaSQL;
    AbrirRecordset(copia, Lrcs, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::AbrirRecordset(std::string& SentenciaSQL, ado::RecordsetPtr& Lrcs,
                            const ado::ConnectionPtr& Conexionactiva, long CursorType, long LockType, long Options,
                            bool ConvOracle) {
    if (!Lrcs) Lrcs = ado::Recordset::create();
    std::string texto;
    int reconexiones = 0;
    const auto fin = vbrt::runSteps(
        {
            [&] { CierraRecordset(Lrcs); },
            [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); },
            [&] {
                const bool oracle = vbrt::inStr(gCnn->ConnectionString, "ORACLE", Compare::Text) >= 2;
                texto = oracle && ConvOracle ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
            },
            [&] {
                if (Conexionactiva) gCnn = Conexionactiva;
                Lrcs->Open(texto, gCnn.ptr(), CursorType, LockType, Options);
            },
        },
        [&](const vbrt::Error& e) {
            if ((e.number == ado::err::Fail || e.number == ado::err::ConnectionInvalid) &&
                gCnn->Errors().Count() > 0 && reconexiones < kMaxReconexiones) {
                ++reconexiones;
                ReintentaConectar();
                if (gOpenFlag) return vbrt::Answer::Retry;
                // A reopen that failed is made once more before the operator is told.
                ReintentaConectar();
                if (gOpenFlag) return vbrt::Answer::Retry;
            }
            const auto respuesta = static_cast<vbrt::Answer>(TratamientoErrores(e, 18, "AbrirRecordset"));
            if (respuesta != vbrt::Answer::Retry) data::anotaLecturaFallida(e.description);
            return respuesta;
        });
    if (fin == vbrt::StepsEnd::Left && Lrcs->State() != ado::adStateClosed) {
        try {
            if (Lrcs->EditMode() != ado::adEditNone) Lrcs->CancelUpdate();
            Lrcs->Close();
        } catch (const vbrt::Error&) {
        }
    }
}

void DB_Dll::CierraRecordset(const ado::RecordsetPtr& LrcsTemp) {
    if (!LrcsTemp) return;
    bool pendiente = false;
    vbrt::runSteps({[&] {
                       if (LrcsTemp->State() != ado::adStateClosed) LrcsTemp->Close();
                   }},
                   [&](const vbrt::Error& e) {
                       if (e.number == ado::err::OperationNotAllowedInContext) {
                           pendiente = true;
                           return vbrt::Answer::None;
                       }
                       return static_cast<vbrt::Answer>(TratamientoErrores(e, 18, "CierraRecordset"));
                   });
    if (!pendiente) return;
    // An edit or addition still pending is dropped, never saved.
    try {
        LrcsTemp->CancelUpdate();
    } catch (const vbrt::Error&) {
    }
    try {
        if (LrcsTemp->State() != ado::adStateClosed) LrcsTemp->Close();
    } catch (const vbrt::Error&) {
    }
}

vbrt::Variant DB_Dll::BuscaUltimoCodigo(const std::string& QueTabla, const std::string& QueCampo,
                                        const vbrt::Variant&, const std::string& Condicion) {
    std::string sql = "SELECT MAX(" + QueCampo + ") AS MAYOR FROM " + QueTabla;
    if (!vbrt::trim(Condicion).empty()) sql += " WHERE " + Condicion;
    auto rs = ado::Recordset::create();
    rs->Open(sql, gCnn.ptr(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    vbrt::Variant resultado;
    if (!rs->Eof()) resultado = vbrt::val(util().ValorCampo(rs->Fields("MAYOR").Value()).textOrEmpty());
    rs->Close();
    return resultado;
}
