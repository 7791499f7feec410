// The lot and serial picker: its window, loading (stock rows, earlier
// choices, what the caller's grid takes), the proposal, the row sum and
// acceptance. The cell editor and its checks are in
// FrmCargaLotesySeries_edicion.cpp.
#include "lots/FrmCargaLotesySeries.h"

#include <algorithm>
#include <vector>

#include "data/DB_Dll.h"
#include "lots/picker_comun.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/keys.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_forms.h"
#include "vouchergrids/ClsCmnCptes.h"
#include "platform/ui/form.h"

using pickers::Iguales;
using pickers::NumeroInicial;
using pickers::TextoNumero;

namespace {

// Doubles single quotes so the value can sit inside a quoted SQL literal.
std::string sinComillas(const std::string& s) { return vbrt::replace(s, "'", "''"); }

// A list written from the rows: "|" and every item closed by "|"; a list
// without any text between its bars is no list at all.
std::string cierraLista(const std::string& lista) {
    // Example: "| | |" gives "", and "|" (a grid with only its header) gives "", while "|A|-|" is
    // kept.
    return vbrt::trim(vbrt::replace(lista, "|", "")).empty() ? std::string() : lista;
}

}  // namespace

// Only these four events are wired here.
FrmCargaLotesySeries::FrmCargaLotesySeries() : Ventana("FrmCargaLotesySeries") {
    Load = [this] { Form_Load(); };
    KeyDown = [this](int& k, int s) { Form_KeyDown(k, s); };
    CmdAceptar.Click = [this] { CmdAceptar_Click(); };
    Toolbar1.ButtonClick = [this](ui::ToolButton& b) { Toolbar1_ButtonClick(b); };
}

FrmCargaLotesySeries::~FrmCargaLotesySeries() = default;

void FrmCargaLotesySeries::design() {
    setCaption("Numeros de Serie");
    setWidth(6600);
    setHeight(5400);
    setKeyPreview(true);
    Toolbar1.setImageList(&ImageList1);
    // Toolbar image indexes 1 and 2 below refer to the two images added to ImageList1 in this
    // order.
    Toolbar1.Move(0, 0, 6600 - FrameWidth, 390);  // across the client area, at the top
    ImageList1.ListImages().Add().setTag("Llenar");
    ImageList1.ListImages().Add().setTag("Blanquear");
    Toolbar1.Buttons().Add(-1, "Llenar", "", ui::tbrDefault, 1)
        .setToolTipText("Llenar las demas celdas con el valor de las seleccionadas");
    Toolbar1.Buttons().Add(-1, "Blanquear", "", ui::tbrDefault, 2)
        .setToolTipText("Blanquear las Celdas a partir de la celda seleccionada");
    lblArticulo.setCaption("Artículo-Descripción");
    lblArticulo.Move(120, 450, 6300, 285);
    MSFlexGrid1.setCols(2);
    MSFlexGrid1.setRows(2);
    MSFlexGrid1.setFixedRows(1);
    MSFlexGrid1.setFixedCols(1);
    MSFlexGrid1.Move(120, 780, 6300, 3600);
    TxtEdit.setVisible(false);
    TxtEdit.Move(0, 0, 1200, 285);
    CmdAceptar.setCaption("F2 &Aceptar");
    CmdAceptar.Move(1440, 4500, 1695, 375);
    CmdCancelar.setCaption("&Cancelar");
    CmdCancelar.Move(3420, 4500, 1695, 375);
    MSFlexGrid1.setTabIndex(0);
    CmdAceptar.setTabIndex(1);
    CmdCancelar.setTabIndex(2);
}

// Created on first use and owned by the form, so it goes when the form is released.
ClsCmnCptes& FrmCargaLotesySeries::Cmn() {
    if (!mCmn) mCmn = std::make_unique<ClsCmnCptes>();
    return *mCmn;
}

