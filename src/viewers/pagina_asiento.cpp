// The accounting-entry page: the entry's header, its lines with a debit and
// a credit column, the sums of both, the action history and the business
// unit. With an account, the page shows only the entry that holds it.
//
// Both sums are exact amounts. A debit line without an amount empties the
// debit sum for the rest of the page; any other line without one adds nothing.
#include <optional>

#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "viewers/bloques_vinculados.h"
#include "viewers/clsConsCptesVtas.h"
#include "viewers/html_texto.h"
#include "viewers/marco_pagina.h"

namespace viewers {

namespace {

// Upper-cases a with vbrt::ucase and compares it with b as given, so callers pass b in capitals
// ("D", "H") and a stored "d" matches "D" too.
bool esTexto(const std::string& a, const char* b) { return vbrt::ucase(a) == b; }

// Writes the accounting-entry page through the frame m. sqlCabecera fills the selected entry's
// keys, which entrada turns into conditions for the lines and the history. lineas fills debe_ and
// haber_, which sumas prints. So the header statement must be built before lineas and historial,
// and lineas must run before sumas.
class EscritorAsiento : public EscritorVinculado {
public:
    using EscritorVinculado::EscritorVinculado;

    void escribe() {
        prologo(kTituloAsiento);
        titulo(false, false);
        if (leeCabecera(sqlCabecera())) {
            cabecera();
            lineas();
            sumas();
            // entrada(true) narrows the history to the selected entry, and adds nothing when no
            // entry was selected.
            historial(sqlHistorial("TIPO_ACCION, FECHAHORA, USUARIO, PC,SYSTEMUSER", false, true) + entrada(true));
            unidadNegocio();
        }
        finDePagina({}, false);
    }

private:
    // Builds the SELECT over mv_asientos, with the business unit joined, keyed by the catalog type
    // of d.tc, branch, number and letter; callers append further conditions to its end.
    std::string comun(const std::string& columnas) const {
        return "SELECT " + columnas +
               " from mv_asientos  with(nolock) left outer join V_TA_UnidadNegocio on mv_asientos.unegocio= "
               "V_TA_UnidadNegocio.codigo WHERE  TC=" +
               Sql(TcCatalogo(d.tc)) + " and sucursal=" + Sql(d.sucursal) + " and numero=" + Sql(d.numero) +
               " and letra=" + Sql(d.letra);
    }

    // Which entry of the voucher holds the account: its record type, month and number.
    std::string sqlCabecera() {
        const std::string columnas =
            "fecha,detalle,[NUMERO ASIENTO], mes_operativo, unegocio, V_TA_UnidadNegocio.descripcion as "
            "unegociodescripcion";
        // Without an account no entry is selected: the keys stay empty and entrada adds nothing,
        // so the header covers the whole voucher.
        if (d.cuenta.empty()) return comun(columnas);
        // The first row holding the account decides the entry; rs may be empty, which the step
        // tests before reading.
        auto rs = consulta(comun("*") + " and Cuenta = " + Sql(d.cuenta));
        bool hay = false;
        // If this step raises and the operator ignores or leaves, hay keeps what it held and the
        // keys stay as far as they were assigned.
        m.paso([&] {
            hay = rs && !rs->Eof();
            if (!hay) return;
            const vbrt::Variant tipo = rs->Fields("Tipo_Reg").Value();
            const vbrt::Variant mes = rs->Fields("Mes_Operativo").Value();
            const vbrt::Variant numero = rs->Fields("numero asiento").Value();
            // A key without a value narrows nothing: the page shows the whole voucher.
            if (tipo.isNull() || mes.isNull() || numero.isNull()) return;
            // Month and number become whole-number text through clng (a stored 3 gives "3") and
            // entrada appends them unquoted, while the record type goes through Sql. numero_ is
            // assigned last, so it is non-empty only once all three are set.
            tipoReg_ = TextoValor(tipo);
            mes_ = std::to_string(vbrt::clng(mes));
            numero_ = std::to_string(vbrt::clng(numero));
        });
        // With no row holding the account, the header is still asked for rows with that account.
        if (!hay) return comun(columnas) + " and Cuenta=" + Sql(d.cuenta) + " ";
        return comun(columnas) + entrada(false);
    }

