// A new run started by typing a number that no run has, after a saved run was
// shown (open, finished or annulled), in the ordinary and in the order-note
// configuration: the form is the new run F3 gives, nothing of the run shown
// before left. What the operator sees is written out here, control by
// control, for both roads: F3 followed by the load button, and the number
// typed with Enter (which loads the pending vouchers by itself). The two
// differ only where the number's own step says so: the list of a new run
// reached by its number turns cyan, the colour of the pending vouchers'
// legend, while F3 leaves the list's colour as it was.
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <ctime>
#include <functional>

#include "platform/runtime/text.h"
#include "runs/changes_fixture.h"

namespace runformtest {
namespace numero_no_encontrado {

const char* const kViaje = "000100000001X";

std::string hex(uint32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "%06X", c);
    return b;
}

// What the operator sees of the controls a shown run sets, one line each. A
// label hidden and one shown without text look the same to him: both are
// written as an empty text.
std::vector<std::string> pantalla(frmReparto& f) {
    std::vector<std::string> r;
    auto rotulo = [&r](const char* nombre, ui::Label& l, bool fondo) {
        if (!l.Visible()) {
            r.push_back(std::string(nombre) + " ");
            return;
        }
        r.push_back(std::string(nombre) + " " + l.Caption() + (fondo ? " fondo " + hex(l.BackColor()) : ""));
    };
    rotulo("capacidad kg", f.lblCapKG, false);
    rotulo("capacidad m3", f.lblCapM3, false);
    rotulo("diferencia kg", f.lblDifKg, true);
    rotulo("diferencia m3", f.lblDifM3, true);
    rotulo("comprobantes", f.LblCpteSeleccionados, false);
    rotulo("kilos", f.LblKilosSeleccionados, false);
    rotulo("bultos", f.LblBultosSeleccionados, false);
    rotulo("m3", f.LblM3Seleccionados, false);
    rotulo("importe", f.lbltotalimporte, false);
    rotulo("anulado", f.LblAnulado, false);
    rotulo("vehiculo", f.LblDescVehiculo, false);
    auto boton = [&r](ui::CommandButton& b) {
        r.push_back("boton " + b.Caption() + (b.Enabled() ? "" : " gris") + (b.Visible() ? "" : " oculto"));
    };
    for (ui::CommandButton* b :
         {&f.CmTodos, &f.CmdBorrar, &f.cmdFinalizar, &f.CmdBuscar, &f.CmdMover, &f.CmdPendiente, &f.CmdCargarCptes})
        boton(*b);
    for (int k : {1, 2, 3, 6, 7, 8}) r.push_back("barra " + std::to_string(k) + (f.UtilVel1.BotonHabilitado(k) ? "" : " gris"));
    for (const char* c : {"NUMERO", "VEHICULO", "CHOFER", "NOMBRE_CHOFER", "Fecha", "OBSERVACIONES"}) {
        auto& t = f.Campo(c);
        r.push_back("campo " + std::string(c) + " = " + t.Text() + (t.Enabled() ? "" : " gris"));
    }
    r.push_back("pestaña " + f.SSTab1.TabCaption(0));
    auto& lv = f.ListView1;
    r.push_back("lista " + std::to_string(lv.ListItems().Count()) + " filas, " +
                std::to_string(lv.ColumnHeaders().Count()) + " columnas" + (lv.Checkboxes() ? ", con marcas" : ""));
    r.push_back("lista fondo " + hex(lv.BackColor()));
    int marcadas = 0;
    for (int i = 1; i <= lv.ListItems().Count(); ++i) marcadas += lv.ListItems()(i).Checked() ? 1 : 0;
    r.push_back("marcadas " + std::to_string(marcadas));
    r.push_back(std::string("modo ") + (f.mAlta ? "alta" : "") + (f.mModif ? "modif" : "") + (f.mBaja ? "baja" : ""));
    return r;
}

std::string lineas(const std::vector<std::string>& v) {
    std::string r;
    for (const auto& l : v) r += l + "\n";
    return r;
}

// Today's date as the form proposes it for a new run.
std::string hoy() {
    const std::time_t t = std::time(nullptr);
    char b[16];
    std::strftime(b, sizeof b, "%d/%m/%y", std::localtime(&t));
    return b;
}

class NumeroNoEncontrado : public CambiosReparto {
protected:
    // The new run as the operator sees it in one configuration, its list
    // holding every pending voucher the filters give, all ticked; `numero` is
    // the run number shown and `fondo` the list's colour.
    std::vector<std::string> viajeNuevo(bool notas, const std::string& numero, const std::string& fondo) {
        // The ordinary demo day: 315 pending FC, NC, ND, RM and TK (the credit
        // note's amount subtracted). The order-note day: its five pending
        // order notes (the delivered one is not listed).
        const char* comprobantes = notas ? "5" : "315";
        const std::string kilos = notas ? "13345.9" : "138174.7";
        const std::string bultos = notas ? "86" : "11912";
        const std::string m3 = notas ? "16.541" : "214.339";
        const std::string importe = notas ? "16745126.00" : "150305271.00";
        // Nothing is carried: no vehicle, so 0.00 of capacity, and the whole
        // load is the difference, in red.
        const std::string difKg = notas ? "-13345.90" : "-138174.70";
        const std::string difM3 = notas ? "-16.54" : "-214.34";
        return {
            "capacidad kg 0.00",
            "capacidad m3 0.00",
            "diferencia kg " + num(difKg) + " fondo 0000FF",
            "diferencia m3 " + num(difM3) + " fondo 0000FF",
            std::string("comprobantes ") + comprobantes,
            "kilos " + num(kilos),
            "bultos " + bultos,
            "m3 " + num(m3),
            "importe " + num(importe),
            "anulado ",
            "vehiculo ...",
            "boton Marcar",
            "boton Desmarcar",
            // Finishing a run belongs to the order-note configuration only.
            std::string("boton Finalizar Viaje") + (notas ? "" : " oculto"),
            "boton &Buscar",
            "boton &Mover",
            "boton Mover a &Pendiente",
            "boton &Cargar Comprobantes   >>>",
            "barra 1",
            "barra 2 gris",
            "barra 3",
            "barra 6",
            "barra 7 gris",
            "barra 8 gris",
            "campo NUMERO = " + numero,
            "campo VEHICULO = ",
            "campo CHOFER = ",
            "campo NOMBRE_CHOFER = ",
            "campo Fecha = " + hoy(),
            "campo OBSERVACIONES = ",
            "pestaña Comprobantes Pendientes",
            std::string("lista ") + comprobantes + " filas, 15 columnas, con marcas",
            "lista fondo " + fondo,
            std::string("marcadas ") + comprobantes,
            "modo alta",
        };
    }
};

// After an open, a finished and an annulled saved run, in both
// configurations, a number no run has gives the new run F3 gives: no
// capacity or difference of the run's vehicle, the list buttons ticking and
// unticking (not the order notes' "Insertar" and "Quitar"), a new run's
// buttons and bar, the run's header and annulled mark gone. The saved run
// shown first carries 381.7 kg on a vehicle of 3,500 kg (a difference of
// 3,118.30, not red) and, in the order-note configuration, the order notes'
// captions.
TEST_F(NumeroNoEncontrado, ANumberNoRunHasGivesTheNewRunF3Gives) {
    const struct {
        const char* nombre;
        const char* filas;
        bool aviso;  // the finished run's notice
    } previos[] = {
        {"an open saved run", "", false},
        {"a finished run",
         "UPDATE MV_VIAJES SET FECHA_FINALIZACION = '01/01/26' WHERE IDCOMPROBANTE = '000100000001X'\n", true},
        {"an annulled run", "UPDATE MV_VIAJES SET ANULADO = 1 WHERE IDCOMPROBANTE = '000100000001X'\n", false},
    };
    const struct {
        const char* nombre;
        std::function<void(frmReparto&)> inicia;
        const char* numero;  // the number shown afterwards
        const char* fondo;   // the list's colour afterwards
    } caminos[] = {
        {"the number typed", [this](frmReparto& f) { teclea(f, "NUMERO", "777"); }, "00000777", "FFFF00"},
        // F3 proposes the next number and leaves the list empty until the
        // operator loads it; the list keeps the white of the run shown.
        {"F3 and the load button",
         [](frmReparto& f) {
             tecla(f.Campo("NUMERO"), Qt::Key_F3);
             QTest::mouseClick(f.CmdCargarCptes.widget(), Qt::LeftButton);
         },
         "00000002", "FFFFFF"},
    };
    for (bool notas : {false, true}) {
        SCOPED_TRACE(notas ? "order-note configuration" : "ordinary configuration");
        for (const auto& p : previos) {
            SCOPED_TRACE(p.nombre);
            for (const auto& c : caminos) {
                SCOPED_TRACE(c.nombre);
                frmReparto& f = arranca((notas ? varianteNotasPedido() : std::string()) + "\n" + p.filas, true);
                ASSERT_EQ(f.mTransporteCombustibles, notas);
                if (p.aviso) op.answer(ui::vbOK);
                teclea(f, "NUMERO", "1");
                ASSERT_TRUE(f.mModif);
                ASSERT_EQ(f.lblCapKG.Caption(), num("3500.00"));
                ASSERT_EQ(f.lblDifKg.Caption(), num("3118.30"));
                ASSERT_EQ(f.CmTodos.Caption(), notas ? "Insertar" : "Marcar");
                c.inicia(f);
                EXPECT_TRUE(op.done());
                EXPECT_EQ(lineas(pantalla(f)), lineas(viajeNuevo(notas, c.numero, c.fondo)));
                otroCaso();
            }
        }
    }
}

// The new run reached by its number acts as one: in the order-note
// configuration "Marcar" and "Desmarcar" tick and untick the pending list
// (they do not open the order notes' lookup of a saved run), and the figures
// follow the ticks against no capacity.
TEST_F(NumeroNoEncontrado, TheListButtonsOfTheNewRunTickAndUntick) {
    frmReparto& f = arranca(varianteNotasPedido(), true);
    teclea(f, "NUMERO", "1");
    ASSERT_EQ(f.CmTodos.Caption(), "Insertar");
    teclea(f, "NUMERO", "777");
    QTest::mouseClick(f.CmdBorrar.widget(), Qt::LeftButton);
    EXPECT_TRUE(op.shown.empty()) << "no lookup, no question: " << op.shown[0].prompt;
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "0");
    EXPECT_EQ(f.lblDifKg.Caption(), num("0.00"));
    EXPECT_EQ(f.lblDifKg.BackColor(), 0u);
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) EXPECT_FALSE(f.ListView1.ListItems()(i).Checked());
    QTest::mouseClick(f.CmTodos.widget(), Qt::LeftButton);
    EXPECT_TRUE(op.shown.empty()) << "no lookup, no question: " << op.shown[0].prompt;
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "5");
    EXPECT_EQ(f.lblDifKg.Caption(), num("-13345.90"));
    EXPECT_EQ(f.lblDifKg.BackColor(), 0x0000FFu);
}

}  // namespace numero_no_encontrado
}  // namespace runformtest
