#pragma once
// FrmMvVentasTotales: the modal totals and payment dialog of a voucher,
// titled "Totales". Tab 0 shows the totals (the control array txtFields, 38
// boxes found by their data-field names, case-blind); tab 1 holds the
// payment-method grid and the payment totals. The calculator clsTotales fills
// the public variables, shows the dialog and reads them back.
//
// This file declares the dialog's controls, public variables, operations and
// private state. Its design (captions, positions, tab order) is in
// FrmMvVentasTotales.cpp; its behaviour is split by concern: loading and the
// tab handler (_carga), the recomputation and keys (_calculo), the field
// checks (_validacion), moving through the boxes (_campos), acceptance and
// cancel (_aceptar), the payment tab (_pagos) and the numbering operations
// (_numeracion). The dialog can be loaded and shown headless.
#include <array>
#include <cstdint>
#include <string>

#include "platform/runtime/numbers.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/frame.h"
#include "platform/ui/grid.h"
#include "platform/ui/sstab.h"
#include "platform/ui/textbox.h"
#include "platform/runtime/variant.h"

class FrmMvVentasTotales : public ui::Form {
public:
    FrmMvVentasTotales();

    // ---- public variables (in: set by the calculator; out: read back by it)
    bool pNoHabilitarMediosDePago = false;
    bool pEsProveedores = false;
    bool pEsFacturaContado = false;
    vbrt::Currency pParcial;
    vbrt::Currency pTotalCobrarComanda;
    vbrt::Currency pCotizacion;
    std::string TcCtrol;
    double pDescuento = 0, pDescuento1 = 0, pDescuento2 = 0, pDescuento3 = 0;
    vbrt::Currency pImporteFCAnticipo;
    vbrt::Currency pImporteDescuento, pImporteDescuento1, pImporteDescuento2, pImporteDescuento3;
    vbrt::Currency pSubtotal;
    std::string pAlicIVA, pAlicIVARec;
    std::string pAlicIVA1;  // used nowhere
    std::string pAlicIVA2, pAlicIVA3;
    vbrt::Currency pImporteIVA, pImporteIVARec, pImporteIVA2, pImporteIVA3;
    vbrt::Currency pPercepcionIVA, pPercepcionIBrutos;
    vbrt::Currency pImpuestoInterno, pimpuestoITC;
    vbrt::Currency pNetoGravado, pNetoGravado1, pNetoGravado2, pNetoGravado3;
    vbrt::Currency pNetoNoGravado;
    vbrt::Currency pTotal;
    std::string pCondicionIVA;  // "2" and "6" carry the VAT surcharge
    bool pAcepto = false;
    vbrt::Currency pServiciosSinIVA, pRepuestosSinIVA, pOtrosSinIVA;
    bool pCargoMediosDePago = false;
    bool pImprimirRecibo = false;
    double PorcMDescuento1 = 0, PorcMDescuento2 = 0, PorcMDescuento3 = 0, PorcMDescuento4 = 0,
           PorcMDescuento5 = 0;
    vbrt::Currency ImpMDescuento1, ImpMDescuento2, ImpMDescuento3, ImpMDescuento4, ImpMDescuento5;
    // The first three and the last are not written by the dialog itself.
    vbrt::Currency mTotalDebitos, mTotalCobrado, mTotalCreditos, mTotalDescuentos;
    vbrt::Currency mTotalRetGan, mTotalRetIB, mTotalRetIVA;
    vbrt::Currency mTotalAnticipo;
    vbrt::Currency pImporteIvaServicios, pImporteIvaInsumos, pImporteIvaOtrosC;
    vbrt::Currency pNetoGravadoServicios, pNetoGravadoInsumos, pNetoGravadoOtrosC;
    vbrt::Currency pNetoNOGravadoServicios, pNetoNOGravadoInsumos, pNetoNOGravadoOtrosC;
    std::string pFechaCpte;
    bool pTotalManual = false;
    bool pTieneTasaIVADiferencial = false;
    bool YaPaso = false;
    std::string MpNombreEfectivo, MpNombreTarjeta;

    // ---- the two tabs
    ui::SSTab SSTab1{this, "SSTab1"};

