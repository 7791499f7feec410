// The stored-voucher loader's frame: which voucher it finds, what it tells
// its caller, the line limit of a destination, the changed arguments, and
// the task and other-concept passes.
#include <gtest/gtest.h>

#include "data/consultas.h"
#include "platform/db/recordset.h"

#include "vouchergrids/loader_fixture.h"

namespace {

using loadertest::art;
using loadertest::cabecera;
using loadertest::linea;

// Builds n lines of A7 with descriptions "Linea 1" to "Linea n" and quantity i, so a limit test
// can tell from column 1 which line reached which row.
std::string lineas(const std::string& tc, const std::string& id, int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += linea(tc, id, "IDARTICULO, DESCRIPCION, CANTIDAD, IDUNIDAD",
                   "'" + art("A7") + "', 'Linea " + std::to_string(i) + "', " + std::to_string(i) + ", '  UN'");
    return s;
}

// Besides two article lines and one task, the voucher has three remarks. The two 'OC' ones become
// other concepts; the 'OB' one does not.
const std::string kRemito =
    cabecera("RM", "000100000001R") +
    linea("RM", "000100000001R", "IDARTICULO, CANTIDAD, IDUNIDAD", "'" + art("A1") + "', 10, '  CJ'") +
    linea("RM", "000100000001R", "IDARTICULO, CANTIDAD, IDUNIDAD", "'" + art("A7") + "', 2, '  UN'") +
    "INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDTAREA, DESCRIPCION, HORAS, VALORHORA, VALORHORA_S_IVA, TOTAL,"
    " DESCRIPCIONADICIONAL, FECHAESTINICIO, IDTECNICO, PRIORIDAD, USUARIO, NROEXP)"
    " VALUES ('RM', '000100000001R', '  T1', ' Armado ', 90, 10, 8.26, 15, ' extra ', '05/03/2026', '   2', 2, NULL,"
    " ' X-1 ')\n"
    "INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, TIPO_OBS, OBSERVACION, IMPORTE, IMPORTE_S_IVA)"
    " VALUES ('RM', '000100000001R', 'OC', '  Flete  ', 10, 8.26)\n"
    "INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, TIPO_OBS, OBSERVACION, IMPORTE) VALUES ('RM', "
    "'000100000001R', 'OB', 'Nota', 1)\n"
    "INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, TIPO_OBS, OBSERVACION, IMPORTE, IMPORTE_S_IVA)"
    " VALUES ('RM', '000100000001R', 'OC', 'Seguro', 5, 4)\n";

// The type is given plain, padded and in lower case, and all three find the voucher stored as
// 'RM'.
TEST(CargaComprobante, ElComprobanteGuardadoSinRellenoSeEncuentraYSeCargaEnLasTresGrillas) {
    for (const std::string tc : {"RM", "  RM", "rm"}) {
        SCOPED_TRACE(tc);
        loadertest::Loader f(kRemito);
        EXPECT_TRUE(f.carga(tc, "000100000001R"));
        EXPECT_EQ(f.g.MSFlexGrid1.Rows(), 3);  // one task line and the empty row
        EXPECT_EQ(f.g.MSFlexGrid2.Rows(), 4);  // two article lines and the empty row
        EXPECT_EQ(f.g.MSFlexGrid3.Rows(), 4);  // two other concepts; the plain remark is not one
        EXPECT_EQ(f.A(1, 0), "A1");
        EXPECT_EQ(f.A(2, 0), "A7");
        EXPECT_EQ(f.A(3, 0), "");
    }
}

// An unknown id returns false with no message, and each grid keeps only its header row and empty
// row.
TEST(CargaComprobante, UnComprobanteNoGuardadoDaFalsoYDejaLasGrillasComoSeTrazaron) {
    loadertest::Loader f(kRemito);
    EXPECT_FALSE(f.carga("RM", "000100000009R"));
    EXPECT_EQ(f.g.MSFlexGrid1.Rows(), 2);
    EXPECT_EQ(f.g.MSFlexGrid2.Rows(), 2);
    EXPECT_EQ(f.g.MSFlexGrid3.Rows(), 2);
    EXPECT_TRUE(f.op.shown.empty());
}

// WhrTareas is appended to the task query, so a missing column makes it fail. After the ignore
// answer, tasks stay empty while articles and concepts load, yet the result is false.
TEST(CargaComprobante, UnaConsultaQueNoAbreDaFalsoAunqueElOperadorSigaYLasDemasPasadasSeCargan) {
    loadertest::Loader f(kRemito);
    ArgumentosCarga op;
    op.WhrTareas = " AND COLUMNA_QUE_NO_EXISTE = 1";
    f.op.answer(ui::vbIgnore);
    EXPECT_FALSE(f.carga("RM", "000100000001R", &op));
    EXPECT_EQ(f.T(1, 0), "");
    EXPECT_EQ(f.A(1, 0), "A1");
    EXPECT_EQ(f.O(1, 0), "Flete");
}

// A task grid narrower than the lines it receives makes the cell writes fail.
struct GrillaAngosta : loadertest::Loader {
    using Loader::Loader;
    // setCols must come after InicializaGrids, which lays the columns out. Cutting the task grid
    // to 5 columns makes the writes to later task columns fail.
    bool cargaAngosta(ArgumentosCarga& op) {
        cls = std::make_unique<ClsCmnCptes>();
        cls->InicializaGrids(&g.MSFlexGrid1, &g.MSFlexGrid2, &g.MSFlexGrid3, &g.TxtEdit, &g.txtEdit2, &g.txtEdit3,
                             &g.form, "RM");
        g.MSFlexGrid1.setCols(5);
        return cls->AsignarDatosComprobante("RM", "000100000001R", "0", g.MSFlexGrid1, g.MSFlexGrid2, g.MSFlexGrid3,
                                            op);
    }
};

// Three ignore answers are queued, and each failed step shows one report. The first title names
// AsignarDatosPresupuesto, and the article grid still loads.
TEST(CargaComprobante, UnPasoIgnoradoDaFalsoYElInformeNombraLaRutinaDeLaTablaDeLaClase) {
    GrillaAngosta f(kRemito);
    ArgumentosCarga op;
    for (int i = 0; i < 3; ++i) f.op.answer(ui::vbIgnore);
    EXPECT_FALSE(f.cargaAngosta(op));
    ASSERT_EQ(f.op.shown.size(), 3u) << "each failed step is reported once, and goes on when ignored";
    EXPECT_NE(f.op.shown[0].title.find("AsignarDatosPresupuesto"), std::string::npos) << f.op.shown[0].title;
    EXPECT_EQ(f.A(1, 0), "A1");  // ignore goes on with the next steps
}

// Aborting at the first report stops the load: one message, no article in row 1, and false.
TEST(CargaComprobante, AbandonarEnElInformeDejaLaCargaYDaFalso) {
    GrillaAngosta f(kRemito);
    ArgumentosCarga op;
    f.op.answer(ui::vbAbort);
    EXPECT_FALSE(f.cargaAngosta(op));
    EXPECT_EQ(f.op.shown.size(), 1u);
    EXPECT_EQ(f.A(1, 0), "");
}

struct CasoLimite {
    const char* destino;
    int lineas;
    int filas;           // Rows after the load
    int llenas;          // rows filled from row 1
};

// Traced cases: no destination loads all 10 lines, giving Rows 12. FC A allows 2, so only rows 1-2
// are filled. NC has no layout and ND's is 0, so neither limits. The 'RM' 'R' layout is never
// looked up, since the limit follows the destination.
TEST(CargaComprobante, ElLimiteDeLineasRigeSoloConUnComprobanteDestino) {
    const CasoLimite casos[] = {
        {"", 10, 12, 10},   // no destination: every line, whatever the sheet holds
        {"FC", 10, 5, 2},   // two per sheet: rows 1-2, rows 3 and 4 empty
        {"FC", 2, 4, 2},
        {"NC", 3, 5, 3},    // a destination without a sheet layout: 9999
        {"ND", 3, 5, 3},    // a layout of 0 lines: no limit
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.destino) + " " + std::to_string(c.lineas));
        loadertest::Loader f(cabecera("RM", "000100000002R") + lineas("RM", "000100000002R", c.lineas) +
                             "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('FC', 'A', 2)\n"
                             "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('RM', 'R', 1)\n"
                             "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('ND', 'A', 0)\n");
        ArgumentosCarga op;
        op.CpteDestino = c.destino;
        op.LetraDestino = "A";
        EXPECT_TRUE(f.carga("RM", "000100000002R", &op));
        EXPECT_EQ(f.g.MSFlexGrid2.Rows(), c.filas);
        // Column 1 holds the description, so a row is filled exactly when its number is at most
        // llenas.
        for (int r = 1; r < f.g.MSFlexGrid2.Rows(); ++r)
            EXPECT_EQ(f.A(r, 1).empty(), r > c.llenas) << "row " << r;
        if (c.llenas >= 2) {
            EXPECT_EQ(f.A(2, 1), "Linea 2");
        }
    }
}

