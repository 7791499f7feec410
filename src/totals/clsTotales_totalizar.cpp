// The totalling over the three detail grids: one pass per grid builds the
// running sums (nets, VAT by up to three rates, surcharge, internal taxes,
// ITC, the M3/BL/KG quantities), then the perceptions, then either the
// totals are stored at once or they go to the dialog. ObtieneImporte is the
// path without any dialog.
//
// Every product of a price and a quantity or duration is computed in double
// and rounded to the amount's four decimals before it is added to a sum.
#include <functional>

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/clsTotales.h"
#include "totals/clsTotales_detalle.h"

using vbrt::Currency;

// Once salir is set, every later call returns false without running its step. Error 402 is
// ignored. Any other error goes to the error dialog, whose answer decides whether the runner ends
// by leaving, which stops the whole totalling.
bool clsTotales::Totalizacion::paso(const std::function<void()>& f) {
    if (salir) return false;
    const auto fin = vbrt::runSteps({f}, [](const vbrt::Error& e) {
        if (e.number == 402) return vbrt::Answer::Ignore;
        return static_cast<vbrt::Answer>(Zentrax2::gUtil().DialogoError(e, "Totalizar"));
    });
    if (fin == vbrt::StepsEnd::Left) salir = true;
    return !salir;
}

namespace {

// The amount rounded to the configured number of decimals.
Currency redondeaConfig(Currency c) {
    // Rounds by formatting with FmtMoneda -1 and parsing the text back.
    return Zentrax2::gUtil().TextoAMoneda(ModGlobal::FmtMoneda(vbrt::cstr(c), -1));
}

// Files a line's VAT under its rate: the first three distinct rates met get a
// slot; a fourth rate stays in the total VAT only.
void agrupa(SumasTotales& s, float alic, Currency iva, Currency neto) {
    // Rates met 21, 10.5, 21, 27, 5 fill slot 1 with 21, slot 2 with 10.5 and slot 3 with 27; 5
    // gets no slot. Rate 0 never takes a slot. Rates are compared as float.
    if (s.Alicuota1 == 0 && alic != 0)
        s.Alicuota1 = alic;
    else if (s.Alicuota2 == 0 && alic != 0) {
        if (alic != s.Alicuota1) s.Alicuota2 = alic;
    } else if (s.Alicuota3 == 0 && alic != 0) {
        if (alic != s.Alicuota1 && alic != s.Alicuota2) s.Alicuota3 = alic;
    }
    if (alic == s.Alicuota1) {
        s.SumaIVA1 += iva;
        s.SumaNetoGravado1 += neto;
    } else if (alic == s.Alicuota2) {
        s.SumaIVA2 += iva;
        s.SumaNetoGravado2 += neto;
    } else if (alic == s.Alicuota3) {
        s.SumaIVA3 += iva;
        s.SumaNetoGravado3 += neto;
    }
}

}  // namespace

// Totals with the dialog off and SoloTotalizar on. If the totalling stops early, the returned
// mTotal is whatever value was stored last.
Currency clsTotales::ObtieneImporte(ui::MSFlexGrid* MSFlexGrid1, ui::MSFlexGrid* MSFlexGrid2,
                                    ui::MSFlexGrid* MSFlexGrid3, const std::string& CondivaCliente,
                                    const std::string& Letra, const std::string& IDPercIB,
                                    const std::string& IDPercIVA, bool ExIvaServicios, bool ExIvaArticulos,
                                    bool ExIvaOtros) {
    OpcionesTotalizar o;
    o.ExIvaServicios = ExIvaServicios;
    o.ExIvaArticulos = ExIvaArticulos;
    o.ExIvaOtros = ExIvaOtros;
    o.MuestraFormTotales = false;
    o.SoloTotalizar = true;
    o.IDPercIB = IDPercIB;
    o.IDPercIVA = IDPercIVA;
    Totalizar(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, CondivaCliente, Letra, o);
    return mTotal;
}

