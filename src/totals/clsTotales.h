#pragma once
// clsTotales: the voucher-totals calculator. A voucher form creates one,
// lets it recompute one detail line at a time while lines are typed, works
// out list prices and currency conversions with it, and at the end hands it
// the three detail grids (tasks, articles, other concepts) to total.
//
// Conventions:
// - every amount is a vbrt::Currency; rates and percentages are doubles in
//   percent units (21 means 21 %), the three perception percentages excepted;
// - grid cells are texts: amounts are read with TextoAMoneda, rates and
//   quantities with TextoADoble, and written either as the plain regional text
//   of the value or formatted with the configured decimals (FmtMoneda -1);
// - a grid argument that is nullptr stands for "no grid" and is skipped;
// - by-reference arguments the routines change are non-const references;
//   optional in-out arguments are pointers, nullptr when the caller has none.
//
// Its member functions are split by concern: settings and amount helpers
// (clsTotales.cpp), line totals (clsTotales_lineas.cpp), totalling over the
// grids (clsTotales_totalizar.cpp), perceptions (clsTotales_percepciones.cpp),
// list prices and currency (clsTotales_precios.cpp), and the hand-off to the
// totals dialog with the read-back (clsTotales_entrega.cpp).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/numbers.h"
#include "platform/runtime/variant.h"

namespace ui {
class MSFlexGrid;
class StatusBar;
class Label;
}  // namespace ui

class FrmMvVentasTotales;

// The running sums of one totalling call, with the names the dialog's
// hand-off uses. Amounts are exact; the three rate slots are 32-bit floats so
// that 10.5 and 10.50 meet in one slot.
struct SumasTotales {
    vbrt::Currency SumaParcial, SumaNetoGravado, SumaNetoNoGravado, SumaIVA, SumaIVARec;
    vbrt::Currency SumaImpuestoInterno, SumaITC, SumaPercepcionIVA, SumaPercepcionIB;
    vbrt::Currency SumaServiciosSinIVA, SumaRepuestosSinIVA, SumaOtrosSinIVA;
    vbrt::Currency SumaIvaServicios, SumaIvaInsumos, SumaIvaOtrosC;
    vbrt::Currency SumaNetoGravadoServicios, SumaNetoGravadoInsumos, SumaNetoGravadoOtrosC;
    vbrt::Currency SumaNetoNoGravadoServicios, SumaNetoNoGravadoInsumos, SumaNetoNoGravadoOtrosC;
    float Alicuota1 = 0, Alicuota2 = 0, Alicuota3 = 0;
    vbrt::Currency SumaIVA1, SumaIVA2, SumaIVA3;
    vbrt::Currency SumaNetoGravado1, SumaNetoGravado2, SumaNetoGravado3;
};

// The optional arguments of the totalling, with their defaults.
struct OpcionesTotalizar {
    bool ExIvaServicios = false;
    bool ExIvaArticulos = false;
    bool ExIvaOtros = false;
    bool MuestraFormTotales = true;
    std::string Proveedor = "NOENVIADO";
    std::string CondicionCpra;
    bool SoloTotalizar = false;
    std::string IDPercIB;
    std::string IDPercIVA;
    bool Totalmanual = false;
    std::string TcCtrol;
    std::string Sucursal;
    bool TotalizaTarjeta = false;
};

// The optional arguments of the list price, with their defaults. The in-out
// ones are written back here for the caller to read.
struct OpcionesLista {
    bool TieneIVA = false;                 // in/out
    vbrt::Currency PrecioConIVA;           // in/out
    std::string TipoLista = "V";
    double TasaIVA = 0;
    std::string FechaCPte;                 // in/out: filled when empty
    double MPorcRecargo = 0;
    std::string MonedaCpte = "1";
    std::string CodArtPro;                 // out
    vbrt::Currency Precio_Lista;           // out
    bool esproveedores = false;
    ui::MSFlexGrid* MsFlexGrid = nullptr;  // the articles grid; its current row is used
    bool SinMensajeError = false;
};

class clsTotales {
public:
    // Reads the settings (see the private section) once; an error reaches the caller.
    clsTotales();
    ~clsTotales();
    clsTotales(const clsTotales&) = delete;
    clsTotales& operator=(const clsTotales&) = delete;

