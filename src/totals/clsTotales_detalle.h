#pragma once
// The state of one totalling call, shared by its passes and the perceptions:
// the options, the running sums and the procedure-wide error handling. An
// error 402 (a modal window must be closed first) is passed over; any other
// is reported as the routine "Totalizar": retry runs the step again, ignore
// goes on with the next step, any other answer leaves the procedure.
#include <functional>
#include <string>

#include "totals/clsTotales.h"

struct clsTotales::Totalizacion {
    const OpcionesTotalizar& o;
    std::string letra;
    SumasTotales s{};
    bool salir = false;

    // Runs one step; false when the operator chose to leave.
    bool paso(const std::function<void()>& f);
};
