#pragma once
// ClsSistema: what the library tells about the computer and the operator's
// session, and opening documents with their associated program.
#include <cstdint>
#include <string>
#include <string_view>

namespace Zentrax2 {

class ClsSistema {
public:
    // The computer's name (host name without its domain).
    std::string NombreEquipo() const;
    // The operating-system user the program runs as.
    std::string NombreUsuarioSistema() const;
    // The folder for temporary files, without a final separator.
    std::string CarpetaTemporal() const;
    // Opens a document with its associated program. `ventana`, `operacion`,
    // `parametros` and `modo` are accepted as callers pass them; a relative
    // `archivo` is taken inside `carpeta` when one is given, and a path wrapped
    // in double quotes is taken without them. Returns 33 when the document was
    // handed to its program, 2 when it does not exist, 31 when nothing could
    // open it (the success and failure codes of a shell-open service).
    int32_t AbreArchivo(int64_t ventana, std::string_view operacion, std::string_view archivo,
                        std::string_view parametros = {}, std::string_view carpeta = {},
                        int modo = 0) const;
};

}  // namespace Zentrax2
