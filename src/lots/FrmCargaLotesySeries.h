#pragma once
// FrmCargaLotesySeries: the lot and serial picker of one voucher line.
//
// Pick mode (outgoing goods) lists the article's stock per lot and serial in
// the depot, lowered by what the caller's article grid already takes,
// proposes a spread of the requested quantity (or shows the line's earlier
// choice) and hands back two parallel lists: the lot-and-serial pairs and
// their quantities. It can also be accepted at once without being shown.
// Entry mode (incoming goods) shows one row per unit in which the operator
// types the new serial or lot numbers.
//
// The launchers (ClsCmnCptes::PideSerieLote, PideSerieLote_Salidas) set the
// public variables, call CargaDatos, show or accept, read the results and
// release the instance. Loading, proposal and acceptance live in
// FrmCargaLotesySeries.cpp; the cell editor, toolbar and cell checks in
// FrmCargaLotesySeries_edicion.cpp.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/textbox.h"

class ClsCmnCptes;

class FrmCargaLotesySeries : public ui::Form {
public:
    FrmCargaLotesySeries();
    ~FrmCargaLotesySeries() override;

    // ---- controls
    ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
    ui::TextBox TxtEdit{this, "TxtEdit"};
    ui::ImageList ImageList1{this, "ImageList1"};
    ui::Toolbar Toolbar1{this, "Toolbar1"};
    ui::CommandButton CmdAceptar{this, "CmdAceptar"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};
    ui::Label lblArticulo{this, "lblArticulo"};

    // ---- public variables
    std::string Deposito;             // depot, fitted to 4 by the caller
    bool MostrarForm = false;         // pick mode: shown to the operator
    bool EsConsultaDeSerieLote = false;  // pick mode (True) or entry mode
    bool EsSerie = false;
    bool EsLote = false;
    bool EsSerieYLote = false;        // set by CargaDatos
    bool EsTalle = false;             // size mode
    double Cantidad = 0;              // requested; acceptance may set the total
    std::string IdDeposito;           // depot of the cell stock check
    std::string Articulo;
    std::string ArticuloDescripcion;
    std::string SeriesAnteriores;     // entry mode: earlier serials
    std::string LotesAnteriores;      // entry mode: earlier lots
    std::string Series;               // result; pick mode: earlier quantities on input
    std::string Lotes;                // result; pick mode: earlier pairs on input
    std::string SeriesExistentes;     // what the caller's grid takes: quantities
    std::string LotesExistentes;      // what the caller's grid takes: pairs

    // ---- loading, proposal, acceptance
    void CmdAceptar_Click();
    void CargaDatos();
    void InicializaGrid();
    void VerificaAnteriores();
    void VerificaExistenciasEnGrilla();
    void CompletaTodoIgual();
    // ---- grid editing
    void Text_Propiedades(ui::TextBox& Texto, int32_t Col);
    void EditKeyCode(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyCode, int Shift);
    void MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii);
    void CompletaCantidades();
    void CampoValida(ui::TextBox& Texto);
    // ---- sums
    double SumaFilas(int32_t MenosCual = -1);
    bool ValidaCantidadCantidadPedida();

    // ---- event handlers (the operator's keys and clicks)
    void CmdCancelar_Click();
    void Form_KeyDown(int& KeyCode, int Shift);
    void MSFlexGrid1_KeyPress(int& KeyAscii);
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LeaveCell();
    void TxtEdit_KeyDown(int& KeyCode, int Shift);
    void TxtEdit_KeyPress(int& KeyAscii);
    void Toolbar1_ButtonClick(ui::ToolButton& Button);

    // The refusal flag of the last cell check.
    bool ErrorCampo() const { return mErrorCampo; }
    // The asterisk-format flag read at load.
    bool FormatoAsterisco() const { return mFormatoAsterisco; }

protected:
    void design() override;

private:
    void Form_Load();
    void AjustaAnchoColumnas();
    void DistribuyeCantidad();
    // The pair of a data row.
    std::string ClaveFila(int32_t fila) const;
    // Every data row's quantity is a whole number of at least 0 and, where the
    // row has a stock figure, at most that stock plus what the line itself
    // held before; false (after the message) when one is not.
    bool FilasValidas();
    // The editor's text stored into its cell when it is still open.
    void GuardaEditor();
    ClsCmnCptes& Cmn();

    std::unique_ptr<ClsCmnCptes> mCmn;
    bool mErrorCampo = false;
    bool mFormatoAsterisco = false;
    // The earlier choice as given at load (pairs and quantities).
    std::string mLotesAlCargar, mSeriesAlCargar;
};

// The program's single instance, made on first use; released by the launchers.
FrmCargaLotesySeries& FrmCargaLotesySeriesForm();
void LiberaFrmCargaLotesySeries();
