// Voucher books: the point-of-sale check, the number check and the statements
// that move a book's counter when a voucher is saved.
#include <cstdint>
#include <optional>

#include "data/consultas.h"
#include "data/memo_lecturas.h"
#include "numbering/ast_numbering.h"
#include "numbering/ast_numbering_detail.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/ui/answerer.h"

namespace ast {

using namespace detail;

namespace {

// The type is numbered outside the system (column EXTERNO of its books).
bool externo(const std::string& TC) {
    // Asked for every voucher a save numbers; a flag of the catalogue, kept for the save.
    const std::string v = data::recuerda<std::string>("V_TA_CPTE.EXTERNO|" + fit4(TC), [&] {
        return trim(
            vbrt::cstr(gDB().DatosTabla("V_TA_CPTE", fit4(TC), "EXTERNO", "CODIGO", int32_t(8), "", true, false)));
    });
    if (v.empty()) return false;
    return valorLogico(v, true);
}

// A plain whole number for SQL text: digits only, so nothing else can reach the statement.
std::string numeroPlano(double v) { return std::to_string(entero(v)); }

bool rangoLibre(const ado::RecordsetPtr& rs, const std::string& L) {
    return valorLogico(rs->Fields("Modificanumeracion").Value(), true) &&
           valor(campo(rs, L + "_NRO_DESDE")) == 0 && valor(campo(rs, L + "_NRO_HASTA")) == 0;
}

}  // namespace

int16_t ObtieneProximoNumero(const std::string& TC, const std::string& Sucursal, const std::string& Letra,
                             std::string& Numero, int16_t VerificaAsiento, const std::string& UNegocio) {
    int16_t resultado = 0;
    // This check reports nothing of its own: a failing step is skipped.
    auto intenta = [](auto&& f) {
        try {
            f();
        } catch (const vbrt::Error&) {
        }
    };
    if (igual(Sucursal, "9900")) resultado = -1;
    bool esExterno = false;
    intenta([&] { esExterno = externo(TC); });
    if (esExterno) return -1;
    // The books store the type fitted to 4 characters; the caller passes "VJ".
    const std::string T4 = fit4(TC);
    const std::string suc = numeroPlano(valor(Sucursal));
    ado::RecordsetPtr rs;
    bool tieneLibros = false;
    intenta([&] {
        tieneLibros = data::recuerda<bool>("V_TA_CPTE.CODIGO|" + T4, [&] {
            return gDB().ExisteEnTabla("V_TA_CPTE", T4, "CODIGO", nullptr, int32_t(8), "", true);
        });
    });
    if (!tieneLibros) return -1;  // a type without books is not checked
    intenta([&] {
        rs = abrir("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '" + q(T4) + "' and a_suc_default =" + suc);
    });
    if (hayFila(rs)) {
        resultado = -1;
        if (!trim(Letra).empty()) {
            intenta([&] {
                Numero = digitos(entero(valor(campo(rs, letraColumna(Letra) + "_ULTIMO_NRO"))), 8);
                std::string ref;
                if (VerificaAsiento && ExisteAsiento(TC, Sucursal, Numero, Letra, ref, "", true))
                    Numero = siguienteNumeroAsiento(TC, Sucursal, Letra);
            });
        }
        if (!trim(UNegocio).empty()) {
            ado::RecordsetPtr un;
            intenta([&] {
                un = abrir("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '" + q(T4) + "' and a_suc_default =" +
                           suc + " and (unegocio = '" + q(Zentrax2::ClsUtilidades().FormateaCodigo(UNegocio, 4)) +
                           "' or unegocio is null)");
                if (!hayFila(un)) {
                    ui::MsgBox("La unidad de negocio actual es distinta al punto de venta utilizado", ui::vbInformation,
                               "Aviso al operador");
                    resultado = 0;
                }
            });
            cierra(un);
        }
    }
    cierra(rs);
    return resultado;
}

bool ValidaNumeracion(const std::string& TC, const std::string& Sucursal, const std::string& Numero,
                      std::string& Letra, std::string& Mensaje, const std::string& Fecha) {
    const double numero = valor(Numero);
    const bool numeroValido = numero > 0;
    // Exactly one of the letters: the letter names the book's columns.
    if (!trim(Letra).empty() && !letraValida(Letra)) {
        Mensaje = std::string(" La letra Informada no es Valida, la misma debe ser ") + kLetrasValidas;
        return false;
    }
    if (Letra.empty()) Letra = "X";
    if (externo(TC)) {
        Mensaje.clear();
        return true;
    }
    const std::string L = letraColumna(trim(Letra).empty() ? "X" : Letra);
    const std::string T4 = fit4(TC);
    bool esExterno = false;
    // Only the books' settings are read here, never their counters: an
    // operation that keeps its reads (a run's save numbering voucher after
    // voucher) reads them once.
    auto rs = consultas::abrirUnaVez("Select * from v_ta_cpte  with(nolock)  where codigo = '" + q(T4) + "' and " +
                                     L + "_SUC_DEFAULT = " + numeroPlano(static_cast<double>(monto(Sucursal))));
    while (hayFila(rs)) {
        const vbrt::Variant ext = rs->Fields("Externo").Value();
        esExterno = ext.isNull() ? false : valorLogico(ext, true);
        if (esExterno || rangoLibre(rs, L)) break;
        if (numero >= valor(campo(rs, L + "_NRO_DESDE")) && numero <= valor(campo(rs, L + "_NRO_HASTA")))
            gTalonario = static_cast<int16_t>(entero(valor(campo(rs, "talonario"))));
        rs->MoveNext();
    }
    cierra(rs);
    rs = consultas::abrirUnaVez("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '" + q(T4) +
                                "' and Talonario = " + std::to_string(gTalonario));
    if (!hayFila(rs)) {
        cierra(rs);
        Mensaje = "Debe configurar la numeracióN de Comprobantes";
        return false;
    }
    if (esExterno || rangoLibre(rs, L)) {
        cierra(rs);
        Mensaje.clear();
        return true;
    }
    bool ok = numeroValido;
    const std::string vence = campo(rs, "Vence" + L);
    if (!Fecha.empty() && !trim(vence).empty() && vbrt::cdate(trim(vence)) < vbrt::cdate(trim(Fecha))) {
        ok = false;
        Mensaje = "El rango de numeracion del comprobante " + TC + " Control nro: " + std::to_string(gTalonario) +
                  " se encuenta vencida...! Debe dar de alta un nuevo talonario para el comprobante " + TC;
    }
    if (ok) {
        const std::string plano = numeroPlano(numero);
        if (numero < valor(campo(rs, L + "_NRO_DESDE"))) {
            Mensaje += "\rEl Número de comprobante (" + plano + ") no respeta el parametro NRO DESDE del comprobante (" +
                       campo(rs, L + "_NRO_DESDE") + ") , Nro de Control: " + std::to_string(gTalonario);
            ok = false;
        } else if (numero > valor(campo(rs, L + "_NRO_HASTA"))) {
            Mensaje += "\rEl Número de comprobante (" + plano + ") no respeta el parametro NRO HASTA del comprobante (" +
                       campo(rs, L + "_NRO_HASTA") + ") , Nro de Control: " + std::to_string(gTalonario);
            ok = false;
        }
    }
    Mensaje += "\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo";
    cierra(rs);
    if (ok) Mensaje.clear();
    return ok;
}

namespace {

// The counter's new value as it goes into the statement: the caller's text
// when it is a plain number (blanks and digits), otherwise its numeric value.
std::string numeroSQL(const std::string& Numero) {
    const std::string t = trim(Numero);
    const bool plano = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    return plano ? Numero : numeroPlano(valor(Numero));
}

// The statement that moves the counter of a book to Numero. It only ever
// raises the counter: inside the save's transaction a concurrent save that
// already moved it further is left alone.
std::string subeContador(const std::string& L, const std::string& Numero, const std::string& T4,
                         const std::string& talonario, const std::string& extra = "") {
    const std::string n = numeroSQL(Numero);
    return " UPDATE V_TA_CPTE SET " + L + "_ULTIMO_NRO = " + n + extra + " WHERE CODIGO = '" + q(T4) +
           "' AND TALONARIO=" + talonario + " AND (" + L + "_ULTIMO_NRO IS NULL OR " + L + "_ULTIMO_NRO < " +
           trim(n) + ")";
}

// The counter's new value kept within the book: a number saved at the end of
// the book leaves the counter on that end (the book is used up), never past
// it. A book without a range (Libre, or no end set) has no end to keep to.
std::string dentroDelLibro(const ado::RecordsetPtr& rs, const std::string& L, const std::string& Numero, bool Libre) {
    if (Libre) return Numero;
    const double hasta = valor(campo(rs, L + "_NRO_HASTA"));
    return hasta > 0 && valor(Numero) > hasta ? numeroPlano(hasta) : Numero;
}

// The counter statement of a save that checks, as it moves the counter, that
// the book still gives the number saved (the one before Numero): within the
// book's range, and not a number the book has not given yet while its counter
// stands on the book's end (the book used up: its chooser gives nothing
// more). It changes the book's row exactly when that holds, raising the
// counter as subeContador does (or leaving it, with NoActualizaUltimo), and
// no row otherwise. A book without a range, or numbered outside the system,
// is not checked.
std::string contadorGuardado(const ado::RecordsetPtr& rs, const std::string& L, const std::string& Numero,
                             const std::string& T4, const std::string& talonario, bool NoActualizaUltimo) {
    const bool libre = rangoLibre(rs, L) || valorLogico(rs->Fields("Externo").Value(), false);
    const std::string col = L + "_ULTIMO_NRO", hasta = L + "_NRO_HASTA";
    const std::string nuevo = trim(numeroSQL(dentroDelLibro(rs, L, Numero, libre)));
    const std::string valorNuevo = NoActualizaUltimo ? col
                                                     : "CASE WHEN " + col + " IS NULL OR " + col + " < " + nuevo +
                                                           " THEN " + nuevo + " ELSE " + col + " END";
    std::string sql = " UPDATE V_TA_CPTE SET " + col + " = " + valorNuevo + " WHERE CODIGO = '" + q(T4) +
                      "' AND TALONARIO=" + talonario;
    if (!libre) {
        const std::string n = numeroPlano(valor(Numero) - 1);
        sql += " AND (" + L + "_NRO_DESDE IS NULL OR " + L + "_NRO_DESDE <= " + n + ") AND " + n + " <= " + hasta +
               " AND (" + col + " IS NULL OR " + col + " < " + hasta + " OR " + col + " > " + n + ")";
    }
    return sql;
}

void registraUsado(std::string& SentenciaSQL, const ado::RecordsetPtr& rs, const std::string& tipo,
                   const std::string& Sucursal, const std::string& Numero, const std::string& L, bool registra) {
    if (igual(campo(rs, "Sistema"), "Contable") || registra || igual(tipo, "OC"))
        SentenciaSQL += "\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('" + q(fit4(tipo)) +
                        "','" + digitos(monto(Sucursal), 4) + "','" + digitos(monto(Numero) - 1, 8) + "','" + L +
                        "')\r\n";
}

}  // namespace

void ActualizaNumeracion(const std::string& TC, const std::string& Sistema, const std::string& Sucursal,
                         const std::string& Numero, std::string& Letra, int16_t GeneraSentenciaSQL,
                         std::string& SentenciaSQL, int16_t RegistraUsado, int16_t NoActualizaUltimo,
                         std::string* ContadorGuardado) {
    const std::string rutina = "ActualizaNumeracion";
    ado::RecordsetPtr rs;
    if (ContadorGuardado) ContadorGuardado->clear();
    try {
        const std::string tipo = TCNumeracion(TC);
        paso(rutina, [&] {
            std::string descarte;
            ValidaNumeracion(tipo, Sucursal, Numero, Letra, descarte, "");
        });
        const std::string T4 = fit4(tipo);
        const std::string talonario = std::to_string(gTalonario);
        // The letter's column prefix when the open book serves the voucher's point
        // of sale; nothing when it serves another one.
        auto columnaDelLibro = [&]() -> std::optional<std::string> {
            if (Letra.empty()) Letra = "X";
            std::string L = letraColumna(Letra);
            if (Zentrax2::ClsUtilidades().TextoADoble(campo(rs, L + "_SUC_DEFAULT")) !=
                Zentrax2::ClsUtilidades().TextoADoble(Sucursal))
                return std::nullopt;
            return L;
        };
        // While an operation keeps its reads (a run's save numbers voucher
        // after voucher), the book is read once for its settings (point of
        // sale, system) and its counter as read then is not trusted: the
        // counter statement is always written, and its own condition leaves a
        // counter that already holds the number (or more) as it is.
        const bool unaVez = data::MemoLecturas::abierta();
        bool hay = false;
        paso(rutina, [&] {
            rs = consultas::abrirUnaVez("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '" + q(T4) +
                                        "' AND TALONARIO =" + talonario);
            hay = hayFila(rs);
        });
        if (hay) {
            paso(rutina, [&] {
                const auto columna = columnaDelLibro();
                if (!columna) return;
                const std::string& L = *columna;
                bool sube = true;
                const vbrt::Variant ultimo = rs->Fields(L + "_ULTIMO_NRO").Value();
                if (!unaVez && !ultimo.isNull() && monto(vbrt::cstr(ultimo)) + 1 > monto(Numero)) sube = false;
                const std::string contador = dentroDelLibro(rs, L, Numero, rangoLibre(rs, L));
                if (GeneraSentenciaSQL && ContadorGuardado) {
                    *ContadorGuardado = contadorGuardado(rs, L, Numero, T4, talonario, NoActualizaUltimo != 0);
                    registraUsado(SentenciaSQL, rs, tipo, Sucursal, Numero, L, RegistraUsado != 0);
                } else if (GeneraSentenciaSQL) {
                    if (sube && !NoActualizaUltimo) SentenciaSQL = subeContador(L, contador, T4, talonario);
                    registraUsado(SentenciaSQL, rs, tipo, Sucursal, Numero, L, RegistraUsado != 0);
                } else if (sube) {
                    gDB().EjecutaConsultaSQL(subeContador(
                        L, contador, T4, talonario,
                        ", fechahora_modificacion = '" + vbrt::format(vbrt::now(), "dd/mm/yy hh:nn") + "'"));
                }
            });
        } else {
            cierra(rs);
            paso(rutina, [&] {
                rs = consultas::abrirUnaVez("SELECT * FROM TA_Comprobantes WHERE CODIGO = '" + q(T4) +
                                            "' AND SISTEMA = '" + q(trim(Sistema)) + "' AND TALONARIO = " + talonario);
                hay = hayFila(rs);
            });
            if (hay) {
                paso(rutina, [&] {
                    const auto columna = columnaDelLibro();
                    if (!columna) return;
                    const std::string& L = *columna;
                    const std::string contador = dentroDelLibro(rs, L, Numero, false);
                    if (GeneraSentenciaSQL) {
                        SentenciaSQL = subeContador(L, contador, T4, talonario);
                        registraUsado(SentenciaSQL, rs, tipo, Sucursal, Numero, L, RegistraUsado != 0);
                    } else {
                        gDB().EjecutaConsultaSQL("UPDATE TA_Comprobantes SET " + L + "_ULTIMO_NRO = " +
                                                 numeroPlano(valor(contador)) + " WHERE CODIGO = '" + q(T4) +
                                                 "' AND SISTEMA = '" + q(trim(Sistema)) + "' AND TALONARIO = " +
                                                 talonario);
                    }
                });
            } else {
                cierra(rs);
                paso(rutina, [&] {
                    rs = consultas::abrirUnaVez("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '" +
                                                q(T4) + "'");
                    if (hayFila(rs)) {
                        if (valorLogico(rs->Fields("Externo").Value(), false)) SentenciaSQL.clear();
                    } else {
                        ui::MsgBox("Error en grabación del Comprobante, no se ha encontrado el comprobante configurado",
                                   ui::vbCritical, "ATENCION");
                    }
                });
            }
        }
    } catch (const Abandono&) {
    }
    cierra(rs);
}

}  // namespace ast
