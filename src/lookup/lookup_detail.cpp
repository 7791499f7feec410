/*
 * Implements the lookup helpers: a configuration read that opens, reads and closes one recordset
 * on the business connection and turns any error into "", an error policy that hands each error to
 * the suite's error box, LIKE escaping of operator text and a case-blind containment test.
 */
#include "lookup/lookup_detail.h"

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"

namespace lookup_detail {

std::string claveConfiguracion(const std::string& clave) {
    DB_Dll& db = gDB();
    if (!db.gOpenFlag) return "";
    try {
        ado::RecordsetPtr rs;
        db.AbrirRecordset("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = " + db.SQLValue(clave).textOrEmpty(), rs);
        // The blank stays when the query ran but found no row, which callers can tell from the ""
        // of a closed connection or a failure.
        std::string valor = " ";
        if (rs && rs->State() == ado::adStateOpen && !rs->Eof()) valor = rs->Fields("Valor").Value().textOrEmpty();
        db.CierraRecordset(rs);
        return valor;
    } catch (const vbrt::Error&) {
        return "";
    }
}

vbrt::ErrorPolicy reporta(const std::string& rutina) {
    return [rutina](const vbrt::Error& e) {
        return static_cast<vbrt::Answer>(Zentrax2::gUtil().DialogoError(e, rutina));
    };
}

std::string textoLike(const std::string& texto) {
    std::string r;
    r.reserve(texto.size() + 8);
    for (char c : texto) {
        // Example: 50%_a'b becomes 50[%][_]a''b.
        switch (c) {
            case '\'': r += "''"; break;
            case '[': r += "[[]"; break;
            case '%': r += "[%]"; break;
            case '_': r += "[_]"; break;
            default: r += c;
        }
    }
    return r;
}

bool contiene(const std::string& texto, const std::string& buscado) {
    return vbrt::inStr(texto, buscado, vbrt::Compare::Text) > 0;
}

}  // namespace lookup_detail