    // The condition of the selected entry ("" without one).
    std::string entrada(bool historial) const {
        // Testing numero_ alone is enough, as it is the last key set. The history table names the
        // number column NumeroAsiento; the entry tables name it [Numero Asiento].
        if (numero_.empty()) return {};
        // The history statement keeps two blanks before its entry keys.
        return (historial ? "  and Tipo_Reg = " : " and Tipo_Reg = ") + Sql(tipoReg_) + " and Mes_Operativo = " + mes_ +
               (historial ? " and NumeroAsiento = " : " and [Numero Asiento] = ") + numero_;
    }

    void cabecera() {
        std::string l;
        // The header rows are built in one step and written only if it completed; the closing line
        // follows either way.
        if (m.paso([&] {
                // Pads, then cuts to fixed widths: month 3 gives "003" and then "03"; number 123
                // gives "00000000123" and then "00000123". A longer month keeps only its last two
                // digits.
                const std::string mes = "00" + TextoValor(campo("mes_operativo"));
                const std::string nro = "00000000" + TextoValor(campo("NUMERO ASIENTO"));
                l = std::string("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption >") +
                    "<B>Asiento N°:</B></TD>" + "<TD class=TableCabeceraValor>" + HtmlTexto(vbrt::right(mes, 2)) +
                    "-" + HtmlTexto(vbrt::right(nro, 8)) + "</TD></tr><tr>" +
                    "<TD class=TableCabeceracaption><B>Fecha:</B></TD>" + "<TD class=TableCabeceraValor>" +
                    "&nbsp;" + h("fecha") + "</TD></tr><tr>" +
                    "<TD class=TableCabeceraCaption ><B> Comprobante: </TD><TD class=TableCabeceraValor>" +
                    "&nbsp;" + HtmlTexto(d.tc) + " " + HtmlTexto(clave()) + "</TD></tr><tr>" +
                    "<TD class=TableCabeceraCaption ><B> Concepto: </TD><TD class=TableCabeceraValor>" + "&nbsp;" +
                    h("detalle") + "</TD></tr>";
            }))
            m.linea(l);
        m.linea("</TABLE>");
    }

    // Reads the lines by sucursal4() and numero8(); with an account they are narrowed through
    // entrada, which adds nothing when no entry was selected.
    void lineas() {
        const std::string sql =
            "SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO,V_TA_BANCOS.IDBANCO, V_TA_BANCOS.DESCRIPCION "
            "AS DESCRIPCIONBANCO,VENCIMIENTO,[DEBE-HABER],IMPORTE  from MV_ASIENTOS  with(nolock) left join "
            "MA_CUENTAS on MA_CUENTAS.Codigo = MV_ASIENTOS.Cuenta left join V_TA_BANCOS on V_TA_BANCOS.IdBanco = "
            "MV_ASIENTOS.IdBanco Where TC=" +
            Sql(TcCatalogo(d.tc)) + " and SUCURSAL=" + Sql(sucursal4()) + " and NUMERO=" + Sql(numero8()) +
            " and LETRA=" + Sql(d.letra) + (d.cuenta.empty() ? std::string() : entrada(false));
        const std::string encabezado =
            std::string(kSeccion) + Fuente("ASIENTOS ") + std::string(kTablaDetalle) +
            "<TR VALIGN=TOP BGCOLOR=aeaaea>" + "<TD CLASS=TableCABDetalle>CUENTA</TD>" +
            "<TD CLASS=TableCABDetalle>DESCRIPCION</TD>" + "<TD CLASS=TableCABDetalle>CHEQUE</TD>" +
            "<TD CLASS=TableCABDetalle >VENCIMIENTO</TD>" + "<TD CLASS=TableCABDetalle ALIGN =RIGHT >DEBE</TD>" +
            "<TD CLASS=TableCABDetalle ALIGN =RIGHT >HABER</TD>" + "</TR>";
        auto rs = consulta(sql);
        bool hay = false;
        if (rs) m.paso([&] { hay = !rs->Eof(); });
        // The sums are reset only when there are rows; otherwise debe_ stays empty and sumas
        // leaves the debit sum blank.
        if (hay) {
            debe_ = vbrt::Currency();
            haber_ = vbrt::Currency();
        }
        tabla(rs, encabezado, [&](ado::Recordset& r) {
            const std::string dh = TextoCampo(r, "DEBE-HABER");
            const vbrt::Variant importe = r.Fields("IMPORTE").Value();
            const bool sinImporte = importe.isNull() || importe.isEmpty();
            const std::string fila =
                "<TD CLASS=TableRowdETALLE>" + Html(r.Fields("CUENTA").Value()) + "</TD>" +
                "<TD CLASS=TableRowdETALLE>" + Html(r.Fields("DESCRIPCION").Value()) + "</TD>" +
                "<TD CLASS=TableRowdETALLE>" + HtmlTexto(cheque(r)) + "</TD>" +
                "<TD CLASS=TableRowdETALLE>" + Html(r.Fields("VENCIMIENTO").Value()) + "</TD>" +
                "<TD CLASS=TableRowdETALLE ALIGN=RIGHT>" + (esTexto(dh, "D") ? Html(importe) : std::string()) +
                "</TD>" + "<TD CLASS=TableROWDetalle ALIGN=RIGHT  >" +
                (esTexto(dh, "H") ? Html(importe) : std::string()) + "</TD>";
            // A debit without an amount empties debe_, and the test on debe_ stops later debits
            // from adding: D 100, D null, D 50 leaves the debit sum blank. Every line not marked D
            // adds a present amount to haber_: H 30, H null, H 20 gives 50.
            if (esTexto(dh, "D")) {
                if (sinImporte)
                    debe_.reset();
                else if (debe_)
                    *debe_ += vbrt::ccur(importe);
            } else if (!sinImporte) {
                haber_ += vbrt::ccur(importe);
            }
            return fila;
        });
    }

