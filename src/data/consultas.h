#pragma once
// Short queries on the business database: opening a statement into a new
// recordset and closing it again, for routines that read a few rows.
#include <string>

#include "platform/db/recordset.h"

namespace consultas {

// Opens a statement on the business database (defaults: forward-only,
// read-only). A query that fails goes to the error report and gives a
// recordset that is not open.
ado::RecordsetPtr abrir(const std::string& sql);

// Closes the recordset when there is one and lets it go.
void cierra(ado::RecordsetPtr& rs);

}  // namespace consultas
