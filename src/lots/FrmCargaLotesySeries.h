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
// FrmCargaLotesySeries.cpp; the cell editor's rules, toolbar and cell checks
// in FrmCargaLotesySeries_edicion.cpp; what it shares with the lot and
// position picker in pickers::Ventana.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lots/picker_ventana.h"

class ClsCmnCptes;

class FrmCargaLotesySeries : public pickers::Ventana {
public:
    FrmCargaLotesySeries();
    ~FrmCargaLotesySeries() override;

    // ---- controls: see pickers::Ventana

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
    void CompletaTodoIgual() override;
    // ---- grid editing
    void Text_Propiedades(ui::TextBox& Texto, int32_t Col);
    void MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii) override;
    void CompletaCantidades();

    // ---- event handlers (the operator's keys and clicks)
    void Form_KeyDown(int& KeyCode, int Shift);
    void Toolbar1_ButtonClick(ui::ToolButton& Button);

    // The asterisk-format flag read at load.
    bool FormatoAsterisco() const { return mFormatoAsterisco; }

protected:
    void design() override;
    int32_t ColumnaCantidad() const override { return 3; }
    double CantidadPedida() const override { return Cantidad; }
    void PasosDeReturn(ui::MSFlexGrid& g, std::vector<std::function<void()>>& pasos) override;
    const char* FaltaEnCantidad(const std::string& texto) override;
    std::vector<int32_t> ErroresIgnoradosDeTeclas() const override { return {5, 30010}; }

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
    ClsCmnCptes& Cmn();

    std::unique_ptr<ClsCmnCptes> mCmn;
    bool mFormatoAsterisco = false;
    // The earlier choice as given at load (pairs and quantities).
    std::string mLotesAlCargar, mSeriesAlCargar;
};

// The program's single instance, made on first use; released by the launchers.
FrmCargaLotesySeries& FrmCargaLotesySeriesForm();
void LiberaFrmCargaLotesySeries();
