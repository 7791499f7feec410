// The test database: built from schema/, rows given by the test, one folder each.
#include "support/db_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/db/provider_errors.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"

namespace {
namespace fs = std::filesystem;
using testsupport::EmbeddedDb;
using Rows = std::vector<std::vector<std::string>>;

// Every table and view the programs read or write by name.
const char* const kObjects[] = {
    "TA_CONFIGURACION", "TA_CONFIG_FORM", "TA_CONFIG_IMP_CPTE", "TA_USUARIOS", "TA_MENU", "TA_TAREAS",
    "V_TA_CAJAS", "CONTROL_ACCESO", "AUX_ERR", "V_TA_CPTE", "TA_COMPROBANTES", "V_MV_CTROL_CPTE",
    "MA_SUBDIARIOS", "MA_SUBDIARIOSCOMPROBANTES", "MA_CUENTAS", "MA_CUENTAS_USUARIOS", "MV_ASIENTOS",
    "AC_CUENTASDIARIO", "AC_CUENTASDIARIO_CCOSTO", "TA_MONEDAS", "TA_COTIZACION", "V_TA_UNIDADNEGOCIO",
    "V_TA_DEPOSITO", "V_TA_UNIDAD", "V_TA_FAMILIAS", "V_TA_TIPOARTICULO", "V_TA_VENDEDORES", "V_TA_CPRA_VTA",
    "V_TA_TAREAS", "V_TA_TECNICOS", "V_MA_MANTENIMIENTOS", "MA_CONTACTOS", "V_TA_MOTIVOSTOCK", "V_TA_BANCOS", "V_TA_MOTIVOVTA", "V_TA_MOTIVOCPRA", "V_TA_RUBROS",
    "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN", "V_TA_INPUT_VENTAS", "V_MA_ARTICULOS", "V_MA_PRECIOS", "V_MA_PRECIOSCAB", "S_TA_EQUIV", "MA_CLIENTES",
    "MA_PROVEEDORES", "MA_CUENTASADIC", "MA_VEHICULOS", "MA_CHOFERES", "V_MV_CPTE", "V_MV_CPTEINSUMOS",
    "V_MV_CPTETAREAS", "V_MV_CPTE_OBSERV", "C_MV_CPTE", "C_MV_CPTEINSUMOS", "C_MV_CPTETAREAS",
    "C_MV_CPTE_OBSERV", "V_MV_CPTEACCIONES", "V_MV_FALTANTES", "MV_VIAJES", "MV_APLICACION", "V_MV_STOCK",
    "V_MV_RESERVAS", "V_MA_INSUMOS", "VT_MA_ARTICULOS", "VT_CLIENTES", "VT_PROVEEDORES", "V_NP_PENDIENTES",
    "VT_V_MV_INSUMOS_REPARTOPEND", "STK_SERIES_Y_LOTES", "STK_SALDOS_UNIDADES", "VT_V_MV_STOCK_CONS", "STK_STOCK_UDKG", "VT_V_MV_CPTEINSUMOS_CONS2",
    "VT_V_MV_INSUMOS_APLICACION", "VT_MA_PRECIOS_ARTICULOS", "VT_TA_CPTE",
    "SS_MA_CUENTAS", "SS_V_TA_DEPOSITO", "SS_MV_ASIENTOS", "SS_V_TA_FAMILIAS", "SS_V_TA_CAJAS",
    "SS_AC_CUENTASDIARIO", "SS_AC_CUENTAS_DIARIO_CCOSTO"};

// Each name in kObjects is counted in a fresh database. A missing table or view makes the query
// fail, and any seeded row gives a count other than "0", so the loop checks both at once.
// SCOPED_TRACE tags a failure with the object's name.
TEST(TestDatabase, SchemaGivesEveryObjectEmpty) {
    EmbeddedDb db;
    for (const char* name : kObjects) {
        SCOPED_TRACE(name);
        // The statement keeps the with(nolock) hint the programs write, so the test database must
        // accept that text as well.
        EXPECT_EQ(db.rows(std::string("SELECT COUNT(*) AS N FROM ") + name + " with(nolock) "), (Rows{{"0"}}));
    }
    // The statistics database is reached by its own connection from openStats, and it also starts
    // with an empty TA_CONFIGURACION when no rows are given for it.
    ado::ConnectionPtr stats = db.openStats();
    EXPECT_EQ(testsupport::queryRows(*stats, "SELECT COUNT(*) FROM TA_CONFIGURACION"), (Rows{{"0"}}));
}

TEST(TestDatabase, GivenRowsGoInAndDatesAreDates) {
    EmbeddedDb db(R"(
INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, chofer) VALUES ('VJ', '000100000120X', '15/03/13', 'AB123CD', '   1')
INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, chofer) VALUES ('VJ', '000100000121X', '02/04/13', 'AB123CD', '   1')
GO
INSERT INTO MV_ASIENTOS (Cuenta, [Numero Asiento], [DEBE-HABER], TC) VALUES ('1160101', 7, 'D', '  RM')
)",
                  "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('BaseDeDatos', 'TIMEOUT', '360')");
    // As texts '15/03/13' >= '01/04/13'; as dates it is earlier.
    EXPECT_EQ(db.rows("SELECT IDCOMPROBANTE FROM MV_VIAJES WHERE fecha >= '01/04/13' ORDER BY ID"),
              (Rows{{"000100000121X"}}));
    // ANULADO is not in the INSERT, so the "0" comes from the column's default.
    EXPECT_EQ(db.rows("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000120X'"), (Rows{{"0"}}))
        << "a run reads as not annulled when the save does not write the flag";
    // Bracketed names with a space and a hyphen must resolve, and so must [NUMERO ASIENTO], which
    // is written in a different case from the insert's [Numero Asiento].
    EXPECT_EQ(db.rows("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM MV_ASIENTOS WITH(NOLOCK) WHERE "
                      "[DEBE-HABER] = 'D'"),
              (Rows{{"7"}}));
    ado::ConnectionPtr stats = db.openStats();
    // The row holds 'TIMEOUT' and the query asks for 'TimeOut', so this match relies on the key
    // comparing without regard to case.
    EXPECT_EQ(testsupport::queryRows(*stats, "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'"),
              (Rows{{"360"}}));
}