void clsTotales::Totalizar(ui::MSFlexGrid* MSFlexGrid1, ui::MSFlexGrid* MSFlexGrid2, ui::MSFlexGrid* MSFlexGrid3,
                           const std::string& CondivaCliente, const std::string& Letra,
                           const OpcionesTotalizar& Opciones) {
    Totalizacion t{Opciones, Letra};
    // Every sum, quantity and perception rate is reset before any pass, so a call never adds to a
    // previous one; mTienePagos is reset only when the dialog will be shown.
    sumas_ = SumasTotales{};
    mTotalM3 = mTotalBL = mTotalKG = Currency();
    mPorcentajeRetGan = mPorcentajeRetIB = mPorcentajeRetIVA = Currency();
    mImprimirRecibo = false;
    if (Opciones.MuestraFormTotales) mTienePagos = false;

    // The surcharge helper reads the customer's condition from the dialog.
    if (!t.paso([&] { FrmMvVTotales().pCondicionIVA = CondivaCliente; })) return;
    // Each grid is optional, and a failed step in one pass stops the passes after it.
    if (MSFlexGrid1) pasadaTareas(t, *MSFlexGrid1);
    if (t.salir) return;
    if (MSFlexGrid2) pasadaArticulos(t, *MSFlexGrid2);
    if (t.salir) return;
    if (MSFlexGrid3) pasadaOtrosConceptos(t, *MSFlexGrid3);
    if (t.salir) return;
    percepciones(t);
    // The sums are published after the perceptions, even when that step set salir; an earlier stop
    // leaves sumas_ zeroed.
    sumas_ = t.s;
    if (t.salir) return;

    if (Opciones.SoloTotalizar) {
        t.paso([&] { guardaTotales(t.s); });
        return;
    }
    // Card totalling stores the totals and keeps the total as the amount to collect, then still
    // goes on to the dialog.
    if (Opciones.TotalizaTarjeta) {
        if (!t.paso([&] { guardaTotales(t.s); })) return;
        mTotalCobrarComanda = mTotal;
    }
    entregaAlFormulario(t, CondivaCliente);
}

void clsTotales::guardaTotales(const SumasTotales& s) {
    // Unlike the total before perceptions, this one includes both perceptions and is rounded to
    // the configured decimals.
    mTotal = redondeaConfig(s.SumaIVA + s.SumaIVARec + s.SumaNetoGravado + s.SumaNetoNoGravado +
                            s.SumaPercepcionIB + s.SumaPercepcionIVA + s.SumaImpuestoInterno + s.SumaITC);
    mServiciosSinIVA = redondeaConfig(s.SumaServiciosSinIVA);
    mRepuestosSinIVA = redondeaConfig(s.SumaRepuestosSinIVA);
    mOtrosSinIVA = redondeaConfig(s.SumaOtrosSinIVA);
    // Only the first VAT rate met is kept as the voucher's rate text.
    mAlicIVA = ModGlobal::FmtMoneda(vbrt::cstr(s.Alicuota1), -1);
    mTotalDebitos = mTotal;
}

