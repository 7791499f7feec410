// Numbering and accounting operations of the totals dialog: the next number
// of its fixed voucher type written into header boxes, emptying a grid row,
// and the accounting equivalents and numbering type of a voucher type.
#include <string>

#include "data/DB_Dll.h"
#include "numbering/ast_numbering.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/totales_texto.h"

void FrmMvVentasTotales::AsignarNumeroComprobante() {
    // The dialog carries no header boxes; a form without any of the four
    // leaves the numbering alone.
    for (const char* c : {"CABCUENTA", "SUCURSAL", "NUMERO", "LETRA"})
        if (indiceCampo(c) < 0) return;
    std::string condEmpresa, condCuenta, letra, tc, sucursal, numero;
    vbrt::runSteps(
        {
            [&] { condEmpresa = ModGlobal::Cfg("CONDIVA"); },
            [&] {
                condCuenta = vbrt::cstr(gDB().DatosTabla("MA_CUENTASADIC", campo("CABCUENTA").Text(), "IVA", "Codigo",
                                                         int32_t(8), "", true, false));
            },
            [&] { letra = ast::ObtieneLetra(condEmpresa, condCuenta); },
            [&] { tc = FNTC(); },
            [&] {
                int16_t modifica = 0;
                ast::Obtener_Nro_Comprobante(tc, sucursal, numero, letra, modifica, -1, "", "");
            },
            [&] {
                campo("SUCURSAL").setText(
                    vbrt::format(static_cast<int32_t>(Zentrax2::gUtil().TextoAEntero(sucursal)), "0000"));
                campo("NUMERO").setText(vbrt::format(vbrt::val(numero), "00000000"));
                campo("LETRA").setText(vbrt::trim(letra));
            },
        },
        totales::informe("AsignarNumeroComprobante"));
}

std::string FrmMvVentasTotales::FNTC() { return "CB"; }

void FrmMvVentasTotales::BlanqueaFila(ui::MSFlexGrid& MsFlexGrid, int32_t Fila, int32_t Desde) {
    for (int32_t c = Desde; c <= MsFlexGrid.Cols() - 1; ++c) MsFlexGrid.setTextMatrix(Fila, c, "");
}

std::string FrmMvVentasTotales::ObtieneEQCpteCont(const std::string& TC) {
    const std::string t = vbrt::trim(TC);
    for (const char* tipo : {"FC", "NC", "ND", "CB"})
        if (vbrt::equalsText(t, tipo)) return vbrt::trim(ModGlobal::Cfg(std::string("EQU_") + tipo));
    return "";
}

std::string FrmMvVentasTotales::ObtieneTipoRegCont() { return ModGlobal::Cfg("TIPOREGFACTURACION"); }

std::string FrmMvVentasTotales::NumerarEnBaseA(std::string TC) {
    const std::string v = vbrt::trim(ModGlobal::Cfg("NUM_" + vbrt::trim(TC)));
    return v.empty() ? TC : v;
}
