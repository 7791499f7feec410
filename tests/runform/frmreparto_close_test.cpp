// The window's own close (its close button, Alt+F4) follows the button bar:
// with CERRAR on it closes as CERRAR does; while a run is being assembled
// (CERRAR off) it asks first, and No keeps the window and the run; asked
// while a save runs, it shows nothing, lets the save go on and is taken once
// the save has ended.
#include <QApplication>
#include <QWidget>

#include "runs/run_operator.h"
#include "startup/ModGlobal.h"

namespace runformtest {
namespace {

class Cierre : public OperadorReparto {
protected:
    // The close request the window manager sends.
    static void cierraVentana(frmReparto& f) {
        f.widget()->close();
        QApplication::processEvents();
    }
    static void pulsa(frmReparto& f, std::string key) { f.UtilVel1_ButtonClick(key); }

    static constexpr const char* kPregunta = "El viaje en curso no fue grabado y se perderá.\r\nConfirma el cierre?";
};

TEST_F(Cierre, WithCerrarOnTheWindowClosesAtOnce) {
    frmReparto& f = arranca({}, true);
    ASSERT_TRUE(f.UtilVel1.keyEnabled("CERRAR"));
    cierraVentana(f);
    EXPECT_TRUE(op.shown.empty());
    EXPECT_EQ(finPrograma, std::vector<int>{0});
    EXPECT_FALSE(f.Loaded());
}

TEST_F(Cierre, WhileARunIsAssembledTheCloseAsksFirst) {
    frmReparto& f = arranca({}, true);
    pulsa(f, "NUEVO");
    teclea(f, "NUMERO", f.Campo("NUMERO").Text());
    ASSERT_FALSE(f.UtilVel1.keyEnabled("CERRAR"));
    const int filas = f.ListView1.ListItems().Count();
    ASSERT_GT(filas, 0);

    // No: the window, the run being assembled and the program stay.
    op.answer(ui::vbNo);
    cierraVentana(f);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt, kPregunta);
    EXPECT_EQ(op.shown[0].title, "Atención!");
    EXPECT_EQ(op.shown[0].buttons, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
    EXPECT_TRUE(finPrograma.empty());
    EXPECT_TRUE(f.Loaded());
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.widget()->isVisible());
    EXPECT_TRUE(f.mAlta);
    EXPECT_EQ(f.ListView1.ListItems().Count(), filas);
    EXPECT_TRUE(f.Campo("VEHICULO").Enabled());

    // Yes: closed as CERRAR closes, the program ends normally.
    op.answer(ui::vbYes);
    cierraVentana(f);
    EXPECT_EQ(op.shown.size(), 2u);
    EXPECT_EQ(finPrograma, std::vector<int>{0});
    EXPECT_FALSE(f.Loaded());
}

// A close requested while a save runs (the save lets window events run) shows
// nothing that would wait for an answer: the save ends normally, the run
// saved, and then the window closes as CERRAR does.
TEST_F(Cierre, ACloseDuringASaveWaitsForTheSave) {
    frmReparto& f = arranca({}, true);
    teclea(f, "NUMERO", f.Campo("NUMERO").Text());
    teclea(f, "VEHICULO", "AE321JK");
    teclea(f, "CHOFER", "1");
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) f.ListView1.ListItems()(i).setChecked(i == 1);
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    int lotes = 0;
    bool cerroDurante = false;
    ModGlobal::detalle::alLeerErroresDelLote = [&] {
        if (++lotes > 1) return;
        cierraVentana(f);
        cerroDurante = !finPrograma.empty() || !f.widget()->isVisible();
    };
    sinImpresion();
    pulsa(f, "GRABAR");
    ModGlobal::detalle::alLeerErroresDelLote = nullptr;
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    EXPECT_TRUE(op.done());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), std::to_string(std::stoi(viajes) + 1));
    EXPECT_FALSE(cerroDurante);
    EXPECT_EQ(finPrograma, std::vector<int>{0}) << "closed once, after the save";
}

}  // namespace
}  // namespace runformtest
