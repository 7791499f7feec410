// Per-user form settings kept in TA_CONFIG_FORM.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "data/data_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listview.h"
#include "platform/ui/textbox.h"
#include "platform/db/provider.h"
#include "platform/ui/scripted_answerer.h"
#include "startup/ModGlobal.h"
#include "support/file_size_limit.h"

namespace {

using Filas = std::vector<std::vector<std::string>>;

class FrmOpciones : public ui::Form {
public:
    explicit FrmOpciones(const std::string& clase = "FrmImpresion", std::string titulo = "Opciones de Impresion")
        : ui::Form(clase), titulo_(std::move(titulo)) {}
    ui::ControlArray<ui::TextBox> Txtfields{this, "Txtfields"};
    ui::ControlArray<ui::CheckBox> ChkTipo{this, "ChkTipo"};
    ui::OptionButton OptPantalla{this, "OptPantalla"};
    ui::OptionButton OptImpresora{this, "OptImpresora"};
    ui::ComboBox CboCopias{this, "CboCopias"};
    ui::ComboBox CboPlantilla{this, "CboPlantilla"};
    ui::ListView LvwCols{this, "LvwCols"};
    ui::Label LblTitulo{this, "LblTitulo"};

protected:
    void design() override {
        setCaption(titulo_);
        Txtfields.add(0).setDataField("Codigo");
        Txtfields.add(1).setDataField("IdVendedor");
        for (int i = 0; i < 5; ++i) ChkTipo.add(i);
        for (auto* c : {&CboCopias, &CboPlantilla}) {
            c->AddItem("uno");
            c->AddItem("dos");
            c->AddItem("tres");
        }
        LvwCols.ColumnHeaders().Add("Cliente", 2000);
        LvwCols.ColumnHeaders().Add("Importe", 1000);
    }

private:
    std::string titulo_;
};

class FormSettings : public ::testing::Test {
protected:
    void SetUp() override { ModGlobal::gUsuarioLogeado = "ana"; }
    void TearDown() override { ModGlobal::gUsuarioLogeado.clear(); }

    Filas filas(const std::string& donde = "1=1") {
        return base.db.rows("SELECT USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR FROM TA_CONFIG_FORM WHERE " +
                            donde + " ORDER BY ID");
    }

    datatest::BaseDePrueba base;
};

void llena(FrmOpciones& f) {
    f.Txtfields(0).setText("0001");
    f.Txtfields(1).setText("O'Brien ");
    for (int i = 0; i < 5; ++i) f.ChkTipo(i).setValue(i % 2);
    f.OptImpresora.setValue(true);
    f.CboCopias.setListIndex(2);
    f.CboPlantilla.setListIndex(1);
    f.LvwCols.ColumnHeaders()(2).setWidth(1500);
}

TEST_F(FormSettings, SaveWritesOneRowPerControlPropertyAndSavingTwiceKeepsOneSet) {
    FrmOpciones f;
    llena(f);
    ModGlobal::GuardaConfigForm(f);
    ModGlobal::GuardaConfigForm(f);
    // In the form's control order: its own controls, then the arrays' elements.
    const Filas esperado = {
        {"ana", "OptionButton", "OptPantalla", "Value", "OptPantalla", "False"},
        {"ana", "OptionButton", "OptImpresora", "Value", "OptImpresora", "True"},
        {"ana", "ComboBox", "CboCopias", "ListIndex", "", "2"},
        {"ana", "ComboBox", "CboPlantilla", "ListIndex", "", "1"},
        {"ana", "ListView", "LvwCols", "ColWidth", "Cliente", "2000"},
        {"ana", "ListView", "LvwCols", "ColWidth", "Importe", "1500"},
        {"ana", "ListView", "LvwCols", "ColPosition", "Cliente", "1"},
        {"ana", "ListView", "LvwCols", "ColPosition", "Importe", "2"},
        {"ana", "TextBox", "Txtfields", "Text", "IdVendedor", "O'Brien "},
        {"ana", "CheckBox", "ChkTipo", "Value", "0", "0"},
        {"ana", "CheckBox", "ChkTipo", "Value", "1", "1"},
        {"ana", "CheckBox", "ChkTipo", "Value", "2", "0"},
        {"ana", "CheckBox", "ChkTipo", "Value", "3", "1"},
        {"ana", "CheckBox", "ChkTipo", "Value", "4", "0"},
    };
    EXPECT_EQ(filas(), esperado);
}

TEST_F(FormSettings, RestorePutsBackTheValuesButNeverTheTemplateCombo) {
    {
        FrmOpciones f;
        llena(f);
        ModGlobal::GuardaConfigForm(f);
    }
    FrmOpciones g;
    g.CboPlantilla.setListIndex(0);
    ModGlobal::CargaConfigForm(g);
    EXPECT_EQ(g.Txtfields(1).Text(), "O'Brien");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.ChkTipo(i).Value(), i % 2) << i;
    EXPECT_TRUE(g.OptImpresora.Value());
    EXPECT_FALSE(g.OptPantalla.Value());
    EXPECT_EQ(g.CboCopias.ListIndex(), 2);
    EXPECT_EQ(g.CboPlantilla.ListIndex(), 0);
    EXPECT_EQ(g.LvwCols.ColumnHeaders()(2).Width(), 1500);
}

