/*
 * Gives bounds-checked, 0-based access to a connection's collected provider error records.
 */
#include "platform/db/provider_errors.h"

#include "platform/db/ado_constants.h"
#include "platform/db/messages.h"

namespace ado {

const Error& Errors::Item(long index) const {
    // Negatives are rejected here so the size_t cast below never wraps.
    if (index < 0 || index >= Count()) raiseAdo(err::ItemNotFound);
    return items_[static_cast<size_t>(index)];
}

}  // namespace ado
