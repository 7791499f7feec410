// The data-access object's error report.
#include "data/DB_Dll.h"
#include "platform/components/error_report.h"
#include "platform/runtime/files.h"
#include "platform/ui/answerer.h"

std::string DB_Dll::ArchivoErrores() const { return gLogErr; }

void DB_Dll::setArchivoErrores(const vbrt::Variant& valor) { gLogErr = vbrt::cstr(valor); }

int16_t DB_Dll::TratamientoErrores(const vbrt::Error& CodErr, int Botones, const std::optional<std::string>& Rutina) {
    if (CodErr.number == 0) return 0;
    const std::string texto = Zentrax2::textoError(CodErr);
    int respuesta = 0;
    // The report never fails towards its caller: a box or a log that fails is
    // passed over and the answer reached so far is returned.
    try {
        respuesta = ui::MsgBox(texto, Botones, Zentrax2::tituloError(CodErr, Rutina));
    } catch (const vbrt::Error&) {
    }
    try {
        const std::string archivo = gLogErr.empty() ? vbrt::dataFile("VLERR.LOG") : gLogErr;
        Zentrax2::agregaLineaLog(archivo, Zentrax2::lineaLogError(vbrt::now(), Rutina, texto, respuesta));
    } catch (const vbrt::Error&) {
    }
    // Last: an "Anular" may end the program here, and the line is written by then.
    Zentrax2::anotaRespuesta(respuesta);
    return static_cast<int16_t>(respuesta);
}