void FrmCargaLotesySeries::Form_Load() {
    // Errors are ignored, so a failed step leaves its default. The asterisk format is on only when
    // the setting equals "SI", case-blind.
    vbrt::runSteps({[this] { Zentrax2::gUtil().PreparaFormulario(*this, 0); },
                    [this] { ModGlobal::DecoraForm(*this); },
                    [this] {
                        std::string aux;
                        mFormatoAsterisco = vbrt::equalsText(ModGlobal::Cfg("ART_FormatoSerieAsterisco", aux), "SI");
                    }},
                   vbrt::ignoreAll());
}

void FrmCargaLotesySeries::Form_KeyDown(int& KeyCode, int) {
    // Works from any control because design turns on KeyPreview.
    if (KeyCode == ui::vk::F2) CmdAceptar_Click();
}

// ---------------------------------------------------------------- loading

void FrmCargaLotesySeries::CargaDatos() {
    // Order matters: the grid gets its columns, rows are filled, the caller's grid take is
    // subtracted, then widths fit the final text. Errors are ignored, so a failed step is skipped
    // and the rest still run.
    vbrt::runSteps(
        {
            [this] {
                EsSerieYLote = EsSerie && EsLote;
                if (EsTalle) {
                    setCaption("Talles, Colores, Sexo (Deposito: " + Deposito + ")");
                    // A size article tracked by serial and lot is handled by serial only.
                    if (EsSerieYLote) EsSerieYLote = EsLote = false;
                } else if (EsSerieYLote) {
                    setCaption("Números de Lote y Serie (Deposito: " + Deposito + ")");
                } else if (EsSerie) {
                    setCaption("Números de Serie (Deposito: " + Deposito + ")");
                } else if (EsLote) {
                    setCaption("Números de Lote (Deposito: " + Deposito + ")");
                }
            },
            [this] { lblArticulo.setCaption(vbrt::properCase(ArticuloDescripcion)); },
            [this] { InicializaGrid(); },
            [this] { VerificaAnteriores(); },
            [this] { VerificaExistenciasEnGrilla(); },
            [this] { AjustaAnchoColumnas(); },
        },
        vbrt::ignoreAll());
    // The lists as they stand after loading are kept so FilasValidas can count back what this line
    // already held.
    mLotesAlCargar = Lotes;
    mSeriesAlCargar = Series;
}

void FrmCargaLotesySeries::InicializaGrid() {
    auto& g = MSFlexGrid1;
    // Consultation: lot and serial are the fixed columns, then stock and quantity; only the header
    // row stays, and VerificaAnteriores appends rows.
    if (EsConsultaDeSerieLote) {
        g.Clear();
        g.setCols(4);
        g.setFixedCols(2);
        g.setTextMatrix(0, 0, EsTalle ? "TALLE-COLOR-SEXO" : "LOTE");
        g.setTextMatrix(0, 1, "SERIE");
        g.setTextMatrix(0, 2, "CANT. STOCK");
        g.setTextMatrix(0, 3, "CANT. ");
        g.setRows(1);
        // A zero width hides the column, and AjustaAnchoColumnas leaves zero-width columns alone
        // so they stay hidden.
        if (!EsSerie) g.setColWidth(1, 0);
        if (!EsLote) g.setColWidth(0, 0);
        g.setColAlignment(0, 3);
        g.setColAlignment(1, 3);
        return;
    }
    // One row per unit; a quantity below one leaves the header row alone.
    const double filas = vbrt::roundHalfEven(Cantidad + 1);
    g.setRows(filas < 1 ? 1 : int32_t(filas));
    g.setTextMatrix(0, 1, EsSerie ? "Número de Serie" : "Número de Lote");
    // Only column 1 is used in this mode.
    g.setColWidth(0, 0);
}

std::string FrmCargaLotesySeries::ClaveFila(int32_t fila) const {
    return pickers::ClavePar(MSFlexGrid1.TextMatrix(fila, 0), MSFlexGrid1.TextMatrix(fila, 1));
}

