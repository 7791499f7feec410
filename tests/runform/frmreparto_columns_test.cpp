// List columns, the package count of a voucher and the sellers' line exports.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/files.h"
#include "runform/runform_fixture.h"

namespace runformtest {
namespace {

using Columnas = FormaReparto;

// Three vouchers' lines: 000900000001R sums 1.5 + 1 = 2.5, 000900000002A 3.5 and 000900000003A
// 2.5; the first article id carries leading blanks, which the export drops.
const char* kLineas = R"(
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, DESCRIPCION, CANTIDAD) VALUES ('RM', '000900000001R', 0, 1, '   ACE-001', 'ACEITE DE GIRASOL BOTELLA 1500 CC', 1.5)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, DESCRIPCION, CANTIDAD) VALUES ('RM', '000900000001R', 0, 2, 'HAR-002', 'HARINA', 1)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, DESCRIPCION, CANTIDAD) VALUES ('FC', '000900000002A', 0, 1, 'AZU-003', 'AZUCAR', 3.5)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, DESCRIPCION, CANTIDAD) VALUES ('FC', '000900000003A', 0, 1, 'AZU-003', 'AZUCAR', 2.5)
)";

// Column 7 has width 0, so it stays hidden; column 3 is exactly as wide as 14 letters X.
// Encolumnar on a saved run (mModif set) gives 17 columns, clears the one row added first and
// drops the checkboxes.
TEST_F(Columnas, NewRunListsHaveFifteenColumnsAndTicksASavedRunSeventeenAndNone) {
    frmReparto& f = arranca();
    auto& c = f.ListView1.ColumnHeaders();
    ASSERT_EQ(c.Count(), 15);
    EXPECT_EQ(c(2).Text(), "TC  ");
    EXPECT_EQ(c(3).Text(), "Nº Comprobante");
    EXPECT_EQ(c(7).Text(), "Cantidad");
    EXPECT_EQ(c(7).Width(), 0);
    EXPECT_EQ(c(12).Text(), "Fecha Entrega");
    EXPECT_EQ(c(3).Width(), f.TextWidth(std::string(14, 'X')));
    f.ListView2.ListItems().Add();
    f.mModif = true;
    f.Encolumnar(f.ListView2);
    EXPECT_EQ(f.ListView2.ColumnHeaders().Count(), 17);
    EXPECT_EQ(f.ListView2.ColumnHeaders()(15).Text(), "TC_ORIGEN");
    EXPECT_EQ(f.ListView2.ColumnHeaders()(16).Text(), "CPTE ORIGEN");
    EXPECT_EQ(f.ListView2.ColumnHeaders()(17).Text(), "TOTAL");
    EXPECT_FALSE(f.ListView2.Checkboxes());
    EXPECT_EQ(f.ListView2.ListItems().Count(), 0);
}

// Worked numbers: 2.5 gives 2 and 3.5 gives 4, so halves go to the even count. An unknown voucher
// gives 0, as does an id holding a quote and SQL text, after which V_MV_CPTE still answers a
// count.
TEST_F(Columnas, PackageCountRoundsHalvesToEven) {
    frmReparto& f = arranca(kLineas);
    struct Caso {
        const char* tc;
        const char* id;
        int32_t bultos;
    };
    const Caso casos[] = {{"RM", "000900000001R", 2}, {"FC", "000900000002A", 4}, {"FC", "000900000003A", 2},
                          {"RM", "000900000009R", 0}, {"RM", "0009'; DROP TABLE V_MV_CPTE; --", 0}};
    for (const auto& c : casos) EXPECT_EQ(f.TotalBultos(c.tc, c.id), c.bultos) << c.id;
    EXPECT_EQ(db->rows("SELECT COUNT(*) FROM V_MV_CPTE").size(), 1u);
}

// Read in binary so each record's CR LF comes back as two bytes.
std::string leer(const std::string& ruta) {
    std::ifstream in(vbrt::resolvePath(ruta), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Seller codes "   7" and " 7 " both find the KOVI_VDOR_7 key, so the code is trimmed. Two lines
// plus one make three records of 60 bytes (180). Each record is the type padded to 4, the
// 13-character id, the article padded to 16, the description cut to 20, the quantity and CR LF.
TEST_F(Columnas, SellerExportAppendsSixtyByteRecords) {
    frmReparto& f = arranca(kLineas);
    const auto carpeta = db->folder() / "vdor7";
    std::filesystem::create_directories(carpeta);
    db->execute("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'KOVI_VDOR_7', '" +
                carpeta.string() + "', 0)");
    const std::string ruta = f.NombreArchivoDet("   7");
    EXPECT_EQ(ruta, (carpeta / "DETALLE.TXT").string());
    EXPECT_EQ(f.NombreArchivo(" 7 "), (carpeta / "CLIENTES.TXT").string());
    f.GeneraDetalle("RM", "000900000001R", "   7");
    f.GeneraDetalle("FC", "000900000002A", "   7");
    const std::string datos = leer(ruta);
    ASSERT_EQ(datos.size(), 180u);
    EXPECT_EQ(datos.substr(0, 60), std::string("RM  000900000001RACE-001        ACEITE DE GIRASOL BO" + num("1.5") + "   \r\n"));
    EXPECT_EQ(datos.substr(60, 60), std::string("RM  000900000001RHAR-002        HARINA              1     \r\n"));
    EXPECT_EQ(datos.substr(120, 17), "FC  000900000002A");
}

// With no seller key, the detail file lands in the normalized data folder under DETALLE.TXT.
TEST_F(Columnas, WithoutTheSellersKeyTheExportGoesToTheDataFolder) {
    frmReparto& f = arranca();
    const std::string ruta = f.NombreArchivoDet("9");
    EXPECT_EQ(ruta, Zentrax2::gUtil().NormalizaCarpeta(vbrt::dataDir()) + "DETALLE.TXT");
}

}  // namespace
}  // namespace runformtest
