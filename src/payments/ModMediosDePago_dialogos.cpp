// The two prompts of a payment row: the card data and the rate of a foreign
// currency. Each shows its modal dialog and hands the values back; errors go
// to the error box under the prompt's name.
#include <memory>

#include "data/DB_Dll.h"
#include "numbering/ast_lookups.h"
#include "payments/FrmCotiz.h"
#include "payments/FrmDatosTarjeta.h"
#include "payments/ModMediosDePago.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"

namespace {

// Builds the error policy of one prompt: each error goes to TratamientoErrores with 18 and the
// routine's name, and its answer is returned to runSteps.
vbrt::ErrorPolicy informe(const char* rutina) {
    return [rutina](const vbrt::Error& e) { return vbrt::Answer(gDB().TratamientoErrores(e, 18, std::string(rutina))); };
}

}  // namespace

namespace ModMediosDePago {

void PideDatosTarjetaCredito(std::string& CodigoCta, std::string& DescripcionCta, std::string& SocioNro,
                             std::string& CuponNro, std::string& Cuotas, std::string& Autorizacion,
                             std::string& Observaciones) {
    // The dialog is owned here and destroyed on return, after the last step unloads it.
    auto d = std::make_unique<FrmDatosTarjeta>();
    vbrt::runSteps(
        {
            [&] {
                d->pCodigoCta = CodigoCta;
                d->pDescripcionCta = DescripcionCta;
                d->SocioNro = SocioNro;
                d->CuponNro = CuponNro;
                d->Cuotas = Cuotas;
                d->Autorizacion = Autorizacion;
                d->Observaciones = Observaciones;
            },
            [&] { d->Show(ui::vbModal); },
            [&] {
                // Runs after the modal Show returns, once Aceptar or Cancelar has hidden the form.
                CodigoCta = d->pCodigoCta;
                DescripcionCta = d->pDescripcionCta;
                SocioNro = d->SocioNro;
                CuponNro = d->CuponNro;
                Cuotas = d->Cuotas;
                Autorizacion = d->Autorizacion;
                Observaciones = d->Observaciones;
            },
            [&] { ui::Unload(*d); },
        },
        informe("PideDatosTarjetaCredito"));
}

void PideCotizacion(std::string& Moneda, std::string& Cotizacion, std::string& Cantidad, std::string& Importe,
                    const std::string& Fecha) {
    auto d = std::make_unique<FrmCotiz>();
    vbrt::runSteps(
        {
            [&] {
                d->TxtCantidad.setText(Cantidad);
                d->TxtImporte.setText(Importe);
            },
            [&] { d->CmbMoneda.setListIndex(static_cast<int16_t>(vbrt::val(Moneda) - 1)); },
            [&] { d->FechaAsiento = vbrt::cdate(Fecha); },
            [&] {
                // The currency is set a second time after FechaAsiento and then locked. Moneda is
                // one-based and the list zero-based: "3" selects index 2, and an empty Moneda
                // gives -1.
                d->CmbMoneda.setListIndex(static_cast<int16_t>(vbrt::val(Moneda) - 1));
                d->CmbMoneda.setEnabled(false);
            },
            [&] {
                // Passes copies, so the lookup can never change the caller's Moneda or Fecha.
                std::string m = Moneda, f = Fecha;
                d->TxtCotiz.setText(vbrt::cstr(ast::ObtieneCotizacion(m, f)));
            },
            [&] { d->Show(ui::vbModal); },
            [&] {
                // A cancelled prompt hands back the caller's values unchanged.
                if (d->Cancelar) return;
                Cantidad = d->TxtCantidad.Text();
                Cotizacion = d->TxtCotiz.Text();
                Importe = d->TxtImporte.Text();
                // Mirrors the -1 on the way in: index 2 comes back as "3".
                Moneda = std::to_string(d->CmbMoneda.ListIndex() + 1);
            },
            [&] { ui::Unload(*d); },
        },
        informe("PideCotizacion"));
}

}  // namespace ModMediosDePago
