// The six run report definitions on the demo's saved run: each one's text
// dump (dates masked) against its expected file, and the customer-account
// view's rows.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/reports/DLL_Print.h"
#include "runform/reports/reportes_reparto.h"
#include "runform/runform_fixture.h"

namespace runformtest {
namespace {

namespace fs = std::filesystem;
using ReportesDelReparto = FormaReparto;

// A stored number as the rows give it, whatever the decimal sign.
double numero(std::string s) {
    // Commas become points, so std::stod reads "12,50" as 12.5 under the default C locale
    // whichever decimal sign the database returned.
    std::replace(s.begin(), s.end(), ',', '.');
    return std::stod(s);
}

// The company texts go to Construye as quoted assignments; the apostrophe inside the first quote
// must come back whole, as the annulled-run test checks.
const std::vector<std::string> kEmpresa = {"NombreEmpresa = 'O'Brien Distribuciones'", "Direccion = 'Calle 1 100  '",
                                           "Localidad = 'Rosario'", "Telefono = ' '"};

// The dump without the dates (the demo's are relative to today) and with "."
// as the decimal sign whatever the system's.
std::string normaliza(std::string s) {
    // Any dd/dd/dddd pattern becomes <fecha>, so the dump no longer depends on the day the demo
    // was built.
    s = std::regex_replace(s, std::regex(R"(\d\d/\d\d/\d\d\d\d)"), "<fecha>");
    // Only a comma with a digit on both sides changes, e.g. "12,50" becomes "12.50"; a comma
    // followed by a blank stays.
    return std::regex_replace(s, std::regex(R"((\d),(\d))"), "$1.$2");
}

std::string esperado(const std::string& nombre) {
    // If the expected file is missing, the stream fails and yields an empty string, so the
    // comparison fails and shows the whole dump.
    std::ifstream in(std::string(RIVE_TEST_DATA_DIR) + "/reportes/" + nombre + ".txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// With RIVE_REPORTES_NUEVOS set, the expected files are written instead.
void compara(const std::string& nombre, const std::string& volcado) {
    // Only the variable's presence is tested, so any value, even an empty one, switches to
    // writing.
    if (std::getenv("RIVE_REPORTES_NUEVOS")) {
        // The temporary stream closes the file at the end of the statement; the return skips the
        // comparison, so a writing run always passes.
        std::ofstream(std::string(RIVE_TEST_DATA_DIR) + "/reportes/" + nombre + ".txt") << volcado;
        return;
    }
    EXPECT_EQ(volcado, esperado(nombre)) << nombre;
}

TEST_F(ReportesDelReparto, EachDefinitionOnTheSavedRun) {
    // The fixture is started before the definitions are registered and the report object is
    // initialised, the same order every test here follows.
    arranca();
    reportesreparto::Registra();
    DLL_Print& rep = gReportes();
    rep.Inicializa(0);
    // The second of the six formula slots sets parametros to a blank; the annulled-run test puts '
    // Anulado' there instead.
    rep.Formulas({"", "parametros= ' '", "", "", "", ""}, 5);
    // The four definitions keyed on mv_viajes share one selection on run 000100000001X;
    // SCOPED_TRACE names whichever one fails.
    for (const char* nombre : {"V_MV_Viaje", "V_MV_Viaje_Mod1", "V_MV_Viaje_consolidado", "V_MV_Viaje_consolidado_Mod1"}) {
        SCOPED_TRACE(nombre);
        compara(nombre, normaliza(reportes::Volcado(rep.Construye(nombre, "{mv_viajes.Idcomprobante} ='000100000001X'", kEmpresa))));
    }
    // The account view is selected on VT_VIAJESCTA.NRO_VIAJE; its expected file is named in
    // capitals while the definition is built under the lower-case name.
    compara("V_MV_VIAJE_MODCTACTE",
            normaliza(reportes::Volcado(rep.Construye("v_mv_viaje_modctacte", "{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'", kEmpresa))));
}

TEST_F(ReportesDelReparto, OrderNoteVariant) {
    arranca(varianteNotasPedido());
    reportesreparto::Registra();
    // The variant's order notes put on a run of their own.
    db->execute(
        "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, fecha, vehiculo, chofer, Nombre_chofer, "
        "Precinto, Observaciones, Total_kilos, Total_bultos, Total_m3) VALUES ('VJ', '000100000007X', '0001', "
        "'00000007', 'X', '2026-01-05', 'AC456EF', '   2', 'ALVAREZ PABLO ESTEBAN', '', 'NORTE', 0, 0, 0)");
    // Each NP voucher is tied to run 7 the same way runs hold their vouchers: an MV_APLICACION row
    // of TC 'VJ' with a zero amount.
    db->execute(
        "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
        "LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', '0001', "
        "'00000007', 'X', TC, SUCURSAL, NUMERO, LETRA, 0, '000100000007X', IDCOMPROBANTE, 0 FROM V_MV_CPTE WHERE TC = 'NP'");
    gReportes().Inicializa(0);
    compara("V_MV_Viaje_consolidadoNP",
            normaliza(reportes::Volcado(gReportes().Construye("V_MV_Viaje_consolidadoNP", "{mv_viajes.Idcomprobante} ='000100000007X'", kEmpresa))));
}

TEST_F(ReportesDelReparto, AnAnnulledRunSaysSoInOneLine) {
    arranca();
    reportesreparto::Registra();
    // The saved run is annulled before the build, so the report must flag anulado and show a
    // single line.
    db->execute("UPDATE MV_VIAJES SET ANULADO = 1 WHERE IDCOMPROBANTE = '000100000001X'");
    DLL_Print& rep = gReportes();
    rep.Inicializa(0);
    rep.Formulas({"", "parametros= ' Anulado'", "", "", "", ""}, 5);
    const auto r = rep.Construye("V_MV_Viaje", "{mv_viajes.Idcomprobante} ='000100000001X'", kEmpresa);
    EXPECT_TRUE(r.anulado);
    // The assertion stops the test before lineas[0] is read from an empty list.
    ASSERT_EQ(r.lineas.size(), 1u);
    EXPECT_EQ(r.lineas[0].celdas.at(0), "Viaje anulado");
    EXPECT_EQ(r.empresa.at(0), "O'Brien Distribuciones");
}

// Every voucher linked to the run, plus the same customers' other open
// vouchers; credit notes negative; balances after receipts.
TEST_F(ReportesDelReparto, CustomerAccountViewRows) {
    arranca();
    // The vouchers flagged EN_VIAJE = 1 must be exactly those applied to the run; both queries
    // sort by voucher id, so the rows line up.
    const Filas enViaje = db->rows(
        "SELECT TC, IDCOMPROBANTE FROM VT_VIAJESCTA WHERE NRO_VIAJE = '000100000001X' AND EN_VIAJE = 1 ORDER BY 2");
    EXPECT_EQ(enViaje, db->rows("SELECT TCO_ORIGEN, IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                "IDCOMPROBANTE = '000100000001X' ORDER BY 2"));
    ASSERT_FALSE(enViaje.empty());
    // The join back to V_MV_CPTE supplies ANULADA for each other-open-voucher row.
    const Filas otros = db->rows("SELECT O.TC, O.IDCOMPROBANTE, O.SALDO, O.IMPORTE, O.APLICADO, C.ANULADA FROM VT_VIAJESCTA O "
                                 "INNER JOIN V_MV_CPTE C ON C.TC = O.TC AND C.IDCOMPROBANTE = O.IDCOMPROBANTE "
                                 "WHERE O.NRO_VIAJE = '000100000001X' AND O.EN_VIAJE = 0");
    ASSERT_FALSE(otros.empty()) << "the run's customers have other open vouchers to list";
    for (const auto& r : otros) {
        SCOPED_TRACE(r[0] + " " + r[1]);
        // An open voucher has a nonzero balance equal to IMPORTE minus APLICADO within half a
        // cent, e.g. 100 - 30 = 70.
        EXPECT_NE(numero(r[2]), 0.0);
        EXPECT_NEAR(numero(r[2]), numero(r[3]) - numero(r[4]), 0.005);
        EXPECT_EQ(r[5], "0");
        // The credit-note kinds carry a zero or negative amount.
        if (r[0] == "NC" || r[0] == "NCFP") {
            EXPECT_LE(numero(r[3]), 0.0);
        }
    }
    // A receipt applied in full closes a voucher: it leaves the other-vouchers rows.
    const Filas abiertos = db->rows("SELECT TC, IDCOMPROBANTE, SALDO, CUENTA FROM VT_VIAJESCTA WHERE NRO_VIAJE = "
                                    "'000100000001X' AND EN_VIAJE = 0 AND TC = 'FC'");
    ASSERT_FALSE(abiertos.empty());
    {
        const auto& f = abiertos[0];
        // A 'CB' receipt from the invoice's account f[3] applies exactly its balance f[2], spliced
        // in unquoted as a number.
        db->execute("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                    "IDCOMPROBANTE_ORIGEN) VALUES ('" + f[3] + "', 'CB', '0001', '00009999', 'X', 'FC', " + f[2] +
                    ", '000100009999X', '" + f[1] + "')");
        // With its balance now zero, the invoice must no longer appear among the run's rows.
        EXPECT_TRUE(db->rows("SELECT 1 FROM VT_VIAJESCTA WHERE NRO_VIAJE = '000100000001X' AND IDCOMPROBANTE = '" +
                             f[1] + "'").empty());
    }
}

}  // namespace
}  // namespace runformtest
