#pragma once
// Small conversions the totals dialog repeats: a box's text read as an
// amount, an amount shown with the configured decimals or as plain text, and
// the percentage and VAT rules of the totals tab.
#include <string>

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/numbers.h"
#include "startup/ModGlobal_format.h"

namespace totales {

// The amount a text reads as (the component library's conversion).
inline vbrt::Currency moneda(const std::string& texto) { return Zentrax2::gUtil().TextoAMoneda(texto); }

// The amount shown with the configured number of decimals.
inline std::string monto(vbrt::Currency c) { return ModGlobal::FmtMoneda(vbrt::cstr(c), -1); }

// The amount rounded to the configured number of decimals.
inline vbrt::Currency redondeado(vbrt::Currency c) { return moneda(monto(c)); }

// The plain text of an amount: regional separator, no trailing zeros.
inline std::string plano(vbrt::Currency c) { return vbrt::cstr(c); }

// A percentage of an amount, back to four decimals.
inline vbrt::Currency porcentaje(vbrt::Currency importe, double porc) {
    return vbrt::Currency::fromDouble(importe.toDouble() * porc / 100.0);
}

// The VAT of a net at a rate given as text.
inline vbrt::Currency ivaDe(const std::string& alicuota, vbrt::Currency neto) {
    const vbrt::Currency producto = moneda(alicuota) * neto;
    return vbrt::Currency::fromDouble(producto.toDouble() / 100.0);
}

}  // namespace totales

#include "data/DB_Dll.h"
#include "platform/runtime/errors.h"

namespace totales {

// The central error report for a routine of the dialog: retry, ignore or leave.
inline vbrt::ErrorPolicy informe(const std::string& rutina) {
    return [rutina](const vbrt::Error& e) {
        return static_cast<vbrt::Answer>(gDB().TratamientoErrores(e, 18, rutina));
    };
}

}  // namespace totales