TEST(CargaComprobante, UnPedidoLargoAvisaLasHojasYGuardaElClienteHastaLaCargaSiguiente) {
    loadertest::Loader f(cabecera("NP", "000100000004X") + lineas("NP", "000100000004X", 25) +
                         cabecera("RM", "000100000005R") + lineas("RM", "000100000005R", 1) +
                         "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('FC', 'A', 10)\n");
    ArgumentosCarga op;
    op.CpteDestino = "FC";
    op.LetraDestino = "A";
    f.op.answer(ui::vbOK);
    EXPECT_TRUE(f.carga("NP", "000100000004X", &op));
    ASSERT_EQ(f.op.shown.size(), 1u);
    EXPECT_EQ(f.op.shown[0].prompt,
              "Recuerde que para facturar este pedido completo necesita 3 Hojas (El sistema tiene configurado 10 "
              "por hoja)");
    EXPECT_EQ(f.op.shown[0].title, "Aviso al operador");
    EXPECT_EQ(f.cls->NPP_Cliente, "C001");
    EXPECT_EQ(f.cls->NPP_IDCpte, "000100000004X");
    EXPECT_EQ(f.A(10, 1), "Linea 10");
    EXPECT_EQ(f.A(11, 1), "");
    // The next load reaching the warning clears them (the same object).
    ArgumentosCarga op2;
    // The grids are laid out again on the same object instead of calling carga, which would
    // replace the object and hide whether the fields are cleared.
    f.cls->InicializaGrids(&f.g.MSFlexGrid1, &f.g.MSFlexGrid2, &f.g.MSFlexGrid3, &f.g.TxtEdit, &f.g.txtEdit2,
                           &f.g.txtEdit3, &f.g.form, "RM");
    EXPECT_TRUE(f.cls->AsignarDatosComprobante("RM", "000100000005R", "0", f.g.MSFlexGrid1, f.g.MSFlexGrid2,
                                               f.g.MSFlexGrid3, op2));
    EXPECT_EQ(f.cls->NPP_Cliente, "");
}

