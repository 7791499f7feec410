#pragma once
// The quantities of a voucher's articles still to deliver, read for the whole
// voucher at once: for each article, what ClsCmnCptes::CantRepartoPend gives
// for it alone (ordered less moved by its stock rows, never below 0), in two
// statements instead of two per article. Voucher types are compared unpadded,
// as the voucher and stock tables hold them.
#include <string>
#include <unordered_map>

namespace pendientes {

class PorArticulo {
public:
    // Reads the voucher's figures; false when a statement did not open (its
    // error was reported) and nothing was kept.
    bool lee(const std::string& TC, const std::string& SucNroLetra);
    // The quantity still to deliver of an article (its code as the line holds
    // it); 0 for an article the voucher neither orders nor moved.
    double de(const std::string& IdArticulo) const;

private:
    std::unordered_map<std::string, double> pedido_, movido_;
};

}  // namespace pendientes
