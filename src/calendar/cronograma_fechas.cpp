/*
 * Date stepping for the maintenance calendar: siguienteFecha moves a day forward by a frequency
 * letter and a count, and conHora puts the plan's start time on the day it reaches.
 */
#include "calendar/cronograma_fechas.h"

#include "platform/runtime/text.h"

namespace calendario {

vbrt::DateTime fechaMinima() { return vbrt::makeDate(2009, 12, 31); }

vbrt::DateTime siguienteFecha(const std::string& frecuencia, long cada, vbrt::DateTime dia) {
    using vbrt::Interval;
    const std::string f = vbrt::ucase(frecuencia);
    if (f == "D") return vbrt::dateAdd(Interval::Day, cada, dia);
    if (f == "S") return vbrt::dateAdd(Interval::Week, cada, dia);
    if (f == "M") return vbrt::dateAdd(Interval::Month, cada, dia);
    if (f == "A") return vbrt::dateAdd(Interval::Year, cada, dia);
    // Returning the default DateTime lets a caller stop by comparing with fechaMinima() instead of
    // testing the letter itself.
    return vbrt::DateTime{};
}

vbrt::DateTime conHora(vbrt::DateTime dia, vbrt::DateTime hora) {
    const vbrt::DateTime d = vbrt::dateOnly(dia);
    return vbrt::DateTime{d.serial + vbrt::makeTime(vbrt::hour(hora), vbrt::minute(hora)).serial};
}

}  // namespace calendario
