// The field check of the totals dialog: one procedure for the totals boxes
// and the payment cells, recognising the field by its data field. A refusal
// shows one critical message and leaves mErrorCampo set; a run-time error
// goes to the central error report. The payment cells ("MP_...") are checked
// in _pagos_validacion.
#include <array>
#include <string>

#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "startup/ModGlobal_config.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/totales_texto.h"

using vbrt::Currency;
using namespace totales;

namespace {

// The fields whose last text the dialog keeps, in the order of mValorAnterior.
constexpr std::array<const char*, 15> kAnteriores = {
    "PorcentDescuento", "PorcentDescuento1", "PorcentDescuento2", "PorcentDescuento3", "AlicIva",
    "ImporteIVA",       "ImpIVARec",         "ImpIVA2",           "ImpIVA3",           "ImpuestoInt",
    "PercepIVA",        "PercepIb",          "AlicIvaRec",        "AlicIVA2",          "AlicIVA3"};

bool es(const std::string& a, const char* b) { return vbrt::equalsText(a, b); }

}  // namespace

// Position of the field in kAnteriores, which is also its slot in mValorAnterior; -1 when the
// field is not kept.
int FrmMvVentasTotales::slotAnterior(const std::string& dataField) {
    for (size_t i = 0; i < kAnteriores.size(); ++i)
        if (es(dataField, kAnteriores[i])) return static_cast<int>(i);
    return -1;
}

// -1 when no control in txtFields carries that data field.
int FrmMvVentasTotales::indiceCampo(const std::string& dataField) {
    int indice = -1;
    Zentrax2::gControles().FieldIndex(dataField, txtFields, indice);
    return indice;
}

// An unknown data field raises SubscriptOutOfRange instead of returning a control. Inside runSteps
// the error goes to the informe report.
ui::TextBox& FrmMvVentasTotales::campo(const std::string& dataField) {
    const int i = indiceCampo(dataField);
    if (i < 0) vbrt::raise(vbrt::err::SubscriptOutOfRange);
    return txtFields(i);
}

void FrmMvVentasTotales::CampoValida(ui::TextBox& Texto) {
    std::string mensaje, dataField, texto;
    bool partesCambiaron = false;
    vbrt::runSteps(
        {
            [&] {
                // True when taxed net plus untaxed net plus internal tax differs from the
                // subtotal. Example: 800 + 100 + 50 = 950 against 1000 gives true. Only then are
                // NetoGravado and NetoNoGravado taken from the boxes.
                partesCambiaron = moneda(campo("NetoGravado").Text()) + moneda(campo("NetoNoGravado").Text()) +
                                      moneda(campo("ImpuestoInt").Text()) !=
                                  moneda(campo("SubTotal").Text());
            },
            [&] {
                dataField = vbrt::trim(Texto.DataField());
                texto = vbrt::trim(Texto.Text());
                // The flag is cleared before each check, so it reflects only the last field
                // checked.
                mErrorCampo = false;
            },
            [&] { validaTotales(dataField, texto, Texto, partesCambiaron, mensaje); },
        },
        informe("CampoValida"));
    if (!mensaje.empty()) {
        mErrorCampo = true;
        ui::MsgBox(mensaje, ui::vbCritical, "Aviso al operador!!");
    }
}

