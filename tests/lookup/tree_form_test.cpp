// The tree lookup form: both builders, typing, F5, ticking a branch, and the
// codes returned on Aceptar and Cancelar.
#include <gtest/gtest.h>

#include <QTest>

#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup_fixture.h"

namespace {

using lookuptest::BaseConsultas;

// Seed statements. CODIGOS starts empty and cargaCodigos fills it per test. The family '0301' has
// no '03' row above it.
const char* kFilas = R"(
    CREATE TABLE CODIGOS (Codigo varchar(10), Descripcion varchar(60), Orden int)
    INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('01', 'Bebidas')
    INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('0101', 'Gaseosas')
    INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('02', 'Almacen')
    INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('0301', 'Sin padre')
    INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('10', 'Centro diez')
    INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('10', 'Cuenta diez')
    INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('20', 'Cuenta veinte')
    INSERT INTO MA_POSICIONES (IDPOSICION, DESCRIPCION) VALUES ('A', 'Nave A')
)";

// The key of each node's parent, in the order the nodes were added.
std::vector<std::string> padres(Lib_FrmCons3Tree& f) {
    std::vector<std::string> r;
    auto& n = f.TreeV.Nodes();
    // The loop starts at 2 because node 1 is the root and has no parent. Each key is "A" followed
    // by the code.
    for (int i = 2; i <= n.Count(); ++i) r.push_back(n(i).Key() + "<" + n(i).Parent()->Key());
    return r;
}

// Existing rows are cleared first. Each code gets the description "D" + code and an Orden of 1, 2,
// 3… in list order, so "order by Orden" keeps the order given here.
void cargaCodigos(BaseConsultas& b, std::initializer_list<const char*> codigos) {
    b.db.execute("DELETE FROM CODIGOS");
    int i = 0;
    for (const char* c : codigos)
        b.db.execute(std::string("INSERT INTO CODIGOS VALUES ('") + c + "', 'D" + c + "', " + std::to_string(++i) + ")");
}

TEST(TreeForm, CodesHangUnderTheLongestCodeThatBeginsThem) {
    BaseConsultas b(kFilas);
    struct Caso {
        std::initializer_list<const char*> codigos;
        std::vector<std::string> esperado;
    };
    // In the first case "100" hangs under "10", the longest earlier code that begins it. In the
    // second case "1" comes after "10", so it finds no earlier prefix and hangs under the root. In
    // the third, the trailing space in "1 " keeps "10" from matching. In the fourth, "abc" hangs
    // under "AB", so the match ignores case.
    const Caso casos[] = {
        {{"1", "10", "100", "2"}, {"A1<A", "A10<A1", "A100<A10", "A2<A"}},
        {{"10", "1"}, {"A10<A", "A1<A"}},
        {{"1 ", "10"}, {"A1 <A", "A10<A"}},
        {{"AB", "abc"}, {"AAB<A", "Aabc<AAB"}},
    };
    for (const Caso& c : casos) {
        cargaCodigos(b, c.codigos);
        Lib_FrmCons3Tree f;
        f.SQL = "select Codigo, Descripcion from CODIGOS order by Orden";
        ui::Load(f);
        EXPECT_EQ(padres(f), c.esperado);
        EXPECT_EQ(f.TreeV.Nodes()(1).Text(), "Consulta...");
        EXPECT_TRUE(f.TreeV.Nodes()(1).Expanded());
        ui::Unload(f);
    }
    // An empty table must still leave the root node, with nothing under it.
    cargaCodigos(b, {});
    Lib_FrmCons3Tree f;
    f.SQL = "select Codigo, Descripcion from CODIGOS";
    ui::Load(f);
    EXPECT_EQ(f.TreeV.Nodes().Count(), 1) << "no rows: the root alone";
    ui::Unload(f);
}

TEST(TreeForm, FamiliesHangByTheirRelative) {
    BaseConsultas b(kFilas);
    Lib_FrmCons3Tree f;
    f.SQL = "select * from V_TA_FAMILIAS";
    ui::Load(f);
    // '0301' has no '03' row, yet it is expected under A02, the node added just before it.
    EXPECT_EQ(padres(f), (std::vector<std::string>{"A01<A", "A0101<A01", "A02<A", "A0301<A02"}));
    // A family node's text is its code, " - ", then its description.
    EXPECT_EQ(f.TreeV.Nodes()("A0101").Text(), "0101 - Gaseosas");
    ui::Unload(f);
}