// Without a letter, op.LetraDestino comes back "A". The limit was looked up with the empty letter,
// so the FP A layout of 1 is not applied and all 3 lines load.
TEST(CargaComprobante, UnPedidoAFacturarSinLetraRecibeLaAYElLimiteSeBuscoConLaLetraVacia) {
    loadertest::Loader f(cabecera("NP", "000100000004X") + lineas("NP", "000100000004X", 3) +
                         "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('FP', 'A', 1)\n");
    ArgumentosCarga op;
    op.CpteDestino = "FP";
    EXPECT_TRUE(f.carga("NP", "000100000004X", &op));
    EXPECT_EQ(op.LetraDestino, "A");
    EXPECT_EQ(f.A(3, 1), "Linea 3");  // no limit: the empty letter has no layout
    EXPECT_TRUE(f.op.shown.empty());
}

// On the sales side the header's -2 replaces the -1 given, and LrcsCpte ends up holding the
// voucher's header. The purchase header's 5 is not copied back. A different supplier account makes
// the purchase voucher unfound.
TEST(CargaComprobante, ElEstadoDeRepartoVuelveSoloDelLadoVentasYLaCabeceraAlLlamador) {
    loadertest::Loader f(cabecera("RM", "000100000001R", -2) + cabecera("FCC", "000100000007A", 5, "", "", "C_") +
                         linea("FCC", "000100000007A", "CUENTA, IDARTICULO, CANTIDAD", "'C001', '" + art("A1") + "', 3",
                               "C_"));
    ArgumentosCarga op;
    op.IdRepartoRM = -1;
    op.LrcsCpte = ado::Recordset::create();
    EXPECT_TRUE(f.carga("RM", "000100000001R", &op));
    EXPECT_EQ(op.IdRepartoRM, -2);
    ASSERT_TRUE(op.LrcsCpte);
    EXPECT_EQ(op.LrcsCpte->Fields("IDCOMPROBANTE").Value().textOrEmpty(), "000100000001R");

    ArgumentosCarga compras;
    compras.Compras = true;
    compras.Proveedor = "C001";
    compras.IdRepartoRM = -1;
    EXPECT_TRUE(f.carga("FCC", "000100000007A", &compras));
    EXPECT_EQ(compras.IdRepartoRM, -1);  // "compras" in any case is the purchase side
    EXPECT_EQ(f.A(1, 7), "3");
    compras.Proveedor = "OTRO";
    EXPECT_FALSE(f.carga("FCC", "000100000007A", &compras));
}

