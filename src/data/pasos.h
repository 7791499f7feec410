#pragma once
// One step of a long routine under the business database's error report, as
// the operator answers it: retry runs the step again, ignore goes on with the
// next step, any other answer leaves the routine.
#include <cstdint>
#include <string>

#include "data/DB_Dll.h"
#include "platform/runtime/errors.h"

namespace pasos {

// Leaves a routine after the operator chose to abandon it in the error report.
struct Abandono {};

// Runs one step; an error goes to the error report under `rutina`. True when
// the step ran to its end, false when the operator chose to ignore its error;
// any other answer throws Abandono.
template <class F>
bool paso(const std::string& rutina, F&& f) {
    for (;;) {
        try {
            f();
            return true;
        } catch (const vbrt::Error& e) {
            const int16_t r = gDB().TratamientoErrores(e, 18, rutina);
            if (r == 4) continue;
            if (r == 5) return false;
            throw Abandono{};
        }
    }
}

}  // namespace pasos
