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
double monto(const std::string& s) { return util().TextoAMoneda(s).toDouble(); }
std::string sinComillas(const std::string& s) { return util().QuitaCaracteres(s, "'"); }

// A code in text form, the SQL null when the code is the word NULL (any case)
// or blank.
std::string textoONulo(const std::string& s) {
    const std::string t = vbrt::trim(s);
    return t.empty() || vbrt::equalsText(t, "NULL") ? std::string("NULL") : texto(s);
}

}  // namespace

std::string sentenciaFila(Posteo& p, int32_t r, Item& it) {
    auto& g = p.g;
    auto& a = p.a;
    auto celda = [&](int col) -> const std::string& { return g.TextMatrix(r, col); };
    auto tcelda = [&](int col) { return vbrt::trim(g.TextMatrix(r, col)); };
    // The column list and the value list grow side by side, straight into text.
    std::string columnas, valores;
    columnas.reserve(512);
    valores.reserve(768);
    auto col = [&](const char* nombre, const std::string& valor) {
        if (!columnas.empty()) {
            columnas += ',';
            valores += ',';
        }
        columnas += nombre;
        valores += valor;
    };
    const std::string articulo = ajusta(tcelda(0), 25);
    const bool conLoteOSerie = !vbrt::trim(it.lote).empty() || !vbrt::trim(it.serie).empty();

    col("TC", texto(vbrt::trim(p.TC)));
    col("IdComprobante", texto(p.SucNroLetra));
    if (!p.compras) col("IdComplemento", numero(p.IdComplemento));
    col("Secuencia", numero(double(p.secuencia)));
    col("Fecha", texto(p.Fecha));
    if (!vbrt::trim(p.caja).empty()) col("IdCaja", texto(ajusta(vbrt::trim(p.caja), 4)));

    // Depots: in a transfer the origin pass writes the origin and the
    // destination, the destination pass the destination and the origin.
    std::string deposito;
    if (p.pasada == 1) {
        if (a.SignoRemota == 1) {
            deposito = a.IdDeposito;
        } else {
            const std::string d = tcelda(6);
            if (!d.empty()) {
                deposito = texto(ajusta(d, 4));
            } else if (vbrt::equalsText(vbrt::trim(a.IdDeposito), "ELDELGRID")) {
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
    col("IdDeposito", deposito);
    if (a.EsTransferencia) {
        const std::string otro = p.pasada == 1 ? a.IdDepositoDestino : p.depositoPasada1;
        col("IDDEPOSITO_DESTINO", vbrt::trim(otro).empty() ? std::string("null") : otro);
    }
    col("IdArticulo", texto(articulo));

    // The description is cut to the key's length (never past the column's),
    // then loses its quotes.
    std::string d = tcelda(1);
    const long largo = std::min<long>(p.cls.gLenDesc, 100);
    if (vbrt::len(d) > largo) d = vbrt::left(d, largo);
    col("Descripcion", texto(sinComillas(d)));
    vbrt::doEvents();

    col("NroLote", vbrt::trim(it.lote).empty() ? std::string("NULL") : texto(it.lote));
    std::string controlado = tcelda(87);
    if (controlado.empty()) controlado = sinComillas(tcelda(37));
    if (controlado.empty()) controlado = sinComillas(vbrt::trim(a.Aduana));
    col("ControladoPor", texto(controlado));
    if (!tcelda(36).empty())
        col("IdOrigen", texto(ajusta(tcelda(36), 4)));
    else if (!vbrt::trim(a.LoteOrigen).empty())
        col("IdOrigen", texto(ajusta(vbrt::trim(a.LoteOrigen), 4)));
    col("NroSerie", vbrt::trim(it.serie).empty() ? std::string("NULL") : texto(it.serie));
    col("IdUnidad", tcelda(5).empty() ? std::string("NULL") : texto(ajusta(tcelda(5), 4)));

    // Quantity: the line quantity, or the item's, signed.
    const double cantidadLinea = monto(celda(7));
    double q = cantidadLinea;
    bool enUnidadLinea = false;  // q is in the line's unit, not the base unit
    if (p.signo > 0) {
        const bool talle = ModGlobal::ValorLogico(tcelda(61), true);
        const bool hayLote = !vbrt::trim(it.lote).empty(), haySerie = !vbrt::trim(it.serie).empty();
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
    col("Cantidad", numero(q));
    vbrt::doEvents();

    // Base-unit quantity.
    g.setTextMatrix(r, 9, ajusta(tcelda(9), 4));
    if (celda(76).empty()) g.setTextMatrix(r, 76, "0");
    if (celda(8).empty()) g.setTextMatrix(r, 8, "1");
    const std::string base = tcelda(41);
    auto ud = [&](double cantidad, const std::string& unidad) {
        col("CantidadUD", numero(cantidad));
        col("IdUnidadBase", texto(ajusta(unidad, 4)));
    };
    if (ModGlobal::ValorLogico(tcelda(76), true)) {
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
    p.cuenta = vbrt::trim(a.Cuenta);
    if (vbrt::equalsText(p.cuenta, "PorDefault")) {
        p.cuenta = vbrt::trim(vbrt::cstr(util().ValorCampo(
            gDB().DatosTabla("V_MA_ARTICULOS", articulo, "CUENTAPROVEEDOR", "IDARTICULO"))));
        if (p.cuenta.empty()) p.cuenta = "NULL";
    }
    if (!vbrt::equalsText(vbrt::trim(p.cuenta), "NULL")) col("CuentaProveedor", texto(p.cuenta));

    // Motive and origin.
    if (p.motivoDeLinea) a.IdMotivoStock = texto(ajusta(celda(86), 4));
    a.IdMotivoStock = sinComillas(a.IdMotivoStock);
    col("IdMotivoStock", textoONulo(ajusta(vbrt::trim(a.IdMotivoStock), 4)));
    col("PrecioVenta", numero(celda(14)));
    col("Importe_S_Iva", numero(celda(17)));
    if (monto(celda(38)) == 0) {
        const std::string costo = vbrt::cstr(util().ValorCampo(
            gDB().DatosTabla("V_MA_ARTICULOS", articulo, "Costo", "idarticulo", int32_t(8), "", false)));
        col("Costo", numero(costo));
    } else {
        col("Costo", numero(celda(38)));
    }
    col("Impuestos", numero((util().TextoAMoneda(celda(40)) + util().TextoAMoneda(celda(93))).toDouble()));
    col("DtoItem", numero(celda(11)));
    if (p.tcDeLinea) a.TcOrigen = vbrt::trim(vbrt::left(celda(34), 4));
    a.TcOrigen = sinComillas(a.TcOrigen);
    col("Tc_Origen", textoONulo(vbrt::trim(a.TcOrigen)));
    if (p.cpteDeLinea) a.ComprobanteOrigen = texto(vbrt::trim(vbrt::midClamped(celda(34), 5, 13)));
    col("IdComprobante_Origen", a.ComprobanteOrigen);
    col("Id_Origen", numero(celda(35)));
    if (monto(celda(33)) == 0 && util().TextoAEntero(celda(16)) != -1)
        col("IVARI", numero(p.PIVA));
    else
        col("IVARI", numero(celda(33)));
    col("IVARNI", numero(celda(45)));
    if (!vbrt::equalsText(vbrt::trim(a.IdTecnico), "NULL")) col("IdTecnico", texto(ajusta(a.IdTecnico, 4)));
    col("EQUIV_UDBASE", numero(celda(8)));
    col("IDINSERT", numero(celda(80)));
    col("IDCOMPULSA", numero(celda(81)));
    col("Oferta", numero(celda(85)));
    col("IdVendedor", texto(a.IdVendedor));
    col("Importe_Ud", numero(celda(13)));
    col("Ud_Pr", texto(ajusta(celda(12), 4)));
    col("UNEGOCIO", texto(ajusta(vbrt::trim(ModGlobal::gUNegocio), 4)));
    col("ARTMONEDA", texto(ajusta(a.ArtMoneda, 4)));
    col("ARTCOTIZACION", numero(a.ArtCotizacion.toDouble()));
    col("EnComodato", numero(celda(88)));
    if (!p.enComodato) p.enComodato = vbrt::val(celda(88)) == 1;

    std::string sentencia;
    sentencia.reserve(columnas.size() + valores.size() + 40);
    sentencia += "INSERT INTO V_MV_STOCK(";
    sentencia += columnas;
    sentencia += ") VALUES (";
    sentencia += valores;
    sentencia += ')';
    return sentencia;
}

void filaStock(Posteo& p, int32_t r, Item& it) {
    auto& a = p.a;
    const std::string sentencia = sentenciaFila(p, r, it);
    vbrt::doEvents();
    if (a.MuestraCartel) {
        Zentrax2::gCartel().Actualiza(0, "Grabando Stock...",
                                      vbrt::trim(p.g.TextMatrix(r, 0)) + "  " + p.g.TextMatrix(r, 1),
                                      std::to_string(r) + " de " + std::to_string(p.g.Rows() - 1));
    }
    if (a.GeneraSentenciaSQL) {
        a.SQLTemp += '\r';
        a.SQLTemp += sentencia;
        return;
    }
    const std::string asiento =
        p.cls.GeneraAsientoStock(p.g, a.IdMotivoStock, p.TC, vbrt::midClamped(p.SucNroLetra, 1, 4),
                                 vbrt::midClamped(p.SucNroLetra, 5, 8), vbrt::midClamped(p.SucNroLetra, 13, 1),
                                 p.Fecha, true, 0, r, 1);
    std::string lote = sentencia + "\r\n " + asiento;
    auto& errores = gDB().gCnn->Errors();
    errores.Clear();
    gDB().EjecutaConsultaSQL(lote);
    vbrt::doEvents();
    if (errores.Count() > 0) {
        ui::MsgBox(errores[0].Description, ui::vbCritical, "Aviso al operador");
        a.HayError = true;
        throw Salida{};
    }
}

}  // namespace stock::detalle
