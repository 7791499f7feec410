#pragma once
// FrmLoteyPosicion: the lot and position picker of one voucher line. Lists
// the article's balances per warehouse position (and lot) of the depot from
// the stock layout, adds the depot's balance held without a position (the
// DEPOSITO row), proposes a spread of the requested quantity or shows the
// earlier choice, and hands back the positions with their quantities and, in
// combined mode, the parallel lots.
//
// Opened by ClsCmnCptes::PidePosicionLote. Loading, proposal and acceptance
// are in FrmLoteyPosicion.cpp; the cell editor, checks and button bar in
// FrmLoteyPosicion_edicion.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/textbox.h"

class ClsCmnCptes;

class FrmLoteyPosicion : public ui::Form {
public:
    FrmLoteyPosicion();
    ~FrmLoteyPosicion() override;

    // ---- controls
    ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
    ui::TextBox TxtEdit{this, "TxtEdit"};
    ui::ImageList ImageList1{this, "ImageList1"};
    ui::Toolbar Toolbar1{this, "Toolbar1"};
    ui::CommandButton CmdAceptar{this, "CmdAceptar"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};
    ui::Label lblArticulo{this, "lblArticulo"};

    // ---- public variables
    std::string Deposito;
    std::string IUNIDAD;                    // the line's unit; balances are converted to it
    bool MostrarForm = false;
    bool EsConsultaDePosicionLote = false;  // earlier choices are shown
    bool EsPosicion = false;
    bool EsSerie = false;                   // never read
    bool EsLote = false;
    bool EsPosicionYLote = false;           // set by CargaDatos
    double Cantidad1 = 0;                   // requested; acceptance may set the total
    std::string IdDeposito;                 // never read
    std::string Articulo;
    std::string ArticuloDescripcion;
    std::string PosicionesAnteriores;
    std::string LotesAnteriores;
    std::string Posiciones;                 // result: "|pos*qty|…"
    std::string Lotes;                      // result: lots parallel to Posiciones

    // ---- loading, proposal, acceptance
    void CmdAceptar_Click();
    void CargaDatos();
    void InicializaGrid();
    void VerificaAnteriores();
    // ---- grid editing
    void CompletaTodoIgual();
    void Text_Propiedades(ui::TextBox& Texto, int32_t Col);
    void EditKeyCode(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyCode, int Shift);
    void MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii);
    void CampoValida(ui::TextBox& Texto);
    // ---- sums
    double SumaFilas(int32_t MenosCual = -1);
    bool ValidaCantidadCantidadPedida();

    // ---- event handlers
    void CmdCancelar_Click();
    void MSFlexGrid1_KeyPress(int& KeyAscii);
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LeaveCell();
    void TxtEdit_KeyDown(int& KeyCode, int Shift);
    void TxtEdit_KeyPress(int& KeyAscii);
    void Toolbar1_ButtonClick(ui::ToolButton& Button);

    bool ErrorCampo() const { return mErrorCampo; }
    // The list splitter, open to tests: n items give n filled slots and an
    // empty last one in each array.
    void Cuenta_Series_Y_Lotes(const std::string& PipePosiciones, const std::string& PipeLotes,
                               std::vector<std::string>& ArrPosiciones, std::vector<std::string>& ArrCantidades,
                               std::vector<std::string>& ArrLotes);
    void DistribuyeCantidad();

protected:
    void design() override;

private:
    void Form_Load();
    void AjustaAnchoColumnas();
    // Every row's quantity is at least 0 and at most its balance; false
    // (after the message) when one is not.
    bool FilasValidas();
    void GuardaEditor();
    ClsCmnCptes& Cmn();

    std::unique_ptr<ClsCmnCptes> mCmn;
    bool mErrorCampo = false;
    // The row of the depot's balance without a position; -1 when none.
    int32_t mFilaDeposito = -1;
};

FrmLoteyPosicion& FrmLoteyPosicionForm();
void LiberaFrmLoteyPosicion();