// The caller's recordset is used only when its current row is this voucher with complement 0, with
// the type compared case-insensitively. Then no header query runs. Otherwise the loader reads the
// header once itself, and IdRepartoRM is always -2.
TEST(CargaComprobante, LaCabeceraQueElLlamadorLeyoSeTomaSoloSiEsLaDelComprobante) {
    loadertest::Loader f(cabecera("RM", "000100000001R", -2) + cabecera("RM", "000100000002R", -3) +
                         "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDREPARTO) VALUES ('RM', "
                         "'000100000001R', 1, 'C001', -5)\n" +
                         linea("RM", "000100000001R", "IDARTICULO, CANTIDAD, IDUNIDAD", "'" + art("A7") + "', 2, '  UN'"));
    const struct {
        const char* donde;  // the caller's read of the sales header table
        bool tomada;
    } casos[] = {{"TC = 'RM' AND IDCOMPROBANTE = '000100000001R'", true},
                 {"TC = 'rm' AND IDCOMPROBANTE = '000100000001R' AND IDCOMPLEMENTO = 0", true},
                 {"TC = 'RM' AND IDCOMPROBANTE = '000100000002R'", false},
                 {"TC = 'RM' AND IDCOMPROBANTE = '000100000001R' AND IDCOMPLEMENTO = 1", false},
                 {"TC = 'RM' AND IDCOMPROBANTE = 'NINGUNO'", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.donde);
        ado::RecordsetPtr leida = consultas::abrir(std::string("SELECT * FROM V_MV_CPTE WHERE ") + c.donde);
        ASSERT_TRUE(leida);
        ArgumentosCarga op;
        op.IdRepartoRM = -1;
        op.LrcsCpte = ado::Recordset::create();
        op.CabeceraLeida = leida;
        int lecturasCabecera = 0;
        // The observer sees every statement. The three spaces before WHERE match the header query
        // text exactly. It is cleared right after the load so no other statement is counted.
        ado::setQueryObserver([&](const std::string& sql) {
            if (sql.find("V_MV_CPTE   WHERE") != std::string::npos) ++lecturasCabecera;
        });
        const bool cargado = f.carga("RM", "000100000001R", &op);
        ado::setQueryObserver(nullptr);
        EXPECT_TRUE(cargado);
        EXPECT_EQ(lecturasCabecera, c.tomada ? 0 : 1);
        EXPECT_EQ(op.LrcsCpte == leida, c.tomada);
        EXPECT_EQ(op.IdRepartoRM, -2);  // the voucher's own header, whichever row the caller had
        EXPECT_EQ(f.A(1, 7), "2");
    }
}

