#include "data/DB_Dll.h"

#include <memory>

#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"

DB_Dll::DB_Dll() = default;
DB_Dll::~DB_Dll() = default;

Zentrax2::ClsUtilidades& DB_Dll::util() { return *util_; }

namespace {
std::unique_ptr<DB_Dll>& slot(int which) {
    static std::unique_ptr<DB_Dll> objects[3];
    return objects[which];
}
DB_Dll& shared(int which) {
    auto& p = slot(which);
    if (!p) p = std::make_unique<DB_Dll>();
    return *p;
}
}  // namespace

DB_Dll& gDB() { return shared(0); }
DB_Dll& gDBEstadisticas() { return shared(1); }
DB_Dll& gDBConsultas() { return shared(2); }
void LiberaGDB() { slot(0).reset(); }
void LiberaGDBEstadisticas() { slot(1).reset(); }
void LiberaGDBConsultas() { slot(2).reset(); }

// ---- Oracle
std::string DB_Dll::ORACLE_Dicc(const std::string& Valor) { return Valor; }
void DB_Dll::EjecutaScriptOracle(std::string&, long&) {}
std::string& DB_Dll::FiltraSentencia(std::string& Sentencia) {
    if (vbrt::inStr(Sentencia, "SET NOCOUNT", vbrt::Compare::Text) > 0 ||
        vbrt::inStr(Sentencia, "IF NOT EXIST", vbrt::Compare::Text) > 0)
        Sentencia.clear();
    return Sentencia;
}
