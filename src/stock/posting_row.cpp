// One stock row: the columns of V_MV_STOCK for one item of a line, its INSERT
// statement, and its hand-over (appended to the caller's batch, or executed at
// once with the row's accounting entry).
//
// Every value goes in through the data-access quoting, so a quote inside a lot,
// a serial or a description cannot end its text. Voucher types are written
// unpadded, as the stock table holds them; codes of the masters are fitted to
// their stored width (4, articles, lots and serials 25).
#include <string>

#include "data/DB_Dll.h"
#include "data/memo_lecturas.h"
#include "platform/components/cartel.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "stock/posting.h"
#include "stock/stock_detail.h"

namespace stock::detalle {
namespace {

Zentrax2::ClsUtilidades& util() { return Zentrax2::gUtil(); }
std::string sinComillas(std::string_view s) { return util().QuitaCaracteres(s, "'"); }
bool conComillas(const std::string& s) { return s.find('\'') != std::string::npos; }

// The SQL null when the code is blank or the word NULL (any case), else the
// code fitted to its width in text form.
void agregaCodigoONulo(std::string& destino, std::string_view codigo, int ancho) {
    const std::string_view t = recorta(codigo);
    if (t.empty() || vbrt::equalsText(t, "NULL"))
        destino += "NULL";
    else
        agregaCodigo(destino, t, ancho);
}

// A text in quotes with its own quotes left out (it has none left to double).
void agregaSinComillas(std::string& destino, std::string_view valor) {
    destino += '\'';
    for (char c : valor)
        if (c != '\'') destino += c;
    destino += '\'';
}

}  // namespace

void sentenciaFila(Posteo& p, int32_t r, Item& it, std::string& destino) {
    auto& g = p.g;
    auto& a = p.a;
    auto celda = [&](int col) -> const std::string& { return g.TextMatrix(r, col); };
    // A cell without its blanks, seen in place: used before any cell changes.
    auto tcelda = [&](int col) { return recorta(g.TextMatrix(r, col)); };
    auto logico = [&](int col) { return ModGlobal::ValorLogico(std::string(tcelda(col)), true); };
    // The column list is written straight onto the statement and the value
    // list beside it, each value straight into it; the value list keeps its
    // room from row to row.
    destino += "INSERT INTO V_MV_STOCK(";
    std::string& valores = p.valores;
    valores.clear();
    bool primera = true;
    auto col = [&](const char* nombre) -> std::string& {
        if (!primera) {
            destino += ',';
            valores += ',';
        }
        primera = false;
        destino += nombre;
        return valores;
    };
    const std::string articulo = ajusta(tcelda(0), 25);
    const bool conLoteOSerie = !recorta(it.lote).empty() || !recorta(it.serie).empty();

    agregaTexto(col("TC"), recorta(p.TC));
    agregaTexto(col("IdComprobante"), p.SucNroLetra);
    if (!p.compras) agregaNumero(col("IdComplemento"), p.IdComplemento);
    agregaNumero(col("Secuencia"), double(p.secuencia));
    agregaTexto(col("Fecha"), p.Fecha);
    if (!recorta(p.caja).empty()) agregaCodigo(col("IdCaja"), recorta(p.caja), 4);

    // Depots: in a transfer the origin pass writes the origin and the
    // destination, the destination pass the destination and the origin.
    std::string deposito;
    if (p.pasada == 1) {
        if (a.SignoRemota == 1) {
            deposito = a.IdDeposito;
        } else {
            const std::string_view d = tcelda(6);
            if (!d.empty()) {
                agregaCodigo(deposito, d, 4);
            } else if (vbrt::equalsText(recorta(a.IdDeposito), "ELDELGRID")) {
                // A line without a depot of its own, when each line gives its
                // depot: the default depot rather than the marker itself.
                deposito = texto(ajusta(vbrt::trim(ModGlobal::Cfg("DepositoDefault")), 4));
            } else {
                deposito = a.IdDeposito;
            }
        }
        p.depositoPasada1 = deposito;
    } else {
        deposito = a.IdDepositoDestino;
    }
    col("IdDeposito") += deposito;
    if (a.EsTransferencia) {
        const std::string& otro = p.pasada == 1 ? a.IdDepositoDestino : p.depositoPasada1;
        col("IDDEPOSITO_DESTINO") += recorta(otro).empty() ? std::string("null") : otro;
    }
    agregaTexto(col("IdArticulo"), articulo);

    // The description is cut to the key's length (never past the column's),
    // then loses its quotes.
    {
        const std::string_view d = tcelda(1);
        const long largo = std::min<long>(p.cls.gLenDesc, 100);
        if (vbrt::len(d) > largo)
            agregaSinComillas(col("Descripcion"), vbrt::left(d, largo));
        else
            agregaSinComillas(col("Descripcion"), d);
    }
    vbrt::doEventsNowAndThen();

    if (recorta(it.lote).empty())
        col("NroLote") += "NULL";
    else
        agregaTexto(col("NroLote"), it.lote);
    if (const std::string_view controlado = tcelda(87); !controlado.empty()) {
        agregaTexto(col("ControladoPor"), controlado);
    } else {
        std::string otro = sinComillas(tcelda(37));
        if (otro.empty()) otro = sinComillas(recorta(a.Aduana));
        agregaTexto(col("ControladoPor"), otro);
    }
    if (const std::string_view origen = tcelda(36); !origen.empty())
        agregaCodigo(col("IdOrigen"), origen, 4);
    else if (!recorta(a.LoteOrigen).empty())
        agregaCodigo(col("IdOrigen"), recorta(a.LoteOrigen), 4);
    if (recorta(it.serie).empty())
        col("NroSerie") += "NULL";
    else
        agregaTexto(col("NroSerie"), it.serie);
    if (const std::string_view unidad = tcelda(5); unidad.empty())
        col("IdUnidad") += "NULL";
    else
        agregaCodigo(col("IdUnidad"), unidad, 4);

    // Quantity: the line quantity, or the item's, signed.
    const double cantidadLinea = monto(celda(7));
    double q = cantidadLinea;
    bool enUnidadLinea = false;  // q is in the line's unit, not the base unit
    if (p.signo > 0) {
        const bool talle = logico(61);
        const bool hayLote = !recorta(it.lote).empty(), haySerie = !recorta(it.serie).empty();
        if (talle || (haySerie && !hayLote) || it.cantidadPorLote)
            q = it.cantidad;
        else if ((hayLote || haySerie) && it.n > 1)
            q = 1;
    } else if (it.cantidad > 0 || conLoteOSerie) {
        const bool en74Uno = !tcelda(74).empty() && monto(celda(74)) == 1;
        if (!vbrt::equalsText(tcelda(5), tcelda(41)) && !en74Uno) {
            // Several items of a line in another unit than the base unit: each
            // row takes its own item's quantity, never the whole line's.
            if (it.n > 1) {
                q = it.cantidad;
                enUnidadLinea = true;
            }
        } else {
            q = it.cantidad;
            g.setTextMatrix(r, 74, numero(q));
        }
    }
    q *= p.signo;
    agregaNumero(col("Cantidad"), q);
    vbrt::doEventsNowAndThen();

    // Base-unit quantity.
    g.setTextMatrix(r, 9, ajusta(tcelda(9), 4));
    if (celda(76).empty()) g.setTextMatrix(r, 76, "0");
    if (celda(8).empty()) g.setTextMatrix(r, 8, "1");
    const std::string base(tcelda(41));
    auto ud = [&](double cantidad, std::string_view unidad) {
        agregaNumero(col("CantidadUD"), cantidad);
        agregaCodigo(col("IdUnidadBase"), unidad, 4);
    };
    if (logico(76)) {
        if (!base.empty()) ud(p.signo * monto(celda(74)), base);
    } else if (p.udEquiv) {
        ud(p.signo * monto(celda(10)), tcelda(9));
    } else if (!base.empty()) {
        double cantidadUD;
        if (conLoteOSerie) {
            cantidadUD = enUnidadLinea ? q * monto(celda(8)) : q;
        } else if (!tcelda(74).empty()) {
            cantidadUD = p.signo * monto(celda(74));
        } else {
            // An entry line as loaded has no base quantity of its own yet.
            cantidadUD = p.signo * (!tcelda(10).empty() ? monto(celda(10)) : cantidadLinea * monto(celda(8)));
        }
        ud(cantidadUD, base);
    } else {
        ud(conLoteOSerie ? q : p.signo * cantidadLinea, tcelda(5));
    }

    // Account.
    cuentaFila(p, articulo);
    if (!vbrt::equalsText(recorta(p.cuenta), "NULL")) agregaTexto(col("CuentaProveedor"), p.cuenta);

    // Motive and origin.
    if (p.motivoDeLinea) a.IdMotivoStock = texto(ajusta(celda(86), 4));
    if (conComillas(a.IdMotivoStock)) a.IdMotivoStock = sinComillas(a.IdMotivoStock);
    agregaCodigoONulo(col("IdMotivoStock"), a.IdMotivoStock, 4);
    agregaNumero(col("PrecioVenta"), celda(14));
    agregaNumero(col("Importe_S_Iva"), celda(17));
    if (monto(celda(38)) == 0) {
        const std::string costo = data::recuerda<std::string>("posteo V_MA_ARTICULOS.Costo|" + articulo, [&] {
            return vbrt::cstr(util().ValorCampo(
                gDB().DatosTabla("V_MA_ARTICULOS", articulo, "Costo", "idarticulo", int32_t(8), "", false)));
        });
        agregaNumero(col("Costo"), costo);
    } else {
        agregaNumero(col("Costo"), celda(38));
    }
    agregaNumero(col("Impuestos"), (importeCelda(celda(40)) + importeCelda(celda(93))).toDouble());
    agregaNumero(col("DtoItem"), celda(11));
    if (p.tcDeLinea) a.TcOrigen = vbrt::trim(vbrt::left(celda(34), 4));
    if (conComillas(a.TcOrigen)) a.TcOrigen = sinComillas(a.TcOrigen);
    if (const std::string_view tc = recorta(a.TcOrigen); tc.empty() || vbrt::equalsText(tc, "NULL"))
        col("Tc_Origen") += "NULL";
    else
        agregaTexto(col("Tc_Origen"), tc);
    if (p.cpteDeLinea) a.ComprobanteOrigen = texto(vbrt::trim(vbrt::midClamped(celda(34), 5, 13)));
    col("IdComprobante_Origen") += a.ComprobanteOrigen;
    agregaNumero(col("Id_Origen"), celda(35));
    if (monto(celda(33)) == 0 && entero(celda(16)) != -1)
        agregaNumero(col("IVARI"), p.PIVA);
    else
        agregaNumero(col("IVARI"), celda(33));
    agregaNumero(col("IVARNI"), celda(45));
    if (!vbrt::equalsText(recorta(a.IdTecnico), "NULL")) agregaCodigo(col("IdTecnico"), a.IdTecnico, 4);
    agregaNumero(col("EQUIV_UDBASE"), celda(8));
    agregaNumero(col("IDINSERT"), celda(80));
    agregaNumero(col("IDCOMPULSA"), celda(81));
    agregaNumero(col("Oferta"), celda(85));
    agregaTexto(col("IdVendedor"), a.IdVendedor);
    agregaNumero(col("Importe_Ud"), celda(13));
    agregaCodigo(col("Ud_Pr"), celda(12), 4);
    agregaCodigo(col("UNEGOCIO"), recorta(ModGlobal::gUNegocio), 4);
    agregaCodigo(col("ARTMONEDA"), a.ArtMoneda, 4);
    agregaNumero(col("ARTCOTIZACION"), a.ArtCotizacion.toDouble());
    agregaNumero(col("EnComodato"), celda(88));
    if (!p.enComodato) p.enComodato = vbrt::val(celda(88)) == 1;

    destino += ") VALUES (";
    destino += valores;
    destino += ')';
}

void filaStock(Posteo& p, int32_t r, Item& it) {
    auto& a = p.a;
    if (a.GeneraSentenciaSQL) {
        // Written straight onto the batch; a row that could not be finished
        // leaves nothing of it there.
        const size_t largo = a.SQLTemp.size();
        try {
            a.SQLTemp += '\r';
            sentenciaFila(p, r, it, a.SQLTemp);
        } catch (...) {
            a.SQLTemp.resize(largo);
            throw;
        }
    } else {
        p.sentencia.clear();
        sentenciaFila(p, r, it, p.sentencia);
    }
    vbrt::doEventsNowAndThen();
    if (a.MuestraCartel) {
        Zentrax2::gCartel().Actualiza(0, "Grabando Stock...",
                                      vbrt::trim(p.g.TextMatrix(r, 0)) + "  " + p.g.TextMatrix(r, 1),
                                      std::to_string(r) + " de " + std::to_string(p.g.Rows() - 1));
    }
    if (a.GeneraSentenciaSQL) return;
    const std::string asiento =
        p.cls.GeneraAsientoStock(p.g, a.IdMotivoStock, p.TC, vbrt::midClamped(p.SucNroLetra, 1, 4),
                                 vbrt::midClamped(p.SucNroLetra, 5, 8), vbrt::midClamped(p.SucNroLetra, 13, 1),
                                 p.Fecha, true, 0, r, 1);
    std::string lote = p.sentencia + "\r\n " + asiento;
    auto& errores = gDB().gCnn->Errors();
    errores.Clear();
    gDB().EjecutaConsultaSQL(lote);
    vbrt::doEventsNowAndThen();
    if (errores.Count() > 0) {
        ui::MsgBox(errores[0].Description, ui::vbCritical, "Aviso al operador");
        a.HayError = true;
        throw Salida{};
    }
}

}  // namespace stock::detalle