TEST(TreeForm, TypingFindsANodeAndF5NarrowsTheStatement) {
    BaseConsultas b(kFilas);
    cargaCodigos(b, {"1", "10", "2", "20"});
    Lib_FrmCons3Tree f;
    f.SQL = "select Codigo, Descripcion from CODIGOS order by Orden";
    ui::Load(f);
    // "c" matches the root's text "Consulta..." without regard to case, so the root is selected.
    f.CmbSearch(0).setText("c");
    EXPECT_EQ(f.TreeV.SelectedItem()->Key(), "A") << "the root's description begins with c";
    f.CmbSearch(0).setText("d2");
    EXPECT_EQ(f.TreeV.SelectedItem()->Key(), "A2");
    // Typing the code "10" selects A10 and expands its parent A1.
    f.CmbSearch(0).setText("10");
    EXPECT_EQ(f.TreeV.SelectedItem()->Key(), "A10");
    EXPECT_TRUE(f.TreeV.Nodes()("A1").Expanded());

    f.CmbSearch(0).setText("d2");
    int k = ui::vk::F5;
    f.CmbSearch_KeyDown(0, k, 0);
    // F5 puts the typed text into a LIKE condition placed before ORDER BY. Only D2 and D20 match,
    // and D20 hangs under D2.
    EXPECT_EQ(f.SQL, "select Codigo, Descripcion from CODIGOS  where Descripcion like '%d2%' order by Orden");
    EXPECT_EQ(padres(f), (std::vector<std::string>{"A2<A", "A20<A2"}));
    f.CmbSearch(0).setText("0'");
    f.CmbSearch_KeyDown(0, k, 0);
    // A second F5 adds its condition with AND after the first. The typed quote is doubled, so it
    // stays inside the pattern and no row matches.
    EXPECT_EQ(f.SQL, "select Codigo, Descripcion from CODIGOS  where Descripcion like '%d2%'  and Descripcion like "
                     "'%0''%' order by Orden");
    EXPECT_EQ(f.TreeV.Nodes().Count(), 1) << "a typed quote is searched for, not run";
    f.CmdNueva_Click();
    // Five nodes means the root plus the four codes loaded above.
    EXPECT_EQ(f.TreeV.Nodes().Count(), 5) << "back to the caller's statement";

    // Without ORDER BY the whole statement stays in front of the condition.
    f.SQL = "select Codigo, Descripcion from CODIGOS";
    f.CmbSearch(0).setText("D1");
    f.CmbSearch_KeyDown(0, k, 0);
    // With no ORDER BY the condition goes at the end, followed by a space. D1 and D10 match, which
    // with the root makes three nodes.
    EXPECT_EQ(f.SQL, "select Codigo, Descripcion from CODIGOS where Descripcion like '%D1%' ");
    EXPECT_EQ(f.TreeV.Nodes().Count(), 3);
    ui::Unload(f);
}

TEST(TreeForm, TickingABranchReachesSixLevelsDown) {
    BaseConsultas b(kFilas);
    // Each code begins the next, so the codes form a chain eight levels deep below the root.
    cargaCodigos(b, {"1", "12", "123", "1234", "12345", "123456", "1234567", "12345678"});
    Lib_FrmCons3Tree f;
    f.SQL = "select Codigo, Descripcion from CODIGOS order by Orden";
    f.CheckBoxes = true;
    ui::Load(f);
    auto& n = f.TreeV.Nodes();
    n("A1").setChecked(true);
    f.TreeV_NodeCheck(n("A1"));
    std::vector<bool> marcas;
    for (int i = 2; i <= n.Count(); ++i) marcas.push_back(n(i).Checked());
    // Ticking A1 ticks A1 itself and the six nodes below it. The eighth code, 12345678, stays
    // unticked.
    EXPECT_EQ(marcas, (std::vector<bool>{true, true, true, true, true, true, true, false}));
    ui::Unload(f);
}

