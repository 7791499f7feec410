/*
 * Builds and releases the three shared data-access objects, each held in its own static slot and
 * made on first use. It also runs statement batches on Oracle connections: transaction keywords
 * become the connection's own transaction calls, and statements Oracle cannot take are skipped.
 */
#include "data/DB_Dll.h"

#include <memory>

#include "data/dialect.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"

DB_Dll::DB_Dll() = default;
DB_Dll::~DB_Dll() = default;

Zentrax2::ClsUtilidades& DB_Dll::util() { return *util_; }

namespace {
// Indexes 0, 1 and 2 belong to gDB, gDBEstadisticas and gDBConsultas; no other index is passed
// here.
std::unique_ptr<DB_Dll>& slot(int which) {
    static std::unique_ptr<DB_Dll> objects[3];
    return objects[which];
}
DB_Dll& shared(int which) {
    auto& p = slot(which);
    // After a Libera call resets a slot, the next call here builds a fresh object with a fresh
    // connection.
    if (!p) p = std::make_unique<DB_Dll>();
    return *p;
}
}  // namespace

DB_Dll& gDB() { return shared(0); }
DB_Dll& gDBEstadisticas() { return shared(1); }
DB_Dll& gDBConsultas() { return shared(2); }
void LiberaGDB() { slot(0).reset(); }
void LiberaGDBEstadisticas() { slot(1).reset(); }
void LiberaGDBConsultas() { slot(2).reset(); }

// ---- Oracle
void DB_Dll::EjecutaScriptOracle(std::string& SentenciaSQL, long& RecordsAffected) {
    const auto sentencias = data::sentenciasDeLote(SentenciaSQL);
    // The batch is consumed; a failing statement leaves the rest of it unrun and a
    // transaction it began open until the caller's commit or rollback text arrives.
    SentenciaSQL.clear();
    for (const auto& sentencia : sentencias) {
        if (vbrt::equalsText(sentencia, "SET TRANSACTION")) {
            gCnn->BeginTrans();
        } else if (vbrt::equalsText(sentencia, "COMMIT")) {
            gCnn->CommitTrans();
        } else if (vbrt::equalsText(sentencia, "ROLLBACK")) {
            gCnn->RollbackTrans();
        } else {
            std::string texto = ORACLE_Dicc(sentencia);
            // A statement with SET NOCOUNT or IF NOT EXIST anywhere in its text is emptied by
            // FiltraSentencia and so skipped, not sent.
            if (vbrt::trim(FiltraSentencia(texto)).empty()) continue;
            long filas = 0;
            gCnn->Execute(texto, &filas, -1);
            RecordsAffected += filas;
        }
    }
    // "No result" is no error.
    auto& errores = gCnn->Errors();
    // The errors are cleared only when 265929 is the single error; any other collection is left
    // for the caller.
    if (errores.Count() == 1 && errores[0].Number == 265929) errores.Clear();
}
std::string& DB_Dll::FiltraSentencia(std::string& Sentencia) {
    if (vbrt::inStr(Sentencia, "SET NOCOUNT", vbrt::Compare::Text) > 0 ||
        vbrt::inStr(Sentencia, "IF NOT EXIST", vbrt::Compare::Text) > 0)
        Sentencia.clear();
    return Sentencia;
}
