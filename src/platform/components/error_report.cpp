#include "platform/components/error_report.h"

#include <fstream>

#include "platform/runtime/files.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"

namespace Zentrax2 {

std::string textoError(const vbrt::Error& error) {
    return "Ha ocurrido el Siguiente Error (" + std::to_string(error.number) + ") " +
           vbrt::trim(error.description);
}

std::string parteRutina(const std::optional<std::string>& rutina) {
    return rutina ? " - " + *rutina : std::string();
}

std::string tituloError(const vbrt::Error& error, const std::optional<std::string>& rutina) {
    return error.source + parteRutina(rutina) + " Aviso al operador!!! ";
}

std::string palabraRespuesta(int respuesta) {
    switch (respuesta) {
        case 4: return "Reintentar";
        case 5: return "Ignorar";
        case 3: return "Abortar";
        case 2: return "Cancelar";
        case 6: return "Sí";
        case 7: return "No";
        default: return {};
    }
}

std::string lineaLogError(vbrt::DateTime cuando, const std::optional<std::string>& rutina,
                          const std::string& texto, int respuesta) {
    return vbrt::format(cuando, "mm-dd-yyyy") + " " + vbrt::format(cuando, "hh:mm:ss") +
           " Rutina: " + vbrt::trim(parteRutina(rutina)) + " Mensaje " + vbrt::trim(texto) +
           " Respondió : " + palabraRespuesta(respuesta);
}

bool agregaLineaLog(const std::string& archivo, const std::string& linea) {
    std::ofstream out(vbrt::resolvePath(archivo), std::ios::binary | std::ios::app);
    if (!out) return false;
    out << vbrt::toAnsi(linea) << "\r\n";
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace Zentrax2