// HORAS 90 shows as "01:30", and the values appear with two decimals and a comma. The description
// is trimmed but NROEXP keeps its spaces in column 19. A USUARIO of NULL leaves column 5 empty.
TEST(CargaComprobante, LasTareasLlenanSusColumnas) {
    loadertest::Loader f(kRemito);
    ASSERT_TRUE(f.carga("RM", "000100000001R"));
    struct {
        int col;
        const char* valor;
    } const celdas[] = {{0, "T1"},  {11, "T1"}, {1, "Armado"}, {2, "01:30"}, {3, "10,00"},   {6, "8,26"},
                        {4, "15,00"}, {7, "extra"}, {10, "2"},  {15, "2"},  {16, "0"}, {19, " X-1 "}, {5, ""}};
    for (const auto& c : celdas) EXPECT_EQ(f.T(1, c.col), c.valor) << "column " << c.col;
    EXPECT_FALSE(f.T(1, 8).empty());
    EXPECT_EQ(f.T(2, 0), "");
}

// With COTIZACION 2, the task value 10 becomes 20,00 and the concept becomes 20,00, with 16,52
// without VAT. Purchase tasks leave columns 7-20 empty apart from 11, even though a description
// and priority are stored.
TEST(CargaComprobante, LasTareasConvertidasYDelLadoComprasNoLlevanLaPlanificacion) {
    loadertest::Loader f(kRemito + "UPDATE V_MV_CPTE SET COTIZACION = 2\n");
    ArgumentosCarga op;
    op.ConvertirMoneda = true;
    ASSERT_TRUE(f.carga("RM", "000100000001R", &op));
    EXPECT_EQ(f.T(1, 3), "20,00");
    EXPECT_EQ(f.O(1, 2), "20,00");
    EXPECT_EQ(f.O(1, 1), "16,52");

    loadertest::Loader c(cabecera("FCC", "000100000007A", -1, "", "", "C_") +
                         "INSERT INTO C_MV_CPTETAREAS (TC, IDCOMPROBANTE, CUENTA, IDTAREA, HORAS, VALORHORA, "
                         "DESCRIPCIONADICIONAL, PRIORIDAD) VALUES ('FCC', '000100000007A', 'C001', 'T1', 30, 10, "
                         "'x', 3)\n");
    ArgumentosCarga compras;
    compras.Compras = true;
    compras.Proveedor = "C001";
    ASSERT_TRUE(c.carga("FCC", "000100000007A", &compras));
    EXPECT_EQ(c.T(1, 0), "T1");
    for (int col = 7; col <= 20; ++col)
        if (col != 11) {
            EXPECT_EQ(c.T(1, col), "") << col;
        }
}

// Concepts appear in insertion order with the trimmed text. Column 2 holds the amount, column 1
// the amount without VAT, and column 3 stays empty. The 'OB' note is not listed.
TEST(CargaComprobante, LosOtrosConceptosLlevanDescripcionEImportes) {
    loadertest::Loader f(kRemito);
    ASSERT_TRUE(f.carga("RM", "000100000001R"));
    EXPECT_EQ(f.O(1, 0), "Flete");
    EXPECT_EQ(f.O(1, 2), "10,00");
    EXPECT_EQ(f.O(1, 1), "8,26");
    EXPECT_EQ(f.O(2, 0), "Seguro");
    EXPECT_EQ(f.O(3, 0), "");
    EXPECT_EQ(f.O(1, 3), "");
}

