// A save onto a database file damaged after the program started (the page of
// the runs' table): the engine finds the damage, the save writes nothing, the
// operator is told once, naming the file, and the program ends; the file is
// left as the damage left it.
//
// A file damaged before the program starts, where the program only reads or
// where nothing reads (the free-page list), checked on a thread of its own
// while the window shows: the operator's save waits for the verdict, nothing
// is written, not even the access-log row, the operator is told once, naming
// the file, and the save is not told as done. A sound file checked so lets the
// save that waited go on.
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>

#include "platform/db/embedded_page_check.h"
#include "platform/db/quiet_time.h"
#include "platform/db/lock_wait.h"
#include "platform/ui/application.h"
#include "platform/ui/status_notice.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "runs/run_operator.h"
#include "startup/startup_detail.h"
#include "support/child_process.h"
#include "support/damaged_page.h"

namespace runformtest {
namespace {

namespace fs = std::filesystem;

std::string contenido(const fs::path& archivo) {
    std::error_code ec;
    const auto tamano = fs::file_size(archivo, ec);
    if (ec) return {};
    std::string r(static_cast<size_t>(tamano), '\0');
    std::ifstream in(archivo, std::ios::binary);
    in.read(r.data(), static_cast<std::streamsize>(r.size()));
    r.resize(static_cast<size_t>(in.gcount()));
    return r;
}

class ArchivoDaniado : public OperadorReparto {
protected:
    ArchivoDaniado() : anterior_(ModGlobal::detalle::terminaPrograma) {
        // Where the program would end: the boxes shown by then are counted and
        // the file and its log are kept as they are then.
        ModGlobal::detalle::terminaPrograma = [this] {
            cajasAlTerminar.push_back(mensajes().size());
            archivoAlTerminar = contenido(archivo);
            logAlTerminar = contenido(archivo.string() + "-wal");
        };
    }
    ~ArchivoDaniado() override {
        suelta();
        ado::detail::beforeBackgroundCheck = nullptr;
        ado::setLargestFileCheckedAtOpen(8u << 20);
        ado::setLockWaitNoticeDelay(std::chrono::seconds(3));
        ModGlobal::detalle::terminaPrograma = anterior_;
    }

    // The program started again on its file, which is checked on a thread of
    // its own; the check stands until a write waits for it.
    frmReparto& arrancaConRevisionAparte() {
        LiberaFrmReparto();
        LiberaGDB();
        LiberaGDBEstadisticas();
        ModGlobal::gIdAcceso = ModGlobal::gIdAccesoPrograma = 0;
        ado::setLargestFileCheckedAtOpen(0);
        ado::detail::beforeBackgroundCheck = [this] {
            std::unique_lock<std::mutex> l(m_);
            cv_.wait_for(l, std::chrono::seconds(60), [this] { return esperando_ || soltado_; });
        };
        frmReparto& f = FrmReparto();
        f.FinPrograma = [this](int codigo) { finPrograma.push_back(codigo); };
        f.Show();
        // The start-up put the program's notice in place: a write that waits
        // for the check says so at once, and lets the check go on.
        ado::setLockWaitNoticeDelay(std::chrono::milliseconds(0));
        avisoPrograma = ado::setCheckWaitNotice([this](bool espera, const std::string&) {
            if (!espera) return;
            std::lock_guard<std::mutex> l(m_);
            esperando_ = true;
            ++esperas;
            cv_.notify_all();
        });
        return f;
    }

    void suelta() {
        std::lock_guard<std::mutex> l(m_);
        soltado_ = true;
        cv_.notify_all();
    }

    // The operator assembles a run of the zone CENTRO.
    void armaCentro(frmReparto& f) {
        teclea(f, "NUMERO", f.Campo("NUMERO").Text());
        teclea(f, "VEHICULO", "AE321JK");
        teclea(f, "CHOFER", "1");
        ASSERT_TRUE(cargaZona(f, "CENTRO"));
        ASSERT_GE(f.ListView1.ListItems().Count(), 2);
    }

    // ... and presses F2.
    void grabaCentro(frmReparto& f) {
        armaCentro(f);
        if (::testing::Test::HasFatalFailure()) return;
        tecla(f.Campo("NUMERO"), Qt::Key_F2);
        QApplication::processEvents();
    }

    // The boxes that told the file damaged.
    long dichos824() const {
        const auto m = mensajes();
        return std::count_if(m.begin(), m.end(),
                             [](const auto& s) { return s.prompt.find("Codigo Nativo: 824") != std::string::npos; });
    }

    int esperas = 0;  // writes that waited for the check
    ado::LockWaitNotice avisoPrograma;  // the program's own notice of that wait

