// The lookup object: the statement a lookup lists (caller's statement, mask,
// own fields), the hand-over to the list form and the clean-up afterwards.
#include <gtest/gtest.h>

#include <array>

#include "lookup/RegistroMascaraConsulta.h"
#include "lookup_fixture.h"
#include "platform/runtime/files.h"
#include "platform/runtime/process.h"

namespace {

using lookuptest::BaseConsultas;
using lookuptest::enLista;

// Customer 000103 has Dada_De_Baja = 1, so default filters that leave out inactive customers can
// be seen at work.
const char* kFilas = R"(
    INSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Descripcion) VALUES ('   1', 'Casa Central')
    INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion, UnidadNegocio) VALUES ('   1', 'Deposito Central', '   1')
    INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion, UnidadNegocio) VALUES ('   2', 'Deposito Norte', '   1')
    INSERT INTO MA_CLIENTES (Codigo, Razon_Social, Dada_De_Baja) VALUES ('000101', 'ALMACEN LA ESQUINA', 0)
    INSERT INTO MA_CLIENTES (Codigo, Razon_Social, Dada_De_Baja) VALUES ('000102', 'BAR EL SOL', 0)
    INSERT INTO MA_CLIENTES (Codigo, Razon_Social, Dada_De_Baja) VALUES ('000103', 'CERRADO SRL', 1)
)";

// The statement the list form received, and Cancelar pressed.
std::string sentenciaMostrada(BaseConsultas& b, const std::function<void()>& llamada) {
    std::string sql;
    enLista(b.op, [&](Lib_FrmCons3& f) {
        sql = f.SQL;
        f.CmdCancelar_Click();
    });
    // The scripted action presses Cancelar on the form this call opens. The statement is returned
    // trimmed, so the comparisons ignore surrounding blanks.
    llamada();
    EXPECT_TRUE(b.op.done());
    return vbrt::trim(sql);
}

// A masks file with the given records (table, columns, condition).
void escribeMascaras(const std::string& ruta, std::vector<std::array<std::string, 3>> mascaras) {
    // Records are numbered from 1 in the order given, and each put writes the record with its
    // number.
    vbrt::RandomFile archivo(ruta, RegistroMascaraConsulta::kLongitud);
    long n = 1;
    for (auto& m : mascaras) {
        vbrt::FixedRecord r = RegistroMascaraConsulta::nuevo();
        r.setText("Titulo", "T");
        r.setText("Tabla", m[0]);
        r.setText("Columnas", m[1]);
        r.setText("Condicion", m[2]);
        r.setBytes("FinLinea", "\r\n");
        archivo.put(n++, r.bytes());
    }
    archivo.close();
}

TEST(LookupService, CallersStatementsGoAsTheyStandExceptTheArticleView) {
    BaseConsultas b(kFilas);
    auto& c = gConsulta();
    struct Caso {
        std::string sql, where, mostrada, whereDespues;
    };
    // The caller's statement is shown unchanged except for V_MA_ARTICULOS, which becomes
    // VT_MA_ARTICULOS; a name already in VT_ form, even in lower case, stays as it is. The where
    // can come back rewritten, as in the first case, or unchanged. In all four cases campo keeps
    // its value.
    const Caso casos[] = {
        {"select Codigo, Razon_Social from MA_CLIENTES", "Codigo = '000101'",
         "select Codigo, Razon_Social from MA_CLIENTES", " (Codigo = '000101') "},
        {"SELECT IdArticulo FROM V_MA_ARTICULOS", "", "SELECT IdArticulo FROM VT_MA_ARTICULOS", ""},
        {"SELECT IdArticulo FROM vt_ma_articulos", "(x)", "SELECT IdArticulo FROM vt_ma_articulos", "(x)"},
        {"select Codigo from MA_CLIENTES", "x", "select Codigo from MA_CLIENTES", "x"},
    };
    for (const Caso& k : casos) {
        std::string campo = "Cualquiera", where = k.where;
        EXPECT_EQ(sentenciaMostrada(b, [&] { c.ConsultaSearch(k.sql, c.CmpsDevueltos, "", campo, where); }),
                  k.mostrada);
        EXPECT_EQ(where, k.whereDespues) << k.sql;
        EXPECT_EQ(campo, "Cualquiera");
    }
}

