// The loader's article pass (grid 2): which stored lines enter the grid and
// in which row, the line limit of a destination's printed sheet with its
// warning for long orders, the quantity of each line already delivered, and
// the first cells of a row (code, quantity, price and depot). The rest of the
// row is written by the attribute, amount and row-end steps, in that order.
#include <algorithm>

#include "data/DB_Dll.h"
#include "numbering/ast.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "vouchergrids/loader_detail.h"

namespace carga {

namespace {

bool es(const std::string& a, const char* b) { return vbrt::equalsText(a, b); }

// Rows the article query returns, for the long-order warning.
int32_t filasInsumos(const Carga& c) {
    std::string filtro;
    if (vbrt::equalsText(ModGlobal::Cfg("FacturaNPPreparadas"), "SI") && es(c.TC, "NP"))
        filtro = " AND ((Cantidad >= Cantidadpreparada AND CANTIDADAFACTURAR  > 0 )) ";
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("SELECT COUNT(*) AS N FROM " + c.prefijo + "MV_CPTEINSUMOS  " + c.condicion + filtro, rs);
    int32_t n = 0;
    if (hayFila(rs)) n = vbrt::clng(vbrt::val(texto(rs, "N")));
    gDB().CierraRecordset(rs);
    return n;
}

void avisoPedidoLargo(Carga& c) {
    // The rows are counted only when the warning can apply.
    const bool puedeAvisar = (es(c.op.CpteDestino, "FC") || es(c.op.CpteDestino, "FP")) && es(c.TC, "NP") &&
                             c.limite != 9999 && c.limite != 0;
    const int32_t filas = puedeAvisar ? filasInsumos(c) : 0;
    if (puedeAvisar && filas > c.limite) {
        c.cls.NPP_Cliente = texto(c.cab, "Cuenta");
        c.cls.NPP_IDCpte = texto(c.cab, "IdComprobante");
        const int32_t hojas = filas / c.limite + (filas % c.limite ? 1 : 0);
        ui::MsgBox("Recuerde que para facturar este pedido completo necesita " + std::to_string(hojas) +
                                  " Hojas (El sistema tiene configurado " + std::to_string(c.limite) + " por hoja)",
                              ui::vbInformation | ui::vbOKOnly, "Aviso al operador");
    } else {
        c.cls.NPP_Cliente.clear();
        c.cls.NPP_IDCpte.clear();
    }
}

// The quantity of the pending line that is no longer to load: the line's
// quantity less what is still to deliver of its article (as
// ClsCmnCptes::CantRepartoPend gives it, read for the whole voucher at once).
double yaEntregado(Carga& c, double cantidad) {
    const double pendiente = pendienteDe(c, texto(c.rsInsumos, "IdArticulo"));
    return cantidad - std::min(pendiente, cantidad);
}

double cantidadAplicada(Carga& c) {
    const double aplicada = aplicadaDe(c, texto(c.rsInsumos, "IdArticulo"));  // no row: nothing applied yet
    vbrt::doEvents();
    return aplicada;
}

// The delivered quantity of the line: the first group whose condition holds
// decides, within it the first matching case.
double entregado(Carga& c) {
    const auto& rs = c.rsInsumos;
    const double cantidad = numero(rs, "Cantidad");
    const double estado = vbrt::val(texto(c.cab, "IdReparto"));
    const std::string tc = vbrt::trim(c.TC);
    if (c.op.Compras) return 0;
    if ((es(tc, "RM") || es(tc, "NP")) && c.entregaParcial && !c.stockPorRemito)
        return estado == -1 ? yaEntregado(c, cantidad) : cantidadAplicada(c);
    if (es(tc, "FP") || es(tc, "FC")) return estado == -1 ? yaEntregado(c, cantidad) : 0;
    if (estado == -1 && !c.stockPorRemito) return yaEntregado(c, cantidad);
    if (estado == -1 && es(c.TC, "PR")) return numero(rs, "CANTIDADPREPARADA");
    if (estado == 0 && !valor(rs, "CANTIDADPREPARADA").isNull()) {
        const double aFacturar = Zentrax2::gUtil().TextoAMoneda(texto(rs, "CANTIDADAFACTURAR")).toDouble();
        return aFacturar > 0 ? cantidad - aFacturar : numero(rs, "CANTIDADPREPARADA");
    }
    return 0;
}

// Writes one admitted line into the grid's last row.
void escribeLinea(Carga& c, int32_t& contador) {
    auto& g = c.articulos;
    const auto& rs = c.rsInsumos;
    paso(c, [&] { c.depositoPorLinea = vbrt::equalsText(claveDeLinea(c.pideDeposito, "PideDepositoEnCptes"), "SI"); });
    if (!vbrt::trim(g.TextMatrix(ultima(g), 0)).empty()) agregaFila(g);  // a filled row is never written over
    c.entregado = 0;
    paso(c, [&] { c.entregado = entregado(c); });
    c.encontrado = false;
    c.pideMedidas.reset();
    c.resultadoUneg = 1;
    c.articulo = nullptr;
    paso(c, [&] {
        ArticuloHallado& h = articuloDe(c, recortado(rs, "IdArticulo"));
        c.encontrado = h.encontrado;
        c.resultadoUneg = h.resultadoUneg;
        c.articulo = &h;
    });
    if (c.encontrado && !es(c.op.CpteDestino, "FP") && !es(c.op.CpteDestino, "NCFP") && c.resultadoUneg == 2) {
        // Another business unit's article: the line is left out and its row reused.
        if (contador > 0) --contador;
        c.articulo = nullptr;
        return;
    }
    celdasArticulo(c);
    atributosArticulo(c);
    importesArticulo(c);
    cierreArticulo(c);
}

}  // namespace

void pasadaArticulos(Carga& c) {
    auto& g = c.articulos;
    auto& rs = c.rsInsumos;
    int32_t contador = 0;
    if (!hayFila(rs)) return;
    bool primera = true;
    paso(c, [&] { avisoPedidoLargo(c); });
    lecturasDelComprobante(c);
    c.resultadoUneg = 1;
    while (!rs->Eof()) {
        if (!c.cls.NPP_Cliente.empty() && numero(rs, "RECEPCION") == -999) {
            rs->MoveNext();
            continue;
        }
        if (c.resultadoUneg == 2) primera = true;
        if (primera)
            primera = false;
        else
            agregaFila(g);
        ++contador;
        if (c.limite > 0 && contador > c.limite) break;
        escribeLinea(c, contador);
        rs->MoveNext();
    }
    agregaFila(g);
}

void celdasArticulo(Carga& c) {
    auto& g = c.articulos;
    const auto& rs = c.rsInsumos;
    paso(c, [&] {
        const int32_t r = ultima(g);
        g.setTextMatrix(r, 0, recortado(rs, "IdArticulo"));
        g.setTextMatrix(r, 1, recortado(rs, "Descripcion"));
        g.setTextMatrix(r, 5, recortado(rs, "IdUnidad"));
        g.setTextMatrix(r, 67, recortado(rs, "IdUnidad"));
        g.setTextMatrix(r, 95, recortado(rs, "Secuencia"));
    });
    paso(c, [&] {
        const int32_t r = ultima(g);
        const double cantidad = numero(rs, "Cantidad");
        if (es(c.TC, "RM") && es(c.op.CpteDestino, "NC")) c.negar = true;
        if (c.negar) {
            c.entregado = -c.entregado;
            g.setTextMatrix(r, 7, vbrt::cstr(cantidad * -1 - c.entregado));
            return;
        }
        g.setTextMatrix(r, 7, vbrt::cstr(cantidad - c.entregado));
        // A returned line of a delivery note keeps its negative quantity.
        if (Zentrax2::gUtil().TextoAMoneda(g.TextMatrix(r, 7)) < vbrt::Currency() &&
            !(es(c.TC, "RM") && cantidad < 0 && c.entregado == 0))
            g.setTextMatrix(r, 7, "0");
    });
    paso(c, [&] {
        const int32_t r = ultima(g);
        g.setTextMatrix(r, 9, recortado(rs, "IdUnidadBase"));
        g.setTextMatrix(r, 10, recortado(rs, "CantidadUd"));
        const std::string precio =
            c.op.ConvertirMoneda ? textoNumero(convertido(c, rs, "Importe")) : recortado(rs, "Importe");
        g.setTextMatrix(r, 14, precio);
        const vbrt::Variant& exento = valor(rs, "Exento");
        const bool noExento = !exento.isNull() && !verdadero(exento);
        if (noExento && ast::ObtieneLetra(claveDeLinea(c.condIva, "CONDIVA"), texto(c.cab, "CondicionIva")) == "B")
            g.setTextMatrix(r, 27, precio);
    });
    if (c.ladoCompras) return;
    paso(c, [&] {
        const int32_t r = ultima(g);
        g.setTextMatrix(r, 11, recortado(rs, "PorcDto"));
        g.setTextMatrix(r, 2, recortado(rs, "IdLista"));
        g.setTextMatrix(r, 88, verdadero(valor(c.cab, "EnComodato")) ? "1" : "0");
        if (c.depositoPorLinea) g.setTextMatrix(r, 6, recortado(rs, "IdDeposito"));
    });
}

}  // namespace carga