    // ---- tab 0: totals
    ui::Frame FrameTot{this, "FrameTot"};
    ui::ControlArray<ui::TextBox> txtFields{this, "txtFields"};
    ui::ControlArray<ui::Label> lblTotales{this, "lblTotales"};
    ui::Label lbldescServicios{this, "lbldescServicios"};
    ui::Label lbldescArticulos{this, "lbldescArticulos"};
    ui::Label LblOtrosConceptos{this, "LblOtrosConceptos"};
    ui::ControlArray<ui::Label> lblPorcDto{this, "lblPorcDto"};
    ui::CheckBox ChkDtoParcial{this, "ChkDtoParcial"};
    ui::Frame Frame1{this, "Frame1"};
    ui::Label Label1{this, "Label1"};
    ui::Label Label3{this, "Label3"};
    ui::Label lblTotalDescontado{this, "lblTotalDescontado"};
    ui::Label lblLineaDtos{this, "lblLineaDtos"};
    ui::CheckBox ChkNoPasarACosto{this, "ChkNoPasarACosto"};

    // ---- tab 1: payment methods
    ui::Label Label2{this, "Label2"};
    ui::MSFlexGrid MSFlexGrid2{this, "MSFlexGrid2"};
    ui::TextBox txtEdit2{this, "txtEdit2"};
    ui::Frame FrmTotales{this, "FrmTotales"};
    ui::TextBox TxtTot_Debitos{this, "TxtTot_Debitos"};
    ui::TextBox TxtTot_Cobrado{this, "TxtTot_Cobrado"};
    ui::TextBox TxtTot_Creditos{this, "TxtTot_Creditos"};
    ui::TextBox TxtTot_Descuentos{this, "TxtTot_Descuentos"};
    ui::TextBox TxtAnticipo{this, "TxtAnticipo"};
    ui::TextBox TxtImporteRecargo{this, "TxtImporteRecargo"};
    ui::ControlArray<ui::Label> lblTot{this, "lblTot"};  // the captions of the six boxes
    ui::CheckBox ChkImprimeCobranza{this, "ChkImprimeCobranza"};
    ui::CommandButton CmdConsulta{this, "CmdConsulta"};
    ui::Frame Frame2{this, "Frame2"};  // hidden; no code uses its boxes
    ui::TextBox TxtTot_RetGan2{this, "TxtTot_RetGan2"};
    ui::TextBox TxtTot_RetIB2{this, "TxtTot_RetIB2"};
    ui::TextBox TxtTot_RetIVA2{this, "TxtTot_RetIVA2"};
    ui::ControlArray<ui::Label> lblRet{this, "lblRet"};

    // ---- buttons (made last: they lie over the tabs)
    ui::Frame FrmBtn{this, "FrmBtn"};
    ui::CommandButton CmdAceptar{this, "CmdAceptar"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};

    // The 38 totals boxes: index, data field and tab index, as designed.
    struct CampoTotales {
        int indice;
        const char* campo;
        int tabIndex;
    };
    static const std::array<CampoTotales, 38>& CamposTotales();

    // ---- recomputation of the totals tab and the dialog's keys
    void CalcularTotales(bool CalcularIVA = false, bool ReCalcularNeto = false);
    vbrt::Currency ImportePorcentajeDto(const vbrt::Currency& Importe, const double& PorcDto);
    vbrt::Currency ImporteMenosPorcDto(const vbrt::Currency& Importe, const double& PorcDto);
    void Form_Activate();
    void Form_KeyDown(int& KeyCode, int Shift);

    // ---- loading and tab switching
    void Form_Load();
    void SSTab1_Click(int PreviousTab);

    // ---- field checks (totals fields and payment cells)
    void CampoValida(ui::TextBox& Texto);
    // Whether the last check refused its field.
    bool ErrorCampo() const { return mErrorCampo; }

    // ---- field entry and navigation on the totals tab
    void txtFields_GotFocus(int Index);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFields_LostFocus(int Index);
    void txtFields_Validate(int Index, bool& Cancel);
    void txtFields_KeyPress(int Index, int& KeyAscii);
    void Resalta(int16_t lIndex, bool Resaltado);
    // Whether the account is a fixed asset, with its two depreciation accounts.
    bool EsBiendeUso(const std::string& QueCuenta, std::string* CDAcum = nullptr, std::string* CdEjer = nullptr);

    // ---- acceptance and cancel
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void Aceptar();
    bool DatosValidos();
    void CargarValores();

