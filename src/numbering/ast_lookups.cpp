// Business lookups: articles by code or barcode, exchange rates, accounts and
// task rights.
#include "numbering/ast_lookups.h"

#include <any>
#include <array>

#include "data/DB_Dll.h"
#include "data/memo_lecturas.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/db/provider.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/format.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variant.h"
#include "platform/ui/answerer.h"

#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_errors.h"

namespace ast {

// When set, these rules replace the global configuration as a whole in ReglasArticuloVigentes.
std::optional<ReglasArticulo> gReglasArticulo;

ReglasArticulo ReglasArticuloVigentes() {
    if (gReglasArticulo) return *gReglasArticulo;
    ReglasArticulo r;
    r.AsignacionAutomaticaDeLoteING = ModGlobal::gAsignacionAutomaticaDeLoteING;
    r.RazonSocialPorUneg = ModGlobal::gRazonSocialPorUneg;
    // An empty global unit keeps UNegocio as ReglasArticulo starts it.
    if (!ModGlobal::gUNegocio.empty()) r.UNegocio = ModGlobal::gUNegocio;
    r.MascaraBalanza = ModGlobal::gMascaraBalanza;
    r.DecimalesBalanza = ModGlobal::gDecimalesBalanza;
    return r;
}

namespace {

// Case-blind membership, compared with equalsText.
bool unoDe(std::string_view nombre, std::initializer_list<std::string_view> lista) {
    for (auto n : lista)
        if (vbrt::equalsText(nombre, n)) return true;
    return false;
}

std::string campo(ado::Recordset& rs, const char* nombre) {
    return vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs.Fields(nombre).Value()));
}

// A row counts only on an open recordset that is not at its end; a null pointer counts as none.
bool tieneFila(const ado::RecordsetPtr& rs) { return rs && rs->State() == ado::adStateOpen && !rs->Eof(); }

std::string comillas(const std::string& valor) { return vbrt::cstr(gDB().SQLValue(valor)); }

// Opens one query of the article lookup; on a row the base unit follows it.
bool prueba(const std::string& sql, ado::RecordsetPtr& rs, bool soloLectura, std::string& udBase) {
    // While an operation keeps its reads (a save looks the same few articles up
    // on every line), a read-only lookup answers from a copy of the rows read.
    if (const std::any* v = soloLectura ? data::memo::busca(sql) : nullptr) {
        // Each hit gets its own clone, so the caller moves its own cursor and the remembered rows
        // stay where they were.
        rs = std::any_cast<const ado::RecordsetPtr&>(*v)->Clone();
    } else if (soloLectura) {
        // A database read is remembered only while the memo is open and the recordset opened; the
        // memo gets a clone and the caller keeps rs.
        gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
        if (data::MemoLecturas::abierta() && rs && rs->State() == ado::adStateOpen)
            data::memo::guarda(sql, rs->Clone());
    } else
        gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
    if (!tieneFila(rs)) return false;
    // UdBase comes from the UDBASE alias every article query adds to its columns.
    udBase = campo(*rs, "UdBase");
    return true;
}

const char* const kArticuloBase = "SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE ";

// The lookup of an article by its code fitted to 25 (the first and last of the tries).
std::string porCodigo(const std::string& K) { return kArticuloBase + std::string("IDARTICULO = ") + K; }

// A read-only recordset over the current row of rs alone, its fields as rs shows them.
ado::RecordsetPtr filaSola(ado::Recordset& rs) {
    // One column per field, with its name, type, size and current value, makes a one-row recordset
    // the memo can hand back as a single-article lookup.
    ado::RowSet una;
    std::vector<vbrt::Variant> fila;
    for (ado::Field& f : rs.Fields()) {
        ado::Column c;
        c.name = f.Name();
        c.type = f.Type();
        c.definedSize = f.DefinedSize();
        una.columns.push_back(std::move(c));
        fila.push_back(f.Value());
    }
    una.rows.push_back(std::move(fila));
    return ado::Recordset::fromRows(rs.ActiveConnection, std::move(una));
}

}  // namespace

