// The article grid layout: 97 columns of which a handful are shown; the
// others are working columns that the loader, the stock posting and the
// totals read and write by index, so every index stays where it is.
//
// The steps run in a fixed order because several rules change the same
// widths: a column that borrows width takes it from its neighbours, so the
// visible width of the grid stays the same. Step order matters for the
// headers too: a later step may blank a header an earlier one wrote.
#include <string>

#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "vouchergrids/grid_layout.h"

namespace vouchergrids::detail {

namespace {

constexpr int kIzquierdaCentro = 1;
// A stock voucher's description column takes the amount column's width less
// a third of an inch.
constexpr int32_t kTercioPulgada = 480;

bool es(const std::string& a, const char* b) { return vbrt::equalsText(a, b); }
bool claveSI(const char* clave) { return es(ModGlobal::Cfg(clave), "SI"); }

struct Columnas {
    ui::MSFlexGrid& g;
    int32_t ancho(int c) const { return g.ColWidth(c); }
    void ancho(int c, int32_t w) { g.setColWidth(c, w); }
    void suma(int c, int32_t w) { g.setColWidth(c, g.ColWidth(c) + w); }
    void titulo(int c, const std::string& t) { g.setTextMatrix(0, c, t); }
    void oculta(int c, const std::string& t) {
        ancho(c, 0);
        titulo(c, t);
    }
};

}  // namespace

void DisenaArticulos(ui::MSFlexGrid& g, const Reglas& r, const Medida& m) {
    const bool stock = es(r.sistema, "STOCK");
    const bool ventas = es(r.sistema, "VENTAS");
    const bool compras = es(r.sistema, "COMPRAS");
    const bool listaPrecios = claveSI("V_ListaPreciosPorItemArticulos") && ventas;
    const bool equivalencias = claveSI("ConfirmaUDEquiv");
    const bool combustibles = claveSI("TransporteCombustibles");
    const bool maderera = ventas && ModGlobal::gMaderera;
    const bool dvpe = es(r.TC, "DVPE");  // as passed: "DVPE " is another type
    Columnas c{g};

    // 1-4: code, description, price list
    g.setRows(2);
    g.Clear();  // after the rows are cut: only the rows that stay are cleared
    g.setCols(97);
    c.ancho(0, m.x(15));
    c.titulo(0, r.captionCodigo);
    g.setColAlignment(0, kIzquierdaCentro);
    c.ancho(1, stock ? m.x(39) : m.x(29));
    c.titulo(1, "Descripción");
    g.setColAlignment(1, kIzquierdaCentro);
    c.oculta(2, "Lista");
    if (listaPrecios) {
        c.suma(0, -m.x(1));
        c.suma(1, -m.x(3));
        c.ancho(2, m.x(4));
    }

    // 5-8: unit, quantity, equivalent unit, depot
    c.ancho(5, m.x(4));
    c.titulo(5, "UD");
    c.ancho(7, m.x(6));
    c.titulo(7, "Cant.");
    c.ancho(9, 0);
    c.ancho(10, 0);
    if (equivalencias) {
        c.ancho(9, m.x(7));
        c.ancho(10, m.x(9));
        c.titulo(9, "UDEquiv");
        c.titulo(10, "Cant. Equiv");
    }
    c.ancho(6, r.MostrarDeposito ? m.x(4) : 0);
    c.titulo(6, "Dep.");

    // 9-13: price, discount, totals, hidden amounts
    c.ancho(14, m.x(11));
    c.titulo(14, "Importe");
    if (!stock) {
        c.titulo(11, "% Dto.");
        c.ancho(11, 0);
        const auto descuento = [&] {
            c.suma(14, -m.x(1));
            c.suma(0, -m.x(1));
            c.suma(1, -m.x(3));
            c.ancho(11, m.x(5));
        };
        if (claveSI("V_DescuentoPorArticulos") && ventas) descuento();
        if (es(vbrt::trim(ModGlobal::Cfg("ComprasDescuentoPorArticulo")), "SI") && compras) descuento();
    } else {
        c.oculta(11, "");
    }
    c.oculta(15, "Total");
    if (!stock) {
        c.ancho(18, m.x(10));
        c.titulo(18, "TOTAL");
    } else {
        c.oculta(18, "");
    }
    if (r.OcultarImportes) {
        const int32_t importes = c.ancho(14) + c.ancho(15) + c.ancho(18);
        c.ancho(14, 0);
        c.ancho(15, 0);
        c.ancho(18, 0);
        c.suma(1, importes);
    }

    // 14-18: flags, taxes, lots and serials
    c.oculta(16, "AuxEsExento");
    c.oculta(17, "AuxPrecioSinIVA");
    if (!stock) {
        c.ancho(40, m.x(10));
        c.titulo(40, "Impuestos");
        c.ancho(93, combustibles ? m.x(10) : 0);
        c.titulo(93, "ITC");
    } else {
        c.oculta(40, "");
    }
    c.oculta(19, "AuxPideSerie");
    c.oculta(20, "AuxPidelote");
    c.oculta(46, "Auxesperecedero");
    c.oculta(61, "AuxPideTalle");
    c.oculta(94, "AuxPideEquivalencia");
    c.oculta(68, "Aux_InsumosPorPorcentaje");
    c.oculta(86, "MotivoStock");
    c.oculta(87, "ControladoPor");
    if (dvpe) {
        c.ancho(22, m.texto("Nro. de Serie"));
        c.titulo(22, "Nro. Serie");
        c.ancho(21, m.texto("Nro. de Lote"));
        c.titulo(21, "Nro. Lote");
    } else {
        c.oculta(22, "AuxNroSerie");
        c.oculta(21, "AuxNroLote");
    }
    c.oculta(23, "AuxRestoPorAplicar");

    // 19: a stock voucher shows no amounts; description, unit and quantity grow
    if (stock) {
        c.suma(1, c.ancho(14) - kTercioPulgada);
        c.ancho(14, 0);
        c.suma(1, c.ancho(15));
        c.ancho(15, 0);
        c.suma(5, m.x(4));
        c.suma(7, m.x(7));
    }

    // 20-21: working columns
    static const struct {
        int col;
        const char* titulo;
    } trabajo[] = {{25, "AuxRubroArticulo"}, {24, "AuxTipoArticulo"},   {26, "AuxListaConIVA"},
                   {27, "AuxPrecioConIVA"},  {28, "AuxCantidadInsumo"}, {29, "AuxImporteDescuentoArticulo"},
                   {30, "AuxTipoCoeficiente"}, {8, "AuxCoeficiente"},   {31, "AuxStockDisponible"},
                   {32, "AuxStockMinimo"},   {33, "AuxTasaIVA"},        {34, "AuxCpteOrigen"},
                   {35, "AuxIdCpteOrigen"},  {96, "AuxCodigoPercepcion"}, {36, "Lote_Origen"},
                   {37, "Lote_Aduana"}};
    for (const auto& t : trabajo) c.oculta(t.col, t.titulo);
    c.oculta(38, "");
    c.oculta(39, "");
    for (int col = 41; col <= 82; ++col) c.oculta(col, "");
    c.oculta(86, "");
    c.oculta(87, "");
    c.oculta(94, "");

    // 22: timber measures
    if (maderera) {
        c.ancho(3, m.x(7));
        c.titulo(3, "Espesor");
        c.ancho(4, m.x(7));
        c.titulo(4, "Ancho");
        c.ancho(8, m.x(7));
        c.titulo(8, "Largo");
        c.ancho(12, m.x(4));
        c.titulo(12, "UD");
        c.ancho(13, m.x(9));
        c.titulo(13, "Importe");
        c.ancho(14, 0);
        c.titulo(87, "ML/M2");
        c.ancho(87, m.x(10));
    } else {
        c.ancho(3, 0);
        c.ancho(4, 0);
        c.ancho(12, 0);
        c.ancho(13, 0);
    }

    // 23-24
    static const struct {
        int col;
        const char* titulo;
    } finales[] = {{83, "PideMedidas"}, {84, "LargoAnt"}, {85, ""},           {88, "EnComodato"},
                   {89, "MKBaseFamilia"}, {90, "CodError"}, {91, "Moneda"}, {92, "Cotizacion"},
                   {95, "AuxSecuenciaOrigen"}};
    for (const auto& f : finales) c.oculta(f.col, f.titulo);
    g.Refresh();
}

}  // namespace vouchergrids::detail
