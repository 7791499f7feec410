// The voucher picker's mode table, search condition and statements.
#include "lots/consulta_comprobantes.h"

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"

namespace consultacptes {

namespace {

// Equality under a text (case-insensitive) comparison.
bool es(const std::string& a, const char* b) { return vbrt::strComp(a, b, vbrt::Compare::Text) == 0; }

// A text placed between quotes: its own quotes doubled.
std::string dobla(const std::string& s) { return vbrt::replace(s, "'", "''"); }

// The typed text as a LIKE pattern that matches it literally.
std::string patronLiteral(const std::string& s) {
    // The characters %, _ and [ are wrapped in brackets so LIKE matches them literally, and quotes
    // are doubled. For example, 10%_a becomes 10[%][_]a.
    std::string r;
    for (char c : s) {
        switch (c) {
        case '%': r += "[%]"; break;
        case '_': r += "[_]"; break;
        case '[': r += "[[]"; break;
        case '\'': r += "''"; break;
        default: r += c;
        }
    }
    return r;
}

// These purchase types read from C_MV_CPTE in sentencia.
bool esCompra(const std::string& tc) {
    return es(tc, "FCC") || es(tc, "NCC") || es(tc, "NCCP") || es(tc, "NDC") || es(tc, "RMC");
}

}  // namespace

// Maps a mode name to its base type and pending flag. For example, "RM/PENDIENTES_COMPRAS" gives
// tc RMC, pending. A name outside the table passes through unchanged and not pending.
Modo resuelveModo(const std::string& TC) {
    struct Fila {
        const char* nombre;
        const char* base;
        bool pendientes;
    };
    static const Fila tabla[] = {
        {"RM/PENDIENTES", "RM", true},          {"NP/PENDIENTES", "NP", true},
        {"OT/PENDIENTES", "OT", true},          {"RM/PENDIENTES_COMPRAS", "RMC", true},
        {"PR/PENDIENTES", "PR", true},          {"FC/ANTICIPOS", "FC", false},
        {"FP/PENDIENTES", "FP", false},
    };
    Modo m{TC, false, false};
    for (const auto& f : tabla)
        if (es(TC, f.nombre)) {
            m.tc = f.base;
            m.pendientes = f.pendientes;
            break;
        }
    // Decided after the mapping, but no entry maps to OC, so only TC "OC" itself sets it.
    m.casillas = es(m.tc, "OC");
    return m;
}

std::string condicionBusqueda(const std::string& nombre, const std::string& numero) {
    std::string c;
    // A blank value, or one still holding its prompt text, adds nothing. The result starts with
    // AND and ends with a space, for appending after the type condition.
    if (!nombre.empty() && !es(nombre, kPromptNombre))
        c = "AND NOMBRE LIKE '%" + patronLiteral(vbrt::trim(nombre)) + "%' ";
    if (!numero.empty() && !es(numero, kPromptNumero))
        c = "AND IDCOMPROBANTE LIKE '%" + patronLiteral(vbrt::trim(numero)) + "%' ";
    return c;
}

bool filtroEnBlanco(const std::string& Filtro) { return vbrt::trim(Filtro).empty(); }

std::string quitaWhere(const std::string& Filtro) {
    const std::string t = vbrt::ltrim(Filtro);
    // Strips a leading "where" in any case, only as a whole word followed by a space, '(' or the
    // end. For example, "  WHERE X=1" gives " X=1", while "Wherever" returns unchanged.
    if (t.size() >= 5 && es(t.substr(0, 5), "where") && (t.size() == 5 || t[5] == ' ' || t[5] == '('))
        return t.substr(5);
    return Filtro;
}

std::string sentencia(const std::string& tc, bool pendientes, const std::string& Filtro, const std::string& busqueda,
                      const Ajustes& ajustes) {
    // Comparisons below use tc as given; only the text placed in the statement is trimmed and
    // quote-doubled.
    const std::string code = dobla(vbrt::trim(tc));
    const bool blanco = filtroEnBlanco(Filtro);
    // " AND " and the caller's condition, or nothing for a blank one.
    const std::string yFiltro = blanco ? std::string() : " AND " + Filtro;

    // This check comes before the purchase branch, which would otherwise take RMC.
    if (es(tc, "RMC") && pendientes)
        return " SELECT CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM C_RemitosPendientes "
               "with(nolock) WHERE TC = '" + code + "' " + busqueda + yFiltro + " ORDER BY IDCOMPROBANTE DESC";

    if (es(tc, "RM") && pendientes) {
        const std::string pendientesContado =
            " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, '' AS OBSERVACIONES "
            "FROM V_RemitosPendientes with(nolock) WHERE TC = '";
        const std::string cabecera =
            " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, OBSERVACIONES  FROM "
            "V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = '";
        // With a condition, the usaRemitoContado setting alone picks the pending view.
        if (!blanco) {
            if (ajustes.usaRemitoContado)
                return pendientesContado + code + "' " + busqueda + yFiltro + " ORDER BY IDCOMPROBANTE DESC";
            return cabecera + code + "'" + busqueda + yFiltro +
                   "  AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC";
        }
        // Without a condition, the pending view also needs entregaParcialRemito off. Otherwise the
        // header rows that are neither finalised nor blocked are listed.
        if (ajustes.usaRemitoContado && !ajustes.entregaParcialRemito)
            return pendientesContado + code + "'" + busqueda + " ORDER BY IDCOMPROBANTE DESC";
        return cabecera + code + "'" + busqueda + " AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC";
    }

    // The third-party listing ignores the condition and the search.
    if (es(tc, "T3")) return "SELECT * FROM V_MV_CPTETERCEROS  with(nolock)  ORDER BY ID,IDCOMPROBANTE, IDCOMPLEMENTO";

    if (es(tc, "NCPE") || es(tc, "NDPR")) {
        // The accounting entries hold the type fitted to 4.
        const std::string fitted = dobla(Zentrax2::gUtil().FormateaCodigo(vbrt::trim(tc), 4));
        // The search text is not used for accounting entries. Without a condition, only the rows
        // with SECUENCIA = 1 are listed.
        if (!blanco)
            return "SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = '" + fitted + "' AND " + Filtro +
                   " ORDER BY SUCURSAL, NUMERO, LETRA DESC ";
        return "SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = '" + fitted +
               "' AND SECUENCIA = 1 ORDER BY SUCURSAL, NUMERO, LETRA DESC";
    }

    if (esCompra(tc)) {
        if (!blanco)
            return "SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = '" + code + "'" + busqueda + yFiltro +
                   " ORDER BY IDCOMPROBANTE DESC ";
        return "SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = '" + code + "'" + busqueda +
               " ORDER BY IDCOMPROBANTE DESC";
    }

    if (es(tc, "OT")) {
        // Pending or not, and with or without a condition: the open work orders.
        const std::string cabecera = " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , "
                                     "ID,FECHA, Importe FROM V_OT_Pendientes with(nolock) WHERE TC = '";
        if (!blanco) return cabecera + code + "'" + busqueda + yFiltro + " ORDER BY IDCOMPROBANTE DESC";
        return cabecera + code + "'" + busqueda + " " + " ORDER BY IDCOMPROBANTE DESC";
    }

    if (es(tc, "NP") && pendientes)
        return " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, FechaPreparacion, "
               "IdPalm, Observaciones FROM V_MV_CPTE  with(nolock)  WHERE TC = '" + code + "'" + busqueda + yFiltro +
               " AND FINALIZADA = 0 and anulada = 0 ORDER BY IDCOMPROBANTE DESC";

    if (es(tc, "PR") && pendientes) {
        // With a condition, the statement reads V_MV_CPTE with FINALIZADA = 0. Without one, it
        // reads V_PR_PENDIENTES.
        if (!blanco)
            return " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM "
                   "V_MV_CPTE with(nolock) WHERE TC = '" + code + "'" + busqueda + " AND APROBADO = 1 AND " + Filtro +
                   " AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC";
        return " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM "
               "V_PR_PENDIENTES with(nolock)  WHERE TC = '" + code + "'" + busqueda + " AND APROBADO = 1" +
               " ORDER BY IDCOMPROBANTE DESC";
    }

    // Reached whether pending or not: approved, not finalised and not cancelled orders.
    if (es(tc, "OC"))
        return " SELECT FECHA, CUENTA , NOMBRE, ANULADA, APROBADO, TC,IDCOMPROBANTE, ID,Importe, comentarios, Garantia "
               "FROM C_MV_CPTE  with(nolock) WHERE TC = '" + code + "'" + busqueda +
               " AND (APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = 0)" + yFiltro + " ORDER BY IDCOMPROBANTE DESC";

    if (es(tc, "FP"))
        return " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM V_MV_CPTE "
               "with(nolock) WHERE TC = '" + code + "' " + yFiltro + " " + busqueda +
               "  AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC";

    // The fallback for any other type. A non-pending RM leaves out complementary rows, and without
    // a condition also blocked ones.
    const bool rm = es(tc, "RM");
    if (!blanco)
        return std::string("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE ") + (rm ? "COMPLEMENTARIO = 0 AND " : "") +
               "TC = '" + code + "'" + busqueda + yFiltro + " ORDER BY  IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC  ";
    if (rm)
        return "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE COMPLEMENTARIO = 0 AND BLOQUEADA = 0 AND TC = '" + code +
               "'" + busqueda + " ORDER BY IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC";
    return "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE   TC = '" + code + "'" + busqueda +
           " ORDER BY IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC";
}

}  // namespace consultacptes