TEST(LookupService, BareNamesListTheirOwnFieldsWithoutMasks) {
    // The TOPCONSART value's leading number sets TOP 25 in place of the 1000 that the other tests
    // see.
    BaseConsultas b(kFilas + std::string("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('TOPCONSART', '25 filas')"));
    auto& c = gConsulta();
    std::string campo, where = "Dada_De_Baja = 0";
    // A bare name with masks off lists the table's fields, puts the caller's where in parentheses,
    // and orders by Codigo.
    EXPECT_EQ(sentenciaMostrada(b, [&] { c.ConsultaSearch("MA_CLIENTES", c.CmpsDevueltos, "", campo, where); }),
              "SELECT TOP 25 Dada_De_Baja,IdLista,IdCond_Cpra_Vta,IdVendedor,CondicionIva,Cuit,Telefono,CodigoPostal,"
              "Localidad,Domicilio,Razon_Social,Codigo_sucursal,Codigo FROM MA_CLIENTES WHERE   (Dada_De_Baja = 0)  "
              "ORDER BY Codigo");
    EXPECT_EQ(campo, "Codigo") << "the first field of a table without a description-like one";

    campo.clear();
    where.clear();
    // With an empty where no WHERE is written, and the order column comes out as IDDEPOSITO.
    EXPECT_EQ(sentenciaMostrada(b, [&] { c.ConsultaSearch("V_TA_DEPOSITO", c.CmpsDevueltos, "", campo, where); }),
              "SELECT TOP 25 Descripcion,IdDeposito,UnidadNegocio FROM V_TA_DEPOSITO  ORDER BY IDDEPOSITO");

    campo.clear();
    EXPECT_EQ(sentenciaMostrada(b, [&] { c.ConsultaSearch("V_TA_UNIDAD", c.CmpsDevueltos, "", campo, where); }),
              "SELECT TOP 25 Descripcion,IdUnidad FROM V_TA_UNIDAD  ORDER BY Descripcion");

    campo.clear();
    EXPECT_EQ(sentenciaMostrada(b,
                                [&] {
                                    // A statement passed as the sixth argument replaces the
                                    // generated one entirely.
                                    c.ConsultaSearch("V_TA_UNIDAD", c.CmpsDevueltos, "", campo, where,
                                                     "select IdUnidad from V_TA_UNIDAD");
                                }),
              "select IdUnidad from V_TA_UNIDAD");
}

TEST(LookupService, BareNamesGoThroughTheMasksFileWhateverItsSpelling) {
    BaseConsultas b(kFilas);
    auto& c = gConsulta();
    escribeMascaras(vbrt::dataFile("consultas.vlm"),
                    {{"VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|", ""},
                     {"V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|", ""},
                     {"VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|", "Localidad = 'Centro'"},
                     {"MA_CUENTAS", "|DESCRIPCION|", ""}});
    c.gUsarMascarasConsultas = true;
    // Later forms set the path with their own spelling of the name.
    c.gRutaMascaraConsultas = vbrt::dataDir() + "/CONSULTAS.VLM";

    std::string campo, where;
    std::vector<std::string> vistos;
    enLista(b.op, [&](Lib_FrmCons3& f) {
        vistos = lookuptest::columna(f);
        f.CmdCancelar_Click();
    });
    // The lower-case name still finds the VT_CLIENTES mask. campo receives the mask's first
    // column, which also sets the order.
    c.ConsultaSearch("vt_clientes", c.CmpsDevueltos, "", campo, where);
    EXPECT_EQ(vistos, (std::vector<std::string>{"ALMACEN LA ESQUINA", "BAR EL SOL"})) << "the inactive one is left out";
    EXPECT_EQ(campo, "RAZON_SOCIAL");

    campo.clear();
    where = "CODIGO = '1'";
    // Statements built from a mask add "with(nolock)" to the FROM, and statements built from a
    // table's own fields do not.
    EXPECT_EQ(sentenciaMostrada(b, [&] { c.ConsultaSearch("VT_CLIENTES", c.CmpsDevueltos, "", campo, where); }),
              "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES  with(nolock)  WHERE  (CODIGO = '1')  ORDER BY "
              "RAZON_SOCIAL")
        << "the caller's condition when the mask has none (no default filter then)";
    campo = "CODIGO";
    where.clear();
    // A campo given by the caller sets the ORDER BY, and the mask's own condition becomes the
    // WHERE.
    EXPECT_EQ(sentenciaMostrada(b, [&] { c.ConsultaSearch("VT_PROVEEDORES", c.CmpsDevueltos, "", campo, where); }),
              "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE Localidad = 'Centro' ORDER "
              "BY CODIGO");
    campo.clear();
    // The article mask is listed from VT_MA_ARTICULOS, with SUSPENDIDO = 0 as the condition when
    // neither the mask nor the caller gives one.
    EXPECT_EQ(sentenciaMostrada(b, [&] { c.ConsultaSearch("V_MA_ARTICULOS", c.CmpsDevueltos, "", campo, where); }),
              "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 ORDER "
              "BY DESCRIPCION");

    // A mask of one column and no search column: a message and no form.
    campo.clear();
    c.CampoDevuelto = "CODIGO";
    b.op.answer(ui::vbOK);
    // A mask of one column with an empty campo gives a message, answered OK by the script, and
    // opens no form.
    c.ConsultaSearch("MA_CUENTAS", c.CmpsDevueltos, "", campo, where);
    ASSERT_EQ(b.op.shown.back().kind, ui::ScriptedAnswerer::Kind::Message);
    EXPECT_EQ(b.op.shown.back().prompt, "Debe configurar la consulta para esta tabla");
    EXPECT_EQ(b.op.shown.back().title, "Aviso al operador");
    EXPECT_EQ(c.CampoDevuelto, "CODIGO") << "nothing was shown, so the request stays";
    campo = "DESCRIPCION";
    // The same one-column mask works once campo names its column.
    EXPECT_EQ(sentenciaMostrada(b, [&] { c.ConsultaSearch("MA_CUENTAS", c.CmpsDevueltos, "", campo, where); }),
              "SELECT TOP 1000 DESCRIPCION FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION");

    // A name the file does not hold lists its own fields.
    campo.clear();
    // No TOPCONSART row exists here, so lists built from a table's own fields also use TOP 1000.
    EXPECT_EQ(sentenciaMostrada(b, [&] { c.ConsultaSearch("V_TA_UNIDAD", c.CmpsDevueltos, "", campo, where); }),
              "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_UNIDAD  ORDER BY Descripcion");
}

