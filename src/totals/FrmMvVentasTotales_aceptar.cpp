// How the totals dialog ends: acceptance validates every totals box and every
// payment row, refuses a taxed net without VAT rates, copies the displayed
// totals back, moves a card surcharge into the debits and, while no payment
// was entered, sends the operator to the payment tab (twice at most); cancel
// hides the dialog with nothing accepted. Also the totals boxes' key filter.
#include <memory>
#include <string>

#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "startup/ModGlobal_config.h"
#include "totals/FrmMvVentas.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/totales_texto.h"
#include "platform/ui/form.h"

using vbrt::Currency;
using namespace totales;

// Ends the totals dialog. CmdAceptar_Click checks the pending discount boxes and the VAT rates.
// Aceptar then refreshes the payment totals, validates every totals box and payment row, copies
// the boxes into the public variables, and either hides the dialog or moves to the payment tab.
// mIntentosSinPago counts those moves across calls.
void FrmMvVentas::AgregoRegargo(const Currency& /*cualquierimporte*/) {}

FrmMvVentas& gFrmMvVentas() {
    static std::unique_ptr<FrmMvVentas> f;
    return ui::heldForm(f);
}

void FrmMvVentasTotales::CmdAceptar_Click() {
    // Suppliers skip this. The discount amount is checked only when it holds focus, so an edit the
    // operator has not yet left is validated first.
    if (!pEsProveedores) {
        CampoValida(campo("PorcentDescuento"));
        if (mCampoActual == indiceCampo("ImpDescuento")) CampoValida(campo("ImpDescuento"));
    }
    mAceptando = true;
    if (AlicuotasValidas())
        Aceptar();
    else
        ui::MsgBox("Datos no válidos, no puede haber neto gravado sin alícuotas de iva", ui::vbInformation,
                   "Aviso al Usuario");
    // A refused acceptance must not leave the field checks working as during
    // an acceptance: the general discount would then escape its maximum.
    mAceptando = false;
}

// Returns false only when the four rates sum to zero, the taxed net does not, and the company VAT
// condition is neither 5 nor 7. Example: no rates, net 100 and condition 1 give false.
bool FrmMvVentasTotales::AlicuotasValidas() {
    const Currency tasas = moneda(campo("AlicIva").Text()) + moneda(campo("AlicIVARec").Text()) +
                           moneda(campo("AlicIVA2").Text()) + moneda(campo("AlicIVA3").Text());
    const Currency neto = moneda(campo("NetoGravado").Text());
    if (tasas == Currency() && neto != Currency())
        return ModGlobal::gCondIvaEmpresa == 5 || ModGlobal::gCondIvaEmpresa == 7;
    return true;
}

void FrmMvVentasTotales::Aceptar() {
    ObtieneTotales();
    // A refused field returns here with pAcepto untouched and the dialog still shown.
    if (!DatosValidos()) return;
    CargarValores();
    pImprimirRecibo = ChkImprimeCobranza.Value() == 1;
    pAcepto = true;
    mAceptando = false;
    pCargoMediosDePago = CargoMediosDePago();
    const Currency recargo = moneda(TxtImporteRecargo.Text());
    // Clearing the surcharge box keeps a later acceptance from adding it twice. Debits 1000 plus a
    // surcharge of 50 show 1050.
    if (pCargoMediosDePago && recargo > Currency()) {
        gFrmMvVentas().AgregoRegargo(recargo);
        TxtTot_Debitos.setText(vbrt::cstr(recargo + moneda(TxtTot_Debitos.Text())));
        TxtImporteRecargo.setText("");
    }
    // With the payment tab enabled, the first two such attempts switch to it and return with
    // pAcepto already true; the third hides the dialog.
    if (SSTab1.Tab() == 0 || !CargoMediosDePago()) {
        pImprimirRecibo = false;
        mTotalDescuentos = mTotalRetGan = mTotalRetIB = mTotalRetIVA = Currency();
        if (SSTab1.TabEnabled(1)) {
            SSTab1.setTab(1);
            ++mIntentosSinPago;
            if (mIntentosSinPago < 3) return;
        }
    }
    Hide();
}