    fs::path archivo;
    std::vector<size_t> cajasAlTerminar;
    std::string archivoAlTerminar, logAlTerminar;

private:
    std::function<void()> anterior_;
    std::mutex m_;
    std::condition_variable cv_;
    bool esperando_ = false, soltado_ = false;
};

TEST_F(ArchivoDaniado, ASaveOntoADamagedRunsPageWritesNothingAndEndsTheProgramAfterOneMessage) {
    frmReparto& f = arranca({}, true);
    armaCentro(f);
    if (HasFatalFailure()) return;
    const std::string pendientes = valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -1");
    const std::string enlazados = valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -2");
    const std::string stock = valor("SELECT COUNT(*) FROM V_MV_STOCK");
    const std::string aplicaciones = valor("SELECT COUNT(*) FROM MV_APLICACION");

    archivo = db->folder() / "RIVETEST.sqlite";
    const auto paginas = testsupport::paginasDe(archivo, "MV_VIAJES");
    testsupport::estropeaPagina(archivo, paginas, paginas.raiz);
    // Past the end the test's program goes on (the real one has ended): what
    // it shows then is not the operator's.
    op.Unanswered = [](const std::string&) {};

    tecla(f.Campo("NUMERO"), Qt::Key_F2);
    QApplication::processEvents();

    // One message, naming the file and saying it is damaged, and then the end.
    ASSERT_FALSE(mensajes().empty());
    const std::string texto = mensajes()[0].prompt;
    EXPECT_NE(texto.find("'" + archivo.string() + "'"), std::string::npos) << texto;
    EXPECT_NE(texto.find("The database is damaged."), std::string::npos) << texto;
    EXPECT_NE(texto.find("Codigo Nativo: 824"), std::string::npos) << texto;
    ASSERT_FALSE(cajasAlTerminar.empty());
    EXPECT_EQ(cajasAlTerminar[0], 1u);
    EXPECT_EQ(dichos824(), 1) << mensajes().size() << " boxes";
    EXPECT_EQ(cajasAlTerminar.size(), 1u);
    // The print options that follow a save are not offered: it is not done.
    for (const auto& s : op.shown) EXPECT_NE(s.kind, ui::ScriptedAnswerer::Kind::Modal) << s.prompt;
    // Nothing of the save is written, and nothing reaches the file once the
    // damage is found.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -1"), pendientes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -2"), enlazados);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK"), stock);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION"), aplicaciones);
    LiberaGDB();
    LiberaGDBEstadisticas();
    EXPECT_TRUE(contenido(archivo) == archivoAlTerminar);
    EXPECT_TRUE(contenido(archivo.string() + "-wal") == logAlTerminar);
}

struct DanioPrevio {
    const char* nombre;
    std::function<void(const fs::path&)> estropea;
};

TEST_F(ArchivoDaniado, DamageFoundWhileTheWindowShowsStopsTheSaveThatWaitedAndNothingIsWritten) {
    const DanioPrevio casos[] = {
        {"the free-page list names pages of the vouchers",
         [](const fs::path& a) { testsupport::estropeaListaLibre(a, "V_MV_CPTE"); }},
        {"a page of the vouchers' inputs",
         [](const fs::path& a) {
             const auto p = testsupport::paginasDe(a, "V_MV_CPTEINSUMOS");
             testsupport::estropeaPagina(a, p, p.raiz);
         }},
        {"a page of the articles",
         [](const fs::path& a) {
             const auto p = testsupport::paginasDe(a, "V_MA_ARTICULOS");
             testsupport::estropeaPagina(a, p, p.raiz);
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        arranca({}, true);
        archivo = db->folder() / "RIVETEST.sqlite";
        // That run writes what waited for its file's verdict before it ends,
        // as the program's end does; nothing of it is left for the run on the
        // damaged file.
        ado::runHeldNow([](const std::function<void()>& run) { run(); });
        LiberaFrmReparto();
        LiberaGDB();
        caso.estropea(archivo);
        const std::string archivoAntes = contenido(archivo), logAntes = contenido(archivo.string() + "-wal");
        op.shown.clear();
        cajasAlTerminar.clear();
        op.Unanswered = [](const std::string&) {};

        frmReparto& f = arrancaConRevisionAparte();
        grabaCentro(f);
        ado::awaitPageChecks();
        QApplication::processEvents();

        // One message, naming the file and saying it is damaged, and then the end.
        ASSERT_FALSE(mensajes().empty());
        const std::string texto = mensajes()[0].prompt;
        EXPECT_NE(texto.find("'" + archivo.string() + "'"), std::string::npos) << texto;
        EXPECT_NE(texto.find("Codigo Nativo: 824"), std::string::npos) << texto;
        ASSERT_FALSE(cajasAlTerminar.empty());
        EXPECT_EQ(cajasAlTerminar[0], 1u);
        // Told once: what the save tries after that finds the file refused,
        // not read and told again.
        EXPECT_EQ(dichos824(), 1) << mensajes().size() << " boxes";
        EXPECT_EQ(cajasAlTerminar.size(), 1u);
        // The save is not told as done: no print options follow it.
        for (const auto& s : op.shown) EXPECT_NE(s.kind, ui::ScriptedAnswerer::Kind::Modal) << s.prompt;
        EXPECT_EQ(ModGlobal::gIdAcceso, 0);
        LiberaFrmReparto();
        LiberaGDB();
        LiberaGDBEstadisticas();
        // Nothing reached the file nor its log from the start.
        EXPECT_TRUE(contenido(archivo) == archivoAntes);
        EXPECT_TRUE(contenido(archivo.string() + "-wal") == logAntes);
        suelta();
        ado::detail::beforeBackgroundCheck = nullptr;
        db.reset();
    }
}

TEST_F(ArchivoDaniado, ASoundFileCheckedWhileTheWindowShowsLetsTheSaveThatWaitedGoOn) {
    arranca({}, true);
    archivo = db->folder() / "RIVETEST.sqlite";
    const std::string enlazados = valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -2");
    const std::string accesos = valor("SELECT COUNT(*) FROM CONTROL_ACCESO");
    sinImpresion();
    LiberaFrmReparto();
    LiberaGDB();
    // The file changed on disk since it was found whole: it is checked again.
    std::filesystem::last_write_time(archivo, std::filesystem::file_time_type::clock::now());
    frmReparto& f = arrancaConRevisionAparte();
    // Until the verdict, not even the access-log row is written.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CONTROL_ACCESO"), accesos);
    grabaCentro(f);
    ado::awaitPageChecks();
    QApplication::processEvents();
    EXPECT_GE(esperas, 1);
    EXPECT_TRUE(mensajes().empty());
    EXPECT_TRUE(cajasAlTerminar.empty());
    EXPECT_NE(valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -2"), enlazados);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CONTROL_ACCESO"), std::to_string(std::stoi(accesos) + 1));
    EXPECT_NE(ModGlobal::gIdAccesoPrograma, 0);
}

// Every change the program's connections make to the business file, grouped
// by the transaction that commits it.
std::vector<std::vector<std::string>> gGrupos;

int observaConexion(sqlite3* h, const char**, const sqlite3_api_routines*) {
    const char* archivo = sqlite3_db_filename(h, "main");
    if (archivo && fs::path(archivo).filename() == "RIVETEST.sqlite") {
        sqlite3_update_hook(
            h, [](void*, int, const char*, const char* tabla, sqlite3_int64) { gGrupos.back().push_back(vbrt::ucase(tabla)); },
            nullptr);
        sqlite3_commit_hook(
            h,
            [](void*) {
                gGrupos.emplace_back();
                return 0;
            },
            nullptr);
        sqlite3_rollback_hook(h, [](void*) { gGrupos.back().clear(); }, nullptr);
    }
    return SQLITE_OK;
}

// The access-log row waits for the verdict, which comes while F2's save
// waits for it, and the program's events run right then, inside the save's
// first write: the row is written as a transaction of its own, never inside
// one of the save's. The wait itself is told as the file being checked.
TEST_F(ArchivoDaniado, TheAccessRowThatWaitedForTheVerdictIsNotWrittenInsideTheSave) {
    arranca({}, true);
    archivo = db->folder() / "RIVETEST.sqlite";
    sinImpresion();
    LiberaFrmReparto();
    LiberaGDB();
    // The file changed on disk since it was found whole: it is checked again.
    std::filesystem::last_write_time(archivo, std::filesystem::file_time_type::clock::now());
    gGrupos.assign(1, {});
    struct Observa {
        Observa() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(observaConexion)); }
        ~Observa() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(observaConexion)); }
    } observa;
    frmReparto& f = arrancaConRevisionAparte();
    // The verdict's event, once it is posted.
    std::mutex m;
    std::condition_variable cv;
    bool publicado = false;
    auto posterPrograma = ado::setVerdictPoster([&](std::function<void()> run) {
        ui::postToProgramThread(std::move(run));
        std::lock_guard<std::mutex> l(m);
        publicado = true;
        cv.notify_all();
    });
    std::vector<std::string> avisos;
    auto anterior = ui::setStatusNoticeSink([&](const std::string& texto) { avisos.push_back(texto); });
    auto delTest = ado::setCheckWaitNotice({});
    ASSERT_TRUE(avisoPrograma);
    ado::setCheckWaitNotice([&](bool espera, const std::string& base) {
        avisoPrograma(espera, base);
        delTest(espera, base);
        if (espera) return;
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return publicado; });
        l.unlock();
        QApplication::processEvents();
    });
    grabaCentro(f);
    ado::awaitPageChecks();
    QApplication::processEvents();
    ui::setStatusNoticeSink(anterior);
    ado::setVerdictPoster(posterPrograma);
    EXPECT_GE(esperas, 1);
    EXPECT_TRUE(mensajes().empty());
    size_t conAcceso = 0;
    for (const auto& g : gGrupos) {
        if (std::find(g.begin(), g.end(), "CONTROL_ACCESO") == g.end()) continue;
        ++conAcceso;
        for (const auto& tabla : g) EXPECT_EQ(tabla, "CONTROL_ACCESO") << "in the access row's transaction";
    }
    EXPECT_EQ(conAcceso, 1u);
    EXPECT_GT(gGrupos.size(), 3u) << "the save's own transactions were seen";
    ASSERT_FALSE(avisos.empty());
    EXPECT_EQ(avisos[0], "La base de datos RIVETEST se está verificando. Espere por favor...");
    EXPECT_EQ(ui::statusNotice(), "");
}

}  // namespace
}  // namespace runformtest
