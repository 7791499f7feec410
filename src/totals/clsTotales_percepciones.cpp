// The perceptions step of the totalling: the total before perceptions, then
// the VAT perception and the gross-income perception from the perception
// table, each against its own non-taxable minimum. With final prices the
// perception is carved out of the total: net, VAT and perception are split
// again so that they still add up to the total.
#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "startup/ModIIBBRetPercOnLine.h"
#include "totals/clsTotales.h"
#include "totals/clsTotales_detalle.h"
#include "totals/pasos.h"

using vbrt::Currency;

namespace {

Currency redondeaConfig(Currency c) {
    return Zentrax2::gUtil().TextoAMoneda(ModGlobal::FmtMoneda(vbrt::cstr(c), -1));
}

// Opens the perception row of a code (fitted to 4, quoted as a value).
ado::RecordsetPtr abrePercepcion(const std::string& codigo) {
    const std::string id = Zentrax2::gUtil().FormateaCodigo(vbrt::trim(codigo), 4);
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("Select * from V_Ta_Percepcion  with(nolock)  where IdPercepcion = " +
                             vbrt::cstr(gDB().SQLValue(id)),
                         rs);
    totals::abierto(rs);
    return rs;
}

Currency campoMoneda(ado::Recordset& rs, const char* campo) {
    return Zentrax2::gUtil().TextoAMoneda(vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs.Fields(campo).Value())));
}

// Net = X / (divisor), VAT at a on it; the buckets of the first rate follow.
Currency reparte(SumasTotales& s, Currency X, double divisor, double a) {
    const Currency neto = Currency::fromDouble(X.toDouble() / divisor);
    s.SumaRepuestosSinIVA = neto;
    s.SumaParcial = neto;
    s.SumaNetoGravado = neto;
    s.SumaIVA = Currency::fromDouble(neto.toDouble() * (1 + a)) - neto;
    s.SumaIVA1 = s.SumaIVA;
    s.SumaNetoGravado1 = s.SumaNetoGravado;
    return neto;
}

}  // namespace

void clsTotales::percepciones(Totalizacion& t) {
    SumasTotales& s = t.s;
    if (!t.paso([&] {
            mTotal = s.SumaIVA + s.SumaIVARec + s.SumaNetoGravado + s.SumaNetoNoGravado + s.SumaImpuestoInterno +
                     s.SumaITC;
        }))
        return;
    // Purchases keep what the perception rows of the grid gave.
    if (mEsProveedores) return;
    const double a = gAlicIVA / 100;

    if (!vbrt::trim(t.o.IDPercIVA).empty()) {
        ado::RecordsetPtr rs;
        Currency minimo;
        double p = 0;
        t.paso([&] { rs = abrePercepcion(t.o.IDPercIVA); });
        t.paso([&] {
            if (!rs || rs->Eof()) return;
            p = campoMoneda(*rs, "Percepcion").toDouble();
            if (p <= 0) return;
            minimo = campoMoneda(*rs, "MinimoNoImponible");
            s.SumaPercepcionIVA += Currency::fromDouble(
                (s.SumaNetoGravado + s.SumaImpuestoInterno + s.SumaITC).toDouble() * p / 100);
        });
        t.paso([&] {
            if (s.SumaNetoGravado.abs() > minimo.abs()) {
                // A code the table does not hold fails here (no current row).
                mPorcentajeRetIVA = campoMoneda(totals::abierto(rs), "Percepcion");
                if (mPreciosFinales) {
                    const double pp = mPorcentajeRetIVA.toDouble() / 100;
                    const Currency extras = s.SumaImpuestoInterno + s.SumaITC;
                    const Currency X = mTotal - Currency::fromDouble(extras.toDouble() * (1 + pp));
                    const Currency neto = reparte(s, X, a + 1 + pp, a);
                    s.SumaPercepcionIVA = Currency::fromDouble((neto + extras).toDouble() * pp);
                }
            } else {
                s.SumaPercepcionIVA = Currency();
            }
        });
        t.paso([&] { gDB().CierraRecordset(rs); });
        if (t.salir) return;
    }

    if (!vbrt::trim(t.o.IDPercIB).empty()) {
        ado::RecordsetPtr rs;
        bool hayFila = false;
        Currency porcentajeIB;
        // The gross-income minimum is its own: 0 when its row is missing or its rate is not above 0.
        Currency minimo;
        t.paso([&] {
            rs = abrePercepcion(t.o.IDPercIB);
            hayFila = !rs->Eof();
        });
        t.paso([&] {
            if (!hayFila) return;
            const std::string& externo = ModIIBBRetPercOnLine::gPorcentajePercepcionIB;
            porcentajeIB = !externo.empty() ? Zentrax2::gUtil().TextoAMoneda(externo)
                                            : campoMoneda(*rs, "Percepcion");
            if (porcentajeIB > Currency()) {
                minimo = campoMoneda(*rs, "MinimoNoImponible");
                s.SumaPercepcionIB += Currency::fromDouble(
                    ((s.SumaNetoGravado + s.SumaImpuestoInterno + s.SumaITC) * porcentajeIB).toDouble() / 100);
            }
        });
        t.paso([&] {
            if (s.SumaNetoGravado.abs() > minimo) {
                if (!hayFila) return;
                mPorcentajeRetIB = porcentajeIB;
                if (!mPreciosFinales) return;
                const Currency extras = s.SumaImpuestoInterno + s.SumaITC;
                const std::string pvRentas = vbrt::format(ModGlobal::Cfg("PuntoVentaRentas"), "0000");
                const std::string sucursal = vbrt::format(t.o.Sucursal, "0000");
                if (pvRentas != sucursal) {
                    // At another point of sale the perception is taken on the net alone.
                    const double q = porcentajeIB.toDouble() / 100;
                    const Currency neto = reparte(s, mTotal - extras, q + 1 + a, a);
                    s.SumaPercepcionIB = Currency::fromDouble((neto * porcentajeIB).toDouble() / 100);
                } else {
                    const double p = campoMoneda(*rs, "Percepcion").toDouble() / 100;
                    const Currency X = mTotal - Currency::fromDouble(extras.toDouble() * (1 + p));
                    const Currency neto = reparte(s, X, a + 1 + p, a);
                    s.SumaPercepcionIB = Currency::fromDouble((neto + extras).toDouble() * p);
                }
            } else {
                s.SumaPercepcionIB = Currency();
            }
        });
        t.paso([&] { gDB().CierraRecordset(rs); });
        if (t.salir) return;
    }

    t.paso([&] {
        s.SumaPercepcionIB = redondeaConfig(s.SumaPercepcionIB);
        s.SumaPercepcionIVA = redondeaConfig(s.SumaPercepcionIVA);
    });
}