// Reads many articles with one query while the memo is open; closed, there is nothing to prepare
// and the answer is true. codigos goes into IN (...) as given.
bool GuardaArticulos(const std::string& codigos) {
    if (!data::MemoLecturas::abierta()) return true;
    const std::string sql = kArticuloBase + std::string("IDARTICULO IN (") + codigos + ")";
    if (data::memo::busca(sql)) return true;
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (!rs || rs->State() != ado::adStateOpen) return false;
    for (; !rs->Eof(); rs->MoveNext()) {
        // Each row is stored under the very text porCodigo builds from the 25-fitted quoted code,
        // so a later lookup by code finds it in the memo.
        const std::string una = porCodigo(comillas(Zentrax2::gUtil().FormateaCodigo(campo(*rs, "IdArticulo"), 25)));
        // Rows already remembered are kept.
        if (!data::memo::busca(una)) data::memo::guarda(una, filaSola(*rs));
    }
    gDB().CierraRecordset(rs);
    // The batch query itself is stored as a marker, so a repeated call returns at the search above
    // without touching the database.
    data::memo::guarda(sql, true);
    return true;
}

bool EsProgramaArticulos(std::string_view ejecutable) {
    return unoDe(ejecutable, {"articulos", "maarticulos"});
}

bool EsProgramaVentas(std::string_view ejecutable) {
    return unoDe(ejecutable, {"ventas", "facturacion", "mostrador", "pedidos"});
}

// Scale barcodes: 13 digits starting with "2", or 14 starting with "-2" with sign -1 and every
// position shifted one to the right. On any refusal Codigo, Cantidad and Importe stay untouched.
bool DecodificaBalanza(std::string& Codigo, double& Cantidad, vbrt::Currency& Importe, const std::string& Mascara,
                       const std::string& Decimales) {
    if (Mascara.empty() || !vbrt::isNumeric(Codigo)) return false;
    double signo;
    long s;
    if (Codigo.size() == 13 && Codigo[0] == '2') {
        signo = 1;
        s = 2;
    } else if (Codigo.size() == 14 && Codigo.compare(0, 2, "-2") == 0) {
        signo = -1;
        s = 3;
    } else {
        return false;
    }
    const double decimales = vbrt::val(Decimales);
    static constexpr double kDivisores[] = {1, 10, 100, 1000, 10000};
    // Decimales must read as a whole number 0 to 4; "2.5" or "5" refuses the code.
    if (decimales < 0 || decimales > 4 || decimales != static_cast<int>(decimales)) return false;
    const double divisor = kDivisores[static_cast<int>(decimales)];

    // A copy, because Codigo is overwritten before valor reads the weight or price part.
    const std::string c = Codigo;
    auto tramo = [&](long desde, long n) { return vbrt::mid(c, desde, n); };
    auto valor = [&](long desde) { return Zentrax2::gUtil().TextoAMoneda(tramo(desde, 5)).toDouble() / divisor; };
    auto es = [&](std::initializer_list<std::string_view> m) { return unoDe(Mascara, m); };

    if (es({"CCCC0TTTTTT"})) {
        Codigo = tramo(s, 4);
        Cantidad = signo;
    } else if (es({"CCCCCTTTTTT"})) {
        Codigo = tramo(s, 5);
        Cantidad = signo;
    } else if (es({"CCCCC0PPPPP"})) {
        Codigo = tramo(s, 4);
    } else if (es({"CCCCC0QQQQQ"})) {
        Codigo = tramo(s, 5);
    } else if (es({"CCCCCCPPPPP"})) {
        // With s 2, "2123456001505" gives code "123456" and quantity "00150" over the divisor,
        // read from characters 8 to 12; the last digit is not read.
        Codigo = tramo(s, 6);
        Cantidad = signo * valor(s + 6);
    } else if (es({"CCCCCTTTTT"})) {
        Codigo = tramo(s + 1, 5);
        Cantidad = signo;
        Importe = vbrt::Currency::fromDouble(valor(s + 6));
    } else if (es({"CCCCTTTTT"})) {
        Codigo = tramo(s + 2, 4);
        Cantidad = signo;
        Importe = vbrt::Currency::fromDouble(valor(s + 6));
    } else if (es({"CCCCCCQQQQQ"})) {
        // The code here is the number of the six digits times the sign, so leading zeros drop and
        // the sign goes to the code, not the quantity.
        Codigo = vbrt::numberText(vbrt::val(tramo(s, 6)) * signo);
        Cantidad = valor(s + 6);
    } else if (es({"00CCCCPPPPP", "00CCCCQQQQQ"})) {
        Codigo = tramo(s + 2, 4);
        Cantidad = signo * valor(s + 6);
    } else if (es({"0CCCCCPPPPP", "0CCCCCQQQQQ"})) {
        Codigo = tramo(s + 1, 5);
        Cantidad = signo * valor(s + 6);
    } else {
        return false;
    }
    return true;
}

