/*
 * Keeps one lazily created instance of each shared library class. Each type gets its own static
 * unique_ptr through slot<T>. The accessors create the object on their first call, and
 * LiberaCompartidos destroys all five so that the next accessor call builds a new one.
 */
#include "platform/components/shared.h"

#include <memory>

#include "platform/components/archivo_ini.h"
#include "platform/components/cartel.h"
#include "platform/components/formularios.h"
#include "platform/components/sistema.h"
#include "platform/components/utilidades.h"

namespace Zentrax2 {
namespace {

template <class T>
std::unique_ptr<T>& slot() {
    static std::unique_ptr<T> object;
    return object;
}

template <class T>
T& onFirstUse() {
    auto& s = slot<T>();
    // The object is created only while the slot is empty; later calls return the same one.
    if (!s) s = std::make_unique<T>();
    return *s;
}

}  // namespace

ClsUtilidades& gUtil() { return onFirstUse<ClsUtilidades>(); }
ClsSistema& gSistema() { return onFirstUse<ClsSistema>(); }
ClsArchivoIni& gIni() { return onFirstUse<ClsArchivoIni>(); }
ClsCartel& gCartel() { return onFirstUse<ClsCartel>(); }
ClsFormularios& gControles() { return onFirstUse<ClsFormularios>(); }

// After this runs, references returned earlier point at destroyed objects and must not be used.
void LiberaCompartidos() {
    slot<ClsUtilidades>().reset();
    slot<ClsSistema>().reset();
    slot<ClsArchivoIni>().reset();
    slot<ClsCartel>().reset();
    slot<ClsFormularios>().reset();
}

}  // namespace Zentrax2
