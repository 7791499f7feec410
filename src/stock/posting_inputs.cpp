// The production inputs of the posted lines. Placeholder until they are
// built: nothing is consumed, as when "DescargaInsumosProduccion" is "SI".
#include "stock/posting.h"

namespace stock::detalle {

void insumosProduccion(Posteo&) {}

}  // namespace stock::detalle
