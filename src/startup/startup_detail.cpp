#include "startup/startup_detail.h"

#include "platform/runtime/text.h"
#if __has_include("startup/ModGlobal_errors.h")
#include "startup/ModGlobal_errors.h"
#else
#include "data/DB_Dll.h"
#endif

namespace ModGlobal::detalle {

int16_t reporta(const vbrt::Error& e, const std::string& rutina) {
#if __has_include("startup/ModGlobal_errors.h")
    return ModGlobal::ReportaError(e, 18, rutina);
#else
    return gDB().TratamientoErrores(e, 18, rutina);
#endif
}

std::string entreComillas(std::string_view texto) { return "'" + vbrt::replace(texto, "'", "''") + "'"; }

}  // namespace ModGlobal::detalle
