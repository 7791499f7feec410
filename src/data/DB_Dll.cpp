#include "data/DB_Dll.h"

#include <memory>

#include "platform/components/utilidades.h"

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

namespace ModGlobal {
bool gSSConfidencialidad = false;
}

// ---- bodies not yet written
vbrt::Variant DB_Dll::BuscaMaximo(const std::string&, const std::string&, const vbrt::Variant&) { return {}; }
vbrt::Variant DB_Dll::BuscaMaximo(const std::string&, const std::string&, const vbrt::Variant&, vbrt::Variant&) {
    return {};
}
vbrt::Variant DB_Dll::BuscaMinimo(const std::string&, const std::string&, const vbrt::Variant&) { return {}; }
vbrt::Variant DB_Dll::BuscaMinimo(const std::string&, const std::string&, const vbrt::Variant&, vbrt::Variant&) {
    return {};
}
void DB_Dll::OpenServerADODB(bool, long, const std::string&, bool, bool) {}
void DB_Dll::ReintentaConectar() {}
void DB_Dll::OpenLocalADODB(const std::string&, const std::string&, const std::string&) {}
bool DB_Dll::ExisteEnTablaST(const std::string&, const std::string&, const std::string&, const ado::RecordsetPtr&,
                             const vbrt::Variant&, const std::string&, bool) {
    return false;
}
bool DB_Dll::ExisteEnTabla(const std::string&, const std::string&, const std::string&, const ado::RecordsetPtr&,
                           const vbrt::Variant&, const std::string&, bool) {
    return false;
}
vbrt::Variant DB_Dll::DatosTabla(const std::string&, const std::string&, const std::string&, const std::string&,
                                 const vbrt::Variant&, const std::string&, bool, bool) {
    return {};
}
bool DB_Dll::adodate(const vbrt::Variant&) const { return false; }
std::string DB_Dll::ADOComilla(const vbrt::Variant&) const { return {}; }
bool DB_Dll::ADOText(const vbrt::Variant&) const { return false; }
bool DB_Dll::ADONumeric(const vbrt::Variant&) const { return false; }
bool DB_Dll::ADOCurrency(const vbrt::Variant&) const { return false; }
bool DB_Dll::ADOBoolean(const vbrt::Variant&) const { return false; }
void DB_Dll::CierraRecordset(const ado::RecordsetPtr&) {}
void DB_Dll::QConsulta(const std::string&, double, const std::string&, const std::string&, const std::string&,
                       const vbrt::Variant&) {}
void DB_Dll::QGridConsulta(const std::string&, const std::string&, const std::string&, const vbrt::Variant&,
                           const vbrt::Variant&) {}
void DB_Dll::EjecutaConsultaSQL(std::string&) {}
void DB_Dll::EjecutaConsultaSQL(std::string&, long&) {}
void DB_Dll::EjecutaConsultaSQL(std::string&, long&, ado::RecordsetPtr&) {}
void DB_Dll::EjecutaConsultaSQL(const std::string&) {}
void DB_Dll::AbrirRecordset(std::string&, ado::RecordsetPtr&, const ado::ConnectionPtr&, long, long, long, bool) {}
void DB_Dll::AbrirRecordset(const std::string&, ado::RecordsetPtr&, const ado::ConnectionPtr&, long, long, long,
                            bool) {}
std::string DB_Dll::ORACLE_Dicc(const std::string& Valor) { return Valor; }
vbrt::Variant DB_Dll::BuscaUltimoCodigo(const std::string&, const std::string&, const vbrt::Variant&,
                                        const std::string&) {
    return {};
}
vbrt::Variant DB_Dll::SQLValue(const vbrt::Variant&, const std::string&) { return {}; }
std::string DB_Dll::SS_TSinonimos(const std::string& SQL) { return SQL; }
void DB_Dll::EjecutaScriptOracle(std::string&, long&) {}
std::string& DB_Dll::FiltraSentencia(std::string& Sentencia) { return Sentencia; }
bool DB_Dll::conexionOracle() { return false; }
