#include "data/DB_Dll.h"

std::string DB_Dll::ArchivoErrores() const { return gLogErr; }
void DB_Dll::setArchivoErrores(const vbrt::Variant& valor) { gLogErr = vbrt::cstr(valor); }
int16_t DB_Dll::TratamientoErrores(const vbrt::Error&, int, const std::optional<std::string>&) { return 0; }