    // ---- public members, in the order the voucher forms know them
    vbrt::Currency mTotalCobrarComanda;
    double mDescuento = 0, mDescuento1 = 0, mDescuento2 = 0, mDescuento3 = 0;
    vbrt::Currency mImporteFCAnticipo;
    vbrt::Currency mImporteDescuento, mImporteDescuento1, mImporteDescuento2, mImporteDescuento3;
    bool mNoTrasladarDtoACosto = false;
    vbrt::Currency mSubtotal;
    std::string mAlicIVA, mAlicIVARec, mAlicIVA2, mAlicIVA3;
    vbrt::Currency mImporteIVA, mImporteIVARec, mImporteIVA2, mImporteIVA3;
    vbrt::Currency mImporteIVAInsumos;   // only reset by Inicializa
    vbrt::Currency mPercepcionIVA, mPercepcionIBrutos, mRetencionGanancias;
    vbrt::Currency mImpuestoInterno, mImpuestoITC;
    vbrt::Currency mNetoGravado, mNetoNoGravado, mTotal;
    vbrt::Currency mServiciosSinIVA, mRepuestosSinIVA, mOtrosSinIVA;
    vbrt::Currency mTotalM3, mTotalBL, mTotalKG;
    bool Aceptar = false;
    bool NoCalculaDescuentos = false;
    // The instance's own totals dialog, made on first use and kept.
    FrmMvVentasTotales& FrmMvVTotales();
    bool TieneFormTotales() const { return frm_ != nullptr; }
    bool mNoMostrarMediosDePago = false;
    bool mEsProveedores = false;
    bool mEsFacturaContado = false;
    vbrt::Currency mTotalDebitos, mTotalCobrado, mTotalCreditos, mTotalDescuentos;
    vbrt::Currency mTotalRetGan, mTotalRetIB, mTotalRetIVA, mTotalAnticipo;
    bool mTienePagos = false;
    bool mImprimirRecibo = false;
    vbrt::Currency mPorcentajeRetGan, mPorcentajeRetIB, mPorcentajeRetIVA;
    double MPorcRecargo = 0;  // held for the caller
    double MPorcMDescuento1 = 0, MPorcMDescuento2 = 0, MPorcMDescuento3 = 0, MPorcMDescuento4 = 0,
           MPorcMDescuento5 = 0;
    vbrt::Currency MImpMDescuento1, MImpMDescuento2, MImpMDescuento3, MImpMDescuento4, MImpMDescuento5;
    bool mOcultarTotales = false;
    std::string mFechaCpte;  // held for the caller
    double gAlicIVA = 0;     // "PIVA"; 0 for the company conditions 5 and 7
    double gAlicIvaRec = 0;  // "PIVARec"; likewise
    bool gDevolucionProveedor = false;
    std::string MpNombreEfectivo, MpNombreTarjeta;
    vbrt::Currency mCotizacion;

    // ---- figures of the last totalling call (for the dialog's hand-off)
    const SumasTotales& UltimasSumas() const { return sumas_; }

