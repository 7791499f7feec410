#include "platform/reports/DLL_Print.h"

#include <memory>

namespace {
std::unique_ptr<DLL_Print>& compartido() {
    static std::unique_ptr<DLL_Print> objeto;
    return objeto;
}
}  // namespace

DLL_Print& gReportes() {
    auto& p = compartido();
    if (!p) p = std::make_unique<DLL_Print>();
    return *p;
}

void LiberaGReportes() { compartido().reset(); }
