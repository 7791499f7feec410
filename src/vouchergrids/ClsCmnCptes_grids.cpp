// The detail grid layouts: the frame that decides the voucher's system and
// the two layout flags, the task grid (24 columns), the other-concepts grid
// (7) and the summary grid (3). The article grid is in grid_articulos.cpp.
//
// Each call starts the grids afresh: widths the layout writes are absolute,
// and a width moved from a hidden amount column to the description column is
// read from the width just written, so two calls give the same layout.
// Columns the layout does not touch keep the width they had.
#include <string>

#include "data/DB_Dll.h"
#include "data/consultas.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/textbox.h"
#include "startup/ModGlobal_config.h"
#include "vouchergrids/ClsCmnCptes.h"
#include "vouchergrids/grid_layout.h"

namespace vouchergrids::detail {

int32_t Medida::x(int n) const { return texto(std::string(size_t(n), 'X')); }

int32_t Medida::texto(const std::string& s) const {
    if (!obj_) vbrt::raise(91, "Variable de objeto o bloque With no establecido");
    return obj_->TextWidth(s);
}

}  // namespace vouchergrids::detail

namespace {

using vouchergrids::detail::Medida;
using vouchergrids::detail::Reglas;

constexpr int kIzquierdaCentro = 1;

// A control the step uses without testing it: missing, it is the caller's error.
template <class T>
T& requerido(T* p) {
    if (!p) vbrt::raise(91, "Variable de objeto o bloque With no establecido");
    return *p;
}

// The trimmed system of a voucher type in the voucher-type catalogue, where
// types are stored fitted to 4 characters; "" when the type has no row.
std::string sistemaDe(const std::string& TC) {
    const std::string codigo = Zentrax2::gUtil().FormateaCodigo(vbrt::trim(TC), 4);
    // A save lays out the grids once per voucher: the type's system is kept for it.
    return consultas::leeUnaVez<std::string>(
        "SELECT SISTEMA FROM V_TA_CPTE with(nolock) WHERE CODIGO = '" + vbrt::replace(codigo, "'", "''") + "'",
        [](const ado::RecordsetPtr& rs) -> std::string {
            if (!rs || rs->State() != ado::adStateOpen || rs->Eof()) return "";
            return vbrt::trim(vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs->Fields("Sistema").Value())));
        });
}

bool es(const std::string& a, const char* b) { return vbrt::equalsText(a, b); }

void columna(ui::MSFlexGrid& g, int col, int32_t ancho, const std::string& titulo) {
    g.setColWidth(col, ancho);
    g.setTextMatrix(0, col, titulo);
}

void disenaTareas(ui::MSFlexGrid& g, const Reglas& r, const Medida& m) {
    g.setRows(2);
    g.Clear();  // after the rows are cut: only the rows that stay are cleared
    g.setCols(24);
    columna(g, 0, m.x(7), "Código");
    columna(g, 1, m.x(37), "Descripción");
    g.setColAlignment(1, kIzquierdaCentro);
    columna(g, 2, m.x(7), "Cantidad");
    columna(g, 3, m.x(11), "Importe");
    columna(g, 4, m.x(11), "Total");
    if (r.OcultarImportes) {
        const int32_t importe = g.ColWidth(3);
        g.setColWidth(3, 0);
        const int32_t suma = g.ColWidth(4) + importe;
        g.setColWidth(4, 0);
        g.setColWidth(1, g.ColWidth(1) + suma);
    }
    if (es(vbrt::trim(r.TC), "OT") && r.OcultarImportes) {
        g.setColWidth(1, g.ColWidth(1) + g.ColWidth(2));
        g.setColWidth(2, 0);
    }
    static const struct {
        int col;
        const char* titulo;
    } ocultas[] = {{6, "ImporteSinIVA"},       {7, "AuxObservAdic"},   {5, "AuxEsExento"},
                   {8, "AuxFechaInicio"},      {9, "AuxFechaFin"},     {10, "AuxIdTecnico"},
                   {11, "CodigoOriginal"},     {12, "AuxFechaREALInicio"}, {13, "AuxFechaREALFin"},
                   {14, "AuxCuentaContable"},  {15, "Prioridad"},      {16, "Usuario"},
                   {23, "AuxTasaIVA"},         {17, "AuxFhPresentacion"}, {18, "AuxFhEmision"},
                   {19, "AuxNroExp"},          {20, "AuxFhEntrega"}};
    for (const auto& o : ocultas) columna(g, o.col, 0, o.titulo);
    g.Refresh();
}

