#pragma once
// The calculator's error handling: a routine is a list of steps; a failing
// step is reported with the library's error dialog under the routine's name,
// and the operator's answer decides (retry the step, go on with the next one,
// or leave the routine). Steps that must leave together stay in one step.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"

namespace totals {

class Pasos {
public:
    explicit Pasos(std::string rutina) : rutina_(std::move(rutina)) {}
    // True when every step ran or was passed over; false when the operator left.
    bool corre(std::initializer_list<std::function<void()>> pasos) const {
        const std::string rutina = rutina_;
        return vbrt::runSteps(pasos, [rutina](const vbrt::Error& e) {
                   return static_cast<vbrt::Answer>(Zentrax2::gUtil().DialogoError(e, rutina));
               }) == vbrt::StepsEnd::Completed;
    }

private:
    std::string rutina_;
};

// A query's recordset, or error 91 when the data layer could not open one.
inline ado::Recordset& abierto(const ado::RecordsetPtr& rs) {
    if (!rs) vbrt::raise(91);
    return *rs;
}

}  // namespace totals
