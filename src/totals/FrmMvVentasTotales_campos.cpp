// Moving through the totals boxes: entering colours the box, selects its text
// and highlights the label of its row; Enter (and every key that leaves a
// field) checks the box and moves on, with two fixed jumps; a total typed by
// hand gives the taxed net back; leaving restores the colours and checks the
// box again.
#include "data/DB_Dll.h"
#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "startup/ModGlobal_startup.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/totales_texto.h"

using vbrt::Currency;
using namespace totales;

namespace {

// Fixed colours for a box being left and for a row's label; entering a box uses the configured
// global colours instead, so only leaving returns to these.
constexpr uint32_t kBlanco = 0x00FFFFFFu, kAmarilloPalido = 0x00C0FFFFu, kNegro = 0, kAzul = 0x00FF0000u;

}  // namespace

// Records the box as mCampoActual first, paints it with the configured colours, has the library
// select its text, and lights the row's label through Resalta, which ignores boxes that have no
// label.
void FrmMvVentasTotales::txtFields_GotFocus(int Index) {
    mCampoActual = static_cast<int16_t>(Index);
    auto& t = txtFields(Index);
    t.setBackColor(static_cast<uint32_t>(ModGlobal::gColorFondo));
    t.setForeColor(static_cast<uint32_t>(ModGlobal::gColorLetra));
    Zentrax2::gControles().SeleccionaTexto(t, true);
    Resalta(static_cast<int16_t>(Index), true);
}

// Only keys the library counts as leaving a field act here. The box is checked first; when
// CampoValida leaves mErrorCampo set, the focus stays put. Otherwise an editable PercepIb jumps
// straight to TOTAL, TOTAL jumps to the accept button, and every other box takes the library's
// normal advance.
void FrmMvVentasTotales::txtFields_KeyDown(int Index, int& KeyCode, int /*Shift*/) {
    auto& controles = Zentrax2::gControles();
    if (!controles.EsTeclaDeAvance(KeyCode)) return;
    auto& t = txtFields(Index);
    CampoValida(t);
    const int total = indiceCampo("TOTAL");
    if (!mErrorCampo) {
        if (Index == indiceCampo("PercepIb") && !t.Locked())
            txtFields(total).SetFocus();
        else if (Index == total)
            CmdAceptar.SetFocus();
        else
            controles.AvanzaFoco(KeyCode, this);
    }
    // Sits outside the error check: leaving an unlocked TOTAL rewrites the taxed net even when the
    // check failed, while a locked TOTAL never does.
    if (Index == total && !t.Locked()) netoDesdeTotal();
}

// Works the taxed net back from the typed total by subtracting the eight other amounts read from
// their boxes. Example: TOTAL 121, ImporteIVA 21 and the rest 0 give NetoGravado 100.
void FrmMvVentasTotales::netoDesdeTotal() {
    Currency neto = moneda(campo("TOTAL").Text());
    for (const char* c : {"PercepIb", "PercepIVA", "ImpuestoInt", "ImpIVA3", "ImpIVA2", "ImpIVARec", "ImporteIVA",
                          "NetoNoGravado"})
        neto -= moneda(campo(c).Text());
    // Amounts larger than the total would give a negative net, so it is floored: TOTAL 100 with
    // ImporteIVA 121 writes 0.
    if (neto < Currency()) neto = Currency();
    campo("NetoGravado").setText(monto(neto));
}

void FrmMvVentasTotales::txtFields_LostFocus(int Index) {
    auto& t = txtFields(Index);
    // Boxes 14, 15, 16 and TOTAL return to pale yellow and every other box to white; the text goes
    // black in all of them.
    const bool amarillo = Index == 14 || Index == 15 || Index == 16 || Index == indiceCampo("TOTAL");
    t.setBackColor(amarillo ? kAmarilloPalido : kBlanco);
    t.setForeColor(kNegro);
    Resalta(static_cast<int16_t>(Index), false);
}

// Runs the same check as the Enter path; Cancel is never set, so this handler never holds the
// focus in the box.
void FrmMvVentasTotales::txtFields_Validate(int Index, bool& /*Cancel*/) { CampoValida(txtFields(Index)); }

