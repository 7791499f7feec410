/*
 * Base builds an embedded database from the schema or the demo contents, inserting the
 * administrator "ana" before the caller's rows. It then connects gDB() to that database and resets
 * gTalonario. Its destructor releases gDB() and clears gSSConfidencialidad, so globals that one
 * test changes do not carry into the next. libro writes the INSERT for one voucher book, with
 * optional extra columns.
 */
#pragma once
// A fresh business database opened on gDB(), as start-up opens it, with the
// operator's answers scripted; the numbering settings start from 0.
#include <string>
#include <string_view>

#include "data/DB_Dll.h"
#include "numbering/ast.h"
#include "platform/ui/scripted_answerer.h"
#include "support/db_fixture.h"
#include "support/gdb_connection.h"

namespace numtest {

class Base {
public:
    explicit Base(std::string_view filas = {},
                  testsupport::EmbeddedDb::Contents contenido = testsupport::EmbeddedDb::Contents::Schema)
        : db(contenido, std::string("INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', 1)\n") +
                            std::string(filas)) {
        testsupport::conectaGDB();
        ast::gTalonario = 0;
    }
    ~Base() {
        LiberaGDB();
        ModGlobal::gSSConfidencialidad = false;
    }
    std::string uno(std::string_view sql) {
        auto r = db.rows(sql);
        return r.empty() || r[0].empty() ? std::string("<none>") : r[0][0];
    }

    testsupport::EmbeddedDb db;
    ui::ScriptedAnswerer op;
};

// A voucher book with one letter's columns filled.
inline std::string libro(const std::string& codigo4, int talonario, const std::string& letra, int suc, long ultimo,
                         long desde, long hasta, const std::string& extra_cols = "", const std::string& extra_vals = "") {
    const std::string L = letra;
    // The letter's own SUC_DEFAULT column and A_SUC_DEFAULT both get the same point of sale;
    // extra_cols and extra_vals must each begin with ", ".
    return "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, LETRAS, A_SUC_DEFAULT, " + L + "_SUC_DEFAULT, " + L +
           "_ULTIMO_NRO, " + L + "_NRO_DESDE, " + L + "_NRO_HASTA" + extra_cols + ") VALUES ('" + codigo4 + "', " +
           std::to_string(talonario) + ", 'VENTAS', '" + L + "', " + std::to_string(suc) + ", " + std::to_string(suc) +
           ", " + std::to_string(ultimo) + ", " + std::to_string(desde) + ", " + std::to_string(hasta) + extra_vals +
           ")\n";
}

}  // namespace numtest
