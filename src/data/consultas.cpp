// Short queries on the business database.
#include "data/consultas.h"

#include "data/DB_Dll.h"

namespace consultas {

ado::RecordsetPtr abrir(const std::string& sql) {
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(sql, rs);
    return rs;
}

void cierra(ado::RecordsetPtr& rs) {
    if (rs) gDB().CierraRecordset(rs);
    rs = nullptr;
}

}  // namespace consultas