void disenaOtrosConceptos(ui::MSFlexGrid& g, const Reglas& r, const Medida& m) {
    g.setRows(2);
    g.Clear();  // after the rows are cut: only the rows that stay are cleared
    g.setCols(7);
    columna(g, 0, m.x(49), "Detalle");
    g.setColAlignment(0, kIzquierdaCentro);
    columna(g, 1, m.x(11), "Importe S/Iva");
    columna(g, 2, m.x(11), "Importe");
    columna(g, 3, 0, "Cuenta");
    if (r.OcultarImportes) {
        g.setColWidth(0, g.ColWidth(0) + g.ColWidth(1) + g.ColWidth(2));
        g.setColWidth(1, 0);
        g.setColWidth(2, 0);
    }
    columna(g, 5, 0, "");
    columna(g, 4, 0, "");
}

void disenaResumen(ui::MSFlexGrid& g, const Medida& m) {
    g.setRows(5);
    g.Clear();  // after the rows are cut: only the rows that stay are cleared
    g.setCols(3);
    columna(g, 0, m.x(50), "Descripcion");
    columna(g, 1, m.x(15), "Cantidad ITEM'S");
    columna(g, 2, m.x(10), "Cantidad");
    g.setColAlignment(0, kIzquierdaCentro);
}

}  // namespace

void ClsCmnCptes::InicializaGrids(ui::MSFlexGrid* MSFlexGrid1, ui::MSFlexGrid* MSFlexGrid2,
                                  ui::MSFlexGrid* MSFlexGrid3, ui::TextBox* TxtEdit, ui::TextBox* txtEdit2,
                                  ui::TextBox* txtEdit3, const ui::Form* Obj, const std::string& TC,
                                  ui::MSFlexGrid* MSFlexGrid4) {
    const Medida m(Obj);
    Reglas r;
    r.TC = TC;
    r.sistema = sistemaDe(TC);
    r.MostrarDeposito = es(ModGlobal::Cfg("PideDepositoEnCptes"), "SI");
    // The type as passed, untrimmed: "OP " is no production order.
    if (es(TC, "OP")) {
        r.OcultarImportes = true;
    } else if (es(TC, "OT")) {
        r.OcultarImportes = es(ModGlobal::Cfg("NoMostrarImportesEnOT"), "SI");
        r.MostrarDeposito = false;
    } else if (es(TC, "PR")) {
        r.MostrarDeposito = false;
    }

    if (MSFlexGrid1) {
        disenaTareas(*MSFlexGrid1, r, m);
        requerido(TxtEdit).setVisible(false);
    }

    const std::string nombre = ModGlobal::Cfg("NombreArticulos");
    r.captionCodigo = vbrt::properCase(vbrt::trim(nombre).empty() ? std::string("Código") : nombre);

    if (MSFlexGrid2) {
        vouchergrids::detail::DisenaArticulos(*MSFlexGrid2, r, m);
        if (txtEdit2) txtEdit2->setVisible(false);
    }

    if (MSFlexGrid3) {
        requerido(txtEdit3).setText("");
        disenaOtrosConceptos(*MSFlexGrid3, r, m);
    }

    if (MSFlexGrid4) disenaResumen(*MSFlexGrid4, m);
}