void FrmMvVentasTotales::validaTotales(const std::string& c, const std::string& texto, ui::TextBox& Texto,
                                       bool partesCambiaron, std::string& mensaje) {
    auto& util = Zentrax2::gUtil();
    const Currency v = moneda(texto);
    // Read as the amounts are read: the shown figures carry thousands separators.
    const bool numerico = util.ValidaImporte(texto);
    const double tasa = util.TextoADoble(texto);
    // Recalculation is suppressed while accepting. The first flag is passed true only for the main
    // rate, the global discount and the PorcMDescuento fields.
    auto recalcula = [this](bool a, bool b) {
        if (!mAceptando) CalcularTotales(a, b);
    };
    // cambio compares the value with the last text kept for the field, and guarda keeps the new
    // text. Both are called only for fields listed in kAnteriores.
    auto cambio = [&](const std::string& f) { return v != moneda(mValorAnterior[slotAnterior(f)]); };
    auto guarda = [&](const std::string& f) { mValorAnterior[slotAnterior(f)] = texto; };
    auto formateada = [&] { return ModGlobal::FmtMoneda(vbrt::cstr(v), -1); };
    // Marks the main, surcharge and second rate for recomputation; the third rate is left alone.
    auto tres = [this] { mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = true; };
    const char* kTasa = "La Alicuota de Iva debe ser mayor a cero y menor o igual a 100";
    const char* kNumerico = "El Campo debe ser numerico";
    const char* kPorcentaje = "El Porcentaje debe ser >= 0 y <= 100";
    // The range is 0 to 100 inclusive.
    const bool fueraDeRango = tasa < 0 || tasa > 100;

    if (es(c, "AlicIva")) {
        if (fueraDeRango) return void(mensaje = kTasa);
        pAlicIVA = formateada();
        if (cambio(c)) {
            mRecalculaIVA = true;
            guarda(c);
            recalcula(true, false);
        }
    } else if (es(c, "AlicIvaRec")) {
        if (!numerico) return void(mensaje = "El campo debe ser numerico!!!");
        if (fueraDeRango) return void(mensaje = kTasa);
        pAlicIVARec = formateada();
        if (cambio(c)) {
            mRecalculaIVARec = true;
            guarda(c);
            recalcula(false, false);
        }
    } else if (es(c, "AlicIva2") || es(c, "AlicIva3")) {
        if (fueraDeRango) return void(mensaje = kTasa);
        const bool dos = es(c, "AlicIva2");
        if (cambio(c)) {
            (dos ? mRecalculaIVA2 : mRecalculaIVA3) = true;
            guarda(c);
            (dos ? pAlicIVA2 : pAlicIVA3) = formateada();
            recalcula(false, false);
        }
        if (!dos) pAlicIVA3 = formateada();
    } else if (es(c, "ImporteIVA") || es(c, "ImpIVARec") || es(c, "ImpIVA2") || es(c, "ImpIVA3") ||
               es(c, "ImpuestoInt")) {
        if (!numerico) return void(mensaje = "El campo debe ser numerico!!!");
        Currency& destino = es(c, "ImporteIVA")  ? pImporteIVA
                            : es(c, "ImpIVARec") ? pImporteIVARec
                            : es(c, "ImpIVA2")   ? pImporteIVA2
                            : es(c, "ImpIVA3")   ? pImporteIVA3
                                                 : pImpuestoInterno;
        destino = v;
        // Amounts are stored for both sides, but only the supplier side recalculates, and only on
        // a changed value.
        if (pEsProveedores && cambio(c)) recalcula(false, false);
    } else if (es(c, "TOTAL")) {
        if (!numerico) return void(mensaje = "Debe Ingresar un valor numérico.");
        // A negative total is refused only in an unlocked box.
        if (!Texto.Locked() && v < Currency()) return void(mensaje = "Debe ingresar un positivo.");
        Texto.setText(ModGlobal::FmtMoneda(texto, -1));
    } else if (es(c, "ImpDescuento")) {
        if (texto.empty()) return;
        if (!numerico) return void(mensaje = kNumerico);
        // An amount that formats the same as the current discount counts as unchanged and is
        // skipped.
        if (mAceptando || ModGlobal::FmtMoneda(texto, -1) == monto(pImporteDescuento)) return;
        // Turns the amount into a percentage of the partial (when ChkDtoParcial is checked) or the
        // total, then checks that percentage as if typed. Example: 150 of 1000 writes 15. A zero
        // base raises DivisionByZero.
        const Currency base = ChkDtoParcial.Value() == 1 ? moneda(campo("Parcial").Text()) : moneda(campo("TOTAL").Text());
        if (base == Currency()) vbrt::raise(vbrt::err::DivisionByZero);
        auto& porc = campo("PorcentDescuento");
        porc.setText(vbrt::cstr(Currency::fromDouble(v.toDouble() * 100.0 / base.toDouble())));
        CampoValida(porc);
    } else if (es(c, "PorcentDescuento")) {
        if (!numerico) return void(mensaje = kNumerico);
        if (fueraDeRango) return void(mensaje = kPorcentaje);
        // The rate and the three recompute flags are set before the maximum check, so a refused
        // discount keeps them.
        pDescuento = tasa;
        if (cambio(c)) {
            tres();
            guarda(c);
        }
        // The customer limit gMaxDto does not apply to exactly 100.
        if (!pEsProveedores && v > Currency() && v != Currency::fromWhole(100) && v > ModGlobal::gMaxDto)
            return void(mensaje = "No se puede ingresar un descuento mayor al " + vbrt::cstr(ModGlobal::gMaxDto) + " %");
        recalcula(true, true);
    } else if (es(c, "PorcentDescuento1") || es(c, "PorcentDescuento2") || es(c, "PorcentDescuento3")) {
        if (!numerico) return void(mensaje = kNumerico);
        if (fueraDeRango) return void(mensaje = kPorcentaje);
        // The field's last digit picks the base: 1 services, 2 articles, 3 other concepts. With a
        // zero base, a positive rate is refused and the box is reset to 0.
        const int k = c.back() - '0';
        const Currency base = k == 1 ? mSubServicios : k == 2 ? mSubArticulos : mSubOtrosConceptos;
        if (base == Currency() && tasa > 0) {
            Texto.setText(ModGlobal::FmtMoneda("0", -1));
            const char* tipo = k == 1 ? "Servicios" : k == 2 ? "Articulos" : "Otros Conceptos";
            return void(mensaje = std::string("No puede descontar ") + tipo + " porque el Importe es 0.00");
        }
        (k == 1 ? pDescuento1 : k == 2 ? pDescuento2 : pDescuento3) = tasa;
        if (cambio(c)) {
            tres();
            guarda(c);
        }
        recalcula(false, false);
    } else if (es(c, "NetoGravado")) {
        if (!numerico) return void(mensaje = kNumerico);
        // The net is taken only when the parts disagree with the subtotal and the box is unlocked.
        if (!partesCambiaron || Texto.Locked()) return;
        if (v != redondeado(pNetoGravado)) {
            tres();
            pNetoGravado = v;
            mNetoGravadoIngresado = v;
            mNetoGravado2Ingresado = pNetoGravado2;
            mNetoGravado3Ingresado = pNetoGravado3;
        }
        // Called directly, so unlike recalcula it also runs while accepting.
        CalcularTotales(false, false);
    } else if (es(c, "NetoNoGravado")) {
        if (!numerico) return void(mensaje = kNumerico);
        if (!partesCambiaron || Texto.Locked()) return;
        if (v != pNetoNoGravado) tres();
        pNetoNoGravado = v;
        mNetoNoGravadoIngresado = v;
        recalcula(false, false);
    } else if (es(c, "Parcial")) {
        if (!Texto.Enabled()) return;
        if (!numerico) return void(mensaje = kNumerico);
        if (v != pParcial) tres();
        pParcial = v;
        mParcialIngresado = v;
        recalcula(false, false);
    } else if (es(c, "PercepIVA") || es(c, "PercepIB")) {
        if (!numerico) return void(mensaje = kNumerico);
        if (es(c, "PercepIVA")) {
            pPercepcionIVA = v;
            // The perception also feeds the withholding total, until the next Tot_Retenciones run
            // replaces it from the grid.
            mTotalRetIVA = v;
        } else {
            pPercepcionIBrutos = v;
            mTotalRetIB = v;
        }
        if (pEsProveedores && cambio(c)) recalcula(false, false);
    } else if (validaPago(c, texto, mensaje)) {
        return;
    } else if (c.size() == 15 && vbrt::equalsText(c.substr(0, 14), "PorcMDescuento") && c[14] >= '1' &&
               c[14] <= '5') {
        if (!numerico) return void(mensaje = kNumerico);
        double* porc[5] = {&PorcMDescuento1, &PorcMDescuento2, &PorcMDescuento3, &PorcMDescuento4, &PorcMDescuento5};
        *porc[c[14] - '1'] = tasa;
        recalcula(true, false);
    } else if (es(c, "SubServicios") || es(c, "SubArticulos") || es(c, "SubOtrosConceptos")) {
        // The untaxed subtotals are taken from the boxes only on the supplier side.
        if (!pEsProveedores) return;
        (es(c, "SubServicios") ? pServiciosSinIVA : es(c, "SubArticulos") ? pRepuestosSinIVA : pOtrosSinIVA) = v;
    }
    // Any other data field is accepted as typed.
}