    // The cheque's number and its bank, a blank between them when both are there.
    static std::string cheque(ado::Recordset& r) {
        // Both parts are kept untrimmed, with a blank only when both have text after trimming:
        // "123" and "Banco" give "123 Banco"; "123" and "" give "123".
        const std::string numero = TextoCampo(r, "NROCOMPROBANTEBANCARIO");
        const std::string banco = TextoCampo(r, "DESCRIPCIONBANCO");
        return numero + (vbrt::trim(numero).empty() || vbrt::trim(banco).empty() ? "" : " ") + banco;
    }

    void sumas() {
        std::string espacios;
        for (int i = 0; i < 72; ++i) espacios += "&nbsp;";
        // The debit cell is empty while debe_ is, either after a debit without an amount or when
        // the lines query had no rows.
        m.linea(std::string("</table></table><br><hr HEIGHT=3 NOSHADE><table width=100% NOSHADE BORDER=0  "
                            "CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                "<td class=TableCABpIE ><B> Suma de Debitos y Creditos: " + espacios + " </B></td>" +
                "<td></td> <td></td> <td></td> <td></td> <td class=TableCABpIE align=right>" +
                (debe_ ? HtmlTexto(vbrt::cstr(vbrt::Variant(*debe_))) : std::string()) + "</td>" +
                "<td class=TableCABpIE align=right>" + HtmlTexto(vbrt::cstr(vbrt::Variant(haber_))) +
                "</td></TR></TABLE> <hr HEIGHT=3 NOSHADE>");
    }

    std::string tipoReg_, mes_, numero_;  // the selected entry's keys
    std::optional<vbrt::Currency> debe_;  // empty until the lines block, and after a debit without amount
    vbrt::Currency haber_;
};

}  // namespace

void EscribePaginaAsiento(MarcoPagina& marco, const Documento& d, const clsPelq_HTM& kit) {
    EscritorAsiento(marco, d, kit).escribe();
}

std::string PaginaAsiento(const Documento& d) {
    // An empty path keeps the page in memory, and texto() returns it once the writer finishes.
    MarcoPagina marco("");
    clsPelq_HTM kit;
    EscribePaginaAsiento(marco, d, kit);
    return marco.texto();
}

}  // namespace viewers
