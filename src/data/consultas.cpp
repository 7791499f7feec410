// Short queries on the business database.
#include "data/consultas.h"

#include "data/DB_Dll.h"
#include "data/transaccion.h"

namespace consultas {

ado::RecordsetPtr abrir(const std::string& sql) {
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(sql, rs);
    return rs;
}

ado::RecordsetPtr abrirUnaVez(const std::string& sql) {
    // The prefix keeps these entries apart from leeUnaVez's, which are keyed by the bare statement
    // and hold another type that any_cast here would reject.
    const std::string clave = "abrirUnaVez|" + sql;
    // The kept recordset is never handed out; each hit gets a clone of it.
    if (const std::any* v = data::memo::busca(clave)) return std::any_cast<const ado::RecordsetPtr&>(*v)->Clone();
    ado::RecordsetPtr rs = abrir(sql);
    // A clone is stored rather than rs, so the caller's cursor and its cierra act on a separate
    // object.
    if (data::MemoLecturas::abierta() && rs && rs->State() == ado::adStateOpen) data::memo::guarda(clave, rs->Clone());
    return rs;
}

void cierra(ado::RecordsetPtr& rs) {
    if (rs) gDB().CierraRecordset(rs);
    // Set to null even when there was nothing to close.
    rs = nullptr;
}

bool ejecutaTransaccion(const std::string& sql, std::string& error) {
    auto& db = gDB();
    db.EjecutaConsultaSQL(sql);
    auto& errores = db.gCnn->Errors();
    if (errores.Count() == 0) {
        const auto rechazo = data::terminaTransaccion(data::FinTransaccion::Confirma);
        // A non-null result means the database refused the COMMIT.
        if (!rechazo) return true;
        // Nothing of the batch was written; no part of it stays open either.
        error = rechazo->Description;
    } else {
        // Only the first error reported is passed back.
        error = errores[0].Description;
    }
    // Rolls back on both failure paths.
    data::terminaTransaccion(data::FinTransaccion::Deshace);
    return false;
}

}  // namespace consultas
