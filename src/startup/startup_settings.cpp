// Settings of the program kept in the suite's INI file, section "Suite":
// values shared with the suite's other programs. The file in the data folder,
// when there is one, comes before the one beside the program.
#include "platform/components/archivo_ini.h"
#include "platform/components/shared.h"
#include "startup/ModGlobal_startup.h"

namespace ModGlobal {

namespace {
std::string ajuste(const char* clave) { return Zentrax2::gIni().LeeValor(kArchivoIni, "Suite", clave, ""); }
}  // namespace

std::string ClaveEstadisticas() { return ajuste("ClaveEstadisticas"); }
std::string MarcaMenu() { return ajuste("MarcaMenu"); }
std::string UsuarioSupervisor() { return ajuste("UsuarioSupervisor"); }

}  // namespace ModGlobal
