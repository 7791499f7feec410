#pragma once
// ModMediosDePago: the shape of the payment-method grid of the totals dialog.
// Its column numbers are the shared layout of every payment row:
//   0 Cpte (payment account short code)  1 Descripción  2 Cod.Bco.  3 Banco
//   4 Serie  5 Numero  6 Vencimiento  7 Importe  8 Clearing, and hidden:
//   9 SocioNro 10 CuponNro 11 Cuotas 12 Autorizacion 13 Observaciones
//   14 AuxCuentaOrigen 15 AuxMedioDePago 16 Moneda 17 Cotizacion.
#include <cstdint>
#include <string>

namespace ui {
class MSFlexGrid;
class Form;
}  // namespace ui

namespace ModMediosDePago {

constexpr int32_t kColumnas = 18;

// Clears the grid and gives it the header row, one empty payment row and the
// 18 columns, widths measured in the form's font (runs of "X"; hidden
// columns width 0). Errors go to the central error report.
void InicializaGridsMP(ui::MSFlexGrid& MsFlexGrid, ui::Form& Form);

// Asks the card data of one payment in the modal "Datos Tarjeta de Crédito"
// dialog, pre-filled with the values passed; on return all seven hold the
// dialog's values (the account code and description unchanged; a cancel
// hands back five empty card values).
void PideDatosTarjetaCredito(std::string& CodigoCta, std::string& DescripcionCta, std::string& SocioNro,
                             std::string& CuponNro, std::string& Cuotas, std::string& Autorizacion,
                             std::string& Observaciones);

// Asks the rate of a foreign currency in the modal "Ingrese Moneda y
// Cotización" dialog: the currency fixed, the stored rate of the date
// proposed, the amount worked out as quantity x rate. On acceptance the
// five texts hold the dialog's values; on cancel they keep the caller's.
void PideCotizacion(std::string& Moneda, std::string& Cotizacion, std::string& Cantidad, std::string& Importe,
                    const std::string& Fecha);

}  // namespace ModMediosDePago
