// The end of a totalling: the sums go to the totals dialog (rounded by the
// voucher letter: four decimals for "B", the regional currency digits
// otherwise), the dialog is prepared (supplier cascaded discounts, the user's
// right to change discounts and rates, the hidden-totals mode), shown or
// worked without showing, and what the operator accepted is read back.
#include <string>

#include "data/DB_Dll.h"
#include "platform/components/formularios.h"
#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "platform/ui/form.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "startup/ModGlobal_startup.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/clsTotales.h"
#include "totals/clsTotales_detalle.h"
#include "totals/pasos.h"

using vbrt::Currency;

// Every step runs through t.paso; when the operator chooses to leave, the function returns at
// once, skipping every later step, including the read-back and the release of the dialog.
void clsTotales::entregaAlFormulario(Totalizacion& t, const std::string& /*CondivaCliente*/) {
    auto& util = Zentrax2::gUtil();
    const OpcionesTotalizar& o = t.o;
    const SumasTotales& s = t.s;
    const int16_t decimalesLetra = vbrt::equalsText(t.letra, "B") ? 4 : 0;
    // letra turns an amount into text with the letter's decimals and parses it back, so the dialog
    // receives a value rounded to what the voucher letter allows.
    auto letra = [&](Currency c) { return util.TextoAMoneda(ModGlobal::FmtMoneda(vbrt::cstr(c), decimalesLetra)); };
    auto letraD = [&](double d) { return util.TextoADoble(ModGlobal::FmtMoneda(vbrt::cstr(d), decimalesLetra)); };
    // config rounds the same way but to the configured decimals (-1), whatever the letter.
    auto config = [&](Currency c) { return util.TextoAMoneda(ModGlobal::FmtMoneda(vbrt::cstr(c), -1)); };
    // Rates reach the dialog as formatted text, not as numbers.
    auto tasa = [&](float a) { return ModGlobal::FmtMoneda(vbrt::cstr(a), -1); };

    // Handing values over does not load the dialog: only its controls do.
    if (!t.paso([&] {
            FrmMvVentasTotales& f = FrmMvVTotales();
            f.pTotalManual = o.Totalmanual;
            f.pParcial = letra(s.SumaParcial);
            f.pImpuestoInterno = letra(s.SumaImpuestoInterno);
            f.pimpuestoITC = letra(s.SumaITC);
            f.pNetoGravado = letra(s.SumaNetoGravado);
            f.pNetoGravado1 = letra(s.SumaNetoGravado1);
            f.pNetoGravado2 = letra(s.SumaNetoGravado2);
            f.pNetoGravado3 = letra(s.SumaNetoGravado3);
            f.pNetoNoGravado = letra(s.SumaNetoNoGravado);
            f.pAlicIVA = tasa(s.Alicuota1);
            // The dialog's main VAT amount is the sum of rate slot 1, not the overall SumaIVA.
            f.pImporteIVA = letra(s.SumaIVA1);
            f.pImporteIVARec = letra(s.SumaIVARec);
            f.pAlicIVA2 = tasa(s.Alicuota2);
            f.pImporteIVA2 = letra(s.SumaIVA2);
            f.pAlicIVA3 = tasa(s.Alicuota3);
            f.pImporteIVA3 = letra(s.SumaIVA3);
            f.pImporteFCAnticipo = config(mImporteFCAnticipo);
            f.pDescuento = letraD(mDescuento);
            f.pDescuento1 = letraD(mDescuento1);
            f.pDescuento2 = letraD(mDescuento2);
            f.pDescuento3 = letraD(mDescuento3);
            f.pServiciosSinIVA = config(s.SumaServiciosSinIVA);
            f.pRepuestosSinIVA = config(s.SumaRepuestosSinIVA);
            f.pOtrosSinIVA = config(s.SumaOtrosSinIVA);
            f.pNoHabilitarMediosDePago = mNoMostrarMediosDePago;
            f.pEsProveedores = mEsProveedores;
            f.pEsFacturaContado = mEsFacturaContado;
            f.pTieneTasaIVADiferencial = false;
            // The per-grid VAT and net breakdowns are handed over as summed, without rounding by
            // letter.
            f.pImporteIvaServicios = s.SumaIvaServicios;
            f.pNetoGravadoServicios = s.SumaNetoGravadoServicios;
            f.pNetoNOGravadoServicios = s.SumaNetoNoGravadoServicios;
            f.pImporteIvaInsumos = s.SumaIvaInsumos;
            f.pNetoGravadoInsumos = s.SumaNetoGravadoInsumos;
            f.pNetoNOGravadoInsumos = s.SumaNetoNoGravadoInsumos;
            f.pImporteIvaOtrosC = s.SumaIvaOtrosC;
            f.pNetoGravadoOtrosC = s.SumaNetoGravadoOtrosC;
            f.pNetoNOGravadoOtrosC = s.SumaNetoNoGravadoOtrosC;
            // A comanda total of zero or less reaches the dialog as 0.
            f.pTotalCobrarComanda = mTotalCobrarComanda > Currency() ? mTotalCobrarComanda : Currency();
            f.pCotizacion = mCotizacion;
            // The two perceptions are also handed over unrounded.
            f.pPercepcionIVA = s.SumaPercepcionIVA;
            f.pPercepcionIBrutos = s.SumaPercepcionIB;
        }))
        return;

    // Supplier cascaded discounts of the purchase condition.
    if (mEsProveedores && o.Proveedor != "NOENVIADO" && !vbrt::trim(o.CondicionCpra).empty() &&
        mUsaMultiplesDescuentosCompras) {
        // When the supplier has no row for the condition, the five percentages keep the values
        // they already held, and those still go to the dialog.
        if (!t.paso([&] {
                ado::RecordsetPtr rs;
                gDB().AbrirRecordset("SELECT * FROM C_PROVEEDORES_CCOMPRA  with(nolock)  WHERE IDPROVEEDOR = " +
                                         vbrt::cstr(gDB().SQLValue(o.Proveedor)) + " AND IDCOND_CPRA_VTA = " +
                                         vbrt::cstr(gDB().SQLValue(util.FormateaCodigo(o.CondicionCpra, 4))),
                                     rs);
                if (rs && !rs->Eof()) {
                    double* porc[5] = {&MPorcMDescuento1, &MPorcMDescuento2, &MPorcMDescuento3, &MPorcMDescuento4,
                                       &MPorcMDescuento5};
                    for (int k = 0; k < 5; ++k) {
                        // Each PorDto field goes through an amount and back to a double, so a
                        // percentage keeps at most four decimals.
                        const Currency c =
                            util.TextoAMoneda(vbrt::cstr(util.ValorCampo(rs->Fields("PorDto" + std::to_string(k + 1)).Value())));
                        *porc[k] = util.TextoADoble(vbrt::cstr(c));
                    }
                }
                FrmMvVentasTotales& f = FrmMvVTotales();
                f.PorcMDescuento1 = MPorcMDescuento1;
                f.PorcMDescuento2 = MPorcMDescuento2;
                f.PorcMDescuento3 = MPorcMDescuento3;
                f.PorcMDescuento4 = MPorcMDescuento4;
                f.PorcMDescuento5 = MPorcMDescuento5;
            }))
            return;
    }

    if (o.MuestraFormTotales) {
        // The right to change discounts and VAT rates: an empty login or a
        // user that is not found loses it; a Null right leaves the boxes as
        // they are.
        if (!t.paso([&] {
                // Supplier vouchers leave the discount and rate boxes as the dialog set them.
                if (mEsProveedores) return;
                FrmMvVentasTotales& f = FrmMvVTotales();
                const std::string usuario = ModGlobal::gUsuarioLogeado;
                bool encontrado = false;
                vbrt::Variant derecho;
                if (!usuario.empty()) {
                    ado::RecordsetPtr rs;
                    gDB().AbrirRecordset("SELECT V_Descuentos FROM TA_Usuarios  with(nolock)  WHERE Nombre = " +
                                             vbrt::cstr(gDB().SQLValue(usuario)),
                                         rs);
                    if (rs && !rs->Eof()) {
                        encontrado = true;
                        derecho = rs->Fields("V_Descuentos").Value();
                    }
                }
                if (encontrado && derecho.isNull()) return;
                const bool habilita = encontrado && vbrt::truthy(derecho);
                // A control name that leaves i at -1 is skipped, so a dialog lacking one of these
                // boxes is not an error.
                for (const char* c : {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec", "AlicIva2"}) {
                    int i = -1;
                    Zentrax2::gControles().FieldIndex(c, f.txtFields, i);
                    if (i >= 0) f.txtFields(i).setEnabled(habilita);
                }
            }))
            return;
        // For suppliers, the rate of slot 1 replaces the formatted rate set earlier with its plain
        // text and is also written into the AlicIVA box.
        if (mEsProveedores && !t.paso([&] {
                FrmMvVentasTotales& f = FrmMvVTotales();
                f.pAlicIVA = vbrt::cstr(s.Alicuota1);
                int i = -1;
                Zentrax2::gControles().FieldIndex("AlicIVA", f.txtFields, i);
                if (i >= 0) f.txtFields(i).setText(f.pAlicIVA);
            }))
            return;
        // In hidden-totals mode the totals are calculated and the grids and default payment
        // methods are set up, with tab 0 disabled both before and after this.
        if (mOcultarTotales && !t.paso([&] {
                FrmMvVentasTotales& f = FrmMvVTotales();
                f.SSTab1.setTabEnabled(0, false);
                f.CalcularTotales(true, true);
                f.InicializaGrids();
                f.MediosPagoDefault();
                f.SSTab1.setTabEnabled(0, false);
            }))
            return;
        // Both the comanda total and the dialog's total start as mTotalCobrarComanda.
        if (!t.paso([&] {
                FrmMvVentasTotales& f = FrmMvVTotales();
                f.pTotalCobrarComanda = mTotalCobrarComanda;
                f.pTotal = mTotalCobrarComanda;
                f.YaPaso = true;
                f.TcCtrol = o.TcCtrol;
                // A card totalling counts as accepted without showing the dialog.
                if (o.TotalizaTarjeta) {
                    Aceptar = true;
                } else {
                    // The modal show returns only when the dialog is closed, so pAcepto holds the
                    // operator's answer.
                    f.Show(ui::vbModal);
                    Aceptar = f.pAcepto;
                }
            }))
            return;
    } else {
        // Without the dialog, its totals are worked out without showing it, and the result always
        // counts as accepted.
        if (!t.paso([&] {
                FrmMvVTotales().ObtieneTotales();
                Aceptar = true;
            }))
            return;
    }

    // Only an accepted dialog is read back; otherwise the instance keeps the figures it already
    // had, mTienePagos included.
    if (Aceptar && !t.paso([&] { leeFormulario(decimalesLetra); })) return;

    // The dialog is kept, only hidden, when payments were loaded, so a later FrmMvVTotales call
    // finds them; otherwise it is unloaded and dropped, and the next call builds a new one.
    t.paso([&] {
        if (o.MuestraFormTotales) {
            FrmMvVTotales().Hide();
            if (!mTienePagos) {
                ui::Unload(FrmMvVTotales());
                frm_.reset();
            }
        } else {
            frm_.reset();
        }
    });
}

// Copies what the operator accepted into the public members; it relies on the dialog still
// existing, which entregaAlFormulario guarantees by calling it before the release step.
void clsTotales::leeFormulario(int16_t decimalesLetra) {
    auto& util = Zentrax2::gUtil();
    FrmMvVentasTotales& f = FrmMvVTotales();
    auto letra = [&](Currency c) { return util.TextoAMoneda(ModGlobal::FmtMoneda(vbrt::cstr(c), decimalesLetra)); };
    auto config = [&](const std::string& texto) { return util.TextoAMoneda(ModGlobal::FmtMoneda(texto, -1)); };
    mDescuento = f.pDescuento;
    mDescuento1 = f.pDescuento1;
    mDescuento2 = f.pDescuento2;
    mDescuento3 = f.pDescuento3;
    // The check box's numeric value goes through its text to ValorLogico.
    mNoTrasladarDtoACosto = ModGlobal::ValorLogico(std::to_string(f.ChkNoPasarACosto.Value()), true);
    // The voucher's amounts are rounded by the letter's decimals, while the payment and grand
    // totals below use the configured decimals.
    mImporteFCAnticipo = letra(f.pImporteFCAnticipo);
    mImporteDescuento = letra(f.pImporteDescuento);
    mImporteDescuento1 = letra(f.pImporteDescuento1);
    mImporteDescuento2 = letra(f.pImporteDescuento2);
    mImporteDescuento3 = letra(f.pImporteDescuento3);
    mSubtotal = letra(f.pSubtotal);
    mAlicIVA = f.pAlicIVA;
    mAlicIVARec = f.pAlicIVARec;
    mAlicIVA2 = f.pAlicIVA2;
    mAlicIVA3 = f.pAlicIVA3;
    mImporteIVA = letra(f.pImporteIVA);
    mImporteIVARec = letra(f.pImporteIVARec);
    mImporteIVA2 = letra(f.pImporteIVA2);
    mImporteIVA3 = letra(f.pImporteIVA3);
    mPercepcionIVA = letra(f.pPercepcionIVA);
    // The gross income perception is rounded twice: first to the configured decimals, then to the
    // letter's.
    mPercepcionIBrutos = letra(config(vbrt::cstr(f.pPercepcionIBrutos)));
    mImpuestoInterno = letra(f.pImpuestoInterno);
    mImpuestoITC = letra(f.pimpuestoITC);
    mNetoGravado = letra(f.pNetoGravado);
    mNetoNoGravado = letra(f.pNetoNoGravado);
    mTotal = config(vbrt::cstr(f.pTotal));
    mServiciosSinIVA = config(vbrt::cstr(f.pServiciosSinIVA));
    mRepuestosSinIVA = config(vbrt::cstr(f.pRepuestosSinIVA));
    mOtrosSinIVA = config(vbrt::cstr(f.pOtrosSinIVA));
    mTotalDebitos = config(f.TxtTot_Debitos.Text());
    mTotalCobrado = config(f.TxtTot_Cobrado.Text());
    mTotalCreditos = config(f.TxtTot_Creditos.Text());
    // An empty discounts box is set to "0" in the dialog itself before it is read.
    if (f.TxtTot_Descuentos.Text().empty()) f.TxtTot_Descuentos.setText("0");
    mTotalDescuentos = config(f.TxtTot_Descuentos.Text());
    mTotalRetGan = config(vbrt::cstr(f.mTotalRetGan));
    mTotalRetIB = config(vbrt::cstr(f.mTotalRetIB));
    mTotalRetIVA = config(vbrt::cstr(f.mTotalRetIVA));
    mTotalAnticipo = config(f.TxtAnticipo.Text());
    // This flag decides whether entregaAlFormulario keeps the dialog alive after hiding it.
    mTienePagos = f.pCargoMediosDePago;
    mImprimirRecibo = f.pImprimirRecibo;
    MPorcMDescuento1 = f.PorcMDescuento1;
    MPorcMDescuento2 = f.PorcMDescuento2;
    MPorcMDescuento3 = f.PorcMDescuento3;
    MPorcMDescuento4 = f.PorcMDescuento4;
    MPorcMDescuento5 = f.PorcMDescuento5;
    MImpMDescuento1 = f.ImpMDescuento1;
    MImpMDescuento2 = f.ImpMDescuento2;
    MImpMDescuento3 = f.ImpMDescuento3;
    MImpMDescuento4 = f.ImpMDescuento4;
    MImpMDescuento5 = f.ImpMDescuento5;
    MpNombreEfectivo = f.MpNombreEfectivo;
    MpNombreTarjeta = f.MpNombreTarjeta;
}
