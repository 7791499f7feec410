// Values as SQL text and single lookups: does a row exist, one field of the
// first matching row, the largest and smallest value of a column.
#include "data/DB_Dll.h"
#include "data/dialect.h"
#include "data/lecturas_fallidas.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"

namespace {

using vbrt::Compare;
using vbrt::Variant;

// Tipodato equal to this code takes the quoted-text branch of the lookups; ADOText also counts it
// among the text kinds.
constexpr long kAdBSTR = 8;  // the text kind of the lookups

// The four ways a looked-up value is written into a statement, chosen by claseDe from the caller's
// Tipodato.
enum class Clase { Texto, Fecha, Numero, Otro };

// A type code given as a number or as numeric text matches when its value equals one of the codes.
// For example, the text "8" reads as 8 and matches kAdBSTR. Null, empty or non-numeric input never
// matches.
bool esCodigo(const Variant& tipo, std::initializer_list<long> codigos) {
    if (tipo.isNull() || tipo.isEmpty()) return false;
    if (!tipo.isNumber() && !vbrt::isNumeric(tipo.textOrEmpty())) return false;
    const double v = vbrt::cdbl(tipo);
    for (long c : codigos)
        if (v == static_cast<double>(c)) return true;
    return false;
}

// Text is tested first. A code not listed here, such as a fixed-length character type, falls to
// Otro and is written by valorOtro.
Clase claseDe(const Variant& tipodato) {
    if (esCodigo(tipodato, {kAdBSTR})) return Clase::Texto;
    if (esCodigo(tipodato, {ado::adDate})) return Clase::Fecha;
    if (esCodigo(tipodato, {ado::adInteger, ado::adDouble, ado::adSingle})) return Clase::Numero;
    return Clase::Otro;
}

// The number written at the start of the text, with "." as decimal point.
std::string textoNumero(const std::string& valor) { return vbrt::numberText(vbrt::val(valor)); }

// A date for a comparison: a quoted day-first literal, as the program writes
// dates. A value that is no date stops the lookup with a type mismatch.
std::string literalFecha(const std::string& valor) {
    std::string v = vbrt::trim(valor);
    // One pair of matching '#' or single-quote delimiters is removed, so a value that arrives
    // already delimited is not read as part of the date.
    if (v.size() >= 2 && (v.front() == '#' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    // A value that is no date raises the type mismatch here, before any statement is built or
    // opened.
    const vbrt::DateTime d = vbrt::cdate(v);
    // The date is always rewritten day-first with seconds, whatever form it came in.
    return "'" + vbrt::format(d, "dd/mm/yyyy hh:nn:ss") + "'";
}

// Accepts a text enclosed in single quotes whose every inner quote is doubled. For example, 'a''b'
// passes and 'a'b' fails.
bool esLiteralTexto(const std::string& v) {
    if (v.size() < 2 || v.front() != '\'' || v.back() != '\'') return false;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        if (v[i] != '\'') continue;
        // The i + 2 bound keeps the closing quote from pairing with an inner one. For example,
        // three quotes fail, while four quotes (one escaped quote) pass.
        if (i + 2 < v.size() && v[i + 1] == '\'') {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

// Accepts an optional sign and digits with at most one point, with no spaces or exponent. For
// example, "-12.5" passes, while "1.2.3", "-" and "." fail because no digit or a second point is
// found.
bool esNumeroSimple(const std::string& v) {
    size_t i = 0;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) ++i;
    bool digitos = false, punto = false;
    for (; i < v.size(); ++i) {
        if (v[i] >= '0' && v[i] <= '9') {
            digitos = true;
        } else if (v[i] == '.' && !punto) {
            punto = true;
        } else {
            return false;
        }
    }
    return digitos;
}

// A value of any other kind: a plain number, NULL or a well-formed quoted text
// goes in as it stands; anything else becomes a quoted text, so that it can
// never change what the statement does.
std::string valorOtro(const std::string& valor) {
    const std::string v = vbrt::trim(valor);
    // The tests run on the trimmed value, but the quoting fallback receives the value as given, so
    // its surrounding spaces stay inside the literal.
    if (esNumeroSimple(v) || vbrt::equalsText(v, "NULL") || esLiteralTexto(v)) return v;
    return data::literalTexto(valor);
}

// The error box of the lookups; its answer as a step handler reads it.
vbrt::Answer cajaError(const vbrt::Error& e) {
    // The operator chooses abort, retry or ignore, and that answer is returned to the step runner.
    const auto respuesta = static_cast<vbrt::Answer>(
        ui::MsgBox(e.description, ui::vbAbortRetryIgnore + ui::vbCritical, "Aviso al Operador"));
    // Only Retry leaves the failed-read count alone. Abort or Ignore records the failure with its
    // description.
    if (respuesta != vbrt::Answer::Retry) data::anotaLecturaFallida(e.description);
    return respuesta;
}

// The existence lookups differ only in these pieces: whether TOP 1 is used, the spacing around the
// nolock hint, and whether the text form trims the column or the value.
struct FormaBusqueda {
    const char* inicio;       // "SELECT TOP 1 * FROM "
    const char* inicioTexto;  // the start of the text form
    const char* texto;        // between the table and the field, text form
    bool recortaCampo;        // the text form compares LTRIM(RTRIM(field))
    bool recortaValor;        // ... against the trimmed value
    const char* otros;        // between the table and the field, other forms
    const char* condicion;    // between the table and a condition
};

std::string sentenciaBusqueda(const FormaBusqueda& f, const std::string& Tabla, const std::string& ValorBuscado,
                              const std::string& Campo, const Variant& Tipodato, const std::string& Condicion) {
    // The field comparison is built only when there is no condition. With a condition, Campo,
    // ValorBuscado and Tipodato are ignored.
    if (Condicion.empty()) {
        switch (claseDe(Tipodato)) {
        case Clase::Texto: {
            const std::string campo = f.recortaCampo ? "LTRIM(RTRIM(" + Campo + "))" : Campo;
            const std::string valor = f.recortaValor ? vbrt::trim(ValorBuscado) : ValorBuscado;
            return f.inicioTexto + Tabla + f.texto + campo + " =" + data::literalTexto(valor);
        }
        case Clase::Fecha:
            return f.inicio + Tabla + f.otros + Campo + " = " + literalFecha(ValorBuscado) + " ";
        case Clase::Numero:
            return f.inicio + Tabla + f.otros + Campo + " = " + textoNumero(ValorBuscado);
        case Clase::Otro:
            return f.inicio + Tabla + f.otros + Campo + " = " + valorOtro(ValorBuscado);
        }
    }
    // A condition already holding " WHERE " (any case) is appended after a space. Otherwise WHERE
    // is added, so "X=1" becomes "... with(nolock)  WHERE X=1".
    const char* junta = vbrt::inStr(Condicion, " WHERE ", Compare::Text) > 0 ? " " : " WHERE ";
    return f.inicio + Tabla + f.condicion + junta + Condicion;
}

// ExisteEnTabla reads at most one row and compares the trimmed column with the trimmed value.
constexpr FormaBusqueda kExisteEnTabla{"SELECT TOP 1 * FROM ", "SELECT TOP 1  * FROM ", " with(nolock)  WHERE ",
                                       true, true, " with(nolock)  WHERE ", " with(nolock) "};
// ExisteEnTablaST reads every matching row and trims neither side.
constexpr FormaBusqueda kExisteEnTablaST{"SELECT * FROM ", "SELECT * FROM ", " with(nolock)   WHERE ",
                                         false, false, " with(nolock)   WHERE ", " with(nolock)  "};
// AbrirTabla trims the column but compares it with the value as given.
constexpr FormaBusqueda kAbrirTabla{"SELECT * FROM ", "SELECT * FROM ", "  with(nolock)  WHERE ",
                                    true, false, "  with(nolock)  WHERE ", " with(nolock)  "};

// Propia uses the calling object's view rewriting and Oracle conversion. DeGDB uses the main
// object's rewriting. Ninguna only strips the admin marks.
enum class Reescritura { Propia, Ninguna, DeGDB };

// The existence lookups: the statement, its rewriting and the connection differ.
bool existe(DB_Dll& db, const FormaBusqueda& forma, Reescritura reescritura, bool conexionPropia,
            const std::string& Tabla, const std::string& ValorBuscado, const std::string& Campo,
            const ado::RecordsetPtr& Lrcs, const Variant& Tipodato, const std::string& Condicion, bool SoloLectura) {
    // Chooses whose connection the recordset opens on. Only ExisteEnTabla uses the calling
    // object's connection; the other two use the main object's.
    DB_Dll& dueno = conexionPropia ? db : gDB();
    bool encontrado = false;
    std::string sql;
    // A caller's recordset is reused and left open afterwards, so the caller can read the rows
    // found. Otherwise a temporary one is made.
    auto rs = Lrcs ? Lrcs : ado::Recordset::create();
    vbrt::runSteps(
        {
            [&] { sql = sentenciaBusqueda(forma, Tabla, ValorBuscado, Campo, Tipodato, Condicion); },
            [&] {
                switch (reescritura) {
                case Reescritura::Propia: sql = db.SS_TSinonimos(sql); break;
                case Reescritura::DeGDB: sql = gDB().SS_TSinonimos(sql); break;
                case Reescritura::Ninguna: sql = data::quitaMarcasAdmin(sql); break;
                }
            },
            [&] {
                // The Oracle conversion applies only on the calling object's own path with a
                // temporary recordset.
                if (!Lrcs && reescritura == Reescritura::Propia) sql = db.ORACLE_Dicc(sql);
            },
            [&] {
                // A caller's recordset still open from earlier use must be closed before it can be
                // opened again.
                if (rs->State() != ado::adStateClosed) rs->Close();
            },
            [&] {
                // A temporary recordset, or a read-only request, opens forward-only and read-only.
                // Otherwise the caller's own cursor and lock types are kept.
                if (!Lrcs || SoloLectura)
                    rs->Open(sql, dueno.gCnn.ptr(), ado::adOpenForwardOnly, ado::adLockReadOnly);
                else
                    rs->Open(sql, dueno.gCnn.ptr(), rs->CursorType, rs->LockType);
            },
            [&] { encontrado = !rs->Bof(); },
            [&] {
                // Only the temporary recordset is closed here.
                if (!Lrcs) rs->Close();
            },
        },
        cajaError);
    // The result is true when the open recordset was not at BOF, that is, when at least one row
    // matched.
    return encontrado;
}

}  // namespace

bool DB_Dll::ExisteEnTabla(const std::string& Tabla, const std::string& ValorBuscado, const std::string& Campo,
                           const ado::RecordsetPtr& Lrcs, const Variant& Tipodato, const std::string& Condicion,
                           bool SoloLectura) {
    return existe(*this, kExisteEnTabla, Reescritura::Propia, true, Tabla, ValorBuscado, Campo, Lrcs, Tipodato,
                  Condicion, SoloLectura);
}

bool DB_Dll::ExisteEnTablaST(const std::string& Tabla, const std::string& ValorBuscado, const std::string& Campo,
                             const ado::RecordsetPtr& Lrcs, const Variant& Tipodato, const std::string& Condicion,
                             bool SoloLectura) {
    return existe(*this, kExisteEnTablaST, Reescritura::Ninguna, false, Tabla, ValorBuscado, Campo, Lrcs, Tipodato,
                  Condicion, SoloLectura);
}

bool ModGlobal::AbrirTabla(const std::string& Tabla, const std::string& ValorBuscado, const std::string& Campo,
                           const ado::RecordsetPtr& Lrcs, const Variant& Tipodato, const std::string& Condicion,
                           bool SoloLectura) {
    return existe(gDB(), kAbrirTabla, Reescritura::DeGDB, false, Tabla, ValorBuscado, Campo, Lrcs, Tipodato,
                  Condicion, SoloLectura);
}

Variant DB_Dll::DatosTabla(const std::string& Tabla, const std::string& ValorBuscado, const std::string& CampoDevuelto,
                           const std::string& Campo, const Variant& Tipodato, const std::string& Condicion,
                           bool UsaTrim, bool IgnoraError) {
    // The statement already ends in WHERE, so an extra condition is joined with AND.
    const std::string cola = vbrt::trim(Condicion).empty() ? "" : " AND " + Condicion;
    const std::string inicio = "SELECT TOP 1 * FROM " + Tabla + " with(nolock)  WHERE ";
    Variant resultado;
    std::string sql;
    ado::RecordsetPtr rs;
    bool sinConexion = false;
    vbrt::runSteps(
        {
            [&] {
                switch (claseDe(Tipodato)) {
                case Clase::Texto:
                    // With UsaTrim both the column and the value are trimmed before comparing;
                    // without it both are compared as they stand.
                    sql = UsaTrim ? inicio + "LTRIM(RTRIM(" + Campo + ")) =" +
                                        data::literalTexto(vbrt::trim(ValorBuscado)) + " " + cola
                                  : inicio + Campo + " =" + data::literalTexto(ValorBuscado) + " " + cola;
                    break;
                case Clase::Fecha: sql = inicio + Campo + " = " + literalFecha(ValorBuscado) + " " + cola; break;
                case Clase::Numero: sql = inicio + Campo + " = " + textoNumero(ValorBuscado) + cola; break;
                case Clase::Otro: sql = inicio + Campo + " = " + valorOtro(ValorBuscado) + cola; break;
                }
            },
            [&] { AbrirRecordset(sql, rs, gCnn.ptr(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); },
            [&] { sinConexion = !gOpenFlag; },
            [&] {
                if (sinConexion) return;
                // No matching row gives an empty text, which differs from the empty Variant
                // returned when the connection was lost.
                resultado = rs->Eof() ? std::string() : vbrt::cstr(util().ValorCampo(rs->Fields(CampoDevuelto).Value()));
            },
            [&] { CierraRecordset(rs); },
        },
        [&](const vbrt::Error& e) {
            // IgnoraError turns any failure into an empty text, with no box and no failed read
            // recorded.
            if (IgnoraError) {
                resultado = std::string();
                return vbrt::Answer::None;
            }
            return cajaError(e);
        });
    if (sinConexion) return Variant();
    return resultado;
}

namespace {

// Leaves out codes whose first non-blank character is '0'.
constexpr const char* kClausulaSinCeros = "substring(ltrim(idarticulo),1,1)<>'0'";

// Runs the MAX or MIN statement, optionally filtered, and reads the column named by alias. When
// the zero clause is added, the caller's condition is changed through the pointer and keeps the
// clause after the call.
Variant valorExtremo(DB_Dll& db, const std::string& sqlBase, const char* alias, Variant* condicion, bool articulos,
                     bool fecha) {
    Variant local;
    // There are at most two passes, because the second pass already carries the clause and cannot
    // add it again.
    for (;;) {
        std::string sql = sqlBase;
        // A blank condition adds no WHERE: the bare keyword would make the statement fail.
        const std::string filtro = condicion ? vbrt::trim(vbrt::cstr(*condicion)) : std::string();
        if (!filtro.empty()) sql += " WHERE " + filtro;
        auto rs = ado::Recordset::create();
        rs->Open(sql, db.gCnn.ptr(), ado::adOpenForwardOnly, ado::adLockReadOnly);
        // An empty result gives an empty Variant.
        if (rs->Eof()) {
            rs->Close();
            return Variant();
        }
        const Variant valor = Zentrax2::ClsUtilidades().ValorCampo(rs->Fields(alias).Value());
        const std::string texto = vbrt::trim(valor.textOrEmpty());
        // Article codes beginning with "0" are left out of the largest code; the
        // clause is added once, so a maximum still beginning with "0" ends it.
        if (articulos && vbrt::left(texto, 1) == "0") {
            const std::string previa = condicion ? vbrt::cstr(*condicion) : std::string();
            if (vbrt::inStr(previa, kClausulaSinCeros, Compare::Text) == 0) {
                rs->Close();
                // Without a caller's condition, the clause is held in local for the second pass.
                if (!condicion) condicion = &local;
                // An empty condition receives the clause with a leading space, which the trim on
                // the next pass removes. Otherwise it is joined with " and ", for example
                // "familia='A' and substring(...)".
                const bool vacia = condicion->isEmpty() || vbrt::cstr(*condicion).empty();
                *condicion = vacia ? std::string(" ") + kClausulaSinCeros
                                   : vbrt::cstr(*condicion) + " and " + kClausulaSinCeros;
                continue;
            }
        }
        rs->Close();
        // A date is returned as it was read. Anything else becomes the number at the start of its
        // trimmed text, so "12AB" gives 12.
        if (fecha) return valor;
        return vbrt::val(texto);
    }
}

}  // namespace

Variant DB_Dll::BuscaMaximo(const std::string& QueTabla, const std::string& QueCampo, const Variant& Tipo) {
    // Zero-led codes are left out only for V_MA_ARTICULOS (any case). The result is returned as a
    // date only when Tipo is the date code.
    return valorExtremo(*this, "SELECT MAX(" + QueCampo + ") AS MAYOR FROM " + QueTabla, "MAYOR", nullptr,
                        vbrt::equalsText(QueTabla, "V_MA_ARTICULOS"), esCodigo(Tipo, {ado::adDate}));
}

Variant DB_Dll::BuscaMaximo(const std::string& QueTabla, const std::string& QueCampo, const Variant& Tipo,
                            Variant& Condicion) {
    return valorExtremo(*this, "SELECT MAX(" + QueCampo + ") AS MAYOR FROM " + QueTabla, "MAYOR", &Condicion,
                        vbrt::equalsText(QueTabla, "V_MA_ARTICULOS"), esCodigo(Tipo, {ado::adDate}));
}

Variant DB_Dll::BuscaMinimo(const std::string& QueTabla, const std::string& QueCampo, const Variant&) {
    // The minimum never leaves codes out and is always returned as a number, whatever the type
    // argument. Unlike the maximum, it reads with the nolock hint.
    return valorExtremo(*this, "SELECT MIN(" + QueCampo + ") AS MENOR FROM " + QueTabla + "  with(nolock) ", "MENOR",
                        nullptr, false, false);
}

Variant DB_Dll::BuscaMinimo(const std::string& QueTabla, const std::string& QueCampo, const Variant&,
                            Variant& Condicion) {
    return valorExtremo(*this, "SELECT MIN(" + QueCampo + ") AS MENOR FROM " + QueTabla + "  with(nolock) ", "MENOR",
                        &Condicion, false, false);
}

// ---- values as SQL text and type tests

Variant DB_Dll::SQLValue(const Variant& Valor, const std::string& Tipo) {
    // Tipo "@" marks an amount. Null becomes "0" instead of NULL, and a value is converted to
    // currency with its decimal comma turned into a point, so "12,5" becomes "12.5".
    const bool numero = vbrt::equalsText(Tipo, "@");
    if (Valor.isNull()) return std::string(numero ? "0" : "NULL");
    if (numero) {
        const vbrt::Currency importe = util().TextoAMoneda(vbrt::cstr(Valor));
        return util().Reemplaza(vbrt::cstr(importe), ",", ".");
    }
    // With "'" the value is quoted, doubling inner quotes as literalTexto does. Any other Tipo
    // returns the text unquoted, and a null value becomes an unquoted NULL.
    if (Tipo == "'") return data::literalTexto(vbrt::cstr(Valor));
    return vbrt::cstr(Valor);
}

bool DB_Dll::adodate(const Variant& Qtype) const {
    // Matches when the type is any of the listed date and time codes.
    return esCodigo(Qtype, {ado::adDate, 64, 133, 134, ado::adDBTimeStamp, 137});
}
bool DB_Dll::ADOText(const Variant& Qtype) const {
    return esCodigo(Qtype, {kAdBSTR, ado::adChar, ado::adWChar, ado::adVarChar, ado::adLongVarChar,
                            ado::adVarWChar, ado::adLongVarWChar});
}
bool DB_Dll::ADONumeric(const Variant& Qtype) const {
    return esCodigo(Qtype, {ado::adSmallInt, ado::adInteger, ado::adSingle, ado::adDouble, 14, ado::adTinyInt,
                            ado::adUnsignedTinyInt, 18, 19, ado::adBigInt, 21, ado::adNumeric});
}
bool DB_Dll::ADOCurrency(const Variant& Qtype) const { return esCodigo(Qtype, {ado::adCurrency}); }
bool DB_Dll::ADOBoolean(const Variant& Qtype) const { return esCodigo(Qtype, {ado::adBoolean}); }
// Gives the delimiter a value of this type needs in SQL text: a quote for dates and texts, nothing
// for other types.
std::string DB_Dll::ADOComilla(const Variant& Qtype) const { return adodate(Qtype) || ADOText(Qtype) ? "'" : ""; }

void DB_Dll::QConsulta(const std::string&, double, const std::string&, const std::string&, const std::string&,
                       const Variant&) {}
void DB_Dll::QGridConsulta(const std::string&, const std::string&, const std::string&, const Variant&,
                           const Variant&) {}
