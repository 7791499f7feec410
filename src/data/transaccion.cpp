// The end of a transaction on the business connection, read back.
#include "data/transaccion.h"

#include <string>

#include "data/DB_Dll.h"
#include "platform/db/ado_constants.h"

namespace data {

std::optional<ado::Error> terminaTransaccion(FinTransaccion fin) {
    DB_Dll& db = gDB();
    std::string texto = fin == FinTransaccion::Confirma ? "COMMIT TRANSACTION" : "ROLLBACK TRANSACTION";
    // The statement runner passes the errors of a transaction text on without
    // a box: they are read here, and the caller tells them.
    db.EjecutaConsultaSQL(texto);
    auto& errores = db.gCnn->Errors();
    if (errores.Count() == 0) return std::nullopt;
    ado::Error primero = errores[0];
    errores.Clear();
    return primero;
}

}  // namespace data