    // ---- operations
    // Clears the figures of a previous voucher (not the flags, rates, payment
    // totals, multiple discounts, perception percentages or settings).
    void Inicializa();
    // The voucher total without any dialog.
    vbrt::Currency ObtieneImporte(ui::MSFlexGrid* MSFlexGrid1, ui::MSFlexGrid* MSFlexGrid2,
                                  ui::MSFlexGrid* MSFlexGrid3, const std::string& CondivaCliente = "",
                                  const std::string& Letra = "", const std::string& IDPercIB = "",
                                  const std::string& IDPercIVA = "", bool ExIvaServicios = false,
                                  bool ExIvaArticulos = false, bool ExIvaOtros = false);
    // VAT of an amount, unrounded; a rate of exactly 0 is the default rate.
    double ImporteIVA(vbrt::Currency Importe, double TasaIVA = 0);
    // The perceptions and withholding shared over the lines above 0.
    vbrt::Currency ImporteProporcionalPercep(ui::MSFlexGrid* MSFlexGrid1, ui::MSFlexGrid* MSFlexGrid2,
                                             ui::MSFlexGrid* MSFlexGrid3);
    // The VAT surcharge the customer's condition ("2" or "6") calls for; 0 otherwise.
    vbrt::Currency ImporteIVAREC(vbrt::Currency Importe, vbrt::Currency AlicuotaIREC = {});
    // Totals the three grids; see OpcionesTotalizar for the optional arguments.
    void Totalizar(ui::MSFlexGrid* MSFlexGrid1, ui::MSFlexGrid* MSFlexGrid2, ui::MSFlexGrid* MSFlexGrid3,
                   const std::string& CondivaCliente, const std::string& Letra,
                   const OpcionesTotalizar& Opciones = {});
    // Line totals: one row of one grid recomputed in place.
    void TotalizaLineaTareas(ui::MSFlexGrid& MSFlexGrid1, int32_t Linea, const std::string& Letra,
                             const std::string& IdTarea, bool TotalFinal = false,
                             bool EsExentoDeIvaServicios = false);
    void TotalizaLineaArticulos(ui::MSFlexGrid& MSFlexGrid2, int32_t Linea, std::string& Letra,
                                const std::string& IdArticulo, bool TotalFinal = false,
                                const vbrt::Variant& Compras = false, bool EsExentoDeIvaArticulos = false,
                                bool Redondear = true);
    void TotalizaLineaOtrosConceptos(ui::MSFlexGrid& MSFlexGrid3, int32_t Linea, const std::string& Letra,
                                     bool TotalFinal = false, const vbrt::Variant& Compras = false,
                                     bool ExentoIva = false);
    // Net and gross of one amount according to the letter ("B": prices with VAT).
    vbrt::Currency ImporteSinIvaSegunLetra(vbrt::Currency Importe, std::string& Letra, bool Exento = false,
                                           bool ClienteExento = false, double Alic = 0);
    vbrt::Currency ImporteConIvaSegunLetra(vbrt::Currency Importe, const std::string& Letra, bool Exento = false,
                                           bool ClienteExentoIVA = false, double Alic = 0);
    // The unit price of an article from a list or the article master.
    vbrt::Currency ImporteLista(const std::string& IdLista, int16_t& ClasePr, std::string& CodArticulo,
                                OpcionesLista& Opciones);
    vbrt::Currency ImporteLista(const std::string& IdLista, int16_t& ClasePr, std::string& CodArticulo);
    // An amount of a currency in the local currency, at a rate given or stored for a date.
    vbrt::Currency ImporteMoneda(vbrt::Currency Importe, bool& lHayError, const std::string& Moneda = "1",
                                 vbrt::Currency* Cotizacion = nullptr, int32_t* IdCotizacion = nullptr,
                                 std::string* Fecha = nullptr);
    // Amount helpers.
    vbrt::Currency ImporteConIva(vbrt::Currency Importe, double Alic);
    vbrt::Currency ImporteSinAlicIva(vbrt::Currency Importe, double Alic);
    void MuestraImporte(const std::string& Importe, ui::StatusBar* StatB = nullptr, ui::Label* LblBlack = nullptr);
    vbrt::Currency ImportePorcentajeDto(vbrt::Currency Importe, double PorcDto);
    vbrt::Currency ImporteMenosPorcDto(vbrt::Currency Importe, double PorcDto);

private:
    friend struct clsTotalesAjustes;  // lets tests read the settings an instance took

    // ---- settings read at creation
    int16_t mClasePrecioOferta = 0;
    bool mUsaMultiplesDescuentosCompras = false;
    bool mClase2ConIVA = false;
    bool mPreciosFinales = false;
    bool mMaestroArticuloConIVA = false;
    bool mCompraSoloLoDeLista = false;
    bool mCompraImporteListaBruto = false;

    std::unique_ptr<FrmMvVentasTotales> frm_;
    SumasTotales sumas_;

    // ---- totalling stages
    struct Totalizacion;
    void pasadaTareas(Totalizacion& t, ui::MSFlexGrid& g);
    void pasadaArticulos(Totalizacion& t, ui::MSFlexGrid& g);
    void pasadaOtrosConceptos(Totalizacion& t, ui::MSFlexGrid& g);
    void percepciones(Totalizacion& t);
    void guardaTotales(const SumasTotales& s);
    void entregaAlFormulario(Totalizacion& t, const std::string& CondivaCliente);
    void leeFormulario(int16_t decimalesLetra);
};

// Whether the running program plays a role of the suite: the executable names
// of the INI file's "Suite" section key "Programa" + role (several separated
// by commas), compared without regard to case, ".exe" optional. A role with no
// program set is played by none.
bool EsProgramaDelRol(const std::string& rol);
