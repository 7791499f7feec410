// The production inputs of the posted lines: every line whose article is made
// of other articles consumes them under one stock voucher of type "PE" (branch
// 0001, letter X), spread over the lots of the line's depot, with the movement
// of the posted voucher; a line composed by percentage also brings its own
// article in with the opposite movement. The voucher's numbering statement
// closes the rows, in the batch or executed at once as the rows are.
//
// Setting "DescargaInsumosProduccion" = "SI" turns the consumption off.
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "data/memo_lecturas.h"
#include "numbering/ast_numbering.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "startup/ModGlobal_script.h"
#include "stock/Stock.h"
#include "stock/posting.h"
#include "stock/stock_detail.h"

namespace stock::detalle {
namespace {

Zentrax2::ClsUtilidades& util() { return Zentrax2::gUtil(); }
std::string sinComillas(const std::string& s) { return util().QuitaCaracteres(s, "'"); }
bool esDeLaGrilla(const std::string& s) { return vbrt::equalsText(vbrt::trim(s), "ELDELGRID"); }

// What the rows of one grid line share.
struct Linea {
    int32_t r = 0;
    std::string articulo;   // column 0 trimmed
    std::string deposito;   // the depot literal the rows write
    bool porPorcentaje = false;
};

// The depot of a row: the destination in the repeated run of a transfer;
// otherwise the line's own, or the posting's when the line names none.
std::string depositoFila(const Posteo& p, int32_t r) {
    if (p.pasada == 3) return ajusta(p.a.IdDeposito == "" ? p.a.IdDepositoDestino : p.a.IdDepositoDestino, 4);
    std::string d = vbrt::trim(p.g.TextMatrix(r, 6));
    if (d.empty()) {
        d = vbrt::trim(p.a.IdDeposito);
        // Each line gives its depot and this one gives none: the default depot.
        if (esDeLaGrilla(d)) d = vbrt::trim(ModGlobal::Cfg("DepositoDefault"));
    }
    if (!d.empty() && d.back() == '\'') return d;
    return texto(ajusta(d, 4));
}

// Appends the row to the batch, or executes it and leaves the posting on an error.
void entrega(Posteo& p, std::vector<ModGlobal::CampoValor>& c, int32_t r) {
    if (p.tcDeLinea) p.a.TcOrigen = texto(vbrt::trim(vbrt::left(p.g.TextMatrix(r, 34), 4)));
    ModGlobal::ArregloCampos campos;
    campos.redim(0, long(c.size()) - 1);
    for (size_t i = 0; i < c.size(); ++i) campos[long(i)] = std::move(c[i]);
    std::string sentencia = "INSERT INTO V_MV_STOCK";
    ModGlobal::GeneraInsert(sentencia, campos, true);
    if (p.a.GeneraSentenciaSQL) {
        p.a.SQLTemp += "\r" + sentencia;
        return;
    }
    auto& errores = gDB().gCnn->Errors();
    errores.Clear();
    gDB().EjecutaConsultaSQL(sentencia);
    if (errores.Count() > 0) {
        ui::MsgBox(errores[0].Description, ui::vbCritical, "Aviso al operador");
        p.a.HayError = true;
        throw Salida{};
    }
}

// The columns every row of the inputs voucher begins with.
void cabecera(Posteo& p, std::vector<ModGlobal::CampoValor>& c, const std::string& id, const Linea& l) {
    p.secuencia += 1;
    c.push_back({"TC", texto("PE")});
    c.push_back({"IdComprobante", texto(id)});
    if (!p.compras) c.push_back({"IdComplemento", numero(p.IdComplemento)});
    c.push_back({"Secuencia", numero(double(p.secuencia))});
    c.push_back({"Fecha", texto(p.Fecha)});
    c.push_back({"IdDeposito", l.deposito});
}

// The columns every row ends with: account, motive, prices, origin.
void cierre(Posteo& p, std::vector<ModGlobal::CampoValor>& c, const std::string& costo, const Linea& l) {
    if (!vbrt::equalsText(vbrt::trim(p.cuenta), "NULL")) c.push_back({"CuentaProveedor", texto(p.cuenta)});
    p.a.IdMotivoStock = sinComillas(p.a.IdMotivoStock);
    c.push_back({"IdMotivoStock", texto(ajusta(vbrt::trim(p.a.IdMotivoStock), 4))});
    c.push_back({"PrecioVenta", numero(0.0)});
    c.push_back({"Importe_S_iva", numero(0.0)});
    c.push_back({"Costo", costo});
    c.push_back({"Tc_Origen", texto(vbrt::trim(p.TC))});
    c.push_back({"IdComprobante_Origen", texto(p.SucNroLetra)});
    c.push_back({"ControladoPor", texto(l.articulo)});
}

// The row that brings the article of a line composed by percentage into stock.
void filaArticulo(Posteo& p, const std::string& id, const Linea& l) {
    auto& g = p.g;
    const int32_t r = l.r;
    auto tcelda = [&](int col) { return vbrt::trim(g.TextMatrix(r, col)); };
    const double opuesto = p.signo == -1 ? 1.0 : -1.0;
    std::vector<ModGlobal::CampoValor> c;
    cabecera(p, c, id, l);
    c.push_back({"IdArticulo", texto(ajusta(l.articulo, 25))});
    std::string d = tcelda(1);
    const long largo = std::min<long>(p.cls.gLenDesc, 100);
    if (vbrt::len(d) > largo) d = vbrt::left(d, largo);
    c.push_back({"Descripcion", texto(sinComillas(d))});
    c.push_back({"IdUnidad", texto(ajusta(tcelda(5), 4))});
    if (ModGlobal::ValorLogico(tcelda(76), true)) {
        c.push_back({"CantidadUD", numero(opuesto * monto(g.TextMatrix(r, 74)))});
        c.push_back({"IdUnidadBase", texto(ajusta(tcelda(41), 4))});
    } else if (p.udEquiv) {
        c.push_back({"CantidadUD", numero(opuesto * monto(g.TextMatrix(r, 10)))});
        c.push_back({"IdUnidadBase", texto(ajusta(tcelda(9), 4))});
    }
    c.push_back({"Cantidad", numero(opuesto * monto(g.TextMatrix(r, 7)))});
    cuentaFila(p, l.articulo);
    cierre(p, c, numero(g.TextMatrix(r, 38)), l);
    entrega(p, c, r);
}

// One row of an input: the whole quantity, or one lot share of it.
void filaInsumo(Posteo& p, const std::string& id, const Linea& l, const std::string& codigo,
                const std::string& libre, bool esLibre, const std::string& unidad, double cantidad,
                const std::string* lote) {
    std::vector<ModGlobal::CampoValor> c;
    cabecera(p, c, id, l);
    const std::string art = ajusta(codigo, 25);
    c.push_back({"IdArticulo", texto(art)});
    std::string descripcion;
    if (esLibre)
        descripcion = sinComillas(libre);
    else
        descripcion = sinComillas(data::recuerda<std::string>("posteo V_MA_ARTICULOS.DESCRIPCION|" + art, [&] {
            return vbrt::trim(vbrt::cstr(gDB().DatosTabla("V_MA_ARTICULOS", art, "DESCRIPCION", "IDARTICULO")));
        }));
    c.push_back({"Descripcion", texto(descripcion)});
    if (lote) {
        // The part no lot covers is a row without lot, like any other.
        const std::string n = vbrt::trim(util().LimpiaCodigo(*lote));
        c.push_back({"NroLote", n.empty() ? std::string("NULL") : texto(ajusta(n, 25))});
    }
    c.push_back({"IdUnidad", unidad.empty() ? std::string("NULL") : texto(ajusta(unidad, 4))});
    c.push_back({"Cantidad", numero(cantidad * p.signo)});
    // Inputs of a line composed by percentage are bought with the article's account.
    cuentaFila(p, l.porPorcentaje ? l.articulo : codigo);
    const std::string costo =
        esLibre ? numero(0.0)
                : numero(data::recuerda<std::string>("posteo V_MA_ARTICULOS.Costo trim|" + art, [&] {
                      return vbrt::cstr(util().ValorCampo(
                          gDB().DatosTabla("V_MA_ARTICULOS", art, "Costo", "idarticulo", int32_t(8), "", true)));
                  }));
    cierre(p, c, costo, l);
    entrega(p, c, l.r);
}

}  // namespace

void cuentaFila(Posteo& p, const std::string& articulo) {
    p.cuenta = vbrt::trim(p.a.Cuenta);
    if (vbrt::equalsText(p.cuenta, "PorDefault")) {
        const std::string clave = ajusta(vbrt::trim(articulo), 25);
        p.cuenta = data::recuerda<std::string>("posteo V_MA_ARTICULOS.CUENTAPROVEEDOR|" + clave, [&] {
            return vbrt::trim(vbrt::cstr(
                util().ValorCampo(gDB().DatosTabla("V_MA_ARTICULOS", clave, "CUENTAPROVEEDOR", "IDARTICULO"))));
        });
        if (p.cuenta.empty()) p.cuenta = "NULL";
    }
}

void insumosProduccion(Posteo& p) {
    const std::string tc = vbrt::trim(p.TC);
    if (vbrt::equalsText(ModGlobal::Cfg("DescargaInsumosProduccion"), "SI")) return;
    for (const char* t : {"OP", "SPL", "AJP", "AJN"})
        if (vbrt::equalsText(tc, t)) return;

    std::string id;
    if (p.pasada != 3) p.secuencia = 0;
    auto& g = p.g;
    // Most vouchers carry no article made of others: one read for the whole
    // grid says so, instead of one read per line.
    std::vector<std::string> articulos;
    for (int32_t r = 1; r < g.Rows(); ++r)
        if (monto(g.TextMatrix(r, 7)) != 0 && !vbrt::trim(g.TextMatrix(r, 0)).empty())
            articulos.push_back(vbrt::trim(g.TextMatrix(r, 0)));
    if (articulos.empty()) return;
    if (Stock::NingunoTieneInsumos(articulos)) {
        // As each line's read would have left it.
        Stock::gInsumos.assign(1, Stock::InsumoArticulo{});
        return;
    }
    for (int32_t r = 1; r < g.Rows(); ++r) {
        if (monto(g.TextMatrix(r, 7)) == 0 || vbrt::trim(g.TextMatrix(r, 0)).empty()) continue;
        Linea l;
        l.r = r;
        l.articulo = vbrt::trim(g.TextMatrix(r, 0));
        double base = monto(g.TextMatrix(r, 7));
        const std::string pct = vbrt::trim(g.TextMatrix(r, 68));
        l.porPorcentaje = !pct.empty() && ModGlobal::ValorLogico(pct, true);
        if (l.porPorcentaje && monto(g.TextMatrix(r, 74)) > 0) base = monto(g.TextMatrix(r, 74));
        if (!Stock::IdArticuloTieneInsumos(l.articulo, Stock::gInsumos, false)) continue;
        if (vbrt::trim(id).empty()) id = Stock::AsignarNumeroComprobante("PE", "0001", "X");
        // Rows without an identity would belong to no voucher.
        if (vbrt::trim(id).empty()) continue;
        l.deposito = depositoFila(p, r);
        if (l.porPorcentaje) filaArticulo(p, id, l);

        const std::vector<Stock::InsumoArticulo> insumos = Stock::gInsumos;
        for (const auto& e : insumos) {
            std::string codigo = ModGlobal::LimpiaTexto(e.IdArticuloInsumo.str());
            if (codigo.empty()) continue;
            // A free-text input is "*" and its text, stored left- or right-aligned.
            bool libre = false;
            std::string texto;
            if (codigo.size() > 1 && codigo[0] == '*') {
                libre = true;
                texto = vbrt::trim(codigo.substr(1));
                codigo = "*";
            }
            double cantidad = base * e.Cantidad;
            if (l.porPorcentaje) cantidad /= 100;
            const std::string unidad = vbrt::trim(ModGlobal::LimpiaTexto(e.IdUnidadInsumo.str()));
            // Lots of the depot the rows are written to.
            const std::string depositoLotes = esDeLaGrilla(p.a.IdDeposito) ? p.a.IdDeposito : l.deposito;
            std::vector<Stock::InsumoArticulo> lotes;
            if (!libre && Stock::ArticuloTieneLotes(codigo, depositoLotes, lotes, cantidad)) {
                for (const auto& s : lotes) {
                    const std::string lote = s.IdArticuloInsumo.str();
                    filaInsumo(p, id, l, codigo, texto, libre, unidad, s.Cantidad, &lote);
                }
            } else {
                filaInsumo(p, id, l, codigo, texto, libre, unidad, cantidad, nullptr);
            }
        }
    }

    // The numbering of the inputs voucher goes with its rows; executed at once
    // when the rows were.
    if (p.secuencia > 0 && !vbrt::trim(id).empty()) {
        std::string letra = vbrt::midClamped(id, 13, 1), sentencias;
        const long siguiente = long(util().TextoADoble(vbrt::midClamped(id, 5, 8))) + 1;
        ast::ActualizaNumeracion("PE", "STOCK", vbrt::midClamped(id, 1, 4), std::to_string(siguiente), letra, -1,
                                 sentencias, 0, 0);
        if (p.a.GeneraSentenciaSQL)
            p.a.SQLTemp += "\r" + sentencias;
        else if (!vbrt::trim(sentencias).empty())
            gDB().EjecutaConsultaSQL(sentencias);
    }
}

}  // namespace stock::detalle
