// The lot and position picker: its window, loading (balance rows per
// position and lot, the DEPOSITO row, earlier choices), the proposal, the row
// sum and acceptance. The cell editor and its checks are in
// FrmLoteyPosicion_edicion.cpp.
#include "lots/FrmLoteyPosicion.h"

#include <algorithm>

#include "data/DB_Dll.h"
#include "lots/picker_comun.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "startup/ModGlobal_forms.h"
#include "stock/Stock.h"
#include "vouchergrids/ClsCmnCptes.h"
#include "platform/ui/form.h"

using pickers::Iguales;
using pickers::NumeroInicial;
using pickers::TextoNumero;

namespace {

// Doubles each single quote so the text can sit between quotes in the SQL built below.
std::string sinComillas(const std::string& s) { return vbrt::replace(s, "'", "''"); }

// Column 0 of the row for the depot's balance without a position shows this prefix and then
// Deposito. On acceptance that row is written with an empty position, not with this text.
constexpr const char* kFilaDeposito = "DEPOSITO ";

}  // namespace

// Ties the form's load, the accept button and the button bar to their handlers.
FrmLoteyPosicion::FrmLoteyPosicion() : Ventana("FrmLoteyPosicion") {
    Load = [this] { Form_Load(); };
    CmdAceptar.Click = [this] { CmdAceptar_Click(); };
    Toolbar1.ButtonClick = [this](ui::ToolButton& b) { Toolbar1_ButtonClick(b); };
}

FrmLoteyPosicion::~FrmLoteyPosicion() = default;

void FrmLoteyPosicion::design() {
    setCaption("Posiciones");
    setWidth(7200);
    setHeight(5400);
    Toolbar1.setImageList(&ImageList1);
    Toolbar1.Move(0, 0, 7200 - FrameWidth, 390);  // across the client area, at the top
    // Image tags and the button indices 1 to 3 given below are the cases that Toolbar1_ButtonClick
    // switches on: fill, blank and propose.
    ImageList1.ListImages().Add().setTag("Llenar");
    ImageList1.ListImages().Add().setTag("Blanquear");
    ImageList1.ListImages().Add().setTag("Proponer");
    Toolbar1.Buttons().Add(-1, "Llenar", "", ui::tbrDefault, 1)
        .setToolTipText("Llenar las demas celdas con el valor de las seleccionadas");
    Toolbar1.Buttons().Add(-1, "Blanquear", "", ui::tbrDefault, 2)
        .setToolTipText("Blanquear las Celdas a partir de la celda seleccionada");
    Toolbar1.Buttons().Add(-1, "Proponer", "", ui::tbrDefault, 3).setToolTipText("Proponer Automaticamente");
    lblArticulo.Move(120, 450, 6900, 285);
    // Five columns whatever the mode: position, lot, unit, available and quantity. The quantity
    // stays at index 4 in every mode, which ColumnaCantidad and the editor rely on.
    MSFlexGrid1.setCols(5);
    MSFlexGrid1.setRows(2);
    MSFlexGrid1.setFixedRows(1);
    MSFlexGrid1.setFixedCols(1);
    MSFlexGrid1.Move(120, 780, 6900, 3600);
    TxtEdit.setVisible(false);
    TxtEdit.Move(0, 0, 1200, 285);
    CmdAceptar.setCaption("&Aceptar");
    CmdAceptar.Move(1800, 4500, 1695, 375);
    CmdCancelar.setCaption("&Cancelar");
    CmdCancelar.Move(3780, 4500, 1695, 375);
    MSFlexGrid1.setTabIndex(0);
    CmdAceptar.setTabIndex(1);
    CmdCancelar.setTabIndex(2);
}

// Created on first use; only Cuenta_Series_Y_Lotes needs it, to split the lot list.
ClsCmnCptes& FrmLoteyPosicion::Cmn() {
    if (!mCmn) mCmn = std::make_unique<ClsCmnCptes>();
    return *mCmn;
}

void FrmLoteyPosicion::Form_Load() {
    // Both steps run under vbrt::ignoreAll, so a failure in preparing or decorating the form is
    // not reported.
    vbrt::runSteps({[this] { Zentrax2::gUtil().PreparaFormulario(*this, 0); },
                    [this] { ModGlobal::DecoraForm(*this); }},
                   vbrt::ignoreAll());
}

