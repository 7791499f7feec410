// A save onto a database file the operator replaced by its copy while the
// program had it open (copied over it, its log and shared index removed):
// nothing of it goes to the log the program's connection held, which the
// restore took away; the save is made on the restored file, and the run is in
// the file the next start opens, whole.
#include <sqlite3.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "platform/db/embedded_page_check.h"
#include "platform/db/sqlite_functions.h"
#include "platform/runtime/process.h"
#include "runs/run_operator.h"
#include "support/child_process.h"

namespace runformtest {
namespace {

namespace fs = std::filesystem;

// One number the engine gives for `sql` on the file, opened on its own.
std::string numeroEnArchivo(const fs::path& archivo, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string r = "<no abre>";
    if (sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        ado::tsql::installFunctions(db, false);  // the indexes' collation
        sqlite3_stmt* st = nullptr;
        r = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW
                ? std::to_string(sqlite3_column_int64(st, 0))
                : std::string(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
}

using ArchivoReemplazado = OperadorReparto;

TEST_F(ArchivoReemplazado, ASaveOntoAFileReplacedUnderTheProgramLandsWholeInTheRestoredFile) {
    frmReparto& f = arranca({}, true);
    teclea(f, "NUMERO", f.Campo("NUMERO").Text());
    teclea(f, "VEHICULO", "AE321JK");
    teclea(f, "CHOFER", "1");
    ASSERT_TRUE(cargaZona(f, "CENTRO"));
    ASSERT_GE(f.ListView1.ListItems().Count(), 2);
    int marcados = 0;
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) marcados += f.ListView1.ListItems()(i).Checked() ? 1 : 0;

    // The operator restores the copy taken earlier (here, the file as it
    // stands now, copied by another program) while the program has it open.
    const fs::path archivo = db->folder() / "RIVETEST.sqlite";
    const fs::path copia = db->folder() / "copia.sqlite";
    ASSERT_TRUE(fs::exists(archivo.string() + "-shm"));
    ASSERT_EQ(testsupport::ejecutaEnArchivo(archivo.string(), "VACUUM INTO '" + copia.string() + "'"), "");
    const int viajes = std::stoi(numeroEnArchivo(copia, "SELECT COUNT(*) FROM MV_VIAJES"));
    const int enlazados = std::stoi(numeroEnArchivo(copia, "SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ'"));
    fs::copy_file(copia, archivo, fs::copy_options::overwrite_existing);
    for (const char* lado : {"-wal", "-shm"}) fs::remove(archivo.string() + lado);

    sinImpresion();
    tecla(f.Campo("NUMERO"), Qt::Key_F2);
    QApplication::processEvents();

    // The connection that held the old file reads and writes nothing more
    // through it; the data layer opens the file again, and the save is made
    // on the restored file: no box, the print options that follow a save.
    EXPECT_TRUE(mensajes().empty()) << mensajes().front().prompt;
    EXPECT_TRUE(op.done());

    // The next start opens the restored file with the run in it, whole.
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
    ado::endPageChecks();
    EXPECT_EQ(numeroEnArchivo(archivo, "SELECT COUNT(*) FROM MV_VIAJES"), std::to_string(viajes + 1));
    EXPECT_EQ(numeroEnArchivo(archivo, "SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ'"),
              std::to_string(enlazados + marcados));
    EXPECT_EQ(testsupport::integridad(archivo.string()), "ok");
}

}  // namespace
}  // namespace runformtest