void clsTotales::pasadaTareas(Totalizacion& t, ui::MSFlexGrid& g) {
    auto& util = Zentrax2::gUtil();
    SumasTotales& s = t.s;
    const int32_t filas = g.Rows();
    // Row 0 is the header, and rows with a blank first column are skipped.
    for (int32_t r = 1; r < filas && !t.salir; ++r) {
        t.paso([&] {
            if (vbrt::trim(g.TextMatrix(r, 0)).empty()) return;
            Currency iva, neto;
            float alic = 0;
            const double propia = util.TextoADoble(g.TextMatrix(r, 23));
            const double tasa = propia != 0 ? propia : gAlicIVA;
            const Currency precio = util.TextoAMoneda(g.TextMatrix(r, 6));
            const double minutos = ModGlobal::CalculaHoras(g.TextMatrix(r, 2));
            // The price is per hour: 1200 for 90 minutes gives 1200 × 90 / 60 = 1800.
            const Currency importe = Currency::fromDouble(precio.toDouble() * minutos / 60);
            s.SumaParcial += importe;
            s.SumaServiciosSinIVA += importe;
            // A line is exempt when its column 5 holds "1" or when task VAT exemption is on for
            // the voucher.
            const bool exento = vbrt::trim(g.TextMatrix(r, 5)) == "1" || t.o.ExIvaServicios;
            if (exento) {
                s.SumaNetoNoGravado += importe;
                s.SumaNetoNoGravadoServicios += importe;
            } else {
                neto = importe;
                s.SumaNetoGravado += importe;
                s.SumaNetoGravadoServicios += importe;
                // A line of no duration carries no VAT and no surcharge.
                if (minutos > 0 && precio > Currency()) {
                    iva = Currency::fromDouble(ImporteIVA(precio, tasa) / 60 * minutos);
                    s.SumaIVA += iva;
                    s.SumaIvaServicios += iva;
                    // The VAT surcharge is worked out at half the line's rate and prorated by
                    // minutes like the VAT.
                    s.SumaIVARec += Currency::fromDouble(
                        ImporteIVAREC(precio, Currency::fromDouble(tasa / 2)).toDouble() / 60 * minutos);
                }
            }
            // A line with its own rate is filed under it even with no VAT, e.g. when it has no
            // duration. Without its own rate, the general rate is used only when there is positive
            // VAT.
            if (propia != 0 && !exento)
                alic = float(propia);
            else if (propia == 0 && !exento && iva > Currency())
                alic = float(gAlicIVA);
            else
                return;
            agrupa(s, alic, iva, neto);
        });
        // Long grids do not freeze the window.
        vbrt::doEvents();
    }
}

void clsTotales::pasadaArticulos(Totalizacion& t, ui::MSFlexGrid& g) {
    auto& util = Zentrax2::gUtil();
    SumasTotales& s = t.s;
    // Reset here as well, so a direct call starts the quantities from zero.
    mTotalM3 = mTotalBL = mTotalKG = Currency();
    const bool usaM3 = !ModGlobal::gUnidadDeMedidaM3.empty();
    const bool usaBL = !ModGlobal::gUnidadDeMedidaBL.empty();
    const bool usaKG = !ModGlobal::gUnidadDeMedidaKG.empty();
    const int32_t filas = g.Rows();
    for (int32_t r = 1; r < filas && !t.salir; ++r) {
        t.paso([&] {
            if (vbrt::trim(g.TextMatrix(r, 0)).empty()) return;
            const bool exento = vbrt::val(vbrt::trim(g.TextMatrix(r, 16))) != 0 || t.o.ExIvaArticulos;
            const Currency cantidadC = util.TextoAMoneda(g.TextMatrix(r, 7));
            if (usaM3) mTotalM3 += util.TextoAMoneda(vbrt::trim(g.TextMatrix(r, 62)));
            if (usaBL) {
                const Currency bl = util.TextoAMoneda(vbrt::trim(g.TextMatrix(r, 63)));
                // BL falls back to the quantity when column 63 is 0 or the BL unit is not
                // configured: a blank column 63 with quantity 5 adds 5.
                mTotalBL += bl != Currency() ? bl : cantidadC;
            } else {
                mTotalBL += cantidadC;
            }
            if (usaKG) mTotalKG += util.TextoAMoneda(vbrt::trim(g.TextMatrix(r, 64)));

            // The unit net price is the list price of column 17 less the discount percentage in
            // column 11.
            const Currency precio =
                ImporteMenosPorcDto(util.TextoAMoneda(g.TextMatrix(r, 17)), util.TextoADoble(g.TextMatrix(r, 11)));
            const double cantidad = cantidadC.toDouble();
            const Currency impInt = util.TextoAMoneda(g.TextMatrix(r, 40));
            const double propia = util.TextoADoble(g.TextMatrix(r, 33));
            Currency iva, neto;
            if (!exento) {
                // A stored VAT-inclusive price in column 27 gives the VAT as the difference: net
                // 100, with VAT 121, quantity 3 gives 63. Without it, the VAT comes from the
                // line's own rate.
                const Currency conIva = util.TextoAMoneda(g.TextMatrix(r, 27));
                if (conIva == Currency())
                    iva = Currency::fromDouble(ImporteIVA(precio, propia) * cantidad);
                else
                    iva = Currency::fromDouble((conIva - precio).toDouble() * cantidad);
                s.SumaIVA += iva;
                s.SumaIvaInsumos += iva;
                s.SumaIVARec += Currency::fromDouble(
                    ImporteIVAREC(precio, Currency::fromDouble(propia / 2)).toDouble() * cantidad);
            }
            const Currency importe = Currency::fromDouble(precio.toDouble() * cantidad);
            s.SumaParcial += importe;
            s.SumaRepuestosSinIVA += importe;
            // Internal taxes and ITC are per unit and are added for exempt lines too.
            s.SumaImpuestoInterno += Currency::fromDouble(impInt.toDouble() * cantidad);
            s.SumaITC += Currency::fromDouble(util.TextoAMoneda(g.TextMatrix(r, 93)).toDouble() * cantidad);
            if (!exento) {
                neto = importe;
                s.SumaNetoGravado += importe;
                s.SumaNetoGravadoInsumos += importe;
            } else {
                s.SumaNetoNoGravado += importe;
                s.SumaNetoNoGravadoInsumos += importe;
            }
            float alic;
            // A line with its own rate and non-zero VAT, including negative VAT, is filed under
            // that rate. Without its own rate, only positive VAT is filed, under the general rate.
            if (propia != 0 && iva != Currency()) {
                if (exento) return;
                alic = float(propia);
            } else if (!exento && iva > Currency()) {
                alic = float(gAlicIVA);
            } else {
                return;
            }
            agrupa(s, alic, iva, neto);
        });
    }
}