// ---------------------------------------------------------------- loading

void FrmLoteyPosicion::CargaDatos() {
    // The order matters. EsPosicionYLote must be set before InicializaGrid and VerificaAnteriores
    // read it. Rows must exist before the cursor moves and before widths are measured.
    vbrt::runSteps(
        {
            [this] { EsPosicionYLote = EsPosicion && EsLote; },
            [this] {
                // With none of the modes set, the caption keeps its earlier text.
                if (EsPosicionYLote)
                    setCaption("Posiciones y Lotes (Deposito: " + Deposito + ")");
                else if (EsPosicion)
                    setCaption("Posiciones (Deposito: " + Deposito + ")");
                else if (EsLote)
                    setCaption("Números de Lote (Deposito: " + Deposito + ")");
            },
            [this] { lblArticulo.setCaption(vbrt::properCase(ArticuloDescripcion)); },
            [this] { InicializaGrid(); },
            [this] { VerificaAnteriores(); },
            [this] {
                // Puts the cursor on the quantity of the last row. With only the header row, this
                // is row 0.
                MSFlexGrid1.setRow(MSFlexGrid1.Rows() - 1);
                MSFlexGrid1.setCol(4);
            },
            [this] { AjustaAnchoColumnas(); },
        },
        vbrt::ignoreAll());
}

void FrmLoteyPosicion::InicializaGrid() {
    auto& g = MSFlexGrid1;
    // Resets the grid to its header. This drops the rows and the DEPOSITO row index of an earlier
    // load, so reopening the form does not duplicate them.
    g.Clear();
    g.setCols(5);
    mFilaDeposito = -1;
    // Lot mode and mode none offer no rows.
    g.setRows(1);
    // Outside position mode the header cells stay empty after Clear, and the grid has no data
    // rows.
    if (!EsPosicion) return;
    g.setTextMatrix(0, 0, "POSICION");
    g.setTextMatrix(0, 1, EsPosicionYLote ? "LOTE" : "");
    g.setTextMatrix(0, 2, "UNIDAD");
    g.setTextMatrix(0, 3, "DISPONIBLE");
    g.setTextMatrix(0, 4, "CANT.");
    g.setColAlignment(0, 3);
    g.setColAlignment(1, 3);
    // In position-only mode the lot column is hidden by a zero width rather than removed, so
    // column indexes match the combined mode.
    if (!EsPosicionYLote) g.setColWidth(1, 0);
}

