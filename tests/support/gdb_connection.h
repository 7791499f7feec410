#pragma once
// Opens the shared data-access object on the test's embedded business
// database, as the program does after its login.
#include <string>

#include "data/DB_Dll.h"
#include "support/db_fixture.h"

namespace testsupport {

inline void conectaGDB(const std::string& usuario = "ana", const std::string& clave = "clave") {
    LiberaGDB();
    gDB().gServidor = "(embedded)";
    gDB().gDBName = EmbeddedDb::kName;
    gDB().gUsuario = usuario;
    gDB().gUserPassWord = clave;
    gDB().OpenServerADODB(false, 3, "", true, true);
}

}  // namespace testsupport
