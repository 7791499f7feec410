#pragma once
// ClsCmnCptes: the common services of the voucher engine. One object bundles
// what the voucher forms share: the layouts of the voucher-detail grids and
// the settings of their cell editor, the loader of a stored voucher, the stock
// posting with its accounting entry, lot, serial and position lists, stock
// balances, the lot, position and voucher pickers, and checks over the grids.
//
// The class keeps no reference to any form, grid or control: every method
// gets what it works on as arguments. Its member functions live in the folder
// of the subsystem they belong to (grids here, stock in stock/, pickers and
// voucher relations in lots/); the three libraries link as one.
//
// Conventions:
// - grids count rows and columns from 0; row 0 holds the headers;
// - an optional argument the method writes back is a pointer, nullptr when the
//   caller does not want it; in-out arguments the caller always gives are
//   references;
// - methods with an error handler of their own report through the data-access
//   error report under a routine name fixed per method, not always the
//   method's own; the operator's retry runs the failed step again, ignore goes
//   on with the next one, any other answer leaves the method.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/recordset.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/variant.h"

namespace ui {
class Form;
class MSFlexGrid;
class SSTab;
class StatusBar;
class TextBox;
}  // namespace ui

// The optional arguments of the stock posting, with their defaults. Texts the
// posting changes in place are changed here, so the caller reads them back.
struct ArgumentosStock {
    std::string IdDeposito;             // "ELDELGRID": each line's own depot
    std::string IdDepositoDestino;
    std::string IdMotivoStock;          // "ELDELGRID": each line's own motive
    std::string TcOrigen;               // "ELDELGRID": each line's own
    std::string ComprobanteOrigen;      // "ELDELGRID": each line's own
    bool EsTransferencia = false;
    std::string Cuenta = "PorDefault";
    bool GeneraSentenciaSQL = false;    // batch mode: statements go to SQLTemp
    std::string SQLTemp;                // the batch; statements are appended
    bool HayError = false;              // set when the posting stops on a failure
    std::string IdTecnico = "Null";
    std::string LoteFijo;
    std::string Aduana;
    std::string LoteOrigen;
    int16_t SignoRemota = 0;            // 0: the sign of the voucher type
    bool MuestraCartel = false;
    std::string IdVendedor;
    float SecuenciaFija = 0;
    std::string ArtMoneda = "   1";
    vbrt::Currency ArtCotizacion = vbrt::Currency::fromWhole(1);
};

// The optional arguments of the stored-voucher loader, with their defaults.
struct ArgumentosCarga {
    bool Inicializar = false;
    ado::RecordsetPtr LrcsCpte;         // the header, when the caller has it open
    // The voucher's row of the sales header table, all its columns, as the
    // caller has just read it: taken as the header when it is the row the
    // loader would read (same type, voucher and complement), not read again.
    ado::RecordsetPtr CabeceraLeida;
    bool Compras = false;
    std::string Proveedor;
    int16_t IdRepartoRM = 0;            // receives the header's delivery state
    bool ConvertirMoneda = false;
    std::string WhrTareas;
    std::string CpteDestino;            // a destination type limits the lines
    std::string LetraDestino;
};

// A real-charges form supplied by the caller: its two settable members and
// its show.
struct FormularioCargosReales {
    std::function<void(const std::string&)> setCliente;
    std::function<void(const std::string&)> setMatricula;
    std::function<void(int modal)> Show;
};

class ClsCmnCptes {
public:
    // Reads its settings once: "PIVA", "PIVARec", "AsientosXStock" and
    // "LenDescripcion". Cheap and without side effects; an error reaches the
    // code that creates the object.
    ClsCmnCptes();

    // ---- public variables
    bool DebitoProveedor = false;   // a supplier's debit note counts negative in the VAT book
    int32_t gLenDesc = 100;         // longest line description ("LenDescripcion", 100 when 0)
    std::string NPP_Cliente;        // order note loaded for an invoice over several sheets
    std::string NPP_IDCpte;

    // ---- accounting entry for stock (stock/)
    // The statements of the voucher's stock entry, each after CR LF; empty
    // when no entry is due. TcOrigen and CpteOrigen mark the lines with what
    // posted them (a run: "VJ" and its identity).
    std::string GeneraAsientoStock(ui::MSFlexGrid& Grid, const std::string& eMotivoStock, const std::string& TC,
                                   const std::string& Suc, const std::string& Nro, const std::string& Letra,
                                   const std::string& Fecha, bool EsDebito, int16_t TipoMov,
                                   int32_t SoloRegistro = 0, int16_t Secuencia = 1,
                                   const std::string& TcOrigen = "", const std::string& CpteOrigen = "");

