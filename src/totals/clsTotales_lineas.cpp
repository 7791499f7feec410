// Line totals: one row of the tasks, articles or other-concepts grid
// recomputed in place while a voucher is typed, and the net and gross of one
// amount according to the voucher letter. On letter "B" vouchers the tasks
// and article grids show prices with VAT; final prices count as letter "B".
//
// Cells are written in three forms: the plain regional text of an amount
// (cstr of a Currency), the plain text of a double (up to 15 significant
// digits, not rounded to four decimals) and formatted (FmtMoneda -1).
#include <functional>

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "totals/clsTotales.h"
#include "totals/pasos.h"

using vbrt::Currency;

namespace {

Currency moneda(const ui::MSFlexGrid& g, int32_t r, int32_t c) {
    return Zentrax2::gUtil().TextoAMoneda(g.TextMatrix(r, c));
}
double doble(const ui::MSFlexGrid& g, int32_t r, int32_t c) {
    return Zentrax2::gUtil().TextoADoble(g.TextMatrix(r, c));
}
std::string formatea(const std::string& texto) { return ModGlobal::FmtMoneda(texto, -1); }
std::string formatea(Currency c) { return formatea(vbrt::cstr(c)); }
bool esB(const std::string& letra) { return vbrt::equalsText(vbrt::trim(letra), "B"); }

}  // namespace