bool FrmMvVentasTotales::DatosValidos() {
    // Cleared first so an earlier refusal cannot fail this pass; the loops stop at the first
    // refused field.
    mErrorCampo = false;
    for (int i = txtFields.LBound(); i <= txtFields.UBound(); ++i) {
        CampoValida(txtFields(i));
        if (mErrorCampo) return false;
    }
    for (int32_t fila = 1; fila < MSFlexGrid2.Rows(); ++fila) {
        MSFlexGrid2.setRow(fila);
        MSFlexGrid2.setCol(0);
        // Rows with no account are skipped. The others are checked through txtEdit2 in columns 0,
        // 5, 7 and 6, with TextPropiedades fitting the editor to each column.
        if (MSFlexGrid2.TextMatrix(fila, 0).empty()) continue;
        txtEdit2.setText(MSFlexGrid2.TextMatrix(fila, 0));
        TextPropiedades(txtEdit2, 0);
        CampoValida(txtEdit2);
        if (mErrorCampo) return false;
        TextPropiedades(txtEdit2, 5);
        txtEdit2.setText(MSFlexGrid2.TextMatrix(fila, 5));
        CampoValida(txtEdit2);
        if (mErrorCampo) return false;
        txtEdit2.setText(vbrt::cstr(moneda(MSFlexGrid2.TextMatrix(fila, 7))));
        TextPropiedades(txtEdit2, 7);
        CampoValida(txtEdit2);
        if (mErrorCampo) return false;
        txtEdit2.setText(MSFlexGrid2.TextMatrix(fila, 6));
        TextPropiedades(txtEdit2, 6);
        CampoValida(txtEdit2);
        if (mErrorCampo) return false;
    }
    return !mErrorCampo;
}

void FrmMvVentasTotales::CargarValores() {
    auto& util = Zentrax2::gUtil();
    auto m = [this](const char* c) { return moneda(campo(c).Text()); };
    auto numero = [&](const char* c) { return util.TextoADoble(campo(c).Text()); };
    pParcial = m("Parcial");
    pDescuento = numero("PorcentDescuento");
    pDescuento1 = numero("PorcentDescuento1");
    pDescuento2 = numero("PorcentDescuento2");
    pDescuento3 = numero("PorcentDescuento3");
    pImporteDescuento = m("ImpDescuento");
    pImporteDescuento1 = m("ImpDescuento1");
    pImporteDescuento2 = m("ImpDescuento2");
    pImporteDescuento3 = m("ImpDescuento3");
    pSubtotal = m("SubTOTAL");
    // The rate boxes are copied as raw text; the second and third rates and their VAT amounts are
    // not read back here.
    pAlicIVA = campo("AlicIva").Text();
    pAlicIVARec = campo("AlicIvaRec").Text();
    pImporteIVA = m("ImporteIVA");
    pImporteIVARec = m("ImpIVARec");
    pPercepcionIVA = m("PercepIVA");
    pPercepcionIBrutos = m("PercepIB");
    pImpuestoInterno = m("ImpuestoInt");
    pNetoGravado = m("NetoGravado");
    pNetoNoGravado = m("NetoNoGravado");
    pTotal = m("Total");
}

// The public amounts keep their last values, so the caller must go by pAcepto.
void FrmMvVentasTotales::CmdCancelar_Click() {
    mAceptando = false;
    pImprimirRecibo = false;
    pAcepto = false;
    Hide();
}

void FrmMvVentasTotales::txtFields_KeyPress(int Index, int& KeyAscii) {
    Zentrax2::gControles().FiltraNumeros(txtFields(Index), KeyAscii);
    // Enter is swallowed so it adds nothing to the box.
    if (KeyAscii == 13) KeyAscii = 0;
}
