// The option pickers: ticking options, picking one, picking a line of a file.
#include <gtest/gtest.h>

#include <fstream>

#include "lookup_fixture.h"
#include "platform/runtime/process.h"

namespace {

using lookuptest::BaseConsultas;
using lookuptest::columna;
using lookuptest::enLista;

// Converts each Variant to its text with vbrt::cstr, so the returned values can be compared with
// plain string lists.
std::vector<std::string> textos(const std::vector<vbrt::Variant>& v) {
    std::vector<std::string> r;
    for (auto& x : v) r.push_back(vbrt::cstr(x));
    return r;
}

TEST(OptionPickers, CheckOptionsListsTicksAndReturnsTheTickedTexts) {
    BaseConsultas b;
    auto& c = gConsulta();
    // The lambda works on the list form that the next CheckOpciones call opens: it checks the
    // layout, ticks the third row and accepts.
    enLista(b.op, [](Lib_FrmCons3& f) {
        EXPECT_EQ(f.Caption(), "Zonas");
        EXPECT_FALSE(f.CmdNueva.Visible());
        EXPECT_EQ(lookuptest::titulos(f), std::vector<std::string>{"Zonas"});
        EXPECT_EQ(columna(f), (std::vector<std::string>{"Norte", "Sur largo del todo", "Este"}));
        auto& filas = f.ListView1.ListItems();
        EXPECT_EQ((std::vector<bool>{filas(1).Checked(), filas(2).Checked(), filas(3).Checked()}),
                  (std::vector<bool>{true, false, false}));
        EXPECT_EQ(f.Width(), 19 * 120) << "the longest option counted with its flag";
        filas(3).setChecked(true);
        f.CmdAceptar_Click();
    });
    // Each option text loses its leading flag character. The call returns an empty string and puts
    // the ticked texts in Valores: Norte from its flag and Este from the click.
    EXPECT_EQ(c.CheckOpciones("Zonas", {}, {"1Norte", "0Sur largo del todo", "xEste"}), "");
    EXPECT_EQ(textos(c.Valores), (std::vector<std::string>{"Norte", "Este"}));

    // When the form is cancelled, Valores ends up empty even though both options start ticked.
    enLista(b.op, [](Lib_FrmCons3& f) { f.CmdCancelar_Click(); });
    c.CheckOpciones("Zonas", {}, {"1Norte", "1Sur"});
    EXPECT_TRUE(c.Valores.empty());
}

TEST(OptionPickers, MenuOptionsReturnsTheChosenText) {
    BaseConsultas b;
    auto& c = gConsulta();
    enLista(b.op, [](Lib_FrmCons3& f) {
        // A menu lists its options without checkboxes, so it returns a single choice.
        EXPECT_FALSE(f.ListView1.Checkboxes());
        lookuptest::selecciona(f, "Imprimir");
        f.CmdAceptar_Click();
    });
    EXPECT_EQ(c.MenuOpciones("Acciones", {"Ver", "Imprimir"}), "Imprimir");
    enLista(b.op, [](Lib_FrmCons3& f) {
        EXPECT_EQ(columna(f), std::vector<std::string>{"Solo"}) << "a single option is listed too";
        f.CmdCancelar_Click();
    });
    // Cancelling returns an empty string, even when only one option is offered.
    EXPECT_EQ(c.MenuOpciones("Acciones", {"Solo"}), "");
}

TEST(OptionPickers, FileLookupListsTheLinesOfTheFile) {
    BaseConsultas b;
    auto& c = gConsulta();
    const std::string ruta = vbrt::dataDir() + "/zonas.txt";
    // The file is written in binary mode so the CRLF line ends stay as written. Each listed row is
    // expected without its CR.
    std::ofstream(ruta, std::ios::binary) << "NORTE\r\nSUR\r\nOESTE\r\n";
    enLista(b.op, [](Lib_FrmCons3& f) {
        EXPECT_EQ(columna(f), (std::vector<std::string>{"NORTE", "SUR", "OESTE"}));
        lookuptest::selecciona(f, "SUR");
        f.CmdAceptar_Click();
    });
    EXPECT_EQ(c.ConsultaDesdeArchivo("Zona", ruta, ";"), "SUR");

    // The scripted answer closes the message shown for the missing file. The lookup then returns
    // an empty string.
    b.op.answer(ui::vbOK);
    EXPECT_EQ(c.ConsultaDesdeArchivo("Zona", ruta + ".no"), "");
    EXPECT_EQ(b.op.shown.back().prompt, "No existe el archivo " + ruta + ".no que desea consultar consulta ");
    EXPECT_TRUE(b.op.done());
}

}  // namespace
