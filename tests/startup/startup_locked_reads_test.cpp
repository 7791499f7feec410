// The start-up while another program keeps the reads out of the business
// database past the time-out, and the operator answers "Omitir" to the
// report of the refused read: the start-up goes on as when that read finds
// nothing, or, where it cannot go on without it, ends as "Anular" ends it,
// naming the lock; never with an internal error of a read that was skipped.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/errors.h"
#include "startup/ModGlobal.h"
#include "startup_fixture.h"

namespace {

using startuptest::Arranque;
using startuptest::Fin;
using startuptest::FinDelPrograma;

// Another program's lock that keeps reads out: taken when asked, let go once
// the operator has answered the report of the `lecturas`-th read it refused.
// The operator's answers come from the script, as ever.
class OtroPrograma : public ui::ScriptedAnswerer {
public:
    explicit OtroPrograma(int lecturas) : lecturas_(lecturas) {}
    ~OtroPrograma() override { suelta(); }
    OtroPrograma(const OtroPrograma&) = delete;
    OtroPrograma& operator=(const OtroPrograma&) = delete;

    bool toma() {
        if (db_) return true;
        sqlite3_open(ado::embeddedDatabasePath("RIVETEST").c_str(), &db_);
        return sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) ==
               SQLITE_OK;
    }
    void suelta() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }
    int msgBox(const std::string& prompt, int buttons, const std::string& title) override {
        const int respuesta = ScriptedAnswerer::msgBox(prompt, buttons, title);
        if (prompt.find("Lock request time out period exceeded.") != std::string::npos && ++rechazadas_ == lecturas_)
            suelta();
        return respuesta;
    }

private:
    int lecturas_;
    int rechazadas_ = 0;
    sqlite3* db_ = nullptr;
};

struct Caso {
    const char* nombre;
    // "": the other program holds the file from before the start. Otherwise
    // the read whose query holds this text is refused as the engine refuses
    // it for that lock: the file's lock cannot be taken once the program has
    // the file open in its log mode, so the refusal stands in for it.
    const char* consulta;
    int esperas;   // the reads refused, each answered "Omitir"
    bool termina;  // the start-up cannot go on without them
};

TEST(StartUpLockedReads, OmitirGoesOnAsIfNothingWasFoundOrEndsNamingTheLock) {
    const Caso casos[] = {
        {"the administrator check: not an administrator", "", 1, false},
        {"the check that the file is the system's: the start-up ends", "", 2, true},
        {"a setting: as one never written", "CLAVE = 'TituloClientes'", 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Arranque a("", "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('BaseDeDatos', 'TIMEOUT', '1')");
        gDB().gCnn->CommandTimeout = 1;
        // The operator, and the other program that lets go once told.
        OtroPrograma op(c.esperas);
        int rechazos = 0;
        if (*c.consulta)
            ado::setQueryObserver([&](const std::string& q) {
                if (q.find(c.consulta) == std::string::npos || rechazos++ > 0) return;
                vbrt::raise(ado::err::Timeout, "Lock request time out period exceeded.", "Motor de datos incrustado");
            });
        else
            ASSERT_TRUE(op.toma());
        for (int i = 0; i < c.esperas; ++i) op.answer(ui::vbIgnore);
        if (c.termina) op.answer(ui::vbOK);
        Fin fin(true);
        try {
            a.inicia();
        } catch (const FinDelPrograma&) {
        }
        ado::setQueryObserver({});
        op.suelta();

        // One report per refused read, each the lock's; then, where the start-up
        // cannot go on, one box naming it, and the end.
        ASSERT_EQ(op.shown.size(), size_t(c.esperas + (c.termina ? 1 : 0)));
        for (int i = 0; i < c.esperas; ++i) {
            EXPECT_NE(op.shown[i].prompt.find("Lock request time out period exceeded."), std::string::npos)
                << op.shown[i].prompt;
            EXPECT_EQ(op.shown[i].answer, std::to_string(ui::vbIgnore)) << i;
        }
        for (const auto& s : op.shown) EXPECT_EQ(s.prompt.find("(91)"), std::string::npos) << s.prompt;
        EXPECT_EQ(fin.termino, c.termina);
        EXPECT_EQ(gDB().gOpenFlag, !c.termina);
        // Gone on: the settings were read to their end.
        EXPECT_EQ(ModGlobal::gUNegocio.empty(), c.termina);
        if (c.termina) {
            const std::string& fin = op.shown.back().prompt;
            EXPECT_NE(fin.find("No se pudo leer la base de datos RIVETEST: Lock request time out period exceeded."),
                      std::string::npos)
                << fin;
            EXPECT_NE(fin.find("El programa termina"), std::string::npos) << fin;
        }
        EXPECT_TRUE(op.done());
    }
}

}  // namespace
