#pragma once
// What the grid layouts share: the rules decided once per call, and widths
// measured as texts of capital letters X in the measuring form's font.
#include <cstdint>
#include <string>

namespace ui {
class Form;
class MSFlexGrid;
}  // namespace ui

namespace vouchergrids::detail {

// Widths in twips: n X is the width of n letters X in the form's font.
class Medida {
public:
    explicit Medida(const ui::Form* obj) : obj_(obj) {}
    int32_t x(int n) const;                      // raises 91 when no form was given
    int32_t texto(const std::string& s) const;   // the width of a text

private:
    const ui::Form* obj_;
};

// The rules of one layout call.
struct Reglas {
    std::string TC;                 // the voucher type as passed (untrimmed)
    std::string sistema;            // V_TA_CPTE.SISTEMA trimmed; "" when the type has no row
    bool OcultarImportes = false;   // amounts hidden
    bool MostrarDeposito = false;   // depot column shown
    std::string captionCodigo;      // header of the article-code column
};

// Lays out the article grid (97 columns) under the rules.
void DisenaArticulos(ui::MSFlexGrid& g, const Reglas& r, const Medida& m);

}  // namespace vouchergrids::detail
