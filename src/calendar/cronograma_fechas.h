#pragma once
// The date arithmetic of the maintenance calendar. Dates are cut to their day
// and given the plan's start time numerically, so any year is kept as it is.
#include <string>

#include "platform/runtime/dates.h"

namespace calendario {

// Occurrences on or before this day are never written (plans of that time
// were kept by hand).
vbrt::DateTime fechaMinima();

// The day after `dia` by `cada` units of the frequency letter ("D" days, "S"
// weeks, "M" months, "A" years; any case). A month or year step past a
// month's end gives that month's last day. Any other letter gives the zero
// date (30/12/1899), which lies before fechaMinima().
vbrt::DateTime siguienteFecha(const std::string& frecuencia, long cada, vbrt::DateTime dia);

// The day of `dia` at the hours and minutes of `hora` (its seconds dropped).
vbrt::DateTime conHora(vbrt::DateTime dia, vbrt::DateTime hora);

}  // namespace calendario
