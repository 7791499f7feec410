// The voucher picker's mode names, search condition, condition clean-up and
// the statement chosen per base code and mode.
#include <gtest/gtest.h>

#include "lots/consulta_comprobantes.h"

namespace {

using consultacptes::Ajustes;
using consultacptes::condicionBusqueda;
using consultacptes::quitaWhere;
using consultacptes::resuelveModo;
using consultacptes::sentencia;

TEST(ModosDelSelector, EachModeNameGivesItsBaseCodeAndFlags) {
    struct Caso {
        const char* entrada;
        const char* base;
        bool pendientes, casillas;
    };
    // "rm/pendientes" gives "RM", so the mode names match whatever their case. "oc" still turns on
    // the checkboxes but keeps its lower case. A name that is not recognised, such as "RM/OTRA",
    // passes through whole and sets no flags. "FC/ANTICIPOS" and "FP/PENDIENTES" give their base
    // code without the pending flag.
    const Caso casos[] = {
        {"RM/PENDIENTES", "RM", true, false},        {"rm/pendientes", "RM", true, false},
        {"NP/PENDIENTES", "NP", true, false},        {"OT/PENDIENTES", "OT", true, false},
        {"RM/PENDIENTES_COMPRAS", "RMC", true, false}, {"PR/PENDIENTES", "PR", true, false},
        {"FC/ANTICIPOS", "FC", false, false},        {"FP/PENDIENTES", "FP", false, false},
        {"OC", "OC", false, true},                   {"oc", "oc", false, true},
        {"NC", "NC", false, false},                  {"RM/OTRA", "RM/OTRA", false, false},
    };
    for (const Caso& c : casos) {
        const auto m = resuelveModo(c.entrada);
        EXPECT_EQ(m.tc, c.base) << c.entrada;
        EXPECT_EQ(m.pendientes, c.pendientes) << c.entrada;
        EXPECT_EQ(m.casillas, c.casillas) << c.entrada;
    }
}

TEST(BusquedaDelSelector, TheNumberWinsPromptsAddNothingTypedTextIsLiteral) {
    struct Caso {
        const char *nombre, *numero, *condicion;
    };
    // Both prompts count as empty in any case. A non-empty number wins over the name, and the name
    // is trimmed (" acme " gives acme). A name of only spaces is not treated as empty: it gives
    // the pattern '%%'. A quote is doubled, and %, _ and [ are each wrapped in brackets.
    const Caso casos[] = {
        {"Buscar por nombre...", "Buscar por Numero...", ""},
        {"BUSCAR POR NOMBRE...", "buscar por numero...", ""},
        {"", "", ""},
        {" acme ", "Buscar por Numero...", "AND NOMBRE LIKE '%acme%' "},
        {"acme", "0001", "AND IDCOMPROBANTE LIKE '%0001%' "},
        {"   ", "", "AND NOMBRE LIKE '%%' "},
        // A quote is doubled; the pattern characters stand for themselves.
        {"O'HARA 50%", "", "AND NOMBRE LIKE '%O''HARA 50[%]%' "},
        {"", "a_b[c", "AND IDCOMPROBANTE LIKE '%a[_]b[[]c%' "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(condicionBusqueda(c.nombre, c.numero), c.condicion) << c.nombre << " / " << c.numero;
}

TEST(BusquedaDelSelector, OnlyALeadingWhereKeywordIsRemoved) {
    // Only a leading WHERE is dropped, in any case, also when "(" follows it directly. The space
    // before the keyword is kept.
    EXPECT_EQ(quitaWhere(" WHERE CUENTA = 'P1'"), " CUENTA = 'P1'");
    EXPECT_EQ(quitaWhere("where(CUENTA = 'P1')"), "(CUENTA = 'P1')");
    // Inside words and quoted values the caller's condition is left alone.
    EXPECT_EQ(quitaWhere("NOMBRE = 'SOMEWHERE'"), "NOMBRE = 'SOMEWHERE'");
    EXPECT_EQ(quitaWhere("WHEREABOUTS = 1"), "WHEREABOUTS = 1");
    // An empty condition comes back empty.
    EXPECT_EQ(quitaWhere(""), "");
}

TEST(SentenciasDelSelector, StatementPerCaseAndVariant) {
    const Ajustes nada;
    Ajustes contado;
    contado.usaRemitoContado = true;
    Ajustes parcial = contado;
    parcial.entregaParcialRemito = true;
    // b stands for the search condition as condicionBusqueda would build it. The expected
    // statements are compared byte for byte, so their spacing is part of what is tested.
    const std::string b = "AND NOMBRE LIKE '%x%' ";
    struct Caso {
        const char* nombre;
        std::string tc;
        bool pendientes;
        std::string filtro;
        Ajustes ajustes;
        std::string esperada;
    };
    // Pending RMC reads C_RemitosPendientes, and a blank condition leaves out its AND. Pending RM
    // with usaRemitoContado reads V_RemitosPendientes with an empty OBSERVACIONES. Adding
    // entregaParcialRemito, or clearing both flags, goes back to V_MV_CPTE with FINALIZADA and
    // BLOQUEADA.
    const Caso casos[] = {
        {"1 with a condition", "RMC", true, "CUENTA = 'P2'", nada,
         " SELECT CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM C_RemitosPendientes with(nolock) "
         "WHERE TC = 'RMC' " + b + " AND CUENTA = 'P2' ORDER BY IDCOMPROBANTE DESC"},
        {"1 blank condition leaves no bare AND", "RMC", true, "  ", nada,
         " SELECT CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM C_RemitosPendientes with(nolock) "
         "WHERE TC = 'RMC' " + b + " ORDER BY IDCOMPROBANTE DESC"},
        {"2a", "RM", true, "X = 1", contado,
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, '' AS OBSERVACIONES FROM "
         "V_RemitosPendientes with(nolock) WHERE TC = 'RM' " + b + " AND X = 1 ORDER BY IDCOMPROBANTE DESC"},
        {"2b", "RM", true, "X = 1", nada,
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, OBSERVACIONES  FROM "
         "V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = 'RM'" + b +
             " AND X = 1  AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC"},
        {"2c", "RM", true, "", contado,
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, '' AS OBSERVACIONES FROM "
         "V_RemitosPendientes with(nolock) WHERE TC = 'RM'" + b + " ORDER BY IDCOMPROBANTE DESC"},
        {"2d partial deliveries", "RM", true, "", parcial,
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, OBSERVACIONES  FROM "
         "V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = 'RM'" + b +
             " AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC"},
        {"3 ignores everything", "T3", false, "X = 1", nada,
         "SELECT * FROM V_MV_CPTETERCEROS  with(nolock)  ORDER BY ID,IDCOMPROBANTE, IDCOMPLEMENTO"},
        {"4a", "NCPE", false, "CUENTA = 'P1'", nada,
         "SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = 'NCPE' AND CUENTA = 'P1' "
         "ORDER BY SUCURSAL, NUMERO, LETRA DESC "},
        {"4b", "ndpr", false, "", nada,
         "SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = 'ndpr' AND SECUENCIA = 1 "
         "ORDER BY SUCURSAL, NUMERO, LETRA DESC"},
        {"5a", "FCC", false, "X = 1", nada,
         "SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = 'FCC'" + b + " AND X = 1 ORDER BY IDCOMPROBANTE DESC "},
        {"5b not pending RMC", "RMC", false, "", nada,
         "SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = 'RMC'" + b + " ORDER BY IDCOMPROBANTE DESC"},
        {"6", "OT", true, "X = 1", nada,
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe FROM "
         "V_OT_Pendientes with(nolock) WHERE TC = 'OT'" + b + " AND X = 1 ORDER BY IDCOMPROBANTE DESC"},
        {"7b", "OT", false, "", nada,
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe FROM "
         "V_OT_Pendientes with(nolock) WHERE TC = 'OT'" + b + "  ORDER BY IDCOMPROBANTE DESC"},
        {"8b reads the zone and remarks too", "NP", true, "", nada,
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, FechaPreparacion, IdPalm, "
         "Observaciones FROM V_MV_CPTE  with(nolock)  WHERE TC = 'NP'" + b +
             " AND FINALIZADA = 0 and anulada = 0 ORDER BY IDCOMPROBANTE DESC"},
        {"9a", "PR", true, "X = 1", nada,
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM V_MV_CPTE "
         "with(nolock) WHERE TC = 'PR'" + b + " AND APROBADO = 1 AND X = 1 AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC"},
        {"9b", "PR", true, "", nada,
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM "
         "V_PR_PENDIENTES with(nolock)  WHERE TC = 'PR'" + b + " AND APROBADO = 1 ORDER BY IDCOMPROBANTE DESC"},
        {"10", "OC", false, "CUENTA = 'P1'", nada,
         " SELECT FECHA, CUENTA , NOMBRE, ANULADA, APROBADO, TC,IDCOMPROBANTE, ID,Importe, comentarios, Garantia FROM "
         "C_MV_CPTE  with(nolock) WHERE TC = 'OC'" + b +
             " AND (APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = 0) AND CUENTA = 'P1' ORDER BY IDCOMPROBANTE DESC"},
        {"11 search after the condition", "FP", false, "X = 1", nada,
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM V_MV_CPTE with(nolock) "
         "WHERE TC = 'FP'  AND X = 1 " + b + "  AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC"},
        {"12a", "RM", false, "X = 1", nada,
         "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE COMPLEMENTARIO = 0 AND TC = 'RM'" + b +
             " AND X = 1 ORDER BY  IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC  "},
        {"12b", "NC", false, "X = 1", nada,
         "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TC = 'NC'" + b +
             " AND X = 1 ORDER BY  IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC  "},
        {"12c", "RM", false, "", nada,
         "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE COMPLEMENTARIO = 0 AND BLOQUEADA = 0 AND TC = 'RM'" + b +
             " ORDER BY IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC"},
        {"12d with a quote in the code", "N'C", false, "", nada,
         "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE   TC = 'N''C'" + b +
             " ORDER BY IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC"},
    };
    for (const Caso& c : casos) EXPECT_EQ(sentencia(c.tc, c.pendientes, c.filtro, b, c.ajustes), c.esperada) << c.nombre;
}

}  // namespace
