#include "data/DB_Dll.h"
#include "platform/db/ado_constants.h"

bool DB_Dll::ExisteTablaDB(const std::string& Tabla) {
    auto rs = gCnn->OpenSchema(ado::adSchemaTables, {vbrt::Variant(), vbrt::Variant(), vbrt::Variant(Tabla)});
    return !rs->Eof();
}
bool DB_Dll::ExisteCampoDB(const std::string&, const std::string&) { return false; }
bool DB_Dll::VerCampoDB(const std::string&, const std::string&, bool, const std::string&, bool,
                        const std::optional<vbrt::Variant>&) {
    return true;
}
void DB_Dll::AddField(const std::string&, const std::string&, const std::string&, bool,
                      const std::optional<vbrt::Variant>&) {}
std::string DB_Dll::stSTF(std::string& rsName, int16_t) { return rsName; }
std::string DB_Dll::AddBrackets(const std::string& rObjName) { return rObjName; }
std::string DB_Dll::StripConnect(const std::string& rsTblName) { return rsTblName; }
std::string DB_Dll::StripBrackets(const std::string& rsObjName) { return rsObjName; }
std::string DB_Dll::StripOwner(std::string& rsTblName) { return rsTblName; }
std::string DB_Dll::StripFileName(const std::string&) { return {}; }
