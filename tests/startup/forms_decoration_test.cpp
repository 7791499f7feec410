/*
 * Tests the routines that decorate a form. DecoraForm styles button bars and sets the program
 * icon, and ActualizaBarraEstado fills status-bar panels by key and may add the current till to
 * V_TA_CAJAS. DibujaProgreso draws a bar and caption in a PictureBox, EtiquetaProgreso builds that
 * caption and ProgresoMostrado reads it back. FrmConBarra supplies the controls, and tests put
 * back the globals they change, gFlatToolbars and gCaja.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "data/data_fixture.h"
#include "platform/runtime/process.h"
#include "platform/runtime/version.h"
#include "support/db_fixture.h"
#include "platform/ui/buttonbar.h"
#include "platform/ui/form.h"
#include "platform/ui/frame.h"
#include "platform/ui/statusbar.h"
#include "startup/ModGlobal.h"

namespace {

class FrmConBarra : public ui::Form {
public:
    // The form name can be chosen because DecoraForm handles a form named frmMDI differently.
    explicit FrmConBarra(std::string nombre = "frmReparto") : ui::Form(std::move(nombre)) {}
    ui::UtilVel barra{this, "UtilVel1"};
    ui::StatusBar estado{this, "StatusBar1"};
    ui::PictureBox progreso{this, "picMensaje"};

protected:
    // Panels are added with keys so the tests can look them up by name.
    void design() override {
        for (const char* k : {"MENSAJE", "SERVER", "USUARIO", "BASEDEDATOS", "CAJA", "VERSION"})
            estado.Panels().Add(-1, k);
        progreso.Move(0, 0, 3000, 400);
    }
};

TEST(DecoraForm, StylesTheButtonBarsExceptOnTheMainMdiForm) {
    // With gFlatToolbars 0, an ordinary form's bar gets style 0, while frmMDI keeps style 1. The
    // global is set back to 1 at the end.
    ModGlobal::gFlatToolbars = 0;
    FrmConBarra f;
    ModGlobal::DecoraForm(f);
    EXPECT_EQ(f.barra.StyleBar(), 0);

    FrmConBarra mdi("frmMDI");
    ModGlobal::DecoraForm(mdi);
    EXPECT_EQ(mdi.barra.StyleBar(), 1);
    ModGlobal::gFlatToolbars = 1;
}

TEST(DecoraForm, TakesTheProgramIconFromItsFolder) {
    testsupport::TempDataDir carpeta;
    // DecoraForm finds the icon by this file name in the program's folder.
    std::ofstream(carpeta.path() / "velmora.ico") << "icono";
    vbrt::setAppPath(carpeta.path().string());
    FrmConBarra f;
    ModGlobal::DecoraForm(f);
    // The application path is reset before the check, so later tests do not see this folder.
    vbrt::setAppPath("");
    EXPECT_EQ(std::filesystem::path(f.Icon()), carpeta.path() / "velmora.ico");
}

class BarraEstado : public ::testing::Test {
protected:
    // Puts back till "1" after each test, since the tests change gCaja.
    void TearDown() override { ModGlobal::gCaja = "1"; }
};

// Builds the "V.major.minor.revision" text expected in the version panel.
std::string version() {
    auto v = vbrt::appVersion();
    return "V." + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

TEST_F(BarraEstado, FillsThePanelsOnceAndAddsAMissingTillForAnAdministrator) {
    datatest::BaseDePrueba base("INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', 1)");
    FrmConBarra f;
    ModGlobal::gCaja = "7";
    // The user is an administrator and till 7 is not in the table. The call inserts it with
    // IDCAJAS padded to four characters and a description of "CAJA 7", and the panel shows the id
    // then the description.
    ModGlobal::ActualizaBarraEstado(f.estado, "Listo");
    auto& p = f.estado.Panels();
    EXPECT_EQ(p("MENSAJE").Text(), "Listo");
    EXPECT_EQ(p("SERVER").Text(), "Srv: (embedded)");
    EXPECT_EQ(p("USUARIO").Text(), "Uid: ana");
    EXPECT_EQ(p("BASEDEDATOS").Text(), "Db: RIVETEST");
    EXPECT_EQ(p("CAJA").Text(), "7 CAJA 7");
    EXPECT_EQ(p("CAJA").ToolTipText(), "7 CAJA 7");
    EXPECT_EQ(p("VERSION").Text(), version());
    EXPECT_EQ(p("VERSION").ToolTipText(), "");
    EXPECT_EQ(base.db.rows("SELECT IDCAJAS, DESCRIPCION FROM V_TA_CAJAS"),
              (std::vector<std::vector<std::string>>{{"   7", "CAJA 7"}}));

    // The description changes in the database, yet a second call keeps the till panel as first
    // filled and only updates the message.
    base.db.execute("UPDATE V_TA_CAJAS SET DESCRIPCION = 'OTRA'");
    ModGlobal::ActualizaBarraEstado(f.estado, "Grabando");
    EXPECT_EQ(p("MENSAJE").Text(), "Grabando");
    EXPECT_EQ(p("CAJA").Text(), "7 CAJA 7");
}

TEST_F(BarraEstado, AnEmptyTillBecomesTillOneAndAPresentTillIsNotWritten) {
    datatest::BaseDePrueba base(R"(
        INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', 1);
        INSERT INTO V_TA_CAJAS (IDCAJAS, DESCRIPCION) VALUES ('   1', 'MOSTRADOR');
    )");
    FrmConBarra f;
    ModGlobal::gCaja = "";
    // An empty till becomes "1". The existing row supplies its description, and no second row is
    // added.
    ModGlobal::ActualizaBarraEstado(f.estado, "");
    EXPECT_EQ(ModGlobal::gCaja, "1");
    EXPECT_EQ(f.estado.Panels()("CAJA").Text(), "1 MOSTRADOR");
    EXPECT_EQ(base.db.rows("SELECT COUNT(*) FROM V_TA_CAJAS")[0][0], "1");
}

TEST_F(BarraEstado, AnOperatorOrAMalformedTillAddsNoTill) {
    struct Caso {
        const char* caja;
        int administrador;
    };
    // None of these tills adds a row: a non-administrator's, a till text containing quotes and
    // SQL, and one of five digits, longer than the four-character id. The panel shows the till as
    // given with a trailing blank.
    for (const Caso c : {Caso{"7", 0}, Caso{"1','X'); DELETE V_TA_CAJAS; --", 1}, Caso{"12345", 1}}) {
        datatest::BaseDePrueba base(std::string("INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', ") +
                                    std::to_string(c.administrador) + ")");
        FrmConBarra f;
        ModGlobal::gCaja = c.caja;
        ModGlobal::ActualizaBarraEstado(f.estado, "");
        EXPECT_EQ(base.db.rows("SELECT COUNT(*) FROM V_TA_CAJAS")[0][0], "0") << c.caja;
        EXPECT_EQ(f.estado.Panels()("CAJA").Text(), std::string(c.caja) + " ");
    }
}

TEST(DibujaProgreso, DrawsTheBarUpToThePercentage) {
    FrmConBarra f;
    // At 50% the box uses AutoRedraw, a 0 to 100 horizontal scale and a NotXor pen. Bottom-row
    // pixels at 1 and 99 differ because the bar stops halfway.
    ModGlobal::DibujaProgreso(f.progreso, 50, 0xFF0000, "Actualizando Datos... Espere por favor... ");
    EXPECT_TRUE(f.progreso.AutoRedraw());
    EXPECT_EQ(f.progreso.ScaleWidth(), 100);
    EXPECT_EQ(f.progreso.DrawMode(), ui::vbNotXorPen);
    const double alto = f.progreso.ScaleHeight();
    EXPECT_NE(f.progreso.Point(1, alto - 1), f.progreso.Point(99, alto - 1));
    // At 0% no bar is drawn, so both ends of the bottom row match.
    ModGlobal::DibujaProgreso(f.progreso, 0, 0xFF0000, "x");
    EXPECT_EQ(f.progreso.Point(1, alto - 1), f.progreso.Point(99, alto - 1));
}

// The caption reads the whole percentage reached: a share under one is 0%,
// never a blank before the sign; none known, the text alone.
TEST(DibujaProgreso, TheCaptionReadsTheWholePercentageReached) {
    // The caption adds the percentage cut to a whole number: 100/315 ≈ 0.32 reads "0%" and 99.7
    // reads "99%". A negative share or NaN gives the text alone, with its trailing blank dropped.
    const std::string texto = "Actualizando Datos... Espere por favor... ";
    const struct {
        double porcentaje;
        const char* leida;
    } casos[] = {
        {0, "Actualizando Datos... Espere por favor... 0%"},
        {100.0 / 315, "Actualizando Datos... Espere por favor... 0%"},
        {1, "Actualizando Datos... Espere por favor... 1%"},
        {50, "Actualizando Datos... Espere por favor... 50%"},
        {99.7, "Actualizando Datos... Espere por favor... 99%"},
        {100, "Actualizando Datos... Espere por favor... 100%"},
        {-1, "Actualizando Datos... Espere por favor..."},
        {std::numeric_limits<double>::quiet_NaN(), "Actualizando Datos... Espere por favor..."},
    };
    FrmConBarra f;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.porcentaje);
        EXPECT_EQ(ModGlobal::EtiquetaProgreso(c.porcentaje, texto), c.leida);
        ModGlobal::DibujaProgreso(f.progreso, c.porcentaje, 0xFF0000, texto);
        // ProgresoMostrado reads back from the box the caption drawn there last.
        EXPECT_EQ(ModGlobal::ProgresoMostrado(f.progreso), c.leida);
    }
    // None known: no bar.
    const double alto = f.progreso.ScaleHeight();
    // The last case was NaN, which drew no bar.
    EXPECT_EQ(f.progreso.Point(1, alto - 1), f.progreso.Point(99, alto - 1));
    // Drawn over by something else, the box no longer reads the caption.
    f.progreso.Cls();
    EXPECT_EQ(ModGlobal::ProgresoMostrado(f.progreso), "");
}

}  // namespace

namespace {

// Every pixel of a progress box, row by row.
std::vector<int64_t> pixeles(ui::PictureBox& caja) {
    // Width and height divided by 15 give the pixel counts. Each pixel is sampled at its centre,
    // mapped into scale units.
    const double ancho = caja.Width() / 15.0, alto = caja.Height() / 15.0;
    std::vector<int64_t> v;
    for (int y = 0; y < int(alto); ++y)
        for (int x = 0; x < int(ancho); ++x)
            v.push_back(caja.Point((x + 0.5) * caja.ScaleWidth() / ancho, (y + 0.5) * caja.ScaleHeight() / alto));
    return v;
}

// A long save moves the bar many times under one caption. Step by step the
// box shows exactly what a box drawn at once at the same percentage shows,
// also when something else drew on it in between, when it took another size
// or when the bar went back.
TEST(DibujaProgreso, StepByStepLooksAsDrawnAtOnce) {
    const std::string texto = "Actualizando Datos... Espere por favor... ";
    // 3000 gives 200 columns and 4515 gives 301, so both even and odd pixel widths are checked.
    for (const int ancho : {3000, 4515}) {
        SCOPED_TRACE(ancho);
        FrmConBarra pasos, junto;
        pasos.progreso.Move(0, 0, ancho, 400);
        junto.progreso.Move(0, 0, ancho, 400);
        const int total = 250;
        // The last 20 calls move the bar back. For example, call 261 gives 250 - 11/3 = 247.
        for (int i = 1; i <= total + 20; ++i) {
            int paso = i;
            if (i == 40) pasos.progreso.Cls();
            if (i == 90) pasos.progreso.Line(0, 0, 100, 10, 0x00FF00, true, true);
            // Both boxes take the new size at the same call, so their pictures stay comparable.
            if (i == 120) pasos.progreso.Move(0, 0, ancho + 300, 400), junto.progreso.Move(0, 0, ancho + 300, 400);
            if (i > total) paso = total - (i - total) / 3;  // the bar goes back, a step every third call
            const double p = paso * 100.0 / total;
            ModGlobal::DibujaProgreso(pasos.progreso, p, 0xFF0000, texto);
            // The reference box is cleared before each call, so it shows the bar drawn in one go.
            junto.progreso.Cls();  // drawn whole
            ModGlobal::DibujaProgreso(junto.progreso, p, 0xFF0000, texto);
            ASSERT_EQ(pixeles(pasos.progreso), pixeles(junto.progreso)) << "call " << i;
            // After drawing, the current point sits at the percentage across and at the bottom
            // edge.
            EXPECT_EQ(pasos.progreso.CurrentX(), p);
            EXPECT_EQ(pasos.progreso.CurrentY(), pasos.progreso.ScaleHeight());
        }
    }
}

}  // namespace
