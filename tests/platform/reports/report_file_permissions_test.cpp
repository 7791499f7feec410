// The report files the program writes into its data folder are its owner's
// only, as every file it creates there; elsewhere the process's mask decides.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/reports/reporte.h"
#include "platform/reports/reporte_salidas.h"
#include "platform/runtime/process.h"

namespace {

namespace fs = std::filesystem;

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000;
}

TEST(ReportFiles, OwnerOnlyInTheDataFolder) {
    reportes::Reporte r;
    r.titulo = "Guia de Carga";
    const mode_t mask = ::umask(022);
    const fs::path datos = vbrt::dataDir();
    reportes::EscribePDF(r, (datos / "Reporte.pdf").string());
    reportes::EscribePlanilla(r, (datos / "Reporte.xls").string());
    EXPECT_EQ(modeOf(datos / "Reporte.pdf"), 0600u);
    EXPECT_EQ(modeOf(datos / "Reporte.xls"), 0600u);
    const fs::path fuera = fs::temp_directory_path() / ("rive-report-" + std::to_string(::getpid()) + ".pdf");
    reportes::EscribePDF(r, fuera.string());
    EXPECT_EQ(modeOf(fuera), 0644u);
    fs::remove(fuera);
    ::umask(mask);
}

}  // namespace
