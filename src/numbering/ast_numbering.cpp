// Next free voucher identity, voucher letter and the helpers of the numbering routines.
#include "numbering/ast_numbering.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "numbering/ast_numbering_detail.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/numbers.h"

#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_startup.h"

namespace ast {

// Written by ValidaNumeracion when a book's range holds the number, and read right after by
// ActualizaNumeracion to pick that book's row. When no book's range holds the number, it keeps
// whatever value it had before.
int16_t gTalonario = 0;

namespace detail {

// Only spaces are trimmed, not tabs. An all-blank text gives "". For example, "  12 " gives "12".
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Each byte goes through unsigned char, so std::toupper never gets a negative value.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Compares case-insensitively but does not trim: "vj" equals "VJ", while " VJ" does not.
bool igual(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

// Doubles every single quote, so the value stays inside a quoted SQL literal: O'Neil becomes
// O''Neil. It is meant only for values the statement wraps in quotes.
std::string q(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        r += c;
        if (c == '\'') r += '\'';
    }
    return r;
}

// Gives the type in the 4-character form that the books, the used numbers and the entries store.
std::string fit4(const std::string& tc) { return Zentrax2::ClsUtilidades().FormateaCodigo(trim(tc), 4); }

double valor(const std::string& s) { return vbrt::val(s); }

// Rounds to the nearest whole number under the current rounding mode. In the default mode a tie
// goes to the even neighbour, so 2.5 gives 2.
int64_t entero(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

std::string digitos(int64_t n, int ancho) {
    char buf[32];
    // Pads with zeros to the width and never cuts: digitos(15, 8) gives "00000015", and a number
    // wider than ancho keeps all its digits.
    std::snprintf(buf, sizeof buf, "%0*lld", ancho, static_cast<long long>(n));
    return buf;
}

int64_t monto(const std::string& s) {
    // Converts the text to currency, then drops the fractional ticks by integer division. For
    // example, "00000015" gives 15.
    return Zentrax2::ClsUtilidades().TextoAMoneda(s).ticks() / vbrt::Currency::kScale;
}

std::string campo(const ado::RecordsetPtr& rs, const std::string& nombre) {
    return vbrt::cstr(Zentrax2::ClsUtilidades().ValorCampo(rs->Fields(nombre).Value()));
}

// A null pointer, a recordset that is not open, and one at its end all count as no row. Callers
// may therefore pass whatever abrir returned.
bool hayFila(const ado::RecordsetPtr& rs) { return rs && rs->State() == ado::adStateOpen && !rs->Eof(); }

bool letraValida(const std::string& letra) {
    const std::string l = upper(trim(letra));
    // After trimming and upper-casing, exactly one of the seven letters must remain. So " a"
    // passes, while "AB" and "" fail.
    return l.size() == 1 && std::string("ABCERXM").find(l[0]) != std::string::npos;
}

std::string letraColumna(const std::string& letra) {
    // The returned letter is the column prefix of the books, as in A_ULTIMO_NRO. An invalid letter
    // raises error 3265 instead.
    if (!letraValida(letra))
        throw vbrt::Error(3265, "La letra \"" + letra + "\" no es valida, la misma debe ser " + kLetrasValidas);
    return upper(trim(letra));
}

// Null or Empty gives the default. A boolean or number is true when non-zero. Known words map to
// true or false. Text starting with a digit or '-' is parsed by value. Anything else gives the
// default. For example, "-1" is true, "0" is false and "Quizas" gives porDefecto.
bool valorLogico(const vbrt::Variant& v, bool porDefecto) {
    if (v.isNull() || v.isEmpty()) return porDefecto;
    if (v.type() == vbrt::Variant::Type::Boolean || v.isNumber()) return vbrt::cdbl(v) != 0;
    const std::string t = upper(trim(vbrt::cstr(v)));
    if (t.empty()) return porDefecto;
    if (t == "TRUE" || t == "VERDADERO" || t == "SI" || t == "S" || t == "YES" || t == "Y") return true;
    if (t == "FALSE" || t == "FALSO" || t == "NO" || t == "N") return false;
    if (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-') return vbrt::val(t) != 0;
    return porDefecto;
}

std::string cfg(const std::string& clave) { return ModGlobal::Cfg(clave); }

std::string usuarioLogeado() { return ModGlobal::gUsuarioLogeado; }

// The highest entry number of the type, point of sale and letter, plus one, padded to 8 digits. A
// MAX of "00000041" gives "00000042".
std::string siguienteNumeroAsiento(const std::string& TC, const std::string& Sucursal, const std::string& Letra) {
    // The entries store the type fitted to 4 characters.
    auto rs = abrir("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = '" + q(fit4(TC)) +
                    "' AND SUCURSAL= '" + q(Sucursal) + "' AND LETRA = '" + q(Letra) + "'");
    std::string r = "00000001";
    // MAX over no rows still returns one row, holding Null. That case keeps "00000001".
    if (hayFila(rs) && !rs->Fields("ULTIMO").Value().isNull()) r = digitos(monto(campo(rs, "ULTIMO")) + 1, 8);
    cierra(rs);
    return r;
}

}  // namespace detail

using namespace detail;

std::string ObtieneLetra(const std::string& CondIvaEmpresa, const std::string& CondIvaCliente) {
    if (valor(CondIvaEmpresa) != 1) return "C";
    if (valor(CondIvaCliente) > 2) return "B";
    return "A";
}

// The key is "NUM_" plus the trimmed type. A blank setting returns TC exactly as passed,
// untrimmed.
std::string TCNumeracion(const std::string& TC) {
    const std::string v = trim(cfg("NUM_" + trim(TC)));
    return v.empty() ? TC : v;
}

bool ExisteAsiento(const std::string& TC, const std::string& Sucursal, const std::string& Numero,
                   const std::string& Letra, std::string& Referencia, const std::string& Cuenta, bool SinBloqueo) {
    // Type OC is never reported as carrying an entry, and Referencia stays untouched for it.
    if (igual(TC, "OC")) return false;
    const std::string filtro = Cuenta.empty() ? std::string() : " AND CUENTA = '" + q(Cuenta) + "'";
    // SinBloqueo reads with nolock. Without it, the read follows the database's default locking.
    const std::string inicio =
        SinBloqueo ? "SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = '" : "SELECT * FROM MV_ASIENTOS WHERE TC = '";
    auto rs = abrir(inicio + q(fit4(TC)) + "' AND SUCURSAL = '" + q(Sucursal) + "' AND NUMERO = '" + q(Numero) +
                    "' AND LETRA = '" + q(Letra) + "'" + filtro);
    const bool hay = hayFila(rs);
    // Referencia is set only when a row is found. For example, month 3 and entry 125 give "03 -
    // 000125".
    if (hay)
        Referencia = digitos(entero(valor(campo(rs, "Mes_Operativo"))), 2) + " - " +
                     digitos(entero(valor(campo(rs, "numero asiento"))), 6);
    cierra(rs);
    return hay;
}

namespace {

// Characters 5 to 12 of an identity: its number.
std::string parteNumero(const std::string& id) { return id.size() > 4 ? id.substr(4, 8) : std::string(); }

// Moves the number past the highest identity of the point of sale and letter
// already saved in `tabla` when the proposed one is taken there.
void compruebaFamilia(const std::string& tabla, const std::string& TC, const std::string& Sucursal,
                      std::string& Numero, const std::string& Letra) {
    const std::string rutina = "Obtener_Nro_Comprobante";
    ado::RecordsetPtr rs;
    bool tomado = false;
    // compruebaFamilia catches nothing itself, so whatever a step throws reaches the handler in
    // propone.
    paso(rutina, [&] {
        rs = abrir("SELECT * From " + tabla + "  with(nolock)  WHERE TC = '" + q(TC) + "' AND IDCOMPROBANTE = '" +
                   q(Sucursal + Numero + Letra) + "'");
        tomado = hayFila(rs);
        cierra(rs);
    });
    // The highest identity is looked up only when the proposed one is already saved in the table.
    if (!tomado) return;
    paso(rutina, [&] {
        // IDCOMPROBANTE has a fixed width, so the text MAX of the same point of sale (characters 1
        // to 4) and letter (character 13) carries the highest number.
        rs = abrir("SELECT MAX(idcomprobante) AS ULTIMO From " + tabla + " WHERE TC = '" + q(TC) +
                   "' AND SUBSTRING(IDCOMPROBANTE,1,4)= '" + q(Sucursal) + "' AND SUBSTRING(IDCOMPROBANTE,13,1) = '" +
                   q(Letra) + "'");
        if (hayFila(rs) && !rs->Fields("ULTIMO").Value().isNull()) {
            // For example, ULTIMO "000100000015X" gives 15. A proposed "00000012" becomes
            // "00000016", while "00000020" is kept.
            const int64_t ultimo = monto(parteNumero(campo(rs, "ULTIMO")));
            if (monto(Numero) <= ultimo) Numero = digitos(ultimo + 1, 8);
        }
        cierra(rs);
    });
}

// What one statement says of a proposed identity: an accounting entry carries
// it, it is recorded as used, the caller's question found rows.
struct Vistazo {
    bool asiento = false, usado = false, tomado = false;
};

// Returns nullopt when the statement did not open, so propone falls back to its separate reads.
std::optional<Vistazo> vistazo(const std::string& TC, const std::string& Sucursal, const std::string& Numero,
                               const std::string& Letra, const std::string& pregunta) {
    const std::string clave = "TC = '" + q(fit4(TC)) + "' AND SUCURSAL = '" + q(Sucursal) + "' AND NUMERO = '" +
                              q(Numero) + "' AND LETRA = '" + q(Letra) + "'";
    // One row per question answered yes. The values stay in the conditions,
    // where they are bound, so the statement is prepared once for a save.
    auto rs = abrir("SELECT 'A' AS QUE WHERE EXISTS (SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE " + clave +
                    ") UNION ALL SELECT 'U' WHERE EXISTS (SELECT * FROM V_MV_CTROL_CPTE WHERE " + clave +
                    ") UNION ALL SELECT 'T' WHERE EXISTS (" + pregunta + ")");
    if (!rs || rs->State() != ado::adStateOpen) {
        cierra(rs);
        return std::nullopt;
    }
    Vistazo v;
    // There are at most three rows, one per question answered yes. A missing row leaves its flag
    // false.
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string que = campo(rs, "QUE");
        v.asiento = v.asiento || que == "A";
        v.usado = v.usado || que == "U";
        v.tomado = v.tomado || que == "T";
    }
    cierra(rs);
    return v;
}

// The proposal, and with `pregunta` the caller's answer where it could be read
// together with the check.
std::optional<bool> propone(const std::string& TC, std::string& Sucursal, std::string& Numero, std::string& Letra,
                            int16_t& ModificaNumeracion, int16_t VerificaNumero, const std::string& UNegocio,
                            const PreguntaTomado* pregunta) {
    // An empty type proposes nothing and leaves Sucursal, Numero and Letra as they were.
    if (TC.empty()) return std::nullopt;
    const std::string rutina = "Obtener_Nro_Comprobante";
    ado::RecordsetPtr rs;
    std::optional<bool> tomado;
    try {
        std::string hasta = "99999999";
        // The book is chosen by the numbering type, but every check below uses TC itself. The
        // upper bound returned in hasta is not used here.
        Obtener_Nro_Comprobante_Contable(TCNumeracion(TC), Sucursal, Numero, Letra, ModificaNumeracion, "", UNegocio,
                                         hasta);
        // With VerificaNumero zero, the chooser's proposal is returned unchecked.
        if (!VerificaNumero) return std::nullopt;
        // Runs and stock types are checked only against their own table, never against the
        // entries.
        if (igual(TC, "VJ")) {
            compruebaFamilia("MV_VIAJES", TC, Sucursal, Numero, Letra);
            return std::nullopt;
        }
        if (Zentrax2::ClsUtilidades().EstaEnLista(TC, {"AJP", "AJN", "VS", "IR"})) {
            compruebaFamilia("V_MV_STOCK", TC, Sucursal, Numero, Letra);
            return std::nullopt;
        }
        static const std::initializer_list<std::string_view> kPropios = {
            "OPG", "PG", "FC", "NC", "ND", "NP", "GF", "PR", "RM", "TK", "TKFC", "FP", "SI", "TRP"};
        const bool propio = Zentrax2::ClsUtilidades().EstaEnLista(TC, kPropios);
        // A type that ends by dropping the used-number record reads the entry,
        // that record and the caller's question at once: one look at the
        // database instead of two reads and a delete of nothing.
        std::optional<Vistazo> visto;
        // The combined look is used only for the types that end in the delete below: not listed in
        // kPropios and not OC. The caller's statement is built from the identity as the chooser
        // left it.
        if (pregunta && *pregunta && !propio && !igual(TC, "OC"))
            paso(rutina, [&] { visto = vistazo(TC, Sucursal, Numero, Letra, (*pregunta)(Sucursal, Numero, Letra)); });
        bool asiento = false;
        std::string ref;
        // When the look failed or was not made, the entries are read the usual way.
        if (visto)
            asiento = visto->asiento;
        else
            paso(rutina, [&] { asiento = ExisteAsiento(TC, Sucursal, Numero, Letra, ref, "", true); });
        // A number already used by an entry moves past the highest entry number. No answer is
        // returned, because the caller's question was about the old number.
        if (asiento) {
            paso(rutina, [&] { Numero = siguienteNumeroAsiento(TC, Sucursal, Letra); });
            if (igual(TC, "CBFP"))
                paso(rutina, [&] {
                    // For example, with a highest voucher number of 40, a Numero of "00000030"
                    // becomes "00000041".
                    rs = abrir("SELECT MAX(idcomprobante) AS ULTIMO From V_MV_CPTE WHERE TC = '" + q(TC) +
                               "' AND SUBSTRING(IDCOMPROBANTE,1,4)= '" + q(Sucursal) +
                               "' AND SUBSTRING(IDCOMPROBANTE,13,1) = '" + q(Letra) + "'");
                    if (hayFila(rs) && !rs->Fields("ULTIMO").Value().isNull()) {
                        const int64_t ultimo = monto(parteNumero(campo(rs, "ULTIMO")));
                        if (monto(Numero) < ultimo) Numero = digitos(ultimo + 1, 8);
                    }
                    cierra(rs);
                });
            return std::nullopt;
        }
        if (propio) return std::nullopt;
        // For OC, a number in use is replaced by the highest number below 99999999 plus one, or by
        // "00000001" when there is none.
        if (igual(TC, "OC")) {
            bool enUso = false;
            paso(rutina, [&] {
                rs = abrir("SELECT * From C_MV_CPTE  with(nolock)  WHERE TC = '" + q(TC) + "' AND IDCOMPROBANTE = '" +
                           q(Sucursal + Numero + Letra) + "'");
                enUso = hayFila(rs);
                cierra(rs);
            });
            if (enUso)
                paso(rutina, [&] {
                    rs = abrir("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = '" + q(TC) +
                               "' AND SUCURSAL = '" + q(Sucursal) + "' AND NUMERO < '99999999' AND LETRA = '" +
                               q(Letra) + "' ");
                    if (hayFila(rs) && !rs->Fields("ULTIMO").Value().isNull())
                        Numero = digitos(monto(campo(rs, "ULTIMO")) + 1, 8);
                    else
                        Numero = "00000001";
                    cierra(rs);
                });
            return std::nullopt;
        }
        // Any other type: the proposed number is no longer recorded as used
        // (nothing to drop when the look found no record).
        if (!visto || visto->usado)
            paso(rutina, [&] {
                gDB().EjecutaConsultaSQL("DELETE V_MV_CTROL_CPTE WHERE TC = '" + q(fit4(TC)) + "' AND SUCURSAL = '" +
                                         q(Sucursal) + "' AND NUMERO = '" + q(Numero) + "' AND LETRA = '" + q(Letra) +
                                         "'");
            });
        // An answer comes back only from the combined look. Every earlier return gives nullopt,
        // and the caller asks itself.
        if (visto) tomado = visto->tomado;
    } catch (const Abandono&) {
        cierra(rs);
        return std::nullopt;
    }
    return tomado;
}

}  // namespace

void Obtener_Nro_Comprobante(const std::string& TC, std::string& Sucursal, std::string& Numero, std::string& Letra,
                             int16_t& ModificaNumeracion, int16_t VerificaNumero, const std::string& /*Reservado*/,
                             const std::string& UNegocio) {
    // Reservado is ignored, and the answer to the caller's question is discarded.
    propone(TC, Sucursal, Numero, Letra, ModificaNumeracion, VerificaNumero, UNegocio, nullptr);
}

std::optional<bool> Obtener_Nro_Comprobante_Tomado(const std::string& TC, std::string& Sucursal, std::string& Numero,
                                                   std::string& Letra, int16_t& ModificaNumeracion,
                                                   const std::string& UNegocio, const PreguntaTomado& Pregunta) {
    // -1 forces the check, since the answer comes only from the checked path.
    return propone(TC, Sucursal, Numero, Letra, ModificaNumeracion, -1, UNegocio, &Pregunta);
}

}  // namespace ast