void FrmCargaLotesySeries::VerificaAnteriores() {
    auto& g = MSFlexGrid1;
    if (!EsConsultaDeSerieLote) {
        // With one kind of list, serials are followed by lots in a single list.
        const std::string lista = EsSerieYLote ? SeriesAnteriores : SeriesAnteriores + LotesAnteriores;
        // A list of only bars and blanks leaves the grid empty.
        if (vbrt::trim(vbrt::replace(lista, "|", "")).empty()) return;
        std::string s = vbrt::trim(lista);
        // Example: "|A|B|" fills row 1 with A and row 2 with B, then the rest is blank and the
        // loop stops; items beyond the last row are dropped.
        if (!s.empty() && s[0] == '|') s.erase(0, 1);
        for (int32_t fila = 1; fila < g.Rows(); ++fila) {
            const size_t p = s.find('|');
            g.setTextMatrix(fila, 1, p == std::string::npos ? s : s.substr(0, p));
            s = p == std::string::npos ? std::string() : s.substr(p + 1);
            if (vbrt::trim(s).empty()) break;
        }
        return;
    }

    // The article's stock per lot and serial in the depot.
    const std::string sql = "SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = '" +
                            sinComillas(Zentrax2::gUtil().FormateaCodigo(Articulo, 25)) +
                            "' AND CANTIDAD > 0  AND IDDEPOSITO = '" + sinComillas(Deposito) +
                            "' ORDER BY NROLOTE, NROSERIE ";
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(sql, rs);
    auto& util = Zentrax2::gUtil();
    int32_t registros = 0;
    while (!rs->Eof()) {
        const int32_t fila = g.Rows();
        g.setRows(fila + 1);
        g.setTextMatrix(fila, 0, vbrt::trim(vbrt::cstr(util.ValorCampo(rs->Fields("NroLote").Value()))));
        g.setTextMatrix(fila, 1, vbrt::trim(vbrt::cstr(util.ValorCampo(rs->Fields("NroSerie").Value()))));
        g.setTextMatrix(fila, 2, vbrt::cstr(util.ValorCampo(rs->Fields("Cantidad").Value())));
        ++registros;
        rs->MoveNext();
    }
    gDB().CierraRecordset(rs);
    // Rows up to here come from stock, and only these are checked for the earlier pairs.
    const int32_t filasDeStock = g.Rows();

    // The pairs the line took earlier that the depot no longer lists.
    std::vector<std::string> previos;
    // An earlier pair the depot no longer lists gets a row with stock and quantity 0, so the
    // operator still sees it.
    Cmn().DescomponeSerieLote(Lotes, previos);
    for (const std::string& item : previos) {
        if (item.empty() || item == pickers::MarcaPar()) continue;
        bool listado = false;
        for (int32_t f = 1; f < filasDeStock && !listado; ++f) listado = Iguales(ClaveFila(f), item);
        if (listado) continue;
        const int32_t fila = g.Rows();
        g.setRows(fila + 1);
        g.setTextMatrix(fila, 0, pickers::LoteDePar(item));
        g.setTextMatrix(fila, 1, pickers::SerieDePar(item));
        g.setTextMatrix(fila, 2, "0");
        g.setTextMatrix(fila, 3, "0");
    }

    // With no stock record the blank row is not added and earlier quantities are not restored.
    if (registros == 0) return;
    // The row of what is taken without lot and serial.
    g.setRows(g.Rows() + 1);
    // With no earlier choice quantities stay blank here and VerificaExistenciasEnGrilla proposes
    // them.
    if (Lotes.empty()) return;
    for (int32_t f = 1; f < g.Rows(); ++f) {
        // A pair found at position n of Lotes gets the n-th quantity of Series; 0 means not found.
        const int32_t pos = Cmn().Busca_Lotes_Series(Lotes, ClaveFila(f));
        if (pos != 0) g.setTextMatrix(f, 3, TextoNumero(NumeroInicial(Cmn().ExtraeSerieLote(Series, pos))));
    }
}