TEST_F(FormSettings, WithNoRowsTheRestoreChangesNothing) {
    FrmOpciones g;
    g.CboCopias.setListIndex(1);
    ModGlobal::CargaConfigForm(g);
    EXPECT_EQ(g.CboCopias.ListIndex(), 1);
    EXPECT_EQ(g.ChkTipo(3).Value(), 0);
}

TEST_F(FormSettings, ASuffixWithAtIsSharedAndKeptApartFromThePerUserRows) {
    FrmOpciones f;
    llena(f);
    ModGlobal::GuardaConfigForm(f);
    f.CboCopias.setListIndex(0);
    ModGlobal::GuardaConfigForm(f, "@");
    EXPECT_EQ(filas("FORMULARIO = 'FrmImpresion@' AND USUARIO = '' AND NOMBRE = 'CboCopias'")[0][5], "0");
    EXPECT_EQ(filas("FORMULARIO = 'FrmImpresion' AND USUARIO = 'ana' AND NOMBRE = 'CboCopias'")[0][5], "2");

    ModGlobal::gUsuarioLogeado = "beto";
    FrmOpciones g;
    ModGlobal::CargaConfigForm(g, "@");
    EXPECT_EQ(g.CboCopias.ListIndex(), 0);
    FrmOpciones h;
    ModGlobal::CargaConfigForm(h);
    EXPECT_EQ(h.CboCopias.ListIndex(), -1);
}

TEST_F(FormSettings, ANamedControlIsTheOnlyOneDeletedWrittenAndRestored) {
    FrmOpciones f;
    llena(f);
    ModGlobal::GuardaConfigForm(f);
    f.CboCopias.setListIndex(1);
    f.OptPantalla.setValue(true);
    ModGlobal::GuardaConfigForm(f, "", "cbocopias");
    EXPECT_EQ(filas("NOMBRE = 'CboCopias'"), (Filas{{"ana", "ComboBox", "CboCopias", "ListIndex", "", "1"}}));
    EXPECT_EQ(filas("NOMBRE = 'OptImpresora'")[0][5], "True");

    FrmOpciones g;
    ModGlobal::CargaConfigForm(g, "", "CboCopias");
    EXPECT_EQ(g.CboCopias.ListIndex(), 1);
    EXPECT_EQ(g.ChkTipo(1).Value(), 0);
}

TEST_F(FormSettings, AFailedInsertKeepsTheSettingsTheUserHad) {
    FrmOpciones f;
    llena(f);
    ModGlobal::GuardaConfigForm(f);
    const Filas antes = filas();
    // Another form's row that the new CboCopias row collides with.
    base.db.execute("CREATE UNIQUE INDEX UX_PRUEBA ON TA_CONFIG_FORM (TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR)");
    base.db.execute("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
                    "VALUES ('OtroForm','ana','ComboBox','CboCopias','ListIndex','','0')");
    f.CboCopias.setListIndex(0);
    ui::ScriptedAnswerer op;
    op.answer(ui::vbOK);
    ModGlobal::GuardaConfigForm(f);
    EXPECT_EQ(filas("FORMULARIO = 'FrmImpresion'"), antes);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_NE(op.shown[0].prompt.find("La configuración de la ventana Opciones de Impresion no se modificó."),
              std::string::npos)
        << op.shown[0].prompt;
    // Nothing of the refused save stays open on the program's connection: the
    // operator's next choice, which collides with nothing, is saved with no
    // box and is in the file another connection reads.
    EXPECT_EQ(gDB().gCnn->provider().transactionCount(), 0);
    f.CboCopias.setListIndex(1);
    ModGlobal::GuardaConfigForm(f);
    EXPECT_EQ(op.shown.size(), 1u) << "the second save is told nothing";
    EXPECT_EQ(gDB().gCnn->provider().transactionCount(), 0);
    EXPECT_EQ(filas("FORMULARIO = 'FrmImpresion' AND NOMBRE = 'CboCopias'"),
              (Filas{{"ana", "ComboBox", "CboCopias", "ListIndex", "", "1"}}));
}

