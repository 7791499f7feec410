// The totals tab brought up to date: supplier cascaded discounts, discounts by
// kind of line, the general discount, the nets (with the advance already
// invoiced deducted), the VAT amounts that follow their rates, and the total
// as the sum of the displayed figures. Also the dialog's activation and keys.
#include <string>

#include "platform/runtime/text.h"
#include "startup/ModGlobal_config.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/totales_texto.h"

using vbrt::Currency;
using namespace totales;

namespace {

// Recomputes the totals tab from the entered partial and nets, the subtotals by kind and the
// public percentages. Each figure is written to its box and its public variable, and the displayed
// boxes are then summed into the total. Any active discount, the advance or a manual total raises
// the mRecalculaIVA flags, which let the VAT step recompute its amount and are cleared at the end.
// Form_KeyDown maps F5, Esc, F2 and Shift+Enter to lookup, cancel, accept and tab cycling;
// activation may press F2 itself.
constexpr uint32_t kAmarillo = 0x0000FFFFu;

// Subtracts a percentage of `base` from `valor` unless the percentage or the
// value is already 0.
void resta(Currency& valor, Currency base, double porc) {
    // The percentage is taken of base, not of valor: with porcentaje(500, 10) giving 50, valor 800
    // becomes 750.
    if (porc == 0 || valor == Currency()) return;
    valor -= porcentaje(base, porc);
}

// Deducts what is left of the advance from a net.
void deduceAnticipo(Currency& neto, Currency& anticipo) {
    // The advance is shared between nets: neto 300 against anticipo 500 leaves neto 0 and 200 of
    // advance for the next net.
    if (neto == Currency() || anticipo == Currency()) return;
    if (neto >= anticipo) {
        neto -= anticipo;
        anticipo = Currency();
    } else {
        anticipo -= neto;
        neto = Currency();
    }
}

}  // namespace

Currency FrmMvVentasTotales::ImportePorcentajeDto(const Currency& Importe, const double& PorcDto) {
    if (PorcDto == 0 || Importe == Currency()) return Currency();
    return porcentaje(Importe, PorcDto);
}

Currency FrmMvVentasTotales::ImporteMenosPorcDto(const Currency& Importe, const double& PorcDto) {
    if (PorcDto == 0 || Importe == Currency()) return Importe;
    return Importe - porcentaje(Importe, PorcDto);
}