// With FacturaNPPreparadas and an FC destination, only two of the four lines load. They come out
// ordered by PALLETS, 2 before 3, although they were inserted the other way round.
TEST(CargaComprobante, UnPedidoPreparadoAFacturarTraeSoloLoPreparadoPorPallet) {
    const std::string np = "000100000004X";
    const auto l = [&](const char* desc, const char* cant, const char* prep, const char* fact, const char* pallet) {
        return linea("NP", np, "IDARTICULO, DESCRIPCION, CANTIDAD, CANTIDADPREPARADA, CANTIDADAFACTURAR, PALLETS",
                     "'" + art("A7") + "', '" + desc + "', " + cant + ", " + prep + ", " + fact + ", " + pallet);
    };
    loadertest::Loader f(cabecera("NP", np, 0) +
                         "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('FacturaNPPreparadas', 'SI')\n" +
                         l("sin preparar", "5", "0", "0", "1") + l("pallet 3", "5", "5", "5", "3") +
                         l("pallet 2", "4", "4", "2", "2") + l("preparado de mas", "4", "6", "1", "1"));
    ArgumentosCarga op;
    op.CpteDestino = "FC";
    ASSERT_TRUE(f.carga("NP", np, &op));
    EXPECT_EQ(f.g.MSFlexGrid2.Rows(), 4);
    EXPECT_EQ(f.A(1, 1), "pallet 2");
    EXPECT_EQ(f.A(2, 1), "pallet 3");
}

// A NULL rate leaves 10 as 10,00 in both grids, and no message is shown.
TEST(CargaComprobante, UnaCotizacionVaciaConvierteComoUno) {
    loadertest::Loader f(kRemito + "UPDATE V_MV_CPTE SET COTIZACION = NULL\n");
    ArgumentosCarga op;
    op.ConvertirMoneda = true;
    EXPECT_TRUE(f.carga("RM", "000100000001R", &op));
    EXPECT_EQ(f.T(1, 3), "10,00");
    EXPECT_EQ(f.O(1, 2), "10,00");
    EXPECT_TRUE(f.op.shown.empty());
}

// With a header only, each grid keeps just its header row and the empty row.
TEST(CargaComprobante, SinLineasLasGrillasQuedanConSusDosFilas) {
    loadertest::Loader f(cabecera("RM", "000100000001R"));
    EXPECT_TRUE(f.carga("RM", "000100000001R"));
    EXPECT_EQ(f.g.MSFlexGrid1.Rows(), 2);
    EXPECT_EQ(f.g.MSFlexGrid2.Rows(), 2);
    EXPECT_EQ(f.g.MSFlexGrid3.Rows(), 2);
}