    // ---- grid layouts and cell-editor settings (here)
    // Binds the edit box to a column of the grid its name says it serves.
    void TextPropiedades(ui::TextBox& Texto, int32_t Columna);
    // Clears and lays out the task, article, other-concepts and (when given)
    // summary grids for a voucher type; widths are measured in Obj's font.
    // Absent grids are skipped; TxtEdit and txtEdit3 must be given with their grids.
    void InicializaGrids(ui::MSFlexGrid* MSFlexGrid1, ui::MSFlexGrid* MSFlexGrid2, ui::MSFlexGrid* MSFlexGrid3,
                         ui::TextBox* TxtEdit, ui::TextBox* txtEdit2, ui::TextBox* txtEdit3, const ui::Form* Obj,
                         const std::string& TC = "", ui::MSFlexGrid* MSFlexGrid4 = nullptr);

    // ---- action log, voucher picker, relations and real charges (lots/)
    void ActualizaBuchon(const std::string& TC, const std::string& SucNroLetra, const std::string& IdComplemento,
                         bool lEsAlta, bool lEsModificacion, bool GeneraSentencia = true,
                         std::string* SentenciaSQL = nullptr, const std::string& NroAsiento = "");
    void ConsultaComprobante(const std::string& TC, std::string& Respuesta, const vbrt::Variant& Filtro = {},
                             std::string* IdComplemento = nullptr, std::string* Proveedor = nullptr);
    vbrt::Currency ImporteCargosReales(const std::string& Cuenta);
    void ControlDeCargosReales(FormularioCargosReales& FrmCtrlCargosReales, const std::string& Cliente,
                               const std::string& Matricula = "");
    bool EstaRelacionadoAOtroComprobante(const std::string& TC, const std::string& SucNroLetra,
                                         const std::string& Complemento = "0", bool TenerEnCuentaAnulados = false);
    vbrt::Currency ObtieneImporteCptesAsociados(const std::string& TC, const std::string& SucNroLetra);

    // ---- automatic lot, stock posting, sign and quantities to deliver (stock/)
    std::string ObtieneLoteAutomatico();
    void ActualizaStock(ui::MSFlexGrid& MSFlexGrid2, std::string TC, std::string SucNroLetra,
                        std::string IdComplemento, std::string& Fecha, ArgumentosStock& Opcionales);
    void ActualizaStock(ui::MSFlexGrid& MSFlexGrid2, std::string TC, std::string SucNroLetra,
                        std::string IdComplemento, std::string& Fecha);
    bool TieneSPNL(const std::string& Tcp, const std::string& IdCptep);
    int16_t ObtieneSignoComprobante(const std::string& TC, bool LibroIVA = false);
    double CantRepartoPend(const std::string& TC, const std::string& SucNroLetra, const std::string& IdArticulo);

    // ---- stored-voucher loader (here); true when the voucher was loaded
    bool AsignarDatosComprobante(const std::string& TC, const std::string& SucNroLetra,
                                 const std::string& IdComplemento, ui::MSFlexGrid& MSFlexGrid1,
                                 ui::MSFlexGrid& MSFlexGrid2, ui::MSFlexGrid& MSFlexGrid3,
                                 ArgumentosCarga& Opcionales);
    bool AsignarDatosComprobante(const std::string& TC, const std::string& SucNroLetra,
                                 const std::string& IdComplemento, ui::MSFlexGrid& MSFlexGrid1,
                                 ui::MSFlexGrid& MSFlexGrid2, ui::MSFlexGrid& MSFlexGrid3);

    // ---- lot, serial and position lists (stock/)
    std::string StrSerieLote(const std::string& Serie_Lote);
    void DescomponeSerieLote(const std::string& Serie_Lote, std::vector<std::string>& arreglo);
    void DescomponePosicionCantidadLote(const std::string& Posicion_Lote, const std::string& PIPELotes,
                                        std::vector<std::string>& ArrPosiciones,
                                        std::vector<std::string>& ArrCantidades, std::vector<std::string>& ArrLote);
    int32_t Cuenta_Series_Lotes(const std::string& PipeSeries, const std::string& PIPELotes,
                                bool SinConsolidar = false);
    std::string ExtraeSerieLote(const std::string& Serie_Lote, int32_t QuePosicion);
    int32_t Cantidad_Series_Lotes(const std::string& Pipes);
    std::string InsertaCHR255(const std::string& iPipe);

    // ---- lot and serial picker launchers (lots/)
    void PideSerieLote(const std::string& Articulo, double Cantidad, const std::string& SerieAnt,
                       const std::string& LoteAnt, std::string& SerieNvo, std::string& LoteNvo, bool Serie = false,
                       bool Lote = false, bool Talle = false);
    void PideSerieLote_Salidas(ui::MSFlexGrid* Grilla, const std::string& Articulo, const std::string& Descripcion,
                               double& Cantidad, const std::string& SeriesLoteAnt, const std::string& CantidadANT,
                               std::string& SeriesLoteNvo, std::string& CantidadesNvo, bool Lote, bool Serie,
                               bool Talle, std::string* Deposito = nullptr, bool MostrarForm = true);
    void CuentaLotesEnGrilla(ui::MSFlexGrid* Grilla, const std::string& Articulo, std::string& LotesEnGrid,
                             std::string& CantidadesEnGrid);
    void PidePosicionLote(const std::string& Articulo, const std::string& IdUnidad, double Cantidad,
                          const std::string& Deposito, const std::string& PosicionAnt, const std::string& LoteAnt,
                          std::string& PosicionNVO, std::string& LoteNvo, bool Posicion = true, bool Lote = false);