void FrmLoteyPosicion::VerificaAnteriores() {
    if (!EsPosicion) return;
    auto& g = MSFlexGrid1;
    auto& util = Zentrax2::gUtil();
    // The depot code is fitted to 4 and the article to 25 by FormateaCodigo, and quotes are
    // doubled before either goes between quotes.
    const std::string d = sinComillas(util.FormateaCodigo(Deposito, 4));
    const std::string a = sinComillas(util.FormateaCodigo(Articulo, 25));
    // Only positive balances are listed. They are ordered by lot, then by the position's entry
    // order, then by position id. DistribuyeCantidad fills rows in this grid order.
    const std::string cola = "' and ac_saldoslayout.idarticulo='" + a +
                             "' and ac_saldoslayout.saldo > 0 order by ac_saldoslayout.nrolote,"
                             "ma_posiciones.ordeningreso,ac_saldoslayout.idposicion  ";
    const std::string desde =
        " isnull(AC_SALDOSLAYOUT.saldo,0) as disponible FROM AC_SALDOSLAYOUT, ma_posiciones WHERE  "
        "ac_saldoslayout.iddeposito=ma_posiciones.iddeposito and "
        "ac_saldoslayout.idposicion=ma_posiciones.idposicion and  ac_saldoslayout.IDDEPOSITO='";
    // Both statements end in the same FROM and WHERE. Only the combined mode also selects nrolote.
    const std::string sql =
        EsPosicionYLote
            ? "SELECT AC_SALDOSLAYOUT.idposicion,AC_SALDOSLAYOUT.nrolote,AC_SALDOSLAYOUT.idunidadbase," + desde + d + cola
            : "SELECT AC_SALDOSLAYOUT.idposicion,AC_SALDOSLAYOUT.idunidadbase," + desde + d + cola;

    // An alias of the member, so the steps below update mFilaDeposito itself.
    int32_t& filaDeposito = mFilaDeposito;
    filaDeposito = -1;
    vbrt::runSteps(
        {
            [&] {
                ado::RecordsetPtr rs;
                gDB().AbrirRecordset(sql, rs);
                while (!rs->Eof()) {
                    // Each record appends one row after the last one.
                    const int32_t f = g.Rows();
                    g.setRows(f + 1);
                    g.setTextMatrix(f, 0, vbrt::trim(vbrt::cstr(util.ValorCampo(rs->Fields("IdPosicion").Value()))));
                    if (EsPosicionYLote)
                        g.setTextMatrix(f, 1, vbrt::trim(vbrt::cstr(util.ValorCampo(rs->Fields("NroLote").Value()))));
                    // The unit column always shows the line's unit, because the balance is
                    // converted to it next.
                    g.setTextMatrix(f, 2, IUNIDAD);
                    std::string base = util.FormateaCodigo(vbrt::cstr(util.ValorCampo(rs->Fields("IdUnidadBase").Value())), 4);
                    const vbrt::Variant disp = util.ValorCampo(rs->Fields("disponible").Value());
                    // A balance that is not numeric counts as 0.
                    const double saldo = vbrt::isNumeric(vbrt::cstr(disp)) ? vbrt::cdbl(vbrt::cstr(disp)) : 0.0;
                    // The balance is converted from the position's base unit, fitted to 4, to
                    // IUNIDAD before it is shown.
                    g.setTextMatrix(f, 3, TextoNumero(Stock::ConvierteEquivalenteAUnidad(Articulo, base, saldo, IUNIDAD)));
                    if (EsPosicionYLote) g.setTextMatrix(f, 4, "0");
                    rs->MoveNext();
                }
                gDB().CierraRecordset(rs);
            },
            [&] {
                // The depot's balance held without a position, whatever its sign.
                ado::RecordsetPtr rs;
                // The depot row is appended after all position rows, so it is always the last row
                // when present.
                gDB().AbrirRecordset("SELECT (ISNULL(SALDO,0)) AS SALDO FROM AC_SALDOSLAYOUT WHERE IDDEPOSITO='" + d +
                                         "' AND IDARTICULO='" + a + "' and idposicion is null",
                                     rs);
                if (!rs->Eof()) {
                    filaDeposito = g.Rows();
                    g.setRows(filaDeposito + 1);
                    g.setTextMatrix(filaDeposito, 0, kFilaDeposito + Deposito);
                    g.setTextMatrix(filaDeposito, 3, vbrt::cstr(util.ValorCampo(rs->Fields("Saldo").Value())));
                    g.setTextMatrix(filaDeposito, 4, "0");
                }
                gDB().CierraRecordset(rs);
            },
            [&] {
                // For a new choice, the request is spread over the rows. When earlier choices are
                // shown, their quantities are written back instead.
                if (!EsConsultaDePosicionLote) {
                    DistribuyeCantidad();
                    return;
                }
                std::vector<std::string> pos, cant, lotes;
                // Each array ends in one empty slot, hence the j + 1 bound below. For example,
                // "|A1*3|*2|" gives pos {"A1", "", ""} and cant {"3", "2", ""}.
                Cuenta_Series_Y_Lotes(PosicionesAnteriores, LotesAnteriores, pos, cant, lotes);
                // The search for a position stops before the DEPOSITO row, so a position can never
                // match it.
                const int32_t ultimaDePosicion = filaDeposito < 0 ? g.Rows() : filaDeposito;
                for (size_t j = 0; j + 1 < pos.size(); ++j) {
                    const std::string q = j < cant.size() ? cant[j] : std::string();
                    // An empty position is how acceptance writes the DEPOSITO row. Its quantity
                    // goes there, and only if that row exists.
                    if (pos[j].empty()) {
                        if (filaDeposito >= 0) g.setTextMatrix(filaDeposito, 4, q);
                        continue;
                    }
                    // In combined mode each position item needs a matching lot item; fewer lots
                    // raise error 9.
                    if (EsPosicionYLote && j >= lotes.size()) vbrt::raise(9, "Subíndice fuera del intervalo");
                    // Only the first row whose position, and in combined mode also its lot, passes
                    // Iguales gets the quantity.
                    for (int32_t f = 1; f < ultimaDePosicion; ++f) {
                        if (!Iguales(g.TextMatrix(f, 0), pos[j])) continue;
                        if (EsPosicionYLote && !Iguales(g.TextMatrix(f, 1), lotes[j])) continue;
                        g.setTextMatrix(f, 4, q);
                        break;
                    }
                }
            },
        },
        vbrt::ignoreAll());
}

