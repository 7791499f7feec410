// frmReparto: the load of the ticked vouchers - count, kilos, packages, cubic
// metres and amount, read from the voucher headers in the database - against
// the capacity of the run's vehicle.
//
// The condition names every ticked voucher: one group per row, so the values
// array is (row, field), the order the condition builder groups over. The
// count is of vouchers found: a voucher whose account has no MA_CUENTASADIC row
// is not counted, and one ticked twice counts once.
#include "data/DB_Dll.h"
#include "platform/components/cartel.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"

namespace {

constexpr uint32_t kFondoRojo = 255, kFondoNegro = 0;

// The condition over the given rows of the list: (TC = ... AND ID = ...) OR ...
// Empty when no row is given.
std::string condicion(ui::ListView& lv, bool soloMarcadas, const char* campoTC, const char* campoId) {
    ModGlobal::MatrizTexto valores;
    for (int i = 1; i <= lv.ListItems().Count(); ++i) {
        auto& fila = lv.ListItems()(i);
        if (soloMarcadas && !fila.Checked()) continue;
        auto& v = valores.append();
        v.redim(0, 2);
        v[0] = fila.SubItems(1);
        v[1] = fila.SubItems(2);
    }
    if (valores.count() == 0) return {};
    const vbrt::VbArray<std::string> campos(0, {campoTC, campoId, ""});
    const vbrt::VbArray<std::string> operadores(0, {"=", "=", ""});
    return ModGlobal::ArmaCondicion(campos, operadores, valores, " AND ", " OR ", "'");
}

vbrt::Answer preguntaError(const vbrt::Error& e) {
    Zentrax2::gCartel().Cierra();
    return static_cast<vbrt::Answer>(Zentrax2::gUtil().DialogoError(e, "Cargar Clientes"));
}

}  // namespace

void frmReparto::ObtenerSeleccionados(ui::ListView& LstControl) {
    auto& util = Zentrax2::gUtil();
    double cantidad = 0;
    vbrt::Currency kilos, bultos, m3, importe;
    double pendiente = 0;
    std::string sql;
    ado::RecordsetPtr rs;
    vbrt::runSteps(
        {
            [&] {
                for (ui::Label* l : {&LblCpteSeleccionados, &LblKilosSeleccionados, &LblBultosSeleccionados,
                                     &LblM3Seleccionados, &lbltotalimporte})
                    l->setCaption("");
            },
            [&] {
                std::string cond = condicion(LstControl, true, "cpte.TC", "cpte.IDCOMPROBANTE");
                if (cond.empty()) return;  // nothing ticked: no query, every total 0
                if (!vbrt::trim(cond).empty()) cond = " WHERE " + cond;
                sql = "SELECT  CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,"
                      "CPTE.fecha,CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FECHAEstInicio,0 as "
                      "Pendiente, CPTE.IDPALM FROM  v_mv_cpte CPTE "
                      " inner join MA_CUENTASADIC on CPTE.Cuenta = MA_CUENTASADIC.Codigo  " +
                      cond +
                      " group by   CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,"
                      "CPTE.idvendedor,CPTE.fecha,CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,"
                      "CPTE.FechaEstInicio,CPTE.IDPALM ORDER BY  CPTE.IDPALM";
                gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
                if (!rs || rs->State() != ado::adStateOpen) return;
                while (!rs->Eof()) {
                    cantidad += 1;
                    auto valor = [&](const char* c) {
                        return util.TextoAMoneda(vbrt::cstr(util.ValorCampo(rs->Fields(c).Value())));
                    };
                    kilos += valor("kg");
                    bultos += valor("bl");
                    m3 += valor("m3");
                    importe += valor("Importe");
                    pendiente += vbrt::roundHalfEven(vbrt::cdbl(vbrt::cstr(util.ValorCampo(rs->Fields("Pendiente").Value()))));
                    rs->MoveNext();
                }
            },
            [&] {
                // The key present and empty counts packages by what is still pending.
                if (ModGlobal::Cfg("UNIDADDEMEDIDA_BL").empty()) bultos = vbrt::Currency::fromDouble(pendiente);
            },
            [&] { LblCpteSeleccionados.setCaption(vbrt::cstr(cantidad)); },
            [&] { LblKilosSeleccionados.setCaption(vbrt::cstr(kilos.toDouble())); },
            [&] { LblBultosSeleccionados.setCaption(vbrt::cstr(bultos.toDouble())); },
            [&] { LblM3Seleccionados.setCaption(vbrt::cstr(m3.toDouble())); },
            [&] { lbltotalimporte.setCaption(ModGlobal::FmtMoneda(vbrt::cstr(importe.toDouble()), -1)); },
            [&] {
                lblDifKg.setCaption(
                    ModGlobal::FmtMoneda(vbrt::cstr((util.TextoAMoneda(lblCapKG.Caption()) - kilos).toDouble()), 2));
            },
            [&] {
                lblDifM3.setCaption(
                    ModGlobal::FmtMoneda(vbrt::cstr((util.TextoAMoneda(lblCapM3.Caption()) - m3).toDouble()), 2));
            },
            [&] {
                lblDifKg.setBackColor(util.TextoAMoneda(lblDifKg.Caption()) < vbrt::Currency() ? kFondoRojo
                                                                                               : kFondoNegro);
            },
            [&] {
                lblDifM3.setBackColor(util.TextoAMoneda(lblDifM3.Caption()) < vbrt::Currency() ? kFondoRojo
                                                                                               : kFondoNegro);
            },
        },
        preguntaError);
}

void frmReparto::ObtenerTodos(ui::ListView&) {
    // The package count of every listed voucher would be summed here, one
    // query per row; no control shows that figure, so a change of tab does not
    // pay for it.
}
