// A dispatcher's road through the customer and article lookups of the demo
// database: a bare name through the masks file, typing, the server search with
// a quote, sorting, choosing with Enter; and the article lookup's stock colours.
#include <gtest/gtest.h>

#include <QTest>
#include <QHeaderView>
#include <QTreeView>

#include "lookup/RegistroMascaraConsulta.h"
#include "lookup_fixture.h"
#include "platform/runtime/files.h"
#include "platform/runtime/process.h"

namespace {

using lookuptest::BaseConsultas;
using lookuptest::columna;
using lookuptest::enLista;

void mascara(const std::string& ruta, const std::string& tabla, const std::string& columnas) {
    // Appends one fixed-length record: the number lof()/kLongitud + 1 follows the last record, and
    // a new, empty file gets record 1.
    vbrt::RandomFile archivo(ruta, RegistroMascaraConsulta::kLongitud);
    vbrt::FixedRecord r = RegistroMascaraConsulta::nuevo();
    r.setText("Titulo", tabla);
    r.setText("Tabla", tabla);
    r.setText("Columnas", columnas);
    r.setText("Condicion", "");
    r.setBytes("FinLinea", "\r\n");
    archivo.put(archivo.lof() / long(RegistroMascaraConsulta::kLongitud) + 1, r.bytes());
    archivo.close();
}

TEST(LookupDemo, ADispatcherFindsACustomerWithAQuoteInItsName) {
    BaseConsultas b({}, BaseConsultas::Contents::DemoData);
    auto& c = gConsulta();
    // The file is written as "consultas.vlm" but looked up as "CONSULTAS.vlm", and it is found
    // either way.
    mascara(vbrt::dataDir() + "/consultas.vlm", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|LOCALIDAD|");
    c.gUsarMascarasConsultas = true;
    c.gRutaMascaraConsultas = vbrt::dataDir() + "/CONSULTAS.vlm";
    c.UsaConsultaLike = true;
    c.CampoDevuelto = "CODIGO";
    const int activos = std::stoi(b.db.rows("SELECT COUNT(*) FROM MA_CLIENTES WHERE Dada_De_Baja = 0")[0][0]);
    const auto esperados = b.db.rows("SELECT Codigo FROM MA_CLIENTES WHERE Razon_Social LIKE '%O''BRIEN%' AND "
                                     "Dada_De_Baja = 0 ORDER BY Codigo");
    ASSERT_GT(esperados.size(), 3u);
    enLista(b.op, [&](Lib_FrmCons3& f) {
        f.widget();
        // Mask lookups list at most 1000 rows (TOP 1000), so the expected count is the smaller of
        // the number of active customers and 1000.
        EXPECT_EQ(f.ListView1.ListItems().Count(), std::min(activos, 1000));
        // Box 0 searches RAZON_SOCIAL, the mask's first column, and typing selects the first name
        // that begins with the text.
        QTest::keyClicks(f.CmbSearch(0).widget(), "kiosco");
        ASSERT_NE(f.ListView1.SelectedItem(), nullptr);
        EXPECT_EQ(vbrt::left(f.ListView1.SelectedItem()->Text(), 6), "KIOSCO");
        f.CmbSearch(0).setText("");
        QTest::keyClicks(f.CmbSearch(0).widget(), "o'brien");
        // In like mode the typed quote is searched for as text. The names found all contain
        // "O'BRIEN" in upper case, so the match ignores case.
        QTest::keyClick(f.CmbSearch(0).widget(), Qt::Key_F5);
        EXPECT_EQ(f.ListView1.ListItems().Count(), int(esperados.size()));
        for (auto& nombre : columna(f)) EXPECT_NE(nombre.find("O'BRIEN"), std::string::npos) << nombre;
        auto* tw = qobject_cast<QTreeView*>(f.ListView1.widget());
        emit tw->header()->sectionClicked(1);  // by code, descending
        const auto codigos = columna(f, 2);
        // The codes are read in reverse, so the descending list checks as ascending.
        EXPECT_TRUE(std::is_sorted(codigos.rbegin(), codigos.rend()));
        f.ListView1.setSelectedItem(&f.ListView1.ListItems()(1));
        f.ListView1.SetFocus();
        // Row 1 of the descending list is selected, and Return in the list accepts it, which is
        // why the returned code is the highest one found.
        QTest::keyClick(tw, Qt::Key_Return);
    });
    std::string campo, where;
    c.ConsultaSearch("VT_CLIENTES", c.CmpsDevueltos, "", campo, where);
    EXPECT_EQ(vbrt::cstr(c.ValorDevuelto), esperados.back()[0]) << "the highest code of those found";
    // The mask's first column comes back as the search field.
    EXPECT_EQ(campo, "RAZON_SOCIAL");
    EXPECT_TRUE(b.op.done());
}

TEST(LookupDemo, ArticleRowsShowTheirStockColours) {
    BaseConsultas b({}, BaseConsultas::Contents::DemoData);
    auto& c = gConsulta();
    // The four stock colours are set, and a row below its reorder point is expected to show
    // StkNivel3's value.
    c.MuestraStock = "SI";
    c.StkNivel1 = int32_t(0x008000);
    c.StkNivel2 = int32_t(0x800000);
    c.StkNivel3 = int32_t(0x0000FF);
    c.StkNivel4 = int32_t(0x808080);
    const auto cortos = b.db.rows("SELECT LTRIM(IdArticulo) FROM VT_MA_ARTICULOS WHERE PUNTOPEDIDO > 0 AND Stock < PUNTOPEDIDO");
    ASSERT_FALSE(cortos.empty());
    enLista(b.op, [&](Lib_FrmCons3& f) {
        EXPECT_GE(f.ListView1.ListItems().Count(), 300);
        // The rows are matched on trimmed text because IdArticulo is stored with leading blanks,
        // as the LTRIM in the query reflects.
        lookuptest::selecciona(f, cortos[0][0]);
        EXPECT_EQ(f.ListView1.SelectedItem()->ForeColor(), 0x0000FFu) << "short of stock";
        f.CmdCancelar_Click();
    });
    c.ConsultaSearch("select IdArticulo, Descripcion, PUNTOPEDIDO, Stock from V_MA_ARTICULOS");
}

}  // namespace
