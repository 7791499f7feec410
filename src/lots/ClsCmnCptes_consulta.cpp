// The voucher picker's launcher: a member of ClsCmnCptes that opens
// FrmConsComprobantes modally and copies its results back.
#include "data/DB_Dll.h"
#include "lots/FrmConsComprobantes.h"
#include "platform/runtime/errors.h"
#include "vouchergrids/ClsCmnCptes.h"

void ClsCmnCptes::ConsultaComprobante(const std::string& TC, std::string& Respuesta, const vbrt::Variant& Filtro,
                                      std::string* IdComplemento, std::string* Proveedor) {
    vbrt::runSteps(
        {
            [&] { FrmConsComprobantesForm().TC = TC; },
            [&] { FrmConsComprobantesForm().Filtro = vbrt::cstr(Filtro); },
            [&] { FrmConsComprobantesForm().NroComprobante.clear(); },
            // Loading runs the first query; the show ends when the form unloads.
            [&] { FrmConsComprobantesForm().Show(ui::vbModal); },
            [&] { Respuesta = FrmConsComprobantesForm().NroComprobante; },
            [&] {
                if (IdComplemento) *IdComplemento = FrmConsComprobantesForm().IdComplemento;
            },
            [&] {
                if (Proveedor) *Proveedor = FrmConsComprobantesForm().Proveedor;
            },
        },
        [](const vbrt::Error& e) {
            return vbrt::Answer(gDB().TratamientoErrores(e, 18, std::string("ConsultaComprobante")));
        });
    // Every launch starts from a new form, also after a launch that was left.
    LiberaFrmConsComprobantes();
}