void FrmMvVentasTotales::CalcularTotales(bool CalcularIVA, bool ReCalcularNeto) {
    // This is a local copy, so pImporteFCAnticipo keeps its value; what the taxed net does not
    // absorb is deducted from the untaxed net.
    Currency A = pImporteFCAnticipo;
    auto todas = [this] { mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = mRecalculaIVA3 = true; };

    mUsaMultiplesDescuentos = vbrt::equalsText(vbrt::trim(ModGlobal::Cfg("UsaMultiplesDescuentosCompras")), "SI");

    // Supplier cascaded discounts: each applies to what the previous ones left.
    if (pEsProveedores && mUsaMultiplesDescuentos) {
        // These three flags are raised whenever this branch runs; the fourth is raised only when
        // some percentage is above zero.
        mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = true;
        const double porc[5] = {PorcMDescuento1, PorcMDescuento2, PorcMDescuento3, PorcMDescuento4,
                                PorcMDescuento5};
        Currency* imp[5] = {&ImpMDescuento1, &ImpMDescuento2, &ImpMDescuento3, &ImpMDescuento4, &ImpMDescuento5};
        for (int k = 0; k < 5; ++k) campo("PorcMDescuento" + std::to_string(k + 1)).setText(vbrt::cstr(porc[k]));
        pParcial = mParcialIngresado;
        pNetoGravado = mNetoGravadoIngresado;
        pNetoGravado2 = mNetoGravado2Ingresado;
        pNetoGravado3 = mNetoGravado3Ingresado;
        pNetoNoGravado = mNetoNoGravadoIngresado;
        Currency descontado;
        double suma = 0;
        // Each percentage applies to what is left: a partial of 1000 at 10 then 5 gives 100, then
        // 45 of the remaining 900, leaving 855. Each ImpMDescuento box shows the partial remaining
        // after its step.
        for (int k = 0; k < 5; ++k) {
            *imp[k] = redondeado(ImportePorcentajeDto(pParcial, porc[k]));
            descontado += *imp[k];
            pParcial = mParcialIngresado - descontado;
            campo("ImpMDescuento" + std::to_string(k + 1)).setText(plano(pParcial));
            pNetoGravado = ImporteMenosPorcDto(pNetoGravado, porc[k]);
            pNetoNoGravado = ImporteMenosPorcDto(pNetoNoGravado, porc[k]);
            suma += porc[k];
        }
        lblTotalDescontado.setCaption(plano(descontado));
        if (suma > 0) todas();
    }

    // Discounts by kind of line.
    pParcial = mParcialIngresado;
    // Each kind is discounted on its own subtotal: services of 200 at 10 take 20 off the partial.
    pImporteDescuento1 = porcentaje(mSubServicios, pDescuento1);
    pImporteDescuento2 = porcentaje(mSubArticulos, pDescuento2);
    pImporteDescuento3 = porcentaje(mSubOtrosConceptos, pDescuento3);
    pParcial -= pImporteDescuento1;
    pParcial -= pImporteDescuento2;
    pParcial -= pImporteDescuento3;
    // With a differential rate, the VAT is rebuilt from the three VAT amounts by kind, each less
    // its own discount; the general discount comes off later, for customers only.
    if (pTieneTasaIVADiferencial)
        pImporteIVA = ImporteMenosPorcDto(pImporteIvaServicios, pDescuento1) +
                      ImporteMenosPorcDto(pImporteIvaInsumos, pDescuento2) +
                      ImporteMenosPorcDto(pImporteIvaOtrosC, pDescuento3);
    if (pDescuento1 != 0 || pDescuento2 != 0 || pDescuento3 != 0 || pTotalManual) todas();

    campo("Parcial").setText(monto(pParcial));
    campo("PorcentDescuento").setText(monto(Currency::fromDouble(pDescuento)));

    // General discount.
    pImporteDescuento = porcentaje(pParcial, pDescuento);
    // An advance also forces the VAT amounts to follow their rates.
    if (pDescuento != 0 || pImporteFCAnticipo > Currency()) todas();

    campo("ImpDescuento").setText(monto(pImporteDescuento));
    campo("PorcentDescuento1").setText(monto(Currency::fromDouble(pDescuento1)));
    campo("PorcentDescuento2").setText(monto(Currency::fromDouble(pDescuento2)));
    campo("PorcentDescuento3").setText(monto(Currency::fromDouble(pDescuento3)));
    campo("ImpDescuento1").setText(monto(pImporteDescuento1));
    campo("ImpDescuento2").setText(monto(pImporteDescuento2));
    campo("ImpDescuento3").setText(monto(pImporteDescuento3));
    // This figure is only shown; pSubtotal is read back from this box on acceptance.
    campo("SubTOTAL").setText(monto(pParcial - pImporteDescuento - pImporteFCAnticipo));

    // Net taxed, worked out again from the discounts and the advance.
    Currency G = pNetoGravado, G1 = pNetoGravado1, G2 = pNetoGravado2, G3 = pNetoGravado3;
    // Skipped with a manual total or without ReCalcularNeto; G then stays as given, and the whole
    // advance falls on the untaxed net.
    if (!pTotalManual && ReCalcularNeto) {
        resta(G, pNetoGravadoServicios, pDescuento1);
        resta(G, pNetoGravadoInsumos, pDescuento2);
        resta(G, pNetoGravadoOtrosC, pDescuento3);
        // Here every discount is a share of the starting net, not cascaded: G1 of 1000 with 10 and
        // 5 becomes 850, before the general discount comes off that result.
        for (auto [g, base] : {std::pair<Currency*, Currency>{&G1, pNetoGravado1}, {&G2, pNetoGravado2},
                               {&G3, pNetoGravado3}}) {
            resta(*g, base, pDescuento1);
            resta(*g, base, pDescuento2);
            resta(*g, base, pDescuento3);
        }
        G -= porcentaje(G, pDescuento);
        for (Currency* g : {&G1, &G2, &G3})
            if (*g != Currency()) *g -= porcentaje(*g, pDescuento);
        deduceAnticipo(G, A);
    }
    campo("NetoGravado").setText(monto(G));

    // Net untaxed, at every run.
    Currency N = pNetoNoGravado;
    resta(N, pNetoNOGravadoServicios, pDescuento1);
    resta(N, pNetoNOGravadoInsumos, pDescuento2);
    resta(N, pNetoNOGravadoOtrosC, pDescuento3);
    N -= porcentaje(N, pDescuento);
    deduceAnticipo(N, A);
    campo("NetoNoGravado").setText(monto(N));

    if (pTieneTasaIVADiferencial && !pEsProveedores) pImporteIVA -= porcentaje(pImporteIVA, pDescuento);

    // The VAT amounts that follow their rates.
    const bool ivaPropio = !pTieneTasaIVADiferencial && !pEsProveedores;
    // Runs only when its flag is raised and either the dialog's own VAT applies (no differential
    // rate, not a supplier) or CalcularIVA is set. The new amount also becomes the box's previous
    // value.
    auto pasoIVA = [&](bool flag, const std::string& alic, Currency neto, Currency& importe, const char* campoImp) {
        if (!flag || !(ivaPropio || CalcularIVA)) return;
        importe = ivaDe(alic, neto);
        mValorAnterior[slotAnterior(campoImp)] = plano(importe);
    };
    campo("AlicIVA").setText(monto(moneda(pAlicIVA)));
    // The base is G1 when positive, otherwise G. The second and third rates use their own net when
    // it is non-zero, and the surcharge rate always uses G.
    pasoIVA(mRecalculaIVA, pAlicIVA, G1 > Currency() ? G1 : G, pImporteIVA, "ImporteIVA");
    campo("ImporteIVA").setText(monto(pImporteIVA));
    campo("AlicIVARec").setText(pAlicIVARec);
    pasoIVA(mRecalculaIVARec, pAlicIVARec, G, pImporteIVARec, "ImpIVARec");
    campo("ImpIVARec").setText(monto(pImporteIVARec));
    campo("AlicIVA2").setText(pAlicIVA2);
    pasoIVA(mRecalculaIVA2, pAlicIVA2, G2 != Currency() ? G2 : G, pImporteIVA2, "ImpIVA2");
    campo("ImpIVA2").setText(monto(pImporteIVA2));
    campo("AlicIVA3").setText(pAlicIVA3);
    pasoIVA(mRecalculaIVA3, pAlicIVA3, G3 != Currency() ? G3 : G, pImporteIVA3, "ImpIVA3");
    campo("ImpIVA3").setText(monto(pImporteIVA3));

    campo("PercepIVA").setText(monto(pPercepcionIVA));
    campo("PercepIB").setText(monto(pPercepcionIBrutos));
    campo("ImpuestoInt").setText(monto(pImpuestoInterno));
    campo("ITC").setText(monto(pimpuestoITC));
    campo("SubServicios").setText(monto(pServiciosSinIVA));
    campo("SubArticulos").setText(monto(pRepuestosSinIVA));
    campo("SubOtrosConceptos").setText(monto(pOtrosSinIVA));

    // The total is the sum of the figures as displayed.
    Currency total;
    // Summing the box texts makes the total match the displayed, formatted figures; the debits box
    // takes the same figure.
    for (const char* c : {"NetoGravado", "NetoNoGravado", "ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpIVA3",
                          "ImpuestoInt", "ITC", "PercepIVA", "PercepIB"})
        total += moneda(campo(c).Text());
    pTotal = total;
    campo("Total").setText(monto(pTotal));
    TxtTot_Debitos.setText(monto(pTotal));

    // Cleared so a later run recomputes VAT only if something raises a flag again.
    mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = mRecalculaIVA3 = false;

    // Label 2 is changed only when there is an advance; nothing here sets it back.
    if (pImporteFCAnticipo > Currency()) {
        auto& l = lblTotales(2);
        l.setForeColor(kAmarillo);
        l.setFontSize(9);
        l.setFontItalic(false);
        l.setCaption("(Incluye Anticipo: " + monto(pImporteFCAnticipo) + ")  SUBTOTAL: ");
    }
}

void FrmMvVentasTotales::Form_Activate() {
    if (pTotalManual) campo("SubArticulos").SetFocus();
    // With gAceptaAutomatico, the dialog presses F2 for itself and accepts as soon as it shows.
    if (ModGlobal::gAceptaAutomatico) {
        int key = 113;
        Form_KeyDown(key, 0);
    }
}

void FrmMvVentasTotales::Form_KeyDown(int& KeyCode, int Shift) {
    // A failing action is passed over and the next test runs.
    auto intenta = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const vbrt::Error&) {
        }
    };
    if (KeyCode == 116) intenta([this] { cmdConsultar(); });
    if (KeyCode == 27) intenta([this] { CmdCancelar_Click(); });
    if (KeyCode == 113) intenta([this] { CmdAceptar_Click(); });
    // Shift must be exactly 1, plain Shift. The tab wraps from the last one to 0, and KeyCode is
    // zeroed for the caller.
    if (KeyCode == 13 && Shift == 1) {
        intenta([this] {
            if (SSTab1.Tab() < SSTab1.Tabs() - 1)
                SSTab1.setTab(SSTab1.Tab() + 1);
            else
                SSTab1.setTab(0);
        });
        KeyCode = 0;
    }
}