    // ---- numbering and accounting operations
    void AsignarNumeroComprobante();
    std::string FNTC();
    void BlanqueaFila(ui::MSFlexGrid& MsFlexGrid, int32_t Fila, int32_t Desde = 0);
    std::string ObtieneEQCpteCont(const std::string& TC);
    std::string ObtieneTipoRegCont();
    std::string NumerarEnBaseA(std::string TC);

    // ---- payment tab
    void InicializaGrids();
    void TextPropiedades(ui::Control& Texto, int32_t Columna);
    void MediosPagoDefault();
    bool PagoCpteMPDuplicado(const std::string& Tco, const std::string& Banco, const std::string& Cheque,
                             int16_t& Enfila);
    void PintarImportes();
    void MSFlexGrid2_EnterCell();
    void txtEdit2_LostFocus();
    void ObtieneTotales();
    void Tot_Retenciones();
    void PagoCpteMPVaciaLinea(const vbrt::Variant& Enfila);
    bool CargoMediosDePago();

    // ---- payment grid editing (cells open by row kind, keys move by column)
    void MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii);
    void EditKeyCode(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyCode, int Shift);
    void MsflexKey(ui::MSFlexGrid& MsFlexGrid, int& KeyCode);
    void MSFlexGrid2_KeyDown(int& KeyCode, int Shift);
    void MSFlexGrid2_KeyPress(int& KeyAscii);
    void MSFlexGrid2_DblClick();
    void MSFlexGrid2_LeaveCell();
    void MSFlexGrid2_GotFocus();
    void txtEdit2_GotFocus();
    void txtEdit2_KeyPress(int& KeyAscii);
    void txtEdit2_KeyDown(int& KeyCode, int Shift);

    // ---- cheques from the portfolio, the F5 lookup, card instalments
    void cmdConsultar();
    void AgregaCheque(const std::string& CodBanco, const std::string& NroCheque);
    void VerCuotas(const std::string& pCuenta, int16_t& Cuotas, vbrt::Currency& ImporteTJT,
                   vbrt::Currency& ImporteRecargoTJT, bool& HayRecargos);

protected:
    void design() override;

private:
    friend struct FrmMvVentasTotalesEstado;  // lets tests read the private state

    // Sizes the dialog's client area and its tab control to one width, twips.
    void anchoCliente(int twips);

    // ---- private state (a new form's values: 0, False, empty)
    int16_t mCampoActual = 0;
    bool mErrorCampo = false;
    bool mAceptando = false;
    bool mRecalculaIVA = false, mRecalculaIVARec = false, mRecalculaIVA2 = false, mRecalculaIVA3 = false;
    std::array<std::string, 15> mValorAnterior;
    vbrt::Currency mParcialIngresado;
    vbrt::Currency mNetoGravadoIngresado, mNetoGravado2Ingresado, mNetoGravado3Ingresado, mNetoNoGravadoIngresado;
    vbrt::Currency mSubServicios, mSubArticulos, mSubOtrosConceptos;
    bool mUsaMultiplesDescuentos = false;
    int16_t mIntentosSinPago = 0;
    std::string mMedioDePagoContado;
    int16_t mCuotasTjt = 0;
    vbrt::Currency mImporteTjt, mRecargoTjt;

    ui::Control* mControlActivo = nullptr;

    void disenaTotales();
    void disenaMediosDePago();
    void conectaEventos();
    void conectaCampos();
    bool AlicuotasValidas();
    // The totals box with that data field (case-blind); error 9 when none.
    ui::TextBox& campo(const std::string& dataField);
    // The index of the totals box with that data field; -1 when none.
    int indiceCampo(const std::string& dataField);
    // The mValorAnterior slot of a data field; -1 when it has none.
    static int slotAnterior(const std::string& dataField);
    void validaTotales(const std::string& campo, const std::string& texto, ui::TextBox& Texto,
                       bool partesCambiaron, std::string& mensaje);
    void netoDesdeTotal();
    // The checks of the payment cells ("MP_..."); true when c names one.
    bool validaPago(const std::string& c, const std::string& texto, std::string& mensaje);
    // Row kinds of the payment grid by the account in column 0.
    bool filaEfectivoOTarjeta(int32_t fila);
    bool filaMoneda(int32_t fila);
    void siguienteFila(ui::MSFlexGrid& g);
};