void FrmCargaLotesySeries::VerificaExistenciasEnGrilla() {
    if (!EsConsultaDeSerieLote) return;
    auto& g = MSFlexGrid1;
    if (!LotesExistentes.empty()) {
        std::vector<std::string> pares, cantidades;
        Cmn().DescomponeSerieLote(LotesExistentes, pares);
        Cmn().DescomponeSerieLote(SeriesExistentes, cantidades);
        // The last piece of the split is not used.
        for (size_t i = 0; i + 1 < pares.size(); ++i) {
            try {
                const double q = NumeroInicial(i < cantidades.size() ? cantidades[i] : std::string());
                for (int32_t f = 1; f < g.Rows(); ++f) {
                    if (!Iguales(ClaveFila(f), pares[i])) continue;
                    // Example: stock 10 with the caller's grid taking 4 shows 6; only the first
                    // matching row is changed, and a failure on one pair leaves the rest to be
                    // applied.
                    g.setTextMatrix(f, 2, TextoNumero(NumeroInicial(g.TextMatrix(f, 2)) - q));
                    break;
                }
            } catch (const vbrt::Error&) {
            }
        }
    }
    if (!Lotes.empty()) return;  // the earlier choice stands
    // Quantities are zeroed first because DistribuyeCantidad adds the request to what a row
    // already holds.
    for (int32_t f = 1; f < g.Rows(); ++f) g.setTextMatrix(f, 3, "0");
    DistribuyeCantidad();
}

// Takes the request from the rows in grid order, each up to its stock. A row
// with nothing left in stock is passed by: it would otherwise be handed a
// quantity of zero or below that no lot can give. A request below zero (a
// return) is not spread: no row can give a negative quantity.
void FrmCargaLotesySeries::DistribuyeCantidad() {
    auto& g = MSFlexGrid1;
    double r = Cantidad;
    if (r < 0) return;
    for (int32_t f = 1; f < g.Rows(); ++f) {
        const double s = NumeroInicial(g.TextMatrix(f, 2));
        const double c = NumeroInicial(g.TextMatrix(f, 3));
        if (s <= 0) continue;
        // Example: request 7, stocks 5, 0, 4: row 1 takes 5 and what remains becomes the request
        // less the rows' sum (2), row 2 is passed by, row 3 takes 2 and the loop stops. A short
        // total leaves rows at their stock and the rest unspread.
        if (r + c <= s) {
            g.setTextMatrix(f, 3, TextoNumero(r + c));
            r = 0;
        } else {
            g.setTextMatrix(f, 3, TextoNumero(s));
            r = Cantidad - SumaFilas();
        }
        if (r == 0) break;
    }
}

void FrmCargaLotesySeries::AjustaAnchoColumnas() {
    auto& g = MSFlexGrid1;
    for (int32_t c = 0; c < g.Cols(); ++c) {
        if (g.ColWidth(c) == 0) continue;  // hidden for the mode
        long largo = 0;
        // The header row counts too; the width is that of as many X as the longest text, and an
        // all-empty column keeps its width.
        for (int32_t f = 0; f < g.Rows(); ++f) largo = std::max<long>(largo, vbrt::len(g.TextMatrix(f, c)));
        if (largo > 0) g.setColWidth(c, TextWidth(std::string(size_t(largo), 'X')));
    }
}

// Fills the serial/number column, the only one used outside consultation mode.
void FrmCargaLotesySeries::CompletaTodoIgual() { CompletaColumna(1); }

// ---------------------------------------------------------------- acceptance

bool FrmCargaLotesySeries::FilasValidas() {
    // Checks run in row order and stop at the first bad row: negative, then not whole (2.5 differs
    // from its rounding 2), then above the stock.
    auto& g = MSFlexGrid1;
    auto& util = Zentrax2::gUtil();
    for (int32_t f = 1; f < g.Rows(); ++f) {
        const std::string clave = ClaveFila(f);
        const double q = util.TextoADoble(g.TextMatrix(f, 3));
        const char* falta = nullptr;
        if (q < 0) {
            falta = "La Cantidad no puede ser Menor a Cero";
        } else if (q != vbrt::roundHalfEven(q)) {
            falta = "No Puede Informase Cantidades que no Sean Enteras";
        } else if (q > 0 && clave != pickers::MarcaPar()) {
            // What the line itself held may be part of what the caller's
            // grid takes, so it is counted back in.
            double propio = 0;
            if (!mLotesAlCargar.empty()) {
                const int32_t pos = Cmn().Busca_Lotes_Series(mLotesAlCargar, clave);
                if (pos != 0) propio = NumeroInicial(Cmn().ExtraeSerieLote(mSeriesAlCargar, pos));
            }
            // Example: stock shows 3 after the caller's grid took 2 of which this line held 2, so
            // up to 5 may be entered.
            if (q > NumeroInicial(g.TextMatrix(f, 2)) + propio) falta = "La Cantidad supera a la cantidad disponible en Stock";
        }
        if (!falta) continue;
        // Selecting the cell may fail; the message is still shown.
        try {
            g.setRow(f);
            g.setCol(3);
        } catch (const vbrt::Error&) {
        }
        ui::MsgBox(falta, ui::vbCritical, "Aviso al Operador");
        return false;
    }
    return true;
}

