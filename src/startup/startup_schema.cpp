// The indexes an embedded file made by an earlier build lacks, added at the
// start's first write, held with the access row until the file may be written
// (connection.h, WhenFileChecked), just before that row.
#include "data/DB_Dll.h"
#include "platform/db/connection_text.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/text.h"
#include "startup/startup_detail.h"

namespace ModGlobal::detalle {

void CompletaIndices() {
    DB_Dll& db = gDB();
    // A server's database gets its indexes from the schema scripts.
    if (!db.gOpenFlag || !vbrt::equalsText(vbrt::trim(db.gServidor), ado::kEmbeddedServer)) return;
    vbrt::runSteps({[&] { ado::addMissingIndexes(*db.gCnn); }},
                   [](const vbrt::Error& e) {
                       const int16_t r = reporta(e, "CompletaIndices");
                       if (r == 4) return vbrt::Answer::Retry;
                       if (r == 5) return vbrt::Answer::Ignore;
                       return vbrt::Answer::Abort;
                   });
}

}  // namespace ModGlobal::detalle
