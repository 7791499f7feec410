// A save onto a database file damaged after the program started (the page of
// the runs' table): the engine finds the damage, the save writes nothing, the
// operator is told once, naming the file, and the program ends; the file is
// left as the damage left it.
#include <QApplication>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/runtime/text.h"
#include "runs/run_operator.h"
#include "startup/startup_detail.h"
#include "support/damaged_page.h"

namespace runformtest {
namespace {

namespace fs = std::filesystem;

std::string contenido(const fs::path& archivo) {
    std::ifstream in(archivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    ~ArchivoDaniado() override { ModGlobal::detalle::terminaPrograma = anterior_; }

    fs::path archivo;
    std::vector<size_t> cajasAlTerminar;
    std::string archivoAlTerminar, logAlTerminar;

private:
    std::function<void()> anterior_;
};

TEST_F(ArchivoDaniado, ASaveOntoADamagedRunsPageWritesNothingAndEndsTheProgramAfterOneMessage) {
    frmReparto& f = arranca({}, true);
    teclea(f, "NUMERO", f.Campo("NUMERO").Text());
    teclea(f, "VEHICULO", "AE321JK");
    teclea(f, "CHOFER", "1");
    for (int i = 1; i <= f.LstZonaPendiente.ListItems().Count(); ++i)
        if (vbrt::left(f.LstZonaPendiente.ListItems()(i).Text(), 8) == "CENTRO  ")
            f.LstZonaPendiente.setSelectedItem(&f.LstZonaPendiente.ListItems()(i));
    f.LstZonaPendiente.DblClick();
    ASSERT_GE(f.ListView1.ListItems().Count(), 2);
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

}  // namespace
}  // namespace runformtest
