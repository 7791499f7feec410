#include "data/DB_Dll.h"
#include "platform/components/error_report.h"
#include "platform/ui/answerer.h"

std::string DB_Dll::ArchivoErrores() const { return gLogErr; }
void DB_Dll::setArchivoErrores(const vbrt::Variant& valor) { gLogErr = vbrt::cstr(valor); }
int16_t DB_Dll::TratamientoErrores(const vbrt::Error& CodErr, int Botones, const std::optional<std::string>& Rutina) {
    if (CodErr.number == 0) return 0;
    return static_cast<int16_t>(
        ui::MsgBox(Zentrax2::textoError(CodErr), Botones, Zentrax2::tituloError(CodErr, Rutina)));
}