void FrmLoteyPosicion::Cuenta_Series_Y_Lotes(const std::string& PipePosiciones, const std::string& PipeLotes,
                                             std::vector<std::string>& ArrPosiciones,
                                             std::vector<std::string>& ArrCantidades,
                                             std::vector<std::string>& ArrLotes) {
    // Each array restarts with a single empty slot. On an error the arrays keep what was filled so
    // far, and the error goes to TratamientoErrores.
    ArrPosiciones.assign(1, std::string());
    ArrCantidades.assign(1, std::string());
    ArrLotes.assign(1, std::string());
    try {
        std::string s = vbrt::trim(PipePosiciones);
        // A leading bar is dropped, so "|A*1|" and "A*1|" split alike. Text with no bar at all
        // yields no items.
        if (!s.empty() && s[0] == '|') s.erase(0, 1);
        size_t barra = s.find('|');
        if (barra != std::string::npos) {
            for (;;) {
                ArrPosiciones.back() = vbrt::trim(s.substr(0, barra));
                ArrPosiciones.emplace_back();
                s = s.substr(barra + 1);
                // Splitting stops when the rest is blank, so every item must end in a bar.
                // "A*1|B*2" raises error 5 at B*2.
                if (vbrt::trim(s).empty()) break;
                barra = s.find('|');
                if (barra == std::string::npos) vbrt::raise(5, "Llamada a procedimiento o argumento no válidos");
            }
            for (size_t j = 0; j + 1 < ArrPosiciones.size(); ++j) {
                const std::string item = ArrPosiciones[j];
                const size_t estrella = item.find('*');
                // Each item must hold a '*'. It is split at the first one into the position before
                // it and the quantity after it.
                if (estrella == std::string::npos) vbrt::raise(5, "Llamada a procedimiento o argumento no válidos");
                ArrCantidades[j] = item.substr(estrella + 1);
                ArrPosiciones[j] = item.substr(0, estrella);
                // Grows in step with the items, so ArrCantidades ends one slot longer than the
                // item count, like ArrPosiciones.
                ArrCantidades.emplace_back();
            }
        }
        Cmn().DescomponeSerieLote(PipeLotes, ArrLotes);
    } catch (const vbrt::Error& e) {
        gDB().TratamientoErrores(e, 18, std::string("Cuenta_Series_Y_Lotes%"));
    }
}

// Takes the request from the rows in grid order, each up to its balance. A
// row whose balance is zero or below is passed by, so that no row is handed
// a quantity below zero.
void FrmLoteyPosicion::DistribuyeCantidad() {
    auto& g = MSFlexGrid1;
    double r = Cantidad1;
    // With a single data row, the whole request goes there, whatever its balance or earlier
    // quantity.
    if (g.Rows() == 2) {
        g.setTextMatrix(1, 4, TextoNumero(r));
        return;
    }
    for (int32_t f = 1; f < g.Rows(); ++f) {
        const double b = NumeroInicial(g.TextMatrix(f, 3));
        const double c = NumeroInicial(g.TextMatrix(f, 4));
        if (b <= 0) continue;
        // A row takes the rest plus what it already holds, if its balance allows. For example, a
        // request of 10 over balances 4 and 8: row 1 gets 4, the rest becomes 10 - SumaFilas() =
        // 6, and row 2 gets 6.
        if (r + c <= b) {
            g.setTextMatrix(f, 4, TextoNumero(r + c));
            r = 0;
        } else {
            g.setTextMatrix(f, 4, TextoNumero(b));
            // The rest is recomputed from SumaFilas rather than by subtracting b. If it stays
            // above 0 after the last row, the shortfall is left for acceptance to handle.
            r = Cantidad1 - SumaFilas();
        }
        if (r == 0) break;
    }
}

