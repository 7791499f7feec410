// Two dispatchers and the delivery dates GRABAR records: two child processes
// of this program list the same zone's pending notes; one saves its run, then
// the other presses GRABAR on his list, read before that save. Every note went
// to the first run: the second dispatcher is told so, saves nothing, and the
// notes keep the delivery date the first one recorded.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "data/DB_Dll.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/marker_files.h"
#include "support/pending_run_notes.h"

namespace carrera_fechas {

constexpr const char* kZonaFechas = "FECHAS";
const testsupport::NotasPendientes kNotasFechas{4, 2, "0055", kZonaFechas};

std::string marcaFechas(const std::string& carpeta, const std::string& que, const std::string& quien) {
    return carpeta + "/" + que + "-" + quien;
}

// The child's part, a test that exists only in a process started with
// RIVE_FECHAS_WHO set: the dispatcher assembles the zone's run, says he is
// ready, waits for the signal and presses GRABAR with his workstation's clock
// at RIVE_FECHAS_HORA o'clock. Every box gets its first button; the print
// options are declined. What the boxes said goes to the round's folder.
class DespachanteFechas : public ::testing::Test {
    void TestBody() override;
};

const bool kDespachanteRegistrado =
    std::getenv("RIVE_FECHAS_WHO") &&
    (::testing::RegisterTest("DeliveryDatesRaceChild", "SavesTheRun", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new DespachanteFechas; }),
     true);

void DespachanteFechas::TestBody() {
    const char* quien = std::getenv("RIVE_FECHAS_WHO");
    const char* dir = std::getenv("RIVE_FECHAS_DIR");
    const char* hora = std::getenv("RIVE_FECHAS_HORA");
    ASSERT_TRUE(quien && dir && hora);
    const std::string yo = quien, carpeta = dir;
    ui::ScriptedAnswerer op;
    op.Unanswered = [](const std::string&) {};
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + testsupport::EmbeddedDb::kName +
                         ";@Usuario=DESPACHO;@Caja=2;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = [](int) {};
    ui::Load(f);
    testsupport::armaRepartoDeZona(f, kZonaFechas);
    EXPECT_EQ(f.ListView1.ListItems().Count(), kNotasFechas.cuantas);
    f.Campo("OBSERVACIONES").setText(yo);
    testsupport::escribeArchivo(marcaFechas(carpeta, "listo", yo), "");
    const bool ya = testsupport::esperaArchivo(marcaFechas(carpeta, "ya", yo));
    EXPECT_TRUE(ya) << "never told to save";
    if (ya) {
        vbrt::ScopedNow reloj(vbrt::makeDate(2026, 12, 12, std::atoi(hora), 0, 0));
        std::string tecla = "GRABAR";
        f.UtilVel1_ButtonClick(tecla);
    }
    std::string dicho;
    for (const auto& s : op.shown)
        if (s.kind == ui::ScriptedAnswerer::Kind::Message) dicho += s.prompt + "\n";
    testsupport::escribeArchivo(marcaFechas(carpeta, "dicho", yo), dicho);
    ui::Unload(f);
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
}

TEST(DeliveryDatesRace, AStaleListLeavesTheWinnersDeliveryDates) {
    auto db = std::make_unique<testsupport::EmbeddedDb>(testsupport::EmbeddedDb::Contents::DemoData,
                                                        kNotasFechas.inserts("\n"));
    const std::string carpeta = vbrt::dataDir();
    db->connection()->Close();  // no connection of ours open while the children work

    std::map<std::string, pid_t> hijos;
    for (const auto& [quien, hora] : {std::pair<std::string, int>{"A", 10}, {"B", 11}})
        hijos[quien] = testsupport::lanzaHijo("DeliveryDatesRaceChild.SavesTheRun",
                                              {"RIVE_FECHAS_WHO=" + quien, "RIVE_FECHAS_DIR=" + carpeta,
                                               "RIVE_FECHAS_HORA=" + std::to_string(hora)});
    // Both lists are read before anyone saves: B's is stale once A saved.
    for (const char* quien : {"A", "B"})
        ASSERT_TRUE(testsupport::esperaArchivo(marcaFechas(carpeta, "listo", quien))) << quien << " never ready";

    auto cn = ado::Connection::create();
    auto fechas = [&] {
        cn->Open(ado::embeddedConnectionText(testsupport::EmbeddedDb::kName));
        std::map<std::string, std::string> r;
        for (const auto& fila : testsupport::queryRows(*cn, "SELECT IDCOMPROBANTE, fechaentcpte FROM V_MV_CPTE WHERE "
                                                            "TC = 'RM' AND IDPALM = '" + std::string(kZonaFechas) + "'"))
            r[fila[0]] = fila[1];
        cn->Close();
        return r;
    };
    auto termina = [&](const std::string& quien) {
        testsupport::escribeArchivo(marcaFechas(carpeta, "ya", quien), "");
        const int estado = testsupport::esperaHijo(hijos[quien]);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << quien << " status " << estado;
    };
    termina("A");
    const auto deA = fechas();
    ASSERT_EQ(deA.size(), static_cast<size_t>(kNotasFechas.cuantas));
    for (const auto& [id, fecha] : deA) EXPECT_NE(fecha.find("10:00"), std::string::npos) << id << " " << fecha;
    termina("B");

    EXPECT_EQ(testsupport::integridad(carpeta + "/" + testsupport::EmbeddedDb::kName + ".sqlite"), "ok");
    EXPECT_EQ(fechas(), deA) << "B's GRABAR rewrote the dates of the notes A's run holds";
    cn->Open(ado::embeddedConnectionText(testsupport::EmbeddedDb::kName));
    const auto viajes = testsupport::queryRows(*cn, "SELECT Observaciones FROM MV_VIAJES WHERE Observaciones IN "
                                                    "('A', 'B')");
    ASSERT_EQ(viajes.size(), 1u);
    EXPECT_EQ(viajes[0][0], "A");
    cn->Close();
    const std::string dicho = testsupport::leeArchivo(marcaFechas(carpeta, "dicho", "B"));
    EXPECT_NE(dicho.find("Ya los tomó otro despachante:"), std::string::npos) << dicho;
}

}  // namespace carrera_fechas
