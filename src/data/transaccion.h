#pragma once
// The end of a transaction that a statement text opened on the business
// connection (gDB()): "COMMIT TRANSACTION" or "ROLLBACK TRANSACTION" sent as
// text, as the batches send their BEGIN, and what the server said of it read
// before anything is told done. A COMMIT the server refuses (no room left, the
// connection lost) has written nothing of the transaction; its caller counts
// it as the failure of the whole work and tells the operator so.
#include <optional>

#include "platform/db/provider_errors.h"

namespace data {

enum class FinTransaccion { Confirma, Deshace };

// Sends the COMMIT (Confirma) or the ROLLBACK (Deshace) on gDB(). Nothing when
// the server took it; otherwise the first error it gave. Either way the error
// collection is left empty, for the next statement to find only its own.
// A refused COMMIT may leave the transaction open on a server that keeps it
// (the embedded engine rolls it back itself): the caller rolls it back.
std::optional<ado::Error> terminaTransaccion(FinTransaccion fin);

}  // namespace data
