/*
 * Shared start-up helpers: error reports under code 18, and quoted SQL text literals.
 */
#include "startup/startup_detail.h"

#include "platform/runtime/text.h"
#include "startup/ModGlobal_errors.h"

namespace ModGlobal::detalle {

int16_t reporta(const vbrt::Error& e, const std::string& rutina) {
    return ModGlobal::ReportaError(e, 18, rutina);
}

// Doubled quotes keep the text one literal: it's becomes 'it''s'.
std::string entreComillas(std::string_view texto) { return "'" + vbrt::replace(texto, "'", "''") + "'"; }

}  // namespace ModGlobal::detalle