void FrmLoteyPosicion::AjustaAnchoColumnas() {
    auto& g = MSFlexGrid1;
    for (int32_t c = 0; c < g.Cols(); ++c) {
        long largo = 0;
        // Each column's width is measured as a run of 'X' as long as its longest text.
        for (int32_t f = 0; f < g.Rows(); ++f) largo = std::max<long>(largo, vbrt::len(g.TextMatrix(f, c)));
        // A column whose cells are all empty keeps its width, so the hidden lot column stays at 0.
        if (largo > 0) g.setColWidth(c, TextWidth(std::string(size_t(largo), 'X')));
    }
}

// ---------------------------------------------------------------- acceptance

bool FrmLoteyPosicion::FilasValidas() {
    auto& g = MSFlexGrid1;
    for (int32_t f = 1; f < g.Rows(); ++f) {
        const double q = Zentrax2::gUtil().TextoADoble(g.TextMatrix(f, 4));
        const char* falta = nullptr;
        if (q < 0)
            falta = "La Cantidad no puede ser Menor a Cero";
        else if (q > 0 && q > NumeroInicial(g.TextMatrix(f, 3)))
            falta = "No hay disponible para esa posicion";
        if (!falta) continue;
        // Failing to move the cursor to the bad cell does not stop the message.
        try {
            g.setRow(f);
            g.setCol(4);
        } catch (const vbrt::Error&) {
        }
        ui::MsgBox(falta, ui::vbCritical, "Aviso al Operador");
        return false;
    }
    return true;
}

void FrmLoteyPosicion::CmdAceptar_Click() {
    auto& g = MSFlexGrid1;
    try {
        // Commits any value still open in the cell editor before the rows are read.
        GuardaEditor();
        // Lot mode and mode none list nothing and so hand nothing back.
        if (!EsPosicion) {
            Hide();
            return;
        }
        if (!FilasValidas()) return;
        // When ValidaCantidadCantidadPedida fails, AjustaPedida decides. A false answer leaves the
        // form open.
        if (!ValidaCantidadCantidadPedida() && !AjustaPedida(Cantidad1, MostrarForm, "La suma de cantidades informadas es Menor a la cantidad solicitada ")) return;
        // Each kept row adds "position*quantity|" after a leading bar. For example, A1 with 3 and
        // the DEPOSITO row with 2 give "|A1*3|*2|", the format Cuenta_Series_Y_Lotes reads back.
        std::string posiciones = "|", lotes = "|";
        for (int32_t f = 1; f < g.Rows(); ++f) {
            const std::string q = vbrt::trim(g.TextMatrix(f, 4));
            // Rows whose quantity text is blank or exactly "0" are left out of both lists.
            if (q.empty() || q == "0") continue;
            const bool deposito = f == mFilaDeposito;
            posiciones += (deposito ? std::string() : vbrt::trim(g.TextMatrix(f, 0))) + "*" + q + "|";
            // The lot list is built in every mode but only stored in combined mode.
            lotes += vbrt::trim(g.TextMatrix(f, 1)) + "|";
        }
        Posiciones = posiciones;
        if (EsPosicionYLote) Lotes = lotes;
        Hide();
    } catch (const vbrt::Error& e) {
        // On an error the form is not hidden, and Posiciones and Lotes keep their earlier values.
        gDB().TratamientoErrores(e, 18, std::string());
    }
}

// ---------------------------------------------------------------- instance

namespace {
std::unique_ptr<FrmLoteyPosicion>& instancia() {
    // One form per process, held in a function-local static.
    static std::unique_ptr<FrmLoteyPosicion> form;
    return form;
}
}  // namespace

FrmLoteyPosicion& FrmLoteyPosicionForm() {
    auto& form = instancia();
    return ui::heldForm(form);
}

void LiberaFrmLoteyPosicion() {
    auto& form = instancia();
    // Unloads only a loaded form. The pointer is reset either way.
    if (form && form->Loaded()) ui::Unload(*form);
    form.reset();
}