TEST(TreeForm, AceptarReturnsCodesByTheReturnedColumn) {
    BaseConsultas b(kFilas);
    cargaCodigos(b, {"10", "20", "99"});
    auto& c = gConsulta();
    // Single choice, CODIGO: cost centres first, then accounts.
    for (const auto& caso : {std::pair{"A10", "10"}, std::pair{"A20", "20"}, std::pair{"A99", ""}}) {
        const char* codigo = caso.first;
        const char* esperado = caso.second;
        c.CampoDevuelto = "CODIGO";
        b.op.modal([codigo](ui::Form& forma) {
            // The reference dynamic_cast throws std::bad_cast if the modal form opened is not the
            // tree form.
            auto& f = dynamic_cast<Lib_FrmCons3Tree&>(forma);
            f.TreeV.setSelectedItem(&f.TreeV.Nodes()(codigo));
            f.CmdAceptar_Click();
        });
        c.ConsultaSearch("select Codigo, Descripcion from CODIGOS order by Orden", c.CmpsDevueltos, "", "", "", "",
                         true);
        EXPECT_EQ(vbrt::cstr(c.ValorDevuelto), esperado) << codigo;
    }
    // Ticks, CODIGO: the root's empty code too.
    c.Checks = true;
    c.CampoDevuelto = "CODIGO";
    // Cantidades holds one value before the call, so the test can check that a tree lookup does
    // not touch it.
    c.Cantidades = {vbrt::Variant(std::string("2"))};
    b.op.modal([](ui::Form& forma) {
        auto& f = dynamic_cast<Lib_FrmCons3Tree&>(forma);
        EXPECT_TRUE(f.TreeV.Checkboxes());
        f.TreeV.Nodes()("A").setChecked(true);
        f.TreeV.Nodes()("A20").setChecked(true);
        f.CmdAceptar_Click();
    });
    c.ConsultaSearch("select Codigo, Descripcion from CODIGOS order by Orden", c.CmpsDevueltos, "", "", "", "", true);
    // The ticked nodes come back in tree order: the root, whose code is empty, first, then "20".
    // Checks is turned back off after the call.
    ASSERT_EQ(c.Valores.size(), 2u);
    EXPECT_EQ(vbrt::cstr(c.Valores[0]), "");
    EXPECT_EQ(vbrt::cstr(c.Valores[1]), "20");
    EXPECT_FALSE(c.Checks);
    EXPECT_EQ(c.Cantidades.size(), 1u) << "a tree lookup leaves the quantities alone";

    // Ticks, IDPOSICION: codes missing from the positions are left out.
    c.Checks = true;
    c.CampoDevuelto = "IDPOSICION";
    b.op.modal([](ui::Form& forma) {
        auto& f = dynamic_cast<Lib_FrmCons3Tree&>(forma);
        // Node AA holds position code "A", which exists in MA_POSICIONES, so it is returned. "10"
        // is not a position, so it is dropped.
        f.TreeV.Nodes()("AA").setChecked(true);
        f.TreeV.Nodes()("A10").setChecked(true);
        f.CmdAceptar_Click();
    });
    c.ConsultaSearch("select IDPOSICION, DESCRIPCION from MA_POSICIONES union select Codigo, Descripcion from CODIGOS",
                     c.CmpsDevueltos, "", "", "", "", true);
    ASSERT_EQ(c.Valores.size(), 1u);
    EXPECT_EQ(vbrt::cstr(c.Valores[0]), "A");

    // Families, single choice; an unknown column returns nothing new; Cancelar.
    c.CampoDevuelto = "IDFAMILIA";
    b.op.modal([](ui::Form& forma) {
        auto& f = dynamic_cast<Lib_FrmCons3Tree&>(forma);
        f.TreeV.setSelectedItem(&f.TreeV.Nodes()("A0101"));
        f.CmdAceptar_Click();
        EXPECT_FALSE(f.Visible());
    });
    c.ConsultaSearch("select IdFamilia, Descripcion from V_TA_FAMILIAS", c.CmpsDevueltos, "", "", "", "", true);
    EXPECT_EQ(vbrt::cstr(c.ValorDevuelto), "0101");
    c.CampoDevuelto = "OTRO";
    b.op.modal([](ui::Form& forma) {
        auto& f = dynamic_cast<Lib_FrmCons3Tree&>(forma);
        f.TreeV.setSelectedItem(&f.TreeV.Nodes()("A10"));
        f.CmdAceptar_Click();
        EXPECT_FALSE(f.Visible());
    });
    c.ConsultaSearch("select Codigo, Descripcion from CODIGOS", c.CmpsDevueltos, "", "", "", "", true);
    // The column name "OTRO" matches nothing, so no value is set even though Aceptar was pressed.
    EXPECT_TRUE(c.ValorDevuelto.isEmpty());
    c.Checks = true;
    b.op.modal([](ui::Form& forma) {
        auto& f = dynamic_cast<Lib_FrmCons3Tree&>(forma);
        f.TreeV.Nodes()("A10").setChecked(true);
        f.CmdCancelar_Click();
    });
    // Cancelling while in checkbox mode leaves ValorDevuelto empty and Valores empty, even with a
    // node ticked.
    c.ConsultaSearch("select Codigo, Descripcion from CODIGOS", c.CmpsDevueltos, "", "", "", "", true);
    EXPECT_EQ(vbrt::cstr(c.ValorDevuelto), "");
    EXPECT_TRUE(c.Valores.empty());
    EXPECT_TRUE(b.op.done());
}

}  // namespace
