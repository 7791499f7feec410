#include "startup/ModGlobal_errors.h"

#include "platform/components/error_report.h"
#include "platform/components/shared.h"
#include "platform/components/sistema.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/files.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"

namespace ModGlobal {

std::string ArchivoLogErrores() {
    std::string carpeta = vbrt::trim(vbrt::environVar("temp"));
    if (carpeta.empty()) carpeta = Zentrax2::gSistema().CarpetaTemporal();
    return Zentrax2::gUtil().NormalizaCarpeta(carpeta) + "VLERR.LOG";
}

int16_t ReportaError(const vbrt::Error& Err, int Botones, const std::optional<std::string>& Rutina) {
    // The log is opened (and so created) before anything is shown; a log that
    // cannot be opened must not cost the operator the box, so that failure
    // only loses the line.
    std::string archivo;
    try {
        archivo = ArchivoLogErrores();
        if (!Zentrax2::creaLog(archivo)) archivo.clear();
    } catch (const vbrt::Error&) {
        archivo.clear();
    }
    if (Err.number == 0) return 0;
    const std::string texto = Zentrax2::textoError(Err);
    const int respuesta = ui::MsgBox(texto, Botones, Zentrax2::tituloError(Err, Rutina));
    if (!archivo.empty())
        Zentrax2::agregaLineaLog(archivo, Zentrax2::lineaLogError(vbrt::now(), Rutina, texto, respuesta));
    // Last: an "Anular" may end the program here, and the line is written by then.
    Zentrax2::anotaRespuesta(respuesta);
    return static_cast<int16_t>(respuesta);
}

}  // namespace ModGlobal
