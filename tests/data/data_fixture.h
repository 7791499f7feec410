#pragma once
// The business database of a test, opened on gDB() as start-up opens it, with
// the operator's answers scripted.
#include <string_view>

#include "data/DB_Dll.h"
#include "platform/ui/scripted_answerer.h"
#include "support/db_fixture.h"

namespace datatest {

class BaseDePrueba {
public:
    // Opens gDB() on a fresh database holding `filas`, as `usuario`; the
    // administrator flag comes from TA_USUARIOS.
    explicit BaseDePrueba(std::string_view filas = {}, const std::string& usuario = "ana") : db(filas) {
        LiberaGDB();
        prepara(gDB(), usuario);
        gDB().OpenServerADODB(false, 3, "", true, true);
    }
    ~BaseDePrueba() {
        LiberaGDB();
        ModGlobal::gSSConfidencialidad = false;
    }

    static void prepara(DB_Dll& o, const std::string& usuario) {
        o.gServidor = "(embedded)";
        o.gDBName = testsupport::EmbeddedDb::kName;
        o.gUsuario = usuario;
        o.gUserPassWord = "clave";
    }

    testsupport::EmbeddedDb db;
    ui::ScriptedAnswerer op;
};

}  // namespace datatest