void clsTotales::pasadaOtrosConceptos(Totalizacion& t, ui::MSFlexGrid& g) {
    auto& util = Zentrax2::gUtil();
    SumasTotales& s = t.s;
    const int32_t filas = g.Rows();
    for (int32_t r = 1; r < filas && !t.salir; ++r) {
        t.paso([&] {
            if (vbrt::trim(g.TextMatrix(r, 0)).empty()) return;
            const std::string& tipo = g.TextMatrix(r, 4);
            const Currency importe = util.TextoAMoneda(g.TextMatrix(r, 1));
            // RB and RI rows are perceptions typed by hand; they go to the perception sums only
            // and count in neither the partial nor the nets.
            if (vbrt::equalsText(tipo, "RB")) {
                s.SumaPercepcionIB += importe;
                return;
            }
            if (vbrt::equalsText(tipo, "RI")) {
                s.SumaPercepcionIVA += importe;
                return;
            }
            s.SumaOtrosSinIVA += importe;
            s.SumaParcial += importe;
            // Column 6 is read both as the "-1" exemption mark and, below, as the line's own rate.
            const bool exento = t.o.ExIvaOtros || g.TextMatrix(r, 6) == "-1";
            Currency iva, neto;
            if (exento) {
                s.SumaNetoNoGravado += importe;
                s.SumaNetoNoGravadoOtrosC += importe;
            } else {
                neto = importe;
                s.SumaNetoGravado += importe;
                s.SumaNetoGravadoOtrosC += importe;
                iva = Currency::fromDouble(ImporteIVA(importe, 0));
                s.SumaIVA += iva;
                s.SumaIvaOtrosC += iva;
                s.SumaIVARec += ImporteIVAREC(importe, Currency());
            }
            const double propia = util.TextoADoble(g.TextMatrix(r, 6));
            float alic;
            // As for articles, an own rate needs non-zero VAT, and the general rate needs positive
            // VAT. No rate is filed when other-concept VAT exemption is on.
            if (propia != 0 && iva != Currency()) {
                if (t.o.ExIvaOtros) return;
                alic = float(propia);
            } else if (!t.o.ExIvaOtros && iva > Currency()) {
                alic = float(gAlicIVA);
            } else {
                return;
            }
            agrupa(s, alic, iva, neto);
        });
    }
}