// One statement tells whether the voucher has tasks and other concepts: a
// table found empty is not read, one that has rows is, and with the caller's
// own condition on the tasks those are read as they always were. The grids
// are the same either way.
TEST(CargaComprobante, LasTareasYLosOtrosConceptosSeLeenSoloCuandoHay) {
    // The counted prefixes match only the per-table reads, written in the loader's own case, and
    // not the combined check statement. The other voucher's rows must never make a table look
    // non-empty.
    const std::string id = "000100000001R";
    const std::string unaLinea = linea("RM", id, "IDARTICULO, CANTIDAD, IDUNIDAD", "'" + art("A7") + "', 2, '  UN'");
    const std::string tarea = "INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDTAREA, DESCRIPCION) VALUES ('RM', '" +
                              id + "', '  T1', 'Armado')\n";
    const std::string concepto = "INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, TIPO_OBS, OBSERVACION, IMPORTE) "
                                 "VALUES ('RM', '" + id + "', 'OC', 'Flete', 10)\n";
    const std::string nota = "INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, TIPO_OBS, OBSERVACION, IMPORTE) "
                             "VALUES ('RM', '" + id + "', 'OB', 'Nota', 1)\n";
    // Another voucher's task and concept count for nothing.
    const std::string ajenos =
        "INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDTAREA, DESCRIPCION) VALUES ('RM', '000100000002R', '  T2', "
        "'Ajena')\nINSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, TIPO_OBS, OBSERVACION, IMPORTE) VALUES ('RM', "
        "'000100000002R', 'OC', 'Ajeno', 1)\n";
    const struct {
        const char* caso;
        std::string filas;
        const char* whrTareas;
        int filasTareas, filasOtros, filasArticulos;  // Rows of grids 1, 3 and 2 after the load
        int lecturasTareas, lecturasOtros;            // statements reading each table alone
    } casos[] = {
        {"lines only", unaLinea + nota + ajenos, "", 2, 2, 3, 0, 0},
        {"lines and a task", unaLinea + tarea + ajenos, "", 3, 2, 3, 1, 0},
        {"lines and a concept", unaLinea + concepto + nota, "", 2, 3, 3, 0, 1},
        {"all three", unaLinea + tarea + concepto, "", 3, 3, 3, 1, 1},
        {"no line", tarea + concepto, "", 3, 3, 2, 1, 1},
        {"no line and nothing else", ajenos, "", 2, 2, 2, 0, 0},
        {"the caller's condition on the tasks", unaLinea + tarea, " AND IDTAREA = '  T9'", 2, 2, 3, 1, 0},
        {"the caller's condition met", unaLinea + tarea, " AND IDTAREA = '  T1'", 3, 2, 3, 1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        loadertest::Loader f(cabecera("RM", id) + c.filas);
        ArgumentosCarga op;
        op.WhrTareas = c.whrTareas;
        int tareas = 0, otros = 0;
        ado::setQueryObserver([&](const std::string& sql) {
            if (sql.rfind("SELECT * FROM V_MV_CPTETAREAS ", 0) == 0) ++tareas;
            if (sql.rfind("SELECT * FROM V_MV_CPTE_Observ ", 0) == 0) ++otros;
        });
        // The observer is cleared before any assertion, so a failed expectation cannot leave it
        // counting in later tests.
        const bool cargado = f.carga("RM", id, &op);
        ado::setQueryObserver(nullptr);
        EXPECT_TRUE(cargado);
        EXPECT_TRUE(f.op.shown.empty());
        EXPECT_EQ(f.g.MSFlexGrid1.Rows(), c.filasTareas);
        EXPECT_EQ(f.g.MSFlexGrid3.Rows(), c.filasOtros);
        EXPECT_EQ(f.g.MSFlexGrid2.Rows(), c.filasArticulos);
        EXPECT_EQ(tareas, c.lecturasTareas);
        EXPECT_EQ(otros, c.lecturasOtros);
        // Three rows means one loaded line, so the first cell is the known code only then.
        EXPECT_EQ(f.T(1, 0), c.filasTareas == 3 ? "T1" : "");
        EXPECT_EQ(f.O(1, 0), c.filasOtros == 3 ? "Flete" : "");
        EXPECT_EQ(f.A(1, 0), c.filasArticulos == 3 ? "A7" : "");
    }
}

// A table of the voucher that cannot be read is reported once, as its own
// read reports it, and the other grids still load.
TEST(CargaComprobante, UnaTablaQueNoSeLeeSeInformaUnaVez) {
    // Each dropped table leaves its grid with two rows, while the other two load from kRemito. A
    // single ignore covers the one report, yet the load still returns false.
    const struct {
        const char* tabla;
        int filasTareas, filasArticulos, filasOtros;
    } casos[] = {{"V_MV_CPTETAREAS", 2, 4, 4}, {"V_MV_CPTEINSUMOS", 3, 2, 4}, {"V_MV_CPTE_OBSERV", 3, 4, 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        loadertest::Loader f(kRemito);
        f.db.execute(std::string("DROP TABLE ") + c.tabla);
        f.op.answer(ui::vbIgnore);
        EXPECT_FALSE(f.carga("RM", "000100000001R"));
        EXPECT_TRUE(f.op.done());
        EXPECT_EQ(f.op.shown.size(), 1u);
        EXPECT_EQ(f.g.MSFlexGrid1.Rows(), c.filasTareas);
        EXPECT_EQ(f.g.MSFlexGrid2.Rows(), c.filasArticulos);
        EXPECT_EQ(f.g.MSFlexGrid3.Rows(), c.filasOtros);
    }
}

}  // namespace
