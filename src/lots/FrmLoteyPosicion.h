#pragma once
// FrmLoteyPosicion: the lot and position picker of one voucher line. Lists
// the article's balances per warehouse position (and lot) of the depot from
// the stock layout, adds the depot's balance held without a position (the
// DEPOSITO row), proposes a spread of the requested quantity or shows the
// earlier choice, and hands back the positions with their quantities and, in
// combined mode, the parallel lots.
//
// Opened by ClsCmnCptes::PidePosicionLote. Loading, proposal and acceptance
// are in FrmLoteyPosicion.cpp; the cell editor's rules, checks and button bar
// in FrmLoteyPosicion_edicion.cpp; what it shares with the lot and serial
// picker in pickers::Ventana.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lots/picker_ventana.h"

class ClsCmnCptes;

class FrmLoteyPosicion : public pickers::Ventana {
public:
    FrmLoteyPosicion();
    ~FrmLoteyPosicion() override;

    // ---- controls: see pickers::Ventana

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
    void CompletaTodoIgual() override;
    void Text_Propiedades(ui::TextBox& Texto, int32_t Col);
    void MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii) override;

    // ---- event handlers
    void Toolbar1_ButtonClick(ui::ToolButton& Button);

    // The list splitter, open to tests: n items give n filled slots and an
    // empty last one in each array.
    void Cuenta_Series_Y_Lotes(const std::string& PipePosiciones, const std::string& PipeLotes,
                               std::vector<std::string>& ArrPosiciones, std::vector<std::string>& ArrCantidades,
                               std::vector<std::string>& ArrLotes);
    void DistribuyeCantidad();

protected:
    void design() override;
    int32_t ColumnaCantidad() const override { return 4; }
    double CantidadPedida() const override { return Cantidad1; }
    void PasosDeReturn(ui::MSFlexGrid& g, std::vector<std::function<void()>>& pasos) override;
    const char* FaltaEnCantidad(const std::string& texto) override;
    std::vector<int32_t> ErroresIgnoradosDeTeclas() const override { return {5}; }

private:
    void Form_Load();
    void AjustaAnchoColumnas();
    // Every row's quantity is at least 0 and at most its balance; false
    // (after the message) when one is not.
    bool FilasValidas();
    ClsCmnCptes& Cmn();

    std::unique_ptr<ClsCmnCptes> mCmn;
    // The row of the depot's balance without a position; -1 when none.
    int32_t mFilaDeposito = -1;
};

FrmLoteyPosicion& FrmLoteyPosicionForm();
void LiberaFrmLoteyPosicion();
