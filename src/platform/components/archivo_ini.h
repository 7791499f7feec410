#pragma once
// ClsArchivoIni: reads values of INI files (sections in brackets, key=value
// lines, ";" or "#" comments). Sections and keys compare without regard to
// case; a value is trimmed and loses one pair of surrounding quotes. Files in
// UTF-8 or in the Western 8-bit code page are both read.
#include <string>
#include <string_view>

namespace Zentrax2 {

class ClsArchivoIni {
public:
    // One value, or `porDefecto` when the file, the section or the key is
    // missing; the value also comes back in `valor`. A key present with an
    // empty value gives the empty text.
    std::string LeeValor(std::string_view archivo, std::string_view seccion, std::string_view clave,
                         std::string_view porDefecto, std::string& valor) const;
    std::string LeeValor(std::string_view archivo, std::string_view seccion, std::string_view clave,
                         std::string_view porDefecto = {}) const;

    // Where a file name leads: a name without a folder is looked for in the
    // data folder, then in the program's folder (names compared without regard
    // to case); a name with a folder is taken as given ("\" read as "/").
    // "" when no such file exists.
    std::string UbicaArchivo(std::string_view archivo) const;
};

}  // namespace Zentrax2
