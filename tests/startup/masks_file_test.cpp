/*
 * Checks the query-mask file that ModGlobal::CreaArchivoConsultas writes at the path held in
 * gConsulta().gRutaMascaraConsultas. The fixture points that global at a fresh temporary folder
 * and releases it before and after each case. The file is read back two ways: as raw bytes, to
 * check the fixed-width layout, and as 1-based records through vbrt::RandomFile, to check each
 * record's fields.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "lookup/Lib_ClsCons3.h"
#include "lookup/RegistroMascaraConsulta.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal_masks.h"
#include "support/db_fixture.h"

namespace {

// Reads in binary mode so the CRLF record ends reach the comparisons unchanged.
std::string contenido(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class MasksFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Releases the global first so no path or state from an earlier case is still there when
        // the new path is set.
        LiberaGConsulta();
        ruta = dir.path() / "consultas.vlm";
        gConsulta().gRutaMascaraConsultas = ruta.string();
    }
    void TearDown() override { LiberaGConsulta(); }

    testsupport::TempDataDir dir;
    std::filesystem::path ruta;
};

TEST_F(MasksFile, DefaultFileHoldsElevenBlankPaddedRecords) {
    ModGlobal::CreaArchivoConsultas();
    const std::string bytes = contenido(ruta);
    // Eleven records of 1202 bytes each: 11 × 1202 = 13222.
    ASSERT_EQ(bytes.size(), 13222u);
    // The first record is 100 + 100 + 500 + 500 = 1200 padded bytes, then CRLF.
    const std::string primero = bytes.substr(0, 1202);
    EXPECT_EQ(primero, "ARTICULOS" + std::string(91, ' ') + "V_MA_ARTICULOS" + std::string(86, ' ') +
                           "|DESCRIPCION|IDARTICULO|" + std::string(476, ' ') + std::string(500, ' ') + "\r\n");
    for (size_t n = 0; n < 11; ++n) EXPECT_EQ(bytes.substr(n * 1202 + 1200, 2), "\r\n") << n;

    const char* tablas[] = {"V_MA_ARTICULOS", "VT_CLIENTES",     "VT_PROVEEDORES",      "MA_CONTACTOS",
                            "V_TA_VENDEDORES", "V_TA_TECNICOS",  "V_MA_MANTENIMIENTOS", "MA_CUENTAS",
                            "V_TA_Tareas",     "V_TA_UnidadNegocio", "V_TA_DEPOSITO"};
    vbrt::RandomFile f(ruta.string(), RegistroMascaraConsulta::kLongitud);
    for (long n = 1; n <= 11; ++n) {
        auto r = RegistroMascaraConsulta::nuevo();
        r.load(f.get(n));
        EXPECT_EQ(vbrt::trim(r.text("Tabla")), tablas[n - 1]) << n;
        EXPECT_EQ(vbrt::trim(r.text("Condicion")), "");
    }
    auto tareas = RegistroMascaraConsulta::nuevo();
    tareas.load(f.get(9));
    EXPECT_EQ(tareas.text("Columnas"), "|Descripcion|IdTarea|" + std::string(479, ' '));
    auto deposito = RegistroMascaraConsulta::nuevo();
    deposito.load(f.get(11));
    EXPECT_EQ(vbrt::trim(deposito.text("Titulo")), "DEPOSITO");
}

// The new records start at byte 1202, right after the one whole record. The 300-byte tail is
// written over, so 1202 + 11 × 1202 = 12 × 1202 bytes.
TEST_F(MasksFile, AnExistingFileGetsTheRecordsAppendedOverAPartialOne) {
    {
        std::ofstream out(ruta, std::ios::binary);
        out << std::string(1202, 'A') << std::string(300, 'B');
    }
    ModGlobal::CreaArchivoConsultas();
    const std::string bytes = contenido(ruta);
    ASSERT_EQ(bytes.size(), 12u * 1202u);
    EXPECT_EQ(bytes.substr(0, 1202), std::string(1202, 'A'));
    EXPECT_EQ(bytes.substr(1202, 9), "ARTICULOS");
}

// The path names a folder that does not exist, so the create fails and a vbrt::Error is expected.
TEST_F(MasksFile, AFolderThatCannotBeWrittenRaises) {
    gConsulta().gRutaMascaraConsultas = (dir.path() / "no-such-folder" / "consultas.vlm").string();
    EXPECT_THROW(ModGlobal::CreaArchivoConsultas(), vbrt::Error);
}

}  // namespace