TEST_F(FormSettings, ACommitRefusedForWantOfRoomKeepsTheSettingsAndIsTold) {
    FrmOpciones f;
    llena(f);
    ModGlobal::GuardaConfigForm(f);
    const Filas antes = filas();
    f.Txtfields(1).setText(std::string(4000, 'x'));
    ui::ScriptedAnswerer op;
    op.answer(ui::vbOK);
    {
        testsupport::LimiteDeArchivos lleno(1024);
        ModGlobal::GuardaConfigForm(f);
    }
    EXPECT_EQ(filas(), antes);
    EXPECT_EQ(gDB().gCnn->provider().transactionCount(), 0);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].buttons, ui::vbOKOnly);
    EXPECT_NE(op.shown[0].prompt.find("is full"), std::string::npos) << op.shown[0].prompt;
    EXPECT_NE(op.shown[0].prompt.find("La configuración de la ventana Opciones de Impresion no se modificó."),
              std::string::npos)
        << op.shown[0].prompt;
    EXPECT_TRUE(op.done());
}

// The box names each window by the title the operator sees on it, never by
// the class name its settings are kept under (the operator never sees that).
TEST_F(FormSettings, TheFailuresBoxNamesTheWindowByItsCaption) {
    const struct {
        const char* clase;
        const char* titulo;
        const char* sufijo;
    } ventanas[] = {
        {"FrmImpresion", "Opciones de Impresion", ""},
        {"FrmImpresion", "Opciones de Impresion", "@"},
        {"FrmMvVentasTotales", "Totales", ""},
        {"FrmCotiz", "Cotizaciones", ""},
    };
    for (const auto& v : ventanas) {
        SCOPED_TRACE(v.clase + std::string(v.sufijo));
        FrmOpciones f(v.clase, v.titulo);
        llena(f);
        ModGlobal::GuardaConfigForm(f, v.sufijo);
        const std::string ventana = v.clase + std::string(v.sufijo);
        const Filas antes = filas("FORMULARIO = '" + ventana + "'");
        ASSERT_FALSE(antes.empty());
        f.CboCopias.setListIndex(0);
        ui::ScriptedAnswerer op;
        op.answer(ui::vbOK);
        f.Txtfields(1).setText(std::string(4000, 'x'));
        {
            testsupport::LimiteDeArchivos lleno(1024);  // no room for the new rows
            ModGlobal::GuardaConfigForm(f, v.sufijo);
        }
        EXPECT_EQ(filas("FORMULARIO = '" + ventana + "'"), antes);
        ASSERT_EQ(op.shown.size(), 1u);
        const std::string& caja = op.shown[0].prompt;
        EXPECT_NE(caja.find("\r\rLa configuración de la ventana " + std::string(v.titulo) + " no se modificó."),
                  std::string::npos)
            << caja;
        EXPECT_EQ(caja.find(v.clase), std::string::npos) << caja;
        EXPECT_TRUE(op.done());
    }
}

TEST_F(FormSettings, AValueThatDoesNotSuitItsControlLeavesThatControlOnly) {
    base.db.execute(
        "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES "
        "('FrmImpresion','ana','ComboBox','CboCopias','ListIndex','','9');"
        "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES "
        "('FrmImpresion','ana','OptionButton','OptImpresora','Value','OptImpresora','True');"
        "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES "
        "('FrmImpresion','ana','ListView','LvwCols','ColWidth','Cliente','ancho')");
    FrmOpciones g;
    EXPECT_THROW(ModGlobal::CargaConfigForm(g), vbrt::Error);
    EXPECT_TRUE(g.OptImpresora.Value());
    EXPECT_EQ(g.CboCopias.ListIndex(), -1);
}

}  // namespace
