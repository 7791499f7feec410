// The voucher-book chooser, accounting entry numbers and the digit structure
// of the plan of accounts.
#include <any>
#include <cstdint>

#include "data/memo_lecturas.h"
#include "numbering/ast_numbering.h"
#include "numbering/ast_numbering_detail.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/ui/answerer.h"

namespace ast {

// Digit counts of each level of the plan of accounts, filled by CargaDigitosPlanCuentas;
// gDigitosTotal holds their sum.
int16_t gDigitosCapitulo = 0, gDigitosSubCapitulo = 0, gDigitosRubro = 0, gDigitosSubRubro = 0, gDigitosCuenta = 0,
        gDigitosSubCuenta = 0, gDigitosTotal = 0;
// Cumulative end positions of the levels, filled by CargaPosicionesPlanCuentas: each level ends at
// the previous level's end plus its own digit count, and gPosTotal equals the last level's end.
int16_t gPosCapitulo = 0, gPosSubCapitulo = 0, gPosRubro = 0, gPosSubRubro = 0, gPosCuenta = 0, gPosSubCuenta = 0,
        gPosTotal = 0;

using namespace detail;

namespace {

// The date of a "dd/mm/yyyy" text (platform date rules), or none.
std::optional<vbrt::DateTime> fecha(const std::string& t) { return vbrt::parseDate(trim(t)); }

// Has an expiry text passed by `fechaPedida`? Both texts are compared as dates;
// a text that is no date is compared as text, as before.
bool vencido(const std::string& fechaPedida, const std::string& vence) {
    // The two texts are compared as dates only when both parse; if either fails, both fall back to
    // text.
    const auto a = fecha(fechaPedida), b = fecha(vence);
    if (a && b) return *a > *b;
    // The text comparison is lexicographic on upper-cased text, so it only orders expiries
    // correctly when both texts share the same layout.
    return upper(fechaPedida) > upper(vence);
}

// Narrows to 16 bits and raises the platform Overflow error instead of wrapping: 40000 raises, -5
// passes unchanged.
int16_t a16(int64_t v) {
    if (v < INT16_MIN || v > INT16_MAX) throw vbrt::Error(vbrt::err::Overflow, "Desbordamiento");
    return static_cast<int16_t>(v);
}

}  // namespace

// Chooses the first usable voucher book of type TC and writes the identity back through Sucursal,
// Numero, Letra, NroHasta and ModificaNumeracion, and the book into gTalonario. A leading '*' on
// Letra or Sucursal makes it a filter instead of a value. When a step is abandoned, the recordset
// is closed and the outputs keep whatever had been set so far.
void Obtener_Nro_Comprobante_Contable(const std::string& TC, std::string& Sucursal, std::string& Numero,
                                      std::string& Letra, int16_t& ModificaNumeracion, const std::string& Fecha,
                                      const std::string& UNegocio, std::string& NroHasta) {
    const std::string rutina = "Obtener_Nro_Comprobante_Contable";
    std::string filtro;
    bool todosUsados = false;
    ado::RecordsetPtr rs;
    // The book code column is matched against TC fitted to four characters.
    const std::string T4 = fit4(TC);
    try {
        // An "OT" voucher with no branch takes the logged user's own branch and letter; the branch
        // gets a '*' so that the check below treats it as a filter.
        if (igual(trim(TC), "OT") && trim(Sucursal).empty())
            paso(rutina, [&] {
                rs = abrir("SELECT * FROM TA_Usuarios WHERE Nombre = '" + q(usuarioLogeado()) + "'");
                if (hayFila(rs)) {
                    const std::string suc = campo(rs, "sucot");
                    // A branch of "0000" counts as not set, and the letter is then left as it
                    // came.
                    if (!suc.empty() && suc != "0000") {
                        Sucursal = "*" + suc;
                        Letra = campo(rs, "letot");
                    }
                }
                cierra(rs);
            });
        // An empty letter defaults to X.
        if (trim(Letra).empty()) Letra = "X";
        // A value such as "*AB" strips the star and keeps books whose LETRAs list contains the
        // rest.
        if (trim(Letra).size() > 1 && trim(Letra)[0] == '*') {
            Letra = trim(Letra).substr(1);
            filtro = " AND (LETRAs LIKE('%" + q(Letra) + "%')) ";
        }
        // Because filtro is assigned here, a letter filter built just above is replaced by the
        // branch filter. The branch filter is kept only if some book of the type matches it;
        // otherwise it is cleared and the search runs over all the type's books.
        if (trim(Sucursal).size() > 1 && trim(Sucursal)[0] == '*') {
            Sucursal = trim(Sucursal).substr(1);
            filtro = " AND A_SUC_DEFAULT = '" + q(Sucursal) + "'";
            paso(rutina, [&] {
                rs = abrir("SELECT * FROM V_TA_CPTE  WHERE CODIGO = '" + q(T4) + "' " + filtro);
                if (!hayFila(rs)) filtro.clear();
                cierra(rs);
            });
        }
        // Set inside the step to show whether the book lookups left a row to read.
        bool hay = false;
        paso(rutina, [&] {
            if (trim(UNegocio).empty()) {
                rs = abrir("SELECT * FROM V_TA_CPTE   WHERE CODIGO = '" + q(T4) + "'" + filtro + " ORDER BY TALONARIO");
            } else {
                // Whether the business unit has books of its own is a setting;
                // the books' rows carry their counters and are read every time.
                // So an operation that keeps its reads remembers only that
                // there are none, and then goes straight to the type's books.
                const std::string sql = "SELECT * FROM V_TA_CPTE WHERE  CODIGO = '" + q(T4) + "' AND UNEGOCIO = '" +
                                        q(Zentrax2::ClsUtilidades().FormateaCodigo(UNegocio, 4)) + "'" + filtro +
                                        "  ORDER BY TALONARIO";
                // The memo key carries the whole statement, so each type, unit and filter
                // combination is remembered on its own.
                const std::string sinLibros = "sin libros|" + sql;
                if (!data::memo::busca(sinLibros)) {
                    rs = abrir(sql);
                    // Only an open result with no rows is remembered as having no books; a failed
                    // open is not remembered.
                    if (rs && rs->State() == ado::adStateOpen && rs->Eof()) data::memo::guarda(sinLibros, true);
                } else {
                    // When "no books" is remembered, rs is closed so that the fallback below runs
                    // without querying the unit again.
                    cierra(rs);
                }
                // With no unit books, the type's books are read without the unit and also without
                // filtro.
                if (!hayFila(rs)) {
                    cierra(rs);
                    rs = abrir("SELECT * FROM V_TA_CPTE  WHERE CODIGO = '" + q(T4) + "' ORDER BY TALONARIO");
                }
            }
            hay = hayFila(rs);
        });
        // No book at all: the identity becomes branch 1, number 1, letter X, while NroHasta,
        // ModificaNumeracion and gTalonario keep their values.
        if (!hay) {
            Sucursal = "1";
            Numero = "1";
            Letra = "X";
            cierra(rs);
            return;
        }
        bool elegido = false;
        // Books are tried in TALONARIO order. A book is passed over when its counter for the
        // letter is used up or that letter's expiry has passed.
        while (!elegido && hayFila(rs)) {
            paso(rutina, [&] {
                const vbrt::Variant letras = rs->Fields("Letras").Value();
                // When the book's letter list lacks the requested letter, the book's first letter
                // is taken instead; a Null list keeps the letter as it is.
                if (!letras.isNull() && upper(vbrt::cstr(letras)).find(upper(Letra)) == std::string::npos) {
                    const std::string l = vbrt::cstr(letras);
                    Letra = l.empty() ? "X" : l.substr(0, 1);
                }
                // Column names are built from the letter: letter B reads B_ULTIMO_NRO,
                // B_NRO_HASTA, VenceB and B_SUC_DEFAULT.
                const std::string L = letraColumna(Letra);
                const vbrt::Variant ultimo = rs->Fields(L + "_ULTIMO_NRO").Value();
                const vbrt::Variant hasta = rs->Fields(L + "_NRO_HASTA").Value();
                // A Null in either value, or a last number not below the limit, means the book is
                // used up. The flag reflects the last book that reached this check, because an
                // expired book returns without touching it.
                if (ultimo.isNull() || hasta.isNull() || !(vbrt::cdbl(ultimo) < vbrt::cdbl(hasta))) {
                    todosUsados = true;
                    return;
                }
                const std::string vence = trim(campo(rs, "Vence" + L));
                // Expiry is checked only when both the requested date and the book's expiry are
                // non-empty.
                if (!Fecha.empty() && !vence.empty() && vencido(Fecha, vence)) return;
                Sucursal = digitos(entero(valor(campo(rs, L + "_SUC_DEFAULT"))), 4);
                const int64_t n = entero(valor(campo(rs, L + "_ULTIMO_NRO")));
                // The stored last number is returned as is, eight digits wide, with 0 read as 1: 0
                // gives "00000001" and 57 gives "00000057".
                Numero = digitos(n == 0 ? 1 : n, 8);
                NroHasta = digitos(entero(valor(campo(rs, L + "_NRO_HASTA"))), 8);
                gTalonario = a16(entero(valor(campo(rs, "talonario"))));
                // Encoded as -1 for true and 0 for false. A value that valorLogico cannot read
                // falls back to its default, which is true here.
                ModificaNumeracion = valorLogico(rs->Fields("Modificanumeracion").Value(), true) ? -1 : 0;
                todosUsados = false;
                elegido = true;
            });
            // The cursor advances only past books that were not chosen, so rs stays on the chosen
            // row.
            if (!elegido) rs->MoveNext();
        }
        Letra = trim(Letra);
        // The warning appears only when the last book checked was used up, and the outputs then
        // keep their incoming or defaulted values.
        if (todosUsados)
            ui::MsgBox("Todos los talonarios del comprobante " + TC +
                           " se encuentran utilizados, debe dar de alta un nuevo talonario para el comprobante " + TC,
                       ui::vbOKOnly);
        cierra(rs);
    } catch (const Abandono&) {
        cierra(rs);
    }
}

// Returns the subdiary code of voucher type TC. It returns four spaces when TC has no row or its
// subdiary is missing from MA_SUBDIARIOS, and "" when the step is abandoned.
std::string ObtieneTipoRegCont(const std::string& TC) {
    // A catalogue answer asked for every voucher a save books: kept for the save.
    const std::string memo = "ObtieneTipoRegCont|" + trim(TC);
    // Cached per trimmed TC. The answer is stored only at the end of a step that succeeds, so an
    // abandoned lookup is tried again next time.
    if (const std::any* v = data::memo::busca(memo)) return std::any_cast<std::string>(*v);
    ado::RecordsetPtr rs;
    std::string r;
    try {
        paso("ObtieneTipoRegCont$", [&] {
            rs = abrir("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE TC = '" +
                       q(Zentrax2::ClsUtilidades().FormateaCodigo(trim(TC))) + "'");
            if (!hayFila(rs)) {
                r = "    ";
            } else {
                const vbrt::Variant sub = rs->Fields("Subdiario").Value();
                // A Null subdiary raises error 94 instead of being read as empty.
                if (sub.isNull()) throw vbrt::Error(94, "Uso no valido de Null");
                cierra(rs);
                rs = abrir("SELECT * FROM MA_SUBDIARIOS  with(nolock)  WHERE CODIGO = '" + q(vbrt::cstr(sub)) + "'");
                r = hayFila(rs) ? vbrt::cstr(sub) : "    ";
            }
            cierra(rs);
            data::memo::guarda(memo, r);
        });
    } catch (const Abandono&) {
        cierra(rs);
        return "";
    }
    return r;
}

// Returns the next entry number for the month, period and record type: the highest stored NUMERO
// ASIENTO plus one, 1 when there is none, and 0 when the step is abandoned.
int32_t ValidaTCRegistraciones(const vbrt::Variant& MesOperativo, const vbrt::Variant& Periodo,
                               const std::string& TipoReg) {
    ado::RecordsetPtr rs;
    int32_t r = 0;
    try {
        paso("ValidaTCRegistraciones", [&] {
            // Month and period go in as numbers, so no text can reach the statement.
            const std::string mes = std::to_string(entero(valor(vbrt::cstr(MesOperativo))));
            const std::string periodo = std::to_string(entero(valor(vbrt::cstr(Periodo))));
            // An entry stores the record type as the subdiary catalogue holds
            // it (padded or not), and the entry's own batch numbering compares
            // it so: it is compared as given, neither trimmed nor fitted, or
            // the two ways of numbering would count different entries.
            std::string sql = "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WITH(NOLOCK) "
                              "WHERE MES_OPERATIVO = " + mes;
            // A blank TipoReg matches either the fixed code written in the statement or an empty
            // type.
            if (!trim(TipoReg).empty())
                sql += " AND TIPO_REG = '" + q(TipoReg) + "' AND PERIODO = " + periodo;
            else
                sql += " AND (TIPO_REG = '\xC3\xBFRS' OR TIPO_REG = '') AND PERIODO = " + periodo;
            rs = abrir(sql);
            // No row, or a Null maximum because there are no entries, gives 1; a maximum of 41
            // gives 42.
            if (!hayFila(rs) || rs->Fields("NRO_ASIENTO").Value().isNull())
                r = 1;
            else
                r = vbrt::clng(rs->Fields("NRO_ASIENTO").Value()) + 1;
            cierra(rs);
        });
    } catch (const Abandono&) {
        cierra(rs);
        return 0;
    }
    return r;
}

namespace {
int16_t digitosDe(const std::string& clave) { return a16(entero(valor(cfg(clave)))); }
}  // namespace

// The total is summed in 64 bits and then narrowed, so a sum too large for 16 bits raises instead
// of wrapping.
void CargaDigitosPlanCuentas() {
    gDigitosCapitulo = digitosDe("Digitos_Capitulo");
    gDigitosSubCapitulo = digitosDe("Digitos_SubCapitulo");
    gDigitosRubro = digitosDe("Digitos_Rubro");
    gDigitosSubRubro = digitosDe("Digitos_SubRubro");
    gDigitosCuenta = digitosDe("Digitos_Cuenta");
    gDigitosSubCuenta = digitosDe("Digitos_SubCuenta");
    gDigitosTotal = a16(int64_t(gDigitosCapitulo) + gDigitosSubCapitulo + gDigitosRubro + gDigitosSubRubro +
                        gDigitosCuenta + gDigitosSubCuenta);
}

// Positions accumulate level by level: digits 1, 1, 2, 2, 3, 3 give positions 1, 2, 4, 6, 9, 12,
// and gPosTotal is 12.
void CargaPosicionesPlanCuentas() {
    auto sigue = [](const char* clave, int16_t previa) {
        // The previous position is added to the key's numeric value before rounding to a whole
        // number and narrowing.
        return a16(entero(valor(cfg(clave)) + previa));
    };
    gPosCapitulo = digitosDe("DIGITOS_CAPITULO");
    gPosSubCapitulo = sigue("DIGITOS_SUBCAPITULO", gPosCapitulo);
    gPosRubro = sigue("DIGITOS_RUBRO", gPosSubCapitulo);
    gPosSubRubro = sigue("DIGITOS_SUBRUBRO", gPosRubro);
    gPosCuenta = sigue("DIGITOS_CUENTA", gPosSubRubro);
    gPosSubCuenta = sigue("DIGITOS_SUBCUENTA", gPosCuenta);
    gPosTotal = gPosSubCuenta;
}

}  // namespace ast
