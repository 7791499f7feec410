#pragma once
// ClsUtilidades: the suite library's conversions, code fitting, text clean-up,
// error dialog, date picker and form set-up. Texts are UTF-8; lengths and
// widths count characters.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/variant.h"

namespace ui {
class Form;
class Control;
}  // namespace ui

namespace Zentrax2 {

class ClsUtilidades {
public:
    // Width FormateaCodigo fits a code to when none is given: the width of
    // voucher types and the other short codes.
    static constexpr int kAnchoCodigo = 4;

    // ---- conversions (grammar in amounts.h: "," and "." both read as the
    // decimal separator). Blank or malformed text gives 0; a value out of the
    // type's range raises error 6.
    vbrt::Currency TextoAMoneda(std::string_view texto) const;
    double TextoADoble(std::string_view texto) const;
    int32_t TextoAEntero(std::string_view texto) const;  // halves to the even neighbour
    // A non-blank text that reads as an amount within the amount's range.
    bool ValidaImporte(std::string_view texto) const;

    // A field's or any value's value, Null turned into the empty text. A
    // recordset field passes as it is (it reads as its current value; with no
    // current row that read raises the recordset's error).
    vbrt::Variant ValorCampo(const vbrt::Variant& valor) const;

    // ---- codes
    // The code right-aligned and blank-padded to `ancho` characters, as codes
    // are stored; a text as long as the width or longer comes back unchanged.
    std::string FormateaCodigo(std::string_view codigo, int ancho = kAnchoCodigo) const;
    // A code without the blanks that fitted it to its width.
    std::string LimpiaCodigo(std::string_view codigo) const;
    // True when the code holds anything but digits (it is padded as text).
    bool EsCodigoConLetras(std::string_view codigo) const;
    // The text padded on the left to `ancho` characters (longer texts unchanged).
    std::string RellenaIzquierda(std::string_view texto, int ancho, char32_t relleno = U' ') const;

    // ---- texts
    std::string CortaTexto(std::string_view texto, int n) const;  // at most n characters
    std::string QuitaCaracteres(std::string_view texto, std::string_view c1,
                                std::string_view c2 = {}, std::string_view c3 = {}) const;
    // Every occurrence replaced; Reemplaza compares exactly, ReemplazaTexto
    // without regard to case.
    std::string Reemplaza(std::string_view texto, std::string_view buscado,
                          std::string_view nuevo) const;
    std::string ReemplazaTexto(std::string_view texto, std::string_view buscado,
                               std::string_view nuevo) const;
    // Words are runs of characters between blanks, tabs and line breaks.
    int CuentaPalabras(std::string_view texto) const;
    // Cleans a text for comparison: a prepared SQL value (quoted, or NULL)
    // comes back as the bare value; only letters, digits and "_" are kept.
    std::string DepuraTexto(std::string_view texto) const;
    // The folder ending in exactly one separator ("\" kept for a folder
    // written with "\" only, "/" otherwise).
    std::string NormalizaCarpeta(std::string_view carpeta) const;
    // Membership, without regard to case for texts.
    bool EstaEnLista(const vbrt::Variant& valor, const std::vector<vbrt::Variant>& lista) const;
    bool EstaEnLista(std::string_view valor, std::initializer_list<std::string_view> lista) const;
    // The amount of an amount text in words, for receipts:
    // "SON PESOS MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100".
    std::string FormateaImporte(std::string_view importe, std::string_view moneda = "PESOS",
                                std::string_view prefijo = "SON",
                                bool conCentavos = true) const;

    // ---- forms
    bool EsArregloDeControles(const ui::Control& control) const;
    // Per-form set-up at the end of a form's load; nothing is read back.
    void PreparaFormulario(ui::Form& form, int opcion = 0) const;
    // The wait state: a non-zero mode shows the busy cursor, 0 ends it.
    void EstadoEspera(int modo) const;

    // ---- dialogs (through the desktop layer's answerer)
    // The error report: box "Ha ocurrido el Siguiente Error (n) description"
    // titled source + routine part + " Aviso al operador!!! ", a line in the
    // error log, and the operator's answer (0 when the error number is 0).
    int16_t DialogoError(const vbrt::Error& error, int botones = 18,
                         std::optional<std::string> rutina = std::nullopt) const;
    // The same with the buttons left out and a routine name.
    int16_t DialogoError(const vbrt::Error& error, const std::string& rutina) const {
        return DialogoError(error, 18, rutina);
    }
    // Modal date picker; a chosen date comes back in `fecha` as "dd/mm/yyyy",
    // a cancel leaves `fecha` as it was. True when a date was chosen.
    bool SeleccionaFecha(std::string& fecha) const;
};

}  // namespace Zentrax2
