#pragma once
// A fresh embedded business and statistics database, brought up as the
// program brings itself up, with the operator's answers scripted.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <string_view>

#include "data/DB_Dll.h"
#include "platform/db/sqlite_functions.h"
#include "platform/ui/scripted_answerer.h"
#include "startup/ModGlobal.h"
#include "support/db_fixture.h"

namespace startuptest {

inline std::string comando(const std::string& usuario = "DESPACHO", const std::string& extra = "") {
    return "@Server=(embedded);@DbName=RIVETEST;@Usuario=" + usuario + ";@Password=;" + extra;
}

// Every shared object and start-up value back to how a new run finds it.
inline void reinicia() {
    LiberaGDB();
    LiberaGDBEstadisticas();
    ModGlobal::gUsuarioLogeado.clear();
    ModGlobal::gCaja.clear();
    ModGlobal::gParametroAdicional.clear();
    ModGlobal::gIdAcceso = 0;
    ModGlobal::gIdAccesoPrograma = 0;
    ModGlobal::gTimeOut = 0;
    ModGlobal::gTablaConfig.clear();
    ModGlobal::gUNegocio.clear();
    ModGlobal::gSSConfidencialidad = false;
}

class Arranque {
public:
    explicit Arranque(std::string_view filas = {}, std::string_view filasEstadisticas = {})
        : db(filas, filasEstadisticas) {
        reinicia();
    }
    // On the demo database (its day's rows), plus `filas`. (A first argument
    // written `{}` picks this one: name the business rows "" instead.)
    explicit Arranque(testsupport::EmbeddedDb::Contents contenido, std::string_view filas = {})
        : db(contenido, filas) {
        reinicia();
    }
    ~Arranque() { reinicia(); }
    // Brings the program up with this command line.
    void inicia(const std::string& texto = comando()) { ModGlobal::InicializaSistema(false, texto); }

    testsupport::EmbeddedDb db;
    ui::ScriptedAnswerer op;
};

// Thrown where the program would end, when a test asks so.
struct FinDelPrograma {};

// Records whether the start-up ended the program, instead of ending it; with
// `sale`, the start-up goes no further, as when the program really ends.
class Fin {
public:
    explicit Fin(bool sale = false) : anterior_(ModGlobal::detalle::terminaPrograma) {
        ModGlobal::detalle::terminaPrograma = [this, sale] {
            termino = true;
            if (sale) throw FinDelPrograma{};
        };
    }
    ~Fin() { ModGlobal::detalle::terminaPrograma = anterior_; }
    Fin(const Fin&) = delete;
    Fin& operator=(const Fin&) = delete;
    bool termino = false;

private:
    std::function<void()> anterior_;
};

// The lookups' own connection, opened on the business database as a lookup
// opens it once the program is up.
inline DB_Dll& abreConsultas() {
    DB_Dll& consultas = gDBConsultas();
    consultas.gProveedor = consultas.pSQLOLEDB();
    consultas.gServidor = gDB().gServidor;
    consultas.gDBName = gDB().gDBName;
    consultas.gUsuario = gDB().gUsuario;
    consultas.OpenServerADODB(false, 3, "", true, false);
    return consultas;
}

// The business database's file.
inline std::string archivo(const Arranque& a) { return (a.db.folder() / "RIVETEST.sqlite").string(); }

// Runs SQLite's own text on the file, as an earlier build's file would have it
// or another program writes it (a trigger, which the dialect does not speak).
inline void sqlCrudo(const std::string& file, const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ado::tsql::installFunctions(h, false);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(h);
}

}  // namespace startuptest