TEST(LookupService, WithTheMasksFileGoneABareNameListsItsOwnFields) {
    BaseConsultas b(kFilas);
    auto& c = gConsulta();
    c.gUsarMascarasConsultas = true;
    // The path is set but no file is written, so the lookup falls back to the table's own fields.
    c.gRutaMascaraConsultas = vbrt::dataDir() + "/consultas.vlm";
    std::string campo, where;
    EXPECT_EQ(sentenciaMostrada(b, [&] { c.ConsultaSearch("V_TA_UNIDAD", c.CmpsDevueltos, "", campo, where); }),
              "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_UNIDAD  ORDER BY Descripcion");
}

TEST(LookupService, AfterALookupTheRequestIsClearedAndTheResultKept) {
    BaseConsultas b(kFilas);
    auto& c = gConsulta();
    c.CampoDevuelto = "Codigo";
    c.CmpsDevueltos = {"Razon_Social"};
    c.Checks = false;
    enLista(b.op, [](Lib_FrmCons3& f) {
        EXPECT_EQ(f.CmpsDevueltos, std::vector<std::string>{"Razon_Social"});
        EXPECT_EQ(f.Caption(), "Consulta...");
        lookuptest::selecciona(f, "000102");
        // Setting CmdAceptar's value acts as a press on Aceptar.
        f.CmdAceptar.setValue(true);
    });
    c.ConsultaSearch("select Codigo, Razon_Social from MA_CLIENTES order by Codigo", c.CmpsDevueltos);
    // ValorDevuelto holds the chosen row's CampoDevuelto, and Valores holds one entry for each
    // name in CmpsDevueltos. Both request fields are cleared afterwards.
    EXPECT_EQ(vbrt::cstr(c.ValorDevuelto), "000102");
    ASSERT_EQ(c.Valores.size(), 1u);
    EXPECT_EQ(vbrt::cstr(c.Valores[0]), "BAR EL SOL");
    EXPECT_TRUE(c.CmpsDevueltos.empty());
    EXPECT_TRUE(c.CampoDevuelto.empty());

    // A multiple choice opens with no row ticked whatever ValoresDefault holds.
    c.Checks = true;
    c.CampoDevuelto = "Codigo";
    enLista(b.op, [](Lib_FrmCons3& f) {
        EXPECT_TRUE(f.CheckBoxes);
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) EXPECT_FALSE(f.ListView1.ListItems()(i).Checked());
        // The statement has no filter, so in Codigo order row 2 is 000102.
        f.ListView1.ListItems()(2).setChecked(true);
        f.CmdAceptar_Click();
    });
    c.ConsultaSearch("select Codigo, Razon_Social from MA_CLIENTES order by Codigo", c.CmpsDevueltos, "", "", "", "",
                     false, "|000101|000102|");
    EXPECT_FALSE(c.Checks);
    ASSERT_EQ(c.Valores.size(), 1u);
    EXPECT_EQ(vbrt::cstr(c.Valores[0]), "000102");

    // A cancelled lookup: nothing chosen.
    enLista(b.op, [](Lib_FrmCons3& f) { f.CmdCancelar_Click(); });
    c.ConsultaSearch("select Codigo from MA_CLIENTES");
    // Cancelling leaves both ValorDevuelto and Valores empty.
    EXPECT_EQ(vbrt::cstr(c.ValorDevuelto), "");
    EXPECT_TRUE(c.Valores.empty());
}

}  // namespace

namespace {

TEST(LookupService, TheKeyGoesIntoTheFirstSearchBoxAndSelectsItsRow) {
    BaseConsultas b(kFilas);
    auto& c = gConsulta();
    c.CampoDevuelto = "Codigo";
    enLista(b.op, [](Lib_FrmCons3& f) {
        EXPECT_EQ(f.CmbSearch(0).Text(), "bar");
        ASSERT_NE(f.ListView1.SelectedItem(), nullptr);
        EXPECT_EQ(f.ListView1.SelectedItem()->Text(), "BAR EL SOL");
        f.CmdAceptar_Click();
    });
    // The third argument is written into box 0 and selects the first row that begins with it. The
    // row's text is Razon_Social, the first column, while Aceptar returns its Codigo, because
    // CampoDevuelto is Codigo.
    c.ConsultaSearch("select Razon_Social, Codigo from MA_CLIENTES order by Codigo", c.CmpsDevueltos, "bar");
    EXPECT_EQ(vbrt::cstr(c.ValorDevuelto), "000102");
}

}  // namespace
