// The checks of the payment cells: the amount (card data of a card row), the
// clearing, the cheque number (cheque books, issued cheques, the portfolio),
// the bank, the due date and the payment account (which fills the row, asks
// for instalments or for the rate of a foreign currency). A refusal sets the
// message that CampoValida shows; cells written before it stay written.
#include <string>

#include "data/DB_Dll.h"
#include "payments/ModGlobal_mediospago.h"
#include "payments/ModMediosDePago.h"
#include "payments/ast_mediospago.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal_config.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/totales_texto.h"

using vbrt::Currency;
using namespace totales;

namespace {

bool es(const std::string& a, const char* b) { return vbrt::equalsText(a, b); }

// A blank text is not taken as a date, so a voucher date that was never set skips the due-date
// comparison.
bool esFecha(const std::string& s) { return !vbrt::trim(s).empty() && vbrt::isDate(s); }

}  // namespace

// Returns true when c is a payment field, even when it sets a refusal in mensaje; false lets
// validaTotales try other fields. Columns used: 0 account, 1 description, 2 bank, 3 bank name, 4
// series, 5 number, 6 due date, 7 amount, 8 clearing, 9 to 13 card data, 15 payment class, 16
// currency, 17 rate. `return mensaje = ..., true` sets the message and yields true.
bool FrmMvVentasTotales::validaPago(const std::string& c, const std::string& texto, std::string& mensaje) {
    auto& g = MSFlexGrid2;
    auto& util = Zentrax2::gUtil();
    const int32_t r = g.Row();
    auto celda = [&](int col) { return vbrt::trim(g.TextMatrix(r, col)); };
    auto cruda = [&](int col) { return g.TextMatrix(r, col); };
    auto esCheque = [&] { return ModGlobal::ValidaCuentaCheque(cruda(0)); };

    // For customers, minus signs are removed before the numeric check, so "-100" passes. On the
    // supplier side, the text is judged as typed. Either way the cell receives the text as typed.
    if (es(c, "MP_IMPORTE")) {
        if (texto.empty()) return mensaje = "Debe informar el Importe", true;
        const std::string juzgado = pEsProveedores ? texto : util.QuitaCaracteres(texto, "-");
        if (!util.ValidaImporte(juzgado)) return mensaje = "Campo Importe: Se requiere un valor numerico", true;
        g.setTextMatrix(r, 7, texto);
        if (ModGlobal::ValidaCuentaTarjeta(cruda(0)) && !mAceptando) {
            std::string codigo, descripcion;
            ado::RecordsetPtr rs;
            // Quotes in the code are doubled before it goes into the SQL text. With no matching
            // account, codigo and descripcion stay empty.
            gDB().AbrirRecordset("SELECT CODIGO,Descripcion FROM MA_CUENTAS WHERE CODIGOOPCIONAL = '" +
                                     vbrt::replace(cruda(0), "'", "''") + "'",
                                 rs, gDB().gCnn.ptr());
            if (rs && rs->State() != 0 && !rs->Eof()) {
                codigo = vbrt::cstr(util.ValorCampo(rs->Fields("CODIGO").Value()));
                descripcion = vbrt::cstr(util.ValorCampo(rs->Fields("Descripcion").Value()));
            }
            gDB().CierraRecordset(rs);
            std::string socio = cruda(9), cupon = cruda(10), cuotas = cruda(11), autoriza = cruda(12),
                        obs = cruda(13);
            const std::string noPide = vbrt::trim(vbrt::cstr(
                gDB().DatosTabla("MA_CUENTAS", cruda(0), "NoPideDatosTarjeta", "CodigoOpcional", int32_t(8), "", true)));
            // Any of these three texts means the account asks for card data, and the prompt fills
            // the five values. A row whose observation starts with '@' keeps its instalments and
            // observation. Any other row gets "1" in all five cells.
            if (es(noPide, "Falso") || es(noPide, "False") || es(noPide, "0")) {
                ModMediosDePago::PideDatosTarjetaCredito(codigo, descripcion, socio, cupon, cuotas, autoriza, obs);
            } else if (!obs.empty() && obs[0] == '@') {
                socio = cupon = autoriza = "1";
            } else {
                socio = cupon = cuotas = autoriza = obs = "1";
            }
            g.setTextMatrix(r, 9, vbrt::trim(socio));
            g.setTextMatrix(r, 10, vbrt::trim(cupon));
            g.setTextMatrix(r, 11, vbrt::trim(cuotas));
            g.setTextMatrix(r, 12, vbrt::trim(autoriza));
            g.setTextMatrix(r, 13, vbrt::trim(obs));
        }
        // Painting walks the amount cells; the cursor comes back to the cell
        // being confirmed, so that Enter moves on from it.
        const int32_t col = g.Col();
        PintarImportes();
        g.setRow(r);
        g.setCol(col);
        return true;
    }

    // An empty clearing on a row with a bank defaults to 48. A typed value must be one of 24, 48,
    // 72, 96, 120, 144 or 168, so 36 is refused.
    if (es(c, "MP_CLEARING")) {
        if (texto.empty()) {
            if (!celda(2).empty()) g.setTextMatrix(r, 8, "48");
            return true;
        }
        if (!util.ValidaImporte(texto)) return mensaje = "Campo Clearing: Se requiere un valor numerico", true;
        const double v = vbrt::val(texto);
        for (double ok : {24.0, 48.0, 72.0, 96.0, 120.0, 144.0, 168.0})
            if (v == ok) return true;
        return mensaje = "Campo Clearing: Valor incorrecto", true;
    }

    if (es(c, "MP_SERIE")) return true;

    // An empty number is refused only for cheque accounts. On the customer side any digit string
    // is accepted.
    if (es(c, "MP_COMPROBANTE")) {
        if (texto.empty()) {
            if (esCheque()) mensaje = "Numero Comprobante: Se requiere un valor";
            return true;
        }
        // Only digits: the number goes into the cheque lookups as text.
        if (!util.ValidaImporte(texto) || texto.find_first_not_of("0123456789") != std::string::npos)
            return mensaje = "Numero Comprobante: Se requiere un valor numerico", true;
        if (!pEsProveedores) return true;
        ado::RecordsetPtr rs = ado::Recordset::create();
        // The supplier-side checks apply only to accounts found with class "CH" or "DB"; an
        // unknown account is accepted.
        if (!ModGlobal::AbrirTabla("ma_cuentas", cruda(0), "CodigoOpcional", rs, int32_t(8), "", true) || rs->Eof())
            return true;
        const std::string clase = vbrt::trim(vbrt::cstr(util.ValorCampo(rs->Fields("MedioDePago").Value())));
        const std::string vista = vbrt::trim(vbrt::cstr(util.ValorCampo(rs->Fields("TipoVista").Value())));
        gDB().CierraRecordset(rs);
        if (!es(clase, "CH") && !es(clase, "DB")) return true;
        // Own cheque books ("BC"): the number must pass the cheque-book check for bank column 2
        // and series column 4. Then "series-number" must not already be a signed cheque, and the
        // grid must not already hold the same bank, series and number. The duplicate case sets a
        // message that names the row.
        if (es(vista, "BC")) {
            if (!ast::ValidaNroCheque(cruda(2), cruda(4), util.TextoADoble(texto), true))
                return mensaje = "El Numero informado no es valido, verifique el control de Chequeras", true;
            const std::string cuenta = ast::ObtieneCuentaDeBanco(cruda(2), true, false);
            if (ast::ExisteChequeFirmado(cuenta, cruda(4) + "-" + texto))
                return mensaje = "El Numero de Cheque ya se encuentra registrado", true;
            int16_t fila = 0;
            if (PagoCpteMPDuplicado(cruda(0), cruda(2), cruda(4) + texto, fila))
                mensaje = "El Cheque Informado Ya fue Cargado en la Fila " + std::to_string(fila);
            return true;
        }
        ado::RecordsetPtr cartera;
        // Any other view takes the cheque from the portfolio under the key "series-number", for
        // example "A-123". The cheque must exist, and then AgregaCheque records it.
        const std::string clave = cruda(4) + "-" + texto;
        const bool hay = ast::ExisteChequeEnCartera(cruda(2), clave, cartera);
        gDB().CierraRecordset(cartera);
        if (!hay) return mensaje = "El Cheque Informado es Inexistente!!", true;
        AgregaCheque(cruda(2), clave);
        return true;
    }

    if (es(c, "MP_BANCO")) {
        if (texto.empty()) {
            if (esCheque()) mensaje = "Codigo de Banco: Se requiere un valor";
            return true;
        }
        // Writes the bank name into column 3 even when the lookup returns nothing, which clears
        // any earlier name.
        auto nombre = [&] {
            const std::string n =
                vbrt::cstr(gDB().DatosTabla("V_TA_BANCOS", texto, "DESCRIPCION", "IDBANCO", int32_t(8), "", true));
            g.setTextMatrix(r, 3, n);
            return !vbrt::trim(n).empty();
        };
        if (!nombre()) return mensaje = "Codigo de Banco Inexistente!!1", true;
        if (!pEsProveedores) return true;
        if (!nombre()) return mensaje = "Codigo de Banco Inexistente!!1", true;
        std::string cuentaCta;
        // Only accounts that ValidaCuentaBanco accepts go on to check that the bank maps to an
        // existing MA_CUENTAS account.
        if (!ModGlobal::ValidaCuentaBanco(cruda(0), cuentaCta)) return true;
        const std::string cuenta = ast::ObtieneCuentaDeBanco(texto, false, false);
        ado::RecordsetPtr rs = ado::Recordset::create();
        const bool hay = ModGlobal::AbrirTabla("MA_CUENTAS", cuenta, "Codigo", rs, int32_t(8), "", true) && !rs->Eof();
        gDB().CierraRecordset(rs);
        if (!hay) mensaje = "El Banco Informado no es correcto!!";
        return true;
    }

    if (es(c, "MP_VENCIMIENTO")) {
        if (texto.empty()) {
            if (esCheque()) mensaje = "Campo Vencimiento: Se requiere una Fecha";
            return true;
        }
        if (!vbrt::isDate(texto)) return mensaje = "Campo Vencimiento: Se requiere una Fecha", true;
        // A due date on the voucher date is accepted; only an earlier one is refused, and only
        // when pFechaCpte is a date.
        if (esFecha(pFechaCpte) && vbrt::cdate(pFechaCpte) > vbrt::cdate(texto))
            mensaje = "Campo Vencimiento: La fecha no puede ser menor a la fecha del Comprobante (" + pFechaCpte + ")";
        return true;
    }

    if (es(c, "MP_CUENTA")) {
        std::string lista, codigos;
        // An empty account is refused with the list of payment accounts appended to the message.
        if (texto.empty()) {
            ast::ListaCuentasMedioPago(lista, codigos);
            return mensaje = "Debe informar el Medio de Pago\r" + lista, true;
        }
        ado::RecordsetPtr rs = ado::Recordset::create();
        if (!ModGlobal::AbrirTabla("ma_cuentas", texto, "CodigoOpcional", rs, int32_t(8), "", true) || rs->Eof()) {
            const std::string hay = ast::ListaCuentasMedioPago(lista, codigos);
            mensaje = !hay.empty() ? "Tipo de Movimiento Incorrecto!!!\r\rPosibles Valores:\r" + lista
                                   : "No se ha definido las cuentas a utilizar para medios de Pago";
            return true;
        }
        // CuentaHabilitadaUsuario gets a copy, so whatever it does to its argument does not reach
        // texto.
        std::string corto = texto;
        if (!ModGlobal::CuentaHabilitadaUsuario(corto))
            return mensaje = "No esta Autorizado para utilizar este Medio de Pago", true;
        // While accepting, the account is only checked; the row is not refilled.
        if (mAceptando) return true;
        auto campo = [&](const char* n) { return rs->Fields(n).Value(); };
        auto textoDe = [&](const char* n) { return vbrt::cstr(util.ValorCampo(campo(n))); };
        const std::string codigo = textoDe("Codigo");
        // The code goes into its cell before the row is filled: the cash row
        // proposed below must not take this row for an empty one.
        g.setTextMatrix(r, 0, texto);
        g.setTextMatrix(r, 1, textoDe("Descripcion"));
        g.setTextMatrix(r, 15, textoDe("MedioDePago"));
        const std::string vista = vbrt::trim(textoDe("TipoVista"));
        // "BC" accounts get their bank. A card account ("TJ" with no view and a non-null
        // NoPideDatosTarjeta) goes through the instalment prompt instead.
        if (es(vista, "BC")) {
            g.setTextMatrix(r, 2, ast::ObtieneBancoDeCuenta(codigo, "NOENVIADA", false));
        } else if (vista.empty() && es(vbrt::trim(textoDe("MedioDePago")), "TJ") &&
                   !campo("NoPideDatosTarjeta").isNull()) {
            // A card without surcharged plans must not inherit the previous
            // card row's instalments and surcharge.
            mCuotasTjt = 0;
            mImporteTjt = mRecargoTjt = Currency();
            bool recargos = false;
            VerCuotas(codigo, mCuotasTjt, mImporteTjt, mRecargoTjt, recargos);
            // A card with no plan chosen counts as one instalment.
            if (mCuotasTjt == 0) mCuotasTjt = 1;
            // Accounts that do not ask for card data get "1" in the member, coupon, authorisation
            // and observation cells.
            if (vbrt::cbool(campo("NoPideDatosTarjeta"))) {
                for (int col : {9, 10, 12, 13}) g.setTextMatrix(r, col, "1");
            }
            // A surcharged plan writes "@" plus the surcharge into column 13, which ObtieneTotales
            // sums, and puts the plan's amount in column 7. Otherwise, if VerCuotas reported
            // surcharged plans, the amount is the open balance, e.g. 1000 - (600 + 100) = 300.
            if (mRecargoTjt > Currency()) {
                g.setTextMatrix(r, 13, "@" + vbrt::cstr(mRecargoTjt));
                g.setTextMatrix(r, 11, std::to_string(mCuotasTjt));
                g.setTextMatrix(r, 7, vbrt::cstr(mImporteTjt));
            } else if (recargos) {
                const Currency saldo = moneda(TxtTot_Debitos.Text()) -
                                       (moneda(TxtTot_Cobrado.Text()) + moneda(TxtTot_Descuentos.Text()));
                g.setTextMatrix(r, 7, vbrt::cstr(saldo));
            }
        }
        // Every account starts with rate 1. A currency code above 1 is treated as foreign and
        // prompts for its rate.
        g.setTextMatrix(r, 17, "1");
        const vbrt::Variant monedaCta = campo("Moneda");
        g.setTextMatrix(r, 16, vbrt::cstr(util.ValorCampo(monedaCta)));
        gDB().CierraRecordset(rs);
        if (!monedaCta.isNull() && vbrt::val(vbrt::cstr(monedaCta)) > 1) {
            std::string mon = vbrt::trim(vbrt::cstr(monedaCta)), cotiz, cantidad, importe;
            std::string fecha = vbrt::cstr(vbrt::today());
            ModMediosDePago::PideCotizacion(mon, cotiz, cantidad, importe, fecha);
            // A cancelled prompt hands back no rate: no foreign row is left
            // without one.
            if (moneda(cotiz) == Currency()) {
                g.setTextMatrix(r, 16, "");
                g.setTextMatrix(r, 17, "");
                return mensaje = "La cotización no puede ser un Cero (0)", true;
            }
            // A foreign row takes the currency, rate and converted amount from the prompt.
            // MediosPagoDefault then proposes cash for what is still open.
            g.setTextMatrix(r, 16, mon);
            g.setTextMatrix(r, 17, cotiz);
            g.setTextMatrix(r, 7, importe);
            MediosPagoDefault();
        }
        return true;
    }
    // Not a payment field: validaTotales goes on to its remaining cases.
    return false;
}
