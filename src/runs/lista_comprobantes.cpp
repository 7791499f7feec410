/*
 * Joins voucher names into one text, each on a line led by "\r\n"; past Tope the rest are counted,
 * so 12 names with Tope 10 give ten lines and "… y 2 comprobantes más".
 */
#include "runs/lista_comprobantes.h"

namespace reparto {

std::string ListaDeComprobantes(const std::vector<std::string>& Cptes, size_t Tope) {
    const std::string linea = "\r\n";
    std::string r;
    const size_t nombrados = Cptes.size() > Tope ? Tope : Cptes.size();
    for (size_t i = 0; i < nombrados; ++i) r += linea + Cptes[i];
    if (const size_t resto = Cptes.size() - nombrados; resto > 0)
        r += linea + "… y " + std::to_string(resto) + (resto == 1 ? " comprobante más" : " comprobantes más");
    return r;
}

}  // namespace reparto