    // ---- stock balances and list search (stock/)
    void ObtieneStockxEquiv(const std::string& IdDeposito, const std::string& IdArticulo, const std::string& UdBase,
                            const std::string& udEquivBuscada, double& StockUdBase, double& StockEquiv);
    double ObtieneStockLOTE(const std::string& IdArticulo, const std::string& IdDeposito, const std::string& NroLote);
    double ObtieneStock(const std::string& IdArticulo, const std::string& IdDeposito = "Ignorar",
                        const std::string& NroLote = "Ignorar", const std::string& NroSerie = "Ignorar",
                        const std::string& IdPosicion = "Ignorar", const std::string& IdUnidad = "Ignorar");
    int32_t Busca_Lotes_Series(const std::string& PipeSeriesLotes, const std::string& QueSerieLote);

    // ---- grid checks (here); routine names "ValidaCantidadLineasCpte" and "CuentaItems&"
    // Whether the lines of the grids given (nullptr: absent) still fit on the
    // voucher's printed sheet; a type and letter without a layout row have no limit.
    bool ValidaCantidadLineasCpte(const std::string& TC, const std::string& Letra, ui::MSFlexGrid* MSFlexGrid1,
                                  ui::MSFlexGrid* MSFlexGrid2, ui::MSFlexGrid* MSFlexGrid3,
                                  int32_t* CantLineas = nullptr, int32_t* CantLineasUsadas = nullptr,
                                  int32_t Agragarle = 0, int32_t LineasAnteriores = 0);
    // Rows in use over the grids given; TotUnidades sums the article quantities.
    int32_t CuentaItems(ui::MSFlexGrid* MSFlexGrid1, ui::MSFlexGrid* MSFlexGrid2, ui::MSFlexGrid* MSFlexGrid3,
                        int32_t* CantTareas = nullptr, int32_t* CantArticulos = nullptr,
                        int32_t* CantOtrosConceptos = nullptr, int32_t* TotUnidades = nullptr);

    // ---- summary grid and status-bar detail (here)
    void MuestraDetalleTareas(ui::MSFlexGrid& MSFlexGrid1, ui::StatusBar& StatB);
    void MuestraDetalleArticulos(ui::MSFlexGrid& MSFlexGrid2, ui::StatusBar& StatB, int32_t Columna = 4);
    void MuestraDetalleOtrosConceptos(ui::MSFlexGrid& MSFlexGrid3, ui::StatusBar& StatB);
    void MuestraDetalle(const std::string& Detalle, ui::StatusBar& StatB, int32_t Columna = 4);
    void TotalizadorControl(ui::MSFlexGrid& MSFlexGrid1, ui::MSFlexGrid& MSFlexGrid2, ui::MSFlexGrid& MSFlexGrid3,
                            ui::MSFlexGrid& MSFlexGrid4, ui::SSTab& SSTab1, bool AbiertoPorRubro = false,
                            bool AbiertoPorTipo = false);

    // ---- painting and repeat tests (here)
    static constexpr uint32_t kAmarillo = 65535;  // the default painting colour
    void PintarFila(int32_t Fila, ui::MSFlexGrid& MsFlexGrid, uint32_t Color = kAmarillo);
    void PintarColuma(int32_t Columna, ui::MSFlexGrid& MsFlexGrid, int32_t FilaDesde = -1, int32_t FilaHasta = -1,
                      uint32_t Color = kAmarillo);
    // Whether column 0 of another row holds the value (trimmed, any case);
    // FilaEncontrada receives the first such row.
    bool TareaRepetida(ui::MSFlexGrid& MSFlexGrid1, const std::string& Tarea, int32_t FilaIgnorar = -1,
                       int32_t* FilaEncontrada = nullptr);
    bool ArticuloRepetido(ui::MSFlexGrid& MSFlexGrid2, const std::string& Articulo, int32_t FilaIgnorar = -1,
                          int32_t* FilaEncontrada = nullptr);
    bool OtrosConceptosRepetidos(ui::MSFlexGrid& MSFlexGrid3, const std::string& OtroConcepto,
                                 int32_t FilaIgnorar = -1, int32_t* FilaEncontrada = nullptr);
    // Whether the number has a non-zero fractional part.
    bool NumeroEsFraccion(const vbrt::Variant& Numero);

private:
    friend struct ClsCmnCptesAjustes;  // lets tests read the settings an object took

    double PIVA = 0;                 // general VAT rate ("PIVA")
    double PIVARec = 0;              // additional VAT rate ("PIVARec"); kept, nothing reads it
    bool AsientosXStock = false;     // "AsientosXStock" is "SI": the stock entry is written
    double NroAsientoStock = 0;      // the entry number of a posting executed row by row
};