// Bolds and colours the label of a box's row, or restores it when Resaltado is false. Boxes
// outside the switch leave at once, and nothing happens while mAceptando is set. Several boxes
// share one label: 14, 29 and 32 all light lbldescServicios.
void FrmMvVentasTotales::Resalta(int16_t lIndex, bool Resaltado) {
    if (mAceptando) return;
    ui::Label* etiqueta = nullptr;
    int grupo = 0;  // 1 supplier nets, 2 partial re-read
    switch (lIndex) {
        case 0: etiqueta = &lblTotales(0); break;
        case 4: etiqueta = &lblTotales(3); break;
        case 6: etiqueta = &lblTotales(4); break;
        case 7: etiqueta = &lblTotales(5); break;
        case 8: etiqueta = &lblTotales(6); break;
        case 9: etiqueta = &lblTotales(7); break;
        case 10: etiqueta = &lblTotales(8); grupo = 1; break;
        case 11: etiqueta = &lblTotales(9); grupo = 1; break;
        case 13: etiqueta = &lblTotales(1); break;
        case 14: case 29: case 32: etiqueta = &lbldescServicios; grupo = 2; break;
        case 15: case 30: case 33: etiqueta = &lbldescArticulos; grupo = 2; break;
        case 16: case 31: case 34: etiqueta = &LblOtrosConceptos; grupo = 2; break;
        case 28: etiqueta = &lblTotales(21); break;
        case 36: etiqueta = &lblTotales(2); break;
        default: return;
    }
    etiqueta->setFontBold(Resaltado);
    etiqueta->setForeColor(Resaltado ? kAzul : kNegro);
    // For suppliers, entering and leaving box 10 or 11 both copy its value into the public net and
    // its Ingresado copy, keeping the two equal to the box.
    if (grupo == 1 && pEsProveedores) {
        const Currency v = moneda(txtFields(lIndex).Text());
        if (lIndex == 10) {
            pNetoGravado = v;
            mNetoGravadoIngresado = v;
        } else {
            pNetoNoGravado = v;
            mNetoNoGravadoIngresado = v;
        }
    }
    // With a hand-typed total, each visit to a subtotal box unlocks TOTAL, rereads the three
    // discount percentages and three subtotals, rebuilds Parcial as their sum (50 + 30 + 20 gives
    // 100), writes Parcial and NetoGravado back and recomputes.
    if (grupo == 2 && pTotalManual) {
        campo("TOTAL").setLocked(false);
        pDescuento1 = moneda(campo("PorcentDescuento1").Text()).toDouble();
        pDescuento2 = moneda(campo("PorcentDescuento2").Text()).toDouble();
        pDescuento3 = moneda(campo("PorcentDescuento3").Text()).toDouble();
        mSubServicios = moneda(campo("SubServicios").Text());
        mSubArticulos = moneda(campo("SubArticulos").Text());
        mSubOtrosConceptos = moneda(campo("SubOtrosConceptos").Text());
        pParcial = mSubServicios + mSubArticulos + mSubOtrosConceptos;
        mParcialIngresado = pParcial;
        campo("Parcial").setText(plano(pParcial));
        campo("NetoGravado").setText(plano(pNetoGravado));
        CalcularTotales(false, false);
    }
}

// Tells whether an account is marked BIENES in MA_CUENTAS and, through the optional outputs,
// returns its two depreciation codes. Null characters are stripped and spaces trimmed first; with
// no matching row the result is false and both outputs are emptied.
bool FrmMvVentasTotales::EsBiendeUso(const std::string& QueCuenta, std::string* CDAcum, std::string* CdEjer) {
    auto& util = Zentrax2::gUtil();
    bool resultado = false;
    std::string cuenta;
    ado::RecordsetPtr rs;
    bool hayFila = false;
    vbrt::runSteps(
        {
            [&] { cuenta = vbrt::trim(util.QuitaCaracteres(QueCuenta, std::string(1, '\0'))); },
            [&] {
                gDB().AbrirRecordset("SELECT BIENES, Codigo_Deprec_Acumulada, Codigo_Deprec_Ejercicio FROM MA_CUENTAS "
                                     "WHERE CODIGO =" + vbrt::cstr(gDB().SQLValue(cuenta)),
                                     rs, gDB().gCnn, 0, 1, -1, true);
                hayFila = rs && !rs->Eof();
                if (!hayFila) {
                    if (CDAcum) CDAcum->clear();
                    if (CdEjer) CdEjer->clear();
                }
            },
            [&] {
                if (!hayFila) return;
                resultado = vbrt::cbool(rs->Fields("BIENES").Value());
                if (CDAcum) *CDAcum = vbrt::cstr(util.ValorCampo(rs->Fields("Codigo_Deprec_Acumulada").Value()));
                if (CdEjer) *CdEjer = vbrt::cstr(util.ValorCampo(rs->Fields("Codigo_Deprec_Ejercicio").Value()));
            },
        },
        informe("UsaBienesDeUso"));
    return resultado;
}
