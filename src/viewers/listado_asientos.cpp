// The accounting-entry listing page: the "NCPE" entries not yet reconciled,
// newest first, with links to the voucher of origin, to the entry and two
// action links.
#include <functional>

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/arrays.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal_script.h"
#include "viewers/html_texto.h"
#include "viewers/kit_paginas.h"
#include "viewers/listados.h"
#include "viewers/marco_pagina.h"

namespace viewers {

namespace {
// A '*' or '%' anywhere turns the name filter into a LIKE; without either, the name must match
// exactly.
bool comodin(const std::string& v) { return v.find('*') != std::string::npos || v.find('%') != std::string::npos; }

// Accepts blanks around the value, one optional sign and at least one digit. For example, " 12 "
// and "-3" pass, while "", "+" and "1.5" fail.
bool esEntero(const std::string& s) {
    const std::string t = vbrt::trim(s);
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// The states as " mv_asientos.estado=n OR ..."; a state that is no whole
// number would enter the statement unquoted, so the list then matches nothing.
std::string listaEstados(const std::vector<std::string>& estados) {
    for (const auto& e : estados)
        if (!esEntero(e)) return "1=0";
    // The bounds run from 0 to n-1 so each state keeps its own index. This is only called with at
    // least one state, so the upper bound is never below the lower.
    vbrt::VbArray<std::string> valores(0, static_cast<long>(estados.size()) - 1);
    // Trimmed here because esEntero accepted blanks around the digits, so " 3" enters the
    // statement as 3.
    for (std::size_t i = 0; i < estados.size(); ++i) valores[static_cast<long>(i)] = vbrt::trim(estados[i]);
    return ModGlobal::ArmaCondicionIN(" mv_asientos.estado", "=", valores, " OR ", "", false, false);
}
}  // namespace

std::string CondicionAsientos(const FiltroAsientos& f) {
    // This fixed part is always present: only NCPE entries, only rows with SECUENCIA 1 and only
    // unreconciled ones. Every filter below adds an AND to it.
    std::string c = " where mv_asientos.tc='NCPE' AND mv_asientos.SECUENCIA=1 and (conciliado = 0)";
    if (!f.Fecha_Desde.empty()) c += " AND mv_asientos.FECHA>=" + Sql(f.Fecha_Desde);
    if (!f.Fecha_Hasta.empty()) c += " AND mv_asientos.FECHA<=" + Sql(f.Fecha_Hasta);
    if (!f.Cuenta_Desde.empty()) {
        const std::string bajo = Sql(f.Cuenta_Desde);
        // A start account without an end gets "999999999999999" as its upper bound, and an end
        // without a start is ignored. The range matches either the header account or the line
        // account.
        const std::string alto = Sql(f.Cuenta_Hasta.empty() ? std::string("999999999999999") : f.Cuenta_Hasta);
        c += " AND ((mv_asientos.cabCUENTA>=" + bajo + " AND mv_asientos.cabCUENTA<=" + alto +
             ") OR (mv_asientos.CUENTA>=" + bajo + " AND mv_asientos.CUENTA<=" + alto + "))";
    }
    if (!f.NombreLike.empty())
        c += comodin(f.NombreLike)
                 ? " AND mv_asientos.cabnombre like " + Sql(Zentrax2::gUtil().Reemplaza(f.NombreLike, "*", "%"))
                 : " AND mv_asientos.cabnombre = " + Sql(f.NombreLike);
    if (!f.Tc_Origen.empty()) c += " AND  mv_asientos.tc_origen=" + Sql(f.Tc_Origen);
    // cpte_origen is read as four characters from position 1, eight from position 5 and one at
    // position 13. The filter values are compared as given, so a branch must be supplied at full
    // width, for example "0001", to match.
    if (!f.Suc_Origen.empty()) c += " AND  substring(mv_asientos.cpte_origen,1,4)=" + Sql(f.Suc_Origen);
    if (!f.Numero_Origen.empty()) c += " AND  substring(mv_asientos.cpte_origen,5,8)=" + Sql(f.Numero_Origen);
    if (!f.Letra_Origen.empty()) c += " AND  substring(mv_asientos.cpte_origen,13,1)=" + Sql(f.Letra_Origen);
    // The brackets keep the ORs between states inside this one condition, so they cannot loosen
    // the AND terms before them.
    if (!f.Estados.empty()) c += " AND (" + listaEstados(f.Estados) + ")";
    return c;
}

std::string SentenciaAsientos(const FiltroAsientos& f) {
    // ISNULL turns a missing state into 0, so the state cell and both action links carry a number.
    return "Select fecha,tc_origen,Cpte_Origen,cabcuenta,cabnombre, importe, tc,sucursal,numero,letra, "
           "ISNULL(Estado,0)AS ESTADO from mv_Asientos " +
           CondicionAsientos(f) + " order by FECHA desc";
}

std::string EscribeListadoAsientos(const std::string& ruta, const std::string& Titulo, const FiltroAsientos& f) {
    MarcoPagina m(ruta);
    m.abre(CabeceraHTML("Pelq", false));
    EncabezadoListado(m, Titulo,
                      {"<TD CLASS=TableCaption> Fecha </TD>", "<TD CLASS=TableCaption> Tc Orig </TD>",
                       "<TD CLASS=TableCaption> Numero Orig </TD>", "<TD CLASS=TableCaption> Cuenta </TD>",
                       "<TD CLASS=TableCaption> Nombre </TD>", "<TD CLASS=TableCaption align=right> Importe </TD>",
                       "<TD CLASS=TableCaption> Cpte </TD>", "<TD CLASS=TableCaption> Numero </TD>",
                       "<TD CLASS=TableCaption> Estado </TD>", "<TD CLASS=TableCaption>  </TD>",
                       "<TD CLASS=TableCaption>  </TD>"});
    FilasListado(
        m, SentenciaAsientos(f),
        [&](ado::Recordset& r) {
            std::string fila;
            // t reads a field as text, e encodes it for a link and h escapes it for a cell. Each
            // call reads the field again.
            auto t = [&](const char* n) { return TextoValor(r.Fields(n).Value()); };
            auto e = [&](const char* n) { return EnlaceParte(t(n)); };
            auto h = [&](const char* n) { return HtmlTexto(t(n)); };
            const std::string td = "<TD CLASS=TableRow>";
            // This is the shared tail of both action links: the state first, then the entry's key
            // and its origin, each piece encoded. The two links differ only in their leading
            // marker.
            const std::string cola = e("Estado") + "_TC_" + e("TC") + "_SUCURSAL_" + e("Sucursal") +
                                     "_NUMERO_" + e("Numero") + "_LETRA_" + e("Letra") + "_TIPOORIGEN_" +
                                     e("Tc_Origen") + "_CPTE-ORIGEN_" + e("Cpte_Origen") + "_Cabcuenta_" +
                                     e("CabCuenta") + "_CabNombre_" + e("CabNombre");
            // The cells follow the caption order. The origin number links by type, number and
            // account, and the entry, shown as branch-number letter, links by its own key plus the
            // account.
            fila = td + h("Fecha") + "</TD>" + td + h("Tc_Origen") + "</TD>" +
                   "<TD CLASS=TableRow><A HREF=_TCorigen_" + e("Tc_Origen") + "_CpteOrigen_" +
                   e("Cpte_Origen") + "_Cuenta_" + e("CabCuenta") + ">" + h("Cpte_Origen") + "</TD>" + td +
                   h("CabCuenta") + "</TD>" + td + h("CabNombre") + "</TD>" +
                   "<TD CLASS=TableRow align=right> " + h("Importe") + "</TD>" + td + h("TC") + "</TD>" +
                   "<TD CLASS=TableRow><A HREF=_VER_ASIENTOTC_" + e("TC") + "_SUCURSAL_" + e("Sucursal") +
                   "_NUMERO_" + e("Numero") + "_LETRA_" + e("Letra") + "_Cuenta_" + e("CabCuenta") + ">" +
                   h("Sucursal") + "-" + h("Numero") + " " + h("Letra") + "</TD>" +
                   "<TD CLASS=TableRow> " + h("Estado") + "</TD>" + "<TD CLASS=TableRow><A HREF=_CambioEstado_" +
                   cola + "><font color=white><U><B>Cambiar Estado</B></U></font></TD>" +
                   "<TD CLASS=TableRow><A HREF=_Modificar_" + cola +
                   "><font color=white><U><B>Modificar</B></U></font></TD>" + "</TR>";
            return fila;
        },
        false);
    m.termina("</body></html>");
    return m.texto();
}

}  // namespace viewers