void clsTotales::TotalizaLineaTareas(ui::MSFlexGrid& g, int32_t Linea, const std::string& Letra,
                                     const std::string& IdTarea, bool TotalFinal, bool EsExentoDeIvaServicios) {
    double r = 0;
    Currency P;
    bool exento = false;
    double minutos = 0;
    totals::Pasos pasos("TotalizaLineaTareas");
    pasos.corre({
        [&] {
            r = doble(g, Linea, 23);
            if (r == 0) r = gAlicIVA;
        },
        [&] {
            if (TotalFinal) return;
            P = moneda(g, Linea, 6);
            // The code is quoted as a value, so a quote in it cannot change the statement.
            const std::string codigo = Zentrax2::gUtil().FormateaCodigo(vbrt::trim(IdTarea), 4);
            ado::RecordsetPtr rs;
            gDB().AbrirRecordset("SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE IDTAREA = " +
                                     vbrt::cstr(gDB().SQLValue(codigo)),
                                 rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
            g.setTextMatrix(Linea, 6, vbrt::cstr(P));
            exento = vbrt::truthy(totals::abierto(rs).Fields("Exento").Value());
            gDB().CierraRecordset(rs);
            g.setTextMatrix(Linea, 5, exento ? "1" : "0");
            if (esB(Letra) && !exento && !EsExentoDeIvaServicios)
                g.setTextMatrix(Linea, 3, formatea(ImporteConIva(P, r)));
            else
                g.setTextMatrix(Linea, 3, formatea(P));
        },
        [&] { minutos = vbrt::roundHalfEven(ModGlobal::CalculaHoras(vbrt::trim(g.TextMatrix(Linea, 2)))); },
        [&] {
            const Currency A = moneda(g, Linea, 3);
            const Currency AM = A * Currency::fromDouble(minutos);
            g.setTextMatrix(Linea, 4, formatea(vbrt::cstr(AM.toDouble() / 60)));
        },
    });
}

void clsTotales::TotalizaLineaArticulos(ui::MSFlexGrid& g, int32_t Linea, std::string& Letra,
                                        const std::string& /*IdArticulo*/, bool TotalFinal,
                                        const vbrt::Variant& /*Compras*/, bool EsExentoDeIvaArticulos,
                                        bool Redondear) {
    auto shaped = [&](const std::string& texto) { return Redondear ? formatea(texto) : texto; };
    double r = 0;
    Currency P, D;
    double Q = 0;
    bool exento = false;
    totals::Pasos pasos("TotalizarLineaArticulos");
    pasos.corre({
        [&] {
            r = doble(g, Linea, 33);
            if (r == 0) r = gAlicIVA;
        },
        [&] {
            if (!vbrt::equalsText(Letra, "B") && mPreciosFinales) Letra = "B";
        },
        // P, D and Q come from the line's cells in both modes: with the final
        // total only the price cell is left as it stands.
        [&] {
            P = moneda(g, Linea, 17);
            D = ImportePorcentajeDto(P, doble(g, Linea, 11));
            Q = doble(g, Linea, 7);
            exento = vbrt::val(vbrt::trim(g.TextMatrix(Linea, 16))) != 0;
        },
        [&] {
            // With final prices the shown price is rebuilt from the net price
            // before the per-unit taxes are added again below, so that a
            // second call gives the same price.
            if (TotalFinal && !mPreciosFinales) return;
            const bool conIva26 = g.TextMatrix(Linea, 26) == "-1";
            std::string c14;
            bool yaShaped = false;
            if (esB(Letra) && !exento && EsExentoDeIvaArticulos) {
                c14 = shaped(vbrt::cstr(P));
                yaShaped = true;
            } else if (esB(Letra) && !exento && conIva26) {
                c14 = g.TextMatrix(Linea, 27);
            } else if (esB(Letra) && !exento) {
                c14 = vbrt::cstr(ImporteConIva(P, r));
            } else {
                c14 = vbrt::cstr(P);
            }
            g.setTextMatrix(Linea, 14, c14);
            if (!ModGlobal::gMaderera) {
                if (!yaShaped) g.setTextMatrix(Linea, 14, shaped(c14));
                if (!esB(Letra)) g.setTextMatrix(Linea, 17, shaped(g.TextMatrix(Linea, 17)));
            }
        },
        [&] {
            const Currency c14 = moneda(g, Linea, 14);
            if (esB(Letra) && !EsExentoDeIvaArticulos) {
                const Currency W = ImporteConIva(Currency::fromDouble(D.toDouble() * Q), r);
                g.setTextMatrix(Linea, 29, vbrt::cstr(W));
                if (D != Currency())
                    g.setTextMatrix(Linea, 15, vbrt::cstr(Currency::fromDouble(c14.toDouble() * Q) - W));
                else
                    g.setTextMatrix(Linea, 15, vbrt::cstr(c14.toDouble() * Q));
                return;
            }
            g.setTextMatrix(Linea, 29, vbrt::cstr(D.toDouble() * Q));
            g.setTextMatrix(Linea, 15, vbrt::cstr(c14.toDouble() * Q - D.toDouble() * Q));
            if (g.TextMatrix(Linea, 26) != "-1")
                g.setTextMatrix(Linea, 27, vbrt::cstr(ImporteConIva(P - D, moneda(g, Linea, 33).toDouble())));
            else if (D > Currency())
                g.setTextMatrix(Linea, 27, vbrt::cstr(ImporteConIva(P - D, vbrt::cdbl(g.TextMatrix(Linea, 33)))));
            g.setTextMatrix(Linea, 27, vbrt::cstr(moneda(g, Linea, 27)));
        },
        [&] {
            const Currency total = moneda(g, Linea, 15) +
                                   Currency::fromDouble(moneda(g, Linea, 40).toDouble() * Q) +
                                   Currency::fromDouble(moneda(g, Linea, 93).toDouble() * Q);
            g.setTextMatrix(Linea, 18, shaped(vbrt::cstr(total)));
        },
        [&] {
            if (!mPreciosFinales) return;
            const Currency precio = moneda(g, Linea, 14) + moneda(g, Linea, 40) + moneda(g, Linea, 93);
            g.setTextMatrix(Linea, 14, shaped(vbrt::cstr(precio)));
        },
    });
}

void clsTotales::TotalizaLineaOtrosConceptos(ui::MSFlexGrid& g, int32_t Linea, const std::string& /*Letra*/,
                                             bool TotalFinal, const vbrt::Variant& /*Compras*/, bool ExentoIva) {
    if (TotalFinal) return;
    const double r = gAlicIVA;
    Currency N;
    totals::Pasos pasos("TotalizaLineaOtrosConceptos");
    pasos.corre({
        [&] {
            N = moneda(g, Linea, 1);
            g.setTextMatrix(Linea, 1, formatea(N));
        },
        [&] {
            if (ExentoIva || g.TextMatrix(Linea, 6) == "-1")
                g.setTextMatrix(Linea, 2, formatea(N));
            else
                g.setTextMatrix(Linea, 2, formatea(ImporteConIva(N, r)));
        },
    });
}

Currency clsTotales::ImporteSinIvaSegunLetra(Currency Importe, std::string& Letra, bool Exento, bool ClienteExento,
                                             double Alic) {
    const double tasa = Alic == 0 ? gAlicIVA : Alic;
    if (!vbrt::equalsText(Letra, "B") && mPreciosFinales) Letra = "B";
    if (!vbrt::equalsText(Letra, "B")) return Importe;
    if (Exento || (ClienteExento && !mPreciosFinales)) return Importe;
    return ImporteSinAlicIva(Importe, tasa);
}

Currency clsTotales::ImporteConIvaSegunLetra(Currency Importe, const std::string& Letra, bool Exento,
                                             bool ClienteExentoIVA, double Alic) {
    const double tasa = Alic == 0 ? gAlicIVA : Alic;
    // An exempt amount carries no VAT, as in the net conversion.
    if (vbrt::equalsText(Letra, "B") && !ClienteExentoIVA && !Exento) return ImporteConIva(Importe, tasa);
    return Importe;
}