TEST(TestDatabase, EachObjectHasItsOwnFolderRemovedAtTheEnd) {
    const char* before = std::getenv("RIVE_DATA_DIR");
    const std::string outer = before ? before : "";
    fs::path first;
    {
        // While a lives, RIVE_DATA_DIR names a's own folder, and that folder holds both database
        // files.
        EmbeddedDb a("INSERT INTO MA_VEHICULOS (PATENTE, cap_kilos, cap_m3) VALUES ('AB123CD', 8000, 30)");
        first = a.folder();
        EXPECT_EQ(std::string(std::getenv("RIVE_DATA_DIR")), first.string());
        EXPECT_TRUE(fs::exists(first / "RIVETEST.sqlite"));
        EXPECT_TRUE(fs::exists(first / "ZO_ZEVUDOVARIDE.sqlite"));
        EXPECT_EQ(a.rows("SELECT COUNT(*) FROM MA_VEHICULOS"), (Rows{{"1"}}));
    }
    // Leaving the block destroyed a, and a's destructor removed the whole folder.
    EXPECT_FALSE(fs::exists(first));
    const char* after = std::getenv("RIVE_DATA_DIR");
    EXPECT_EQ(after ? std::string(after) : std::string(), outer);

    // A second object gets a new folder, so the vehicle given to a is absent and the count is 0.
    EmbeddedDb b;
    EXPECT_NE(b.folder(), first);
    EXPECT_EQ(b.rows("SELECT COUNT(*) FROM MA_VEHICULOS"), (Rows{{"0"}}));
}

// The bad INSERT sits on the third line of the whole text, after the first INSERT and the GO. The
// description must say ", línea 3", which is the line within the text; the line within its own
// batch would be 1.
TEST(TestDatabase, BadRowsNameTheirLine) {
    try {
        EmbeddedDb db("INSERT INTO MA_VEHICULOS (PATENTE) VALUES ('A')\nGO\nINSERT INTO NO_SUCH_TABLE (X) VALUES (1)\n");
        FAIL() << "rows for a missing table went in";
    } catch (const vbrt::Error& e) {
        EXPECT_NE(e.description.find(", línea 3"), std::string::npos) << e.description;
    }
}

// ScopedNow pins the current time to 15 March 2013 at 10:30, so the demo data is dated around that
// day. The given row is added on top of the demo rows, and the count of 7 includes it.
TEST(TestDatabase, DemoDataAroundTheTestsDay) {
    vbrt::ScopedNow fixed(vbrt::makeDate(2013, 3, 15, 10, 30));
    EmbeddedDb db(EmbeddedDb::Contents::DemoData, "INSERT INTO MA_VEHICULOS (PATENTE) VALUES ('ZZ999ZZ')");
    EXPECT_EQ(db.rows("SELECT COUNT(*) FROM MA_VEHICULOS"), (Rows{{"7"}}));
    // Every pending voucher (IDREPARTO = -1) must fall between 1 and 15 March 2013, so the
    // filtered and unfiltered counts agree.
    EXPECT_EQ(db.rows("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -1 AND FECHA >= '01/03/13' AND FECHA <= '15/03/13'"),
              db.rows("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -1"));
    ado::ConnectionPtr stats = db.openStats();
    EXPECT_EQ(testsupport::queryRows(*stats, "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'"),
              (Rows{{"360"}}));
    // Only the object that asks for DemoData gets it; a plain one made afterwards has no vehicles.
    EmbeddedDb plain;
    EXPECT_EQ(plain.rows("SELECT COUNT(*) FROM MA_VEHICULOS"), (Rows{{"0"}}));
}

// Keys the programs rely on: a run number or a used voucher number saved twice
// fails as a duplicate key (2627), which the save answers with the next number.
TEST(TestDatabase, DuplicateRunAndUsedNumberFailOnTheKey) {
    // The run and its used number go in once. Each statement in the loop below repeats one of them
    // exactly, except for the run's date.
    EmbeddedDb db(R"(
INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha) VALUES ('VJ', '000100000120X', '15/03/13')
INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('  VJ', '0001', '00000120', 'X')
)");
    for (const char* again :
         {"INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha) VALUES ('VJ', '000100000120X', '16/03/13')",
          "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('  VJ', '0001', '00000120', 'X')"}) {
        SCOPED_TRACE(again);
        try {
            // Execute raises vbrt::Error. The connection's Errors collection then holds the
            // provider's native code, which must be the 2627 the save looks for.
            db.connection()->Execute(again);
            ADD_FAILURE() << "accepted twice";
        } catch (const vbrt::Error&) {
            ado::Errors& errors = db.connection()->Errors();
            ASSERT_GE(errors.Count(), 1);
            EXPECT_EQ(errors.Item(0).NativeError, 2627);
        }
    }
    // The refused repeat left the first run as the only one.
    EXPECT_EQ(db.rows("SELECT COUNT(*) FROM MV_VIAJES"), (Rows{{"1"}}));
}

}  // namespace