void FrmCargaLotesySeries::CmdAceptar_Click() {
    auto& g = MSFlexGrid1;
    try {
        // A value still in the editor is what the operator sees in the cell.
        GuardaEditor();
        // Outside consultation each row gives its cell, a blank as "-": rows A, blank, B give
        // "|A|-|B|".
        if (!EsConsultaDeSerieLote) {
            CompletaTodoIgual();
            // With the asterisk format any filled cell without '*' stops acceptance and the form
            // stays open.
            if (EsSerie && mFormatoAsterisco) {
                for (int32_t f = 1; f < g.Rows(); ++f) {
                    const std::string v = vbrt::trim(g.TextMatrix(f, 1));
                    if (!v.empty() && v.find('*') == std::string::npos) {
                        ui::MsgBox("Segun configuracion del sistema, debe informar NRODESERIE * CANTIDAD \r\n"
                                   "Verifique la configuracion del sistema - Stock / Otros",
                                   ui::vbOKOnly);
                        return;
                    }
                }
            }
            std::string lista = "|";
            for (int32_t f = 1; f < g.Rows(); ++f) {
                const std::string v = vbrt::trim(g.TextMatrix(f, 1));
                lista += (v.empty() ? "-" : v) + "|";
            }
            lista = cierraLista(lista);
            // Only the lot-only mode writes Lotes; every other mode writes Series.
            if (EsLote && !EsSerie && !EsSerieYLote) {
                Lotes = lista;
                Series.clear();
            } else {
                Series = lista;
                Lotes.clear();
            }
            // Hiding ends the modal show, and the launcher then reads the lists.
            Hide();
            return;
        }

        if (!FilasValidas()) return;
        // Acceptance stops only when the total check fails and AjustaPedida also refuses.
        if (!ValidaCantidadCantidadPedida() && !AjustaPedida(Cantidad, MostrarForm, "El Stock es Menor a la cantidad solicitada ")) return;
        // Both lists follow row order, the blank row included, so the n-th quantity belongs to the
        // n-th pair.
        std::string pares = "|", cantidades = "|";
        for (int32_t f = 1; f < g.Rows(); ++f) {
            pares += ClaveFila(f) + "|";
            const std::string q = vbrt::trim(g.TextMatrix(f, 3));
            cantidades += (q.empty() ? "-" : q) + "|";
        }
        Lotes = cierraLista(pares);
        Series = cierraLista(cantidades);
        Hide();
    } catch (const vbrt::Error& e) {
        // Any error is reported without a routine name and the form stays shown.
        gDB().TratamientoErrores(e, 18, std::string());
    }
}

// ---------------------------------------------------------------- instance

namespace {
std::unique_ptr<FrmCargaLotesySeries>& instancia() {
    // A single instance per process, shared by every launch until released.
    static std::unique_ptr<FrmCargaLotesySeries> form;
    return form;
}
}  // namespace

FrmCargaLotesySeries& FrmCargaLotesySeriesForm() {
    auto& form = instancia();
    return ui::heldForm(form);
}

void LiberaFrmCargaLotesySeries() {
    auto& form = instancia();
    // Unloaded only when loaded, so a form never shown is not loaded just to be unloaded; the
    // reset then destroys it, its Cmn object included.
    if (form && form->Loaded()) ui::Unload(*form);
    form.reset();
}