// Rejects control characters and DEL; bytes from 0x80 up, such as UTF-8 letters, pass.
bool CodigoArticuloValido(std::string_view codigo) {
    for (unsigned char c : codigo)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool BuscaArticulo(std::string& Codigo, ado::RecordsetPtr& Lrcs, bool SoloLectura, bool& CodigoBarraPrimero,
                   std::string& Descripcion, const std::string& CuentaProveedor, std::string& UdBase,
                   const std::string& ListaPrecio, double& Cantidad, vbrt::Currency& Importe,
                   std::string& Lote, const std::string& TipoComprobante, int16_t& RespuestaUneg) {
    auto& util = Zentrax2::gUtil();
    const ReglasArticulo reglas = ReglasArticuloVigentes();
    const std::string exe = vbrt::appExeName();
    const bool programaArticulos = EsProgramaArticulos(exe);

    UdBase.clear();
    // Codes of three characters or fewer never try the barcode first, and the flag is written back
    // to the caller as false.
    if (vbrt::len(Codigo) <= 3) CodigoBarraPrimero = false;

    // Quantity in front: "3*<code>".
    long asterisco = vbrt::inStr(Codigo, "*");
    // "3*ABC": the asterisk stands at 2, Cantidad is 3 and Codigo becomes "ABC". A quantity
    // reading 0 keeps the whole text as the code.
    if (asterisco > 0 && vbrt::len(Codigo) >= 3 && !programaArticulos) {
        Cantidad = util.TextoAMoneda(vbrt::left(Codigo, asterisco - 1)).toDouble();
        if (Cantidad != 0) Codigo = vbrt::trim(vbrt::mid(Codigo, asterisco + 1));
    }

    // Lot joined by A: "<lot>A<code>" or "A<code>".
    if (reglas.AsignacionAutomaticaDeLoteING && vbrt::len(Codigo) >= 3) {
        // Only the first A counts, in either case: "12A345" gives lot "12" and code "345"; "A345"
        // clears the lot and gives "345".
        long p = vbrt::inStr(Codigo, "A", vbrt::Compare::Text);
        if (p > 0 && !programaArticulos) {
            std::string antes = vbrt::left(Codigo, p - 1);
            std::string despues = vbrt::mid(Codigo, p + 1);
            if (vbrt::isNumeric(antes) && vbrt::isNumeric(despues)) {
                Lote = vbrt::trim(antes);
                Codigo = vbrt::trim(despues);
            } else if (p == 1 && vbrt::isNumeric(despues)) {
                Lote.clear();
                Codigo = vbrt::trim(despues);
            }
        }
    }

    // A code no mask decodes goes on unchanged; the result is not needed.
    DecodificaBalanza(Codigo, Cantidad, Importe, reglas.MascaraBalanza, reglas.DecimalesBalanza);
    if (!CodigoArticuloValido(Codigo)) return false;

    // The same 25-fitted quoted text is compared in every query, barcode columns included.
    const std::string K = comillas(util.FormateaCodigo(Codigo, 25));
    const std::string base = kArticuloBase;
    auto porUnidad = [&](const char* unidad, const char* columna) {
        return std::string("SELECT *,IDUNIDAD AS UDBASE , ISNULL(") + unidad + ",IDUNIDAD) AS IDUNIDAD FROM " +
               "V_MA_ARTICULOS WHERE " + columna + " = " + K;
    };
    // Tries in order, first hit wins: the barcode or the code by the flag, the barcode, the four
    // alternative barcodes and the DUN, whose unit column replaces IDUNIDAD while UDBASE keeps the
    // base unit, and the code again last.
    const std::array<std::string, 8> pruebas = {
        CodigoBarraPrimero ? base + "codigobarra = " + K : porCodigo(K),
        base + "codigobarra = " + K,
        porUnidad("UD_TTE", "CODIGOBARRADUN"),
        porUnidad("UMCB1", "CODIGOBARRA1"),
        porUnidad("UMCB2", "CODIGOBARRA2"),
        porUnidad("UMCB3", "CODIGOBARRA3"),
        porUnidad("UMCB4", "CODIGOBARRA4"),
        porCodigo(K),
    };

    bool encontrado = false;
    for (const auto& sql : pruebas) {
        // With no hit, Lrcs stays on the last query tried, which holds no row.
        if (prueba(sql, Lrcs, SoloLectura, UdBase)) {
            encontrado = true;
            break;
        }
    }

    // A supplier's own code, through its purchase price list or the article's columns.
    if (!encontrado && !vbrt::trim(CuentaProveedor).empty()) {
        bool porLista = false;
        if (!vbrt::trim(ListaPrecio).empty()) {
            std::string sql = "SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS "
                              "WHERE IDARTICULOPROVEEDOR = " + K + " and IDLISTA = " +
                              comillas(util.FormateaCodigo(vbrt::trim(ListaPrecio), 4)) + " AND TIPOLISTA = 'C'";
            if (prueba(sql, Lrcs, SoloLectura, UdBase)) {
                porLista = true;
                Codigo = campo(*Lrcs, "IdArticulo");
                encontrado = prueba(base + "idarticulo = " + comillas(util.FormateaCodigo(Codigo, 25)), Lrcs,
                                    SoloLectura, UdBase);
            }
        }
        if (!porLista)
            encontrado = prueba(base + "CodigoArtProveedor = " + K + " and CuentaProveedor = " +
                                    comillas(vbrt::trim(CuentaProveedor)),
                                Lrcs, SoloLectura, UdBase);
    }
    // Codigo becomes the article's own IdArticulo, whatever the query matched.
    if (encontrado) Codigo = campo(*Lrcs, "IdArticulo");

    if (tieneFila(Lrcs)) Descripcion = vbrt::cstr(Lrcs->Fields("Descripcion").Value());

    // Business units: the sales programs keep an article to its own unit.
    if (encontrado && reglas.RazonSocialPorUneg && EsProgramaVentas(exe) &&
        !unoDe(TipoComprobante, {"FP", "NCFP", "NP"})) {
        vbrt::Variant tipo = Lrcs->Fields("idTipo").Value();
        if (!tipo.isNull() && !vbrt::equalsText(vbrt::cstr(tipo), reglas.UNegocio)) {
            // RespuestaUneg 0 shows the message and counts the article as not found; 1 becomes 2,
            // keeping the article and telling the caller a mismatch was met; any other value keeps
            // it silently.
            if (RespuestaUneg == 0) {
                ui::MsgBox("Este articulo pertenece a una unidad de negocio distinta a la seleccionada",
                           ui::vbOKOnly, vbrt::appTitle());
                encontrado = false;
            } else if (RespuestaUneg == 1) {
                RespuestaUneg = 2;
            }
        }
    }
    return encontrado;
}

vbrt::Currency ObtieneCotizacion(std::string& Moneda, std::string& Fecha) {
    Moneda = vbrt::trim(Moneda);
    // A blank currency needs no query and converts at 1; a blank date becomes today's and is
    // written back into Fecha.
    if (Moneda.empty()) return vbrt::Currency::fromWhole(1);
    if (vbrt::trim(Fecha).empty()) Fecha = vbrt::format(vbrt::today(), "dd/mm/yyyy");
    // The date goes to the query as a date of our own writing, never as typed.
    const std::string dia = vbrt::format(vbrt::cdate(vbrt::trim(Fecha)), "dd/mm/yyyy");

    auto sinCotizacion = [&]() -> vbrt::Currency {
        vbrt::raise(kErrSinCotizacion,
                    "No hay cotización de la moneda " + Moneda + " para el día " + dia +
                        ". No se puede convertir el importe.");
    };
    auto tasa = [&](ado::Recordset& rs, int n) {
        // Currency code N reads the column MonedaN of the rate row; a null rate ends the lookup
        // with kErrSinCotizacion.
        vbrt::Variant v = rs.Fields(("Moneda" + std::to_string(n)).c_str()).Value();
        if (v.isNull()) sinCotizacion();
        return vbrt::ccur(v);
    };
    // A query that fails to open closes and drops rs, and counts as no row.
    auto abre = [&](const std::string& sql, ado::RecordsetPtr& rs) {
        try {
            gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
        } catch (const vbrt::Error&) {
            gDB().CierraRecordset(rs);
            rs.reset();
        }
        return tieneFila(rs);
    };

    ado::RecordsetPtr rs;
    vbrt::Currency resultado = vbrt::Currency::fromWhole(1);
    const std::string f = comillas(dia);
    try {
        // A row for the very day reads a rate only for "2" to "5"; other codes keep 1.
        if (abre("select * from ta_cotizacion  with(nolock)  where fecha_hora = " + f, rs)) {
            if (Moneda == "2" || Moneda == "3" || Moneda == "4" || Moneda == "5")
                resultado = tasa(*rs, Moneda[0] - '0');
        } else if (abre("select top 1 * from ta_cotizacion  with(nolock)  where fecha_hora < " + f +
                            " order by fecha_hora desc",
                        rs)) {
            // Without a row for the day, the latest earlier row is read: currency 3 on 10/05 reads
            // Moneda3 of the last row before it; codes other than 1 to 5 raise.
            double n = vbrt::isNumeric(Moneda) ? vbrt::val(Moneda) : 0;
            if (n == 1 || n == 2 || n == 3 || n == 4 || n == 5)
                resultado = tasa(*rs, static_cast<int>(n));
            else
                sinCotizacion();
        } else if (Moneda != "1") {
            // With no rate row at all, numeric codes 2 to 5 raise and the others keep 1.
            double n = vbrt::isNumeric(Moneda) ? vbrt::val(Moneda) : 0;
            if (n >= 2 && n <= 5) sinCotizacion();
        }
    } catch (...) {
        // The recordset is closed on any error before it goes on to the caller.
        gDB().CierraRecordset(rs);
        throw;
    }
    gDB().CierraRecordset(rs);
    return resultado;
}

bool BuscaCuenta(std::string& Cuenta, ado::RecordsetPtr& Lrcs, bool SoloLectura, bool& PorCodigoOpcional) {
    auto consulta = [&](const char* columna) {
        std::string sql = std::string("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE ") + columna + " =  " +
                          comillas(Cuenta);
        if (SoloLectura)
            gDB().AbrirRecordset(sql, Lrcs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
        else
            gDB().AbrirRecordset(sql, Lrcs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
        return tieneFila(Lrcs);
    };
    // The flag picks the first column; a hit sets Cuenta to the account's Codigo.
    if (consulta(PorCodigoOpcional ? "CodigoOpcional" : "Codigo")) {
        Cuenta = campo(*Lrcs, "Codigo");
        return true;
    }
    // After an optional-code miss, the plain code is tried, leaving the flag set.
    if (PorCodigoOpcional) return consulta("Codigo");
    if (consulta("CodigoOpcional")) {
        // A hit on the optional code tells the caller through the flag, so later lookups start
        // there.
        PorCodigoOpcional = true;
        Cuenta = campo(*Lrcs, "Codigo");
        return true;
    }
    return false;
}

bool PuedeModificarImporte(const std::string& IdTarea) {
    bool puede = false;
    ado::RecordsetPtr rs;
    // The task code is trimmed and fitted to 4 before the query.
    const std::string sql = "SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE IDTAREA = " +
                            comillas(Zentrax2::gUtil().FormateaCodigo(vbrt::trim(IdTarea), 4));
    vbrt::runSteps(
        {
            [&] { gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly); },
            [&] {
                // Without a row, or after an error, the answer stays false.
                if (tieneFila(rs)) puede = vbrt::cbool(rs->Fields("modificavalor").Value());
            },
            [&] { gDB().CierraRecordset(rs); },
        },
        [](const vbrt::Error& e) {
            return static_cast<vbrt::Answer>(ModGlobal::ReportaError(e, "PuedeModificarImporte"));
        });
    // Closed once more after the steps, so a failure before the step's close still closes the
    // recordset.
    gDB().CierraRecordset(rs);
    return puede;
}

}  // namespace ast
