// The lookup definitions: the rule table and the two-column lookup.
#include <gtest/gtest.h>

#include "lookup/Def_QConsulta.h"
#include "lookup_fixture.h"

namespace {

using lookuptest::BaseConsultas;
using lookuptest::enLista;

// Every table name goes through DefineConsulta with all three outputs set to "antes". The expected
// triple is description, key and extra column. An empty expected extra means the rule writes ""
// over the seed. Names that match no rule, such as V_TA_VENDEDORES, keep all three seeds.
// Lower-case names like v_ta_bancos and the bracketed [MA_CAMPOS] must still match.
TEST(LookupDefinitions, TheFirstMatchingRuleGivesTheColumns) {
    struct Caso {
        std::string tabla, descripcion, clave, extra;
    };
    const Caso casos[] = {
        {"V_TA_RETENCIONES", "Descripcion", "IdRetencion", ""},
        {"V_TA_Cpte", "Descripcion", "V_TA_Cpte", ""},
        {"v_ta_bancos", "DESCRIPCION", "IDbanco", ""},
        {"V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_TA_Grupos", "Descripcion", "IDGrupo", ""},
        {"P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"P_SINDICATOS", "Descripcion", "IdSindicato", ""},
        {"P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        {"TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"P_MA_Clientes", "RAZON_SOCIAL", "IDCLIENTE", ""},
        {"TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"MA_MODELOS", "NOMBRE", "NOMBRE", "NOMBRE"},
        {"MA_CHOFERES", "APELLIDO", "CODIGO", "NOMBRES"},
        {"MA_DESTINATARIOS", "NOMBRE", "CODIGO", "NOMBRE"},
        {"ma_vehiculos", "PATENTE", "PATENTE", "MODELO"},
        {"MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION"},
        {"V_MV_REPARTO", "IDCOMPLEMENTO", "IDREPARTO", "FECHA"},
        {"TA_USUARIOS", "NOMBRE", "NOMBRE", ""},
        {"V_MA_PRECIOSCAB", "NOMBRE", "IDLISTA", ""},
        {"TA_CPRA_VTA", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"MA_PROVEEDORES", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal"},
        {"MA_CUENTAS", "Descripcion", "Codigo", "Descripcion"},
        {"[MA_CAMPOS]", "nombre", "Codigo", "nombre"},
        {"MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO"},
        {"V_TA_VENDEDORES", "antes", "antes", "antes"},
        {"VT_TA_CPTE", "antes", "antes", "antes"},
    };
    for (const Caso& c : casos) {
        // The seeds are reset for each case, so an output a rule leaves alone shows up as "antes".
        std::string d = "antes", k = "antes", e = "antes";
        Def_QConsulta::DefineConsulta(c.tabla, d, k, e);
        // Comparing whole vectors reports all three columns of a failing table at once.
        EXPECT_EQ((std::vector<std::string>{d, k, e}), (std::vector<std::string>{c.descripcion, c.clave, c.extra}))
            << c.tabla;
    }
}

// enLista queues what the operator does once the list form opens. DefineConsulta with true opens
// that form.
TEST(LookupDefinitions, TheLookupReturnsTheChosenKey) {
    BaseConsultas b(R"(
        INSERT INTO MA_VEHICULOS (PATENTE, MODELO) VALUES ('AB123CD', 'Camion')
        INSERT INTO MA_VEHICULOS (PATENTE, MODELO) VALUES ('AC456EF', 'Furgon')
        INSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Descripcion) VALUES ('   1', 'Casa Central')
    )");
    std::string d, k, e;
    std::string sql;
    // The handler captures the statement the form was given, then picks the row keyed AC456EF and
    // accepts it.
    enLista(b.op, [&](Lib_FrmCons3& f) {
        sql = f.SQL;
        lookuptest::selecciona(f, "AC456EF");
        f.CmdAceptar_Click();
    });
    Def_QConsulta::DefineConsulta("MA_VEHICULOS", d, k, e, true, "order by PATENTE");
    // The rule's description and key columns are both PATENTE, followed by the order clause and a
    // trailing blank.
    EXPECT_EQ(sql, "select PATENTE,PATENTE from MA_VEHICULOS order by PATENTE ");
    EXPECT_EQ(k, "AC456EF");
    EXPECT_EQ(e, "MODELO");

    // On cancel, the key comes back empty while the description keeps the rule's column.
    enLista(b.op, [](Lib_FrmCons3& f) { f.CmdCancelar_Click(); });
    Def_QConsulta::DefineConsulta("MA_VEHICULOS", d, k, e, true, "");
    EXPECT_EQ(k, "");
    EXPECT_EQ(d, "PATENTE");

    // Views no rule names: the caller seeds the columns.
    std::string sembrado = "CODIGO";
    // v_ta_Unegocio matches no rule, so the statement is built from the caller's DESCRIPCION and
    // CODIGO. The empty order clause leaves two trailing blanks.
    d = "DESCRIPCION";
    enLista(b.op, [&](Lib_FrmCons3& f) {
        sql = f.SQL;
        EXPECT_GT(f.ListView1.ListItems().Count(), 0);
        f.CmdCancelar_Click();
    });
    Def_QConsulta::DefineConsulta("v_ta_Unegocio", d, sembrado, e, true, "");
    EXPECT_EQ(sql, "select DESCRIPCION,CODIGO from v_ta_Unegocio  ");
    // This also checks that every scripted step of the operator was used.
    EXPECT_TRUE(b.op.done());
}

}  // namespace
