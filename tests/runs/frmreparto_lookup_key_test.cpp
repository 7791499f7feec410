// The lookup key (F5, the bar's "Consultar") on the run form's header: it
// acts on the field in focus at the first press, however the focus got there
// (a click, Tab, Shift+Tab, Enter, the Enter a lookup's choice makes, a
// refused value that keeps the focus, a bar key that resets the form), and
// the bar draws "Consultar" enabled exactly when that field has a lookup.
// Keys go to the widget that holds the keyboard focus of the active window,
// as the operator's do.
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "lookup/Lib_FrmCons3.h"
#include "platform/components/fecha_dialogo.h"
#include "runs/run_operator.h"

namespace runformtest {

namespace {

class TeclaDeConsulta : public OperadorReparto {
protected:
    TeclaDeConsulta() {
        op.Unanswered = [this](const std::string& que) { sinRespuesta.push_back(que); };
    }

    // The run form on the demo day, its window active (as on a desktop).
    frmReparto& abre() {
        frmReparto& f = arranca({}, true);
        activa(f);
        return f;
    }
    static void activa(frmReparto& f) {
        QApplication::processEvents();
        if (QApplication::activeWindow() == f.widget()->window()) return;
        f.widget()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.widget()));
    }

    // F3 and Enter on the number proposed: a new run, its header open.
    frmReparto& abreNuevo() {
        frmReparto& f = abre();
        pulsa(f, Qt::Key_F3);
        EXPECT_EQ(f.ActiveControl(), &f.Campo("NUMERO"));
        pulsa(f, Qt::Key_Return);
        EXPECT_TRUE(f.Campo("PRECINTO").Enabled()) << "the new run's header is open";
        return f;
    }

    // A key pressed where the keyboard focus is.
    static void pulsa(frmReparto& f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        activa(f);
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr) << "no widget has the keyboard focus";
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    // A click into a header field.
    static void clic(frmReparto& f, const char* campo) {
        activa(f);
        QTest::mouseClick(f.Campo(campo).widget(), Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
    }
    // Text typed where the keyboard focus is, over what the field held.
    static void escribeAqui(frmReparto& f, const std::string& texto) {
        activa(f);
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Delete);
        QTest::keyClicks(w, QString::fromStdString(texto));
    }

    // The data field of the header box that holds the keyboard focus, as the
    // operator sees it (the cursor there, the box cyan), or what else has it.
    static std::string enFoco(frmReparto& f) {
        activa(f);
        QWidget* w = QApplication::focusWidget();
        std::string r = "<none>";
        f.txtFields.forEach([&](ui::TextBox& t) {
            if (t.existingWidget() && (t.widget() == w || t.widget()->isAncestorOf(w)))
                r = t.DataField() + (t.BackColor() == 0xFFFF00u ? "" : " (not cyan)");
        });
        if (r == "<none>" && w) r = "a " + std::string(w->metaObject()->className());
        return r;
    }
    // "Consultar" as the bar draws it.
    static bool consultarActivo(frmReparto& f) {
        activa(f);
        auto* b = f.UtilVel1.widget()->findChild<QToolButton*>("CONSULTAR");
        return b && b->isEnabled();
    }

    // F5 where the focus is, expecting the lookup `esperada` ("fecha" for the
    // date picker, the table a list lookup lists, "" for none): what opened.
    // The operator closes a lookup without a choice.
    std::string f5(frmReparto& f, const std::string& esperada) {
        std::string abierta;
        const size_t antes = op.shown.size(), sinResp = sinRespuesta.size();
        if (!esperada.empty()) op.modal([&](ui::Form& forma) {
            if (auto* fecha = dynamic_cast<Zentrax2::FrmFecha*>(&forma)) {
                abierta = "fecha";
                fecha->CmdCancelar.setValue(true);
            } else if (auto* lista = dynamic_cast<Lib_FrmCons3*>(&forma)) {
                const std::string sql = vbrt::ucase(lista->SQL);
                for (const char* tabla : {"MA_VEHICULOS", "MA_CHOFERES", "MV_VIAJES", "MA_CUENTASADIC"})
                    if (sql.find(std::string("FROM ") + tabla) != std::string::npos) abierta = tabla;
                if (abierta.empty()) abierta = "list: " + lista->SQL;
                lista->CmdCancelar_Click();
            } else {
                abierta = "form " + forma.Name();
                forma.Hide();
            }
        });
        pulsa(f, Qt::Key_F5);
        if (esperada.empty()) {
            // Nothing may open: a form shown without an answer is named here.
            for (size_t i = antes; i < op.shown.size(); ++i)
                if (op.shown[i].kind == ui::ScriptedAnswerer::Kind::Modal) abierta = "form " + op.shown[i].prompt;
            sinRespuesta.resize(sinResp);
        }
        return abierta;
    }

    std::vector<std::string> sinRespuesta;
};

struct Camino {
    const char* nombre;
    bool guardado;  // starts on the demo's saved run 1 shown, else on a new run with its header open
    std::function<void(frmReparto&)> camino;
    const char* foco;       // the field in focus afterwards
    bool consultar;         // "Consultar" drawn enabled
    const char* consulta;   // what the first F5 opens
};

}  // namespace

// Every road from a header field without a lookup into one with it, and
// back, on a new run.
TEST_F(TeclaDeConsulta, TheFirstF5OpensTheLookupOfTheFieldInFocusWhateverRoadLedThere) {
    const Camino caminos[] = {
        {"Enter from the seal", false,
         [](frmReparto& f) {
             clic(f, "PRECINTO");
             escribeAqui(f, "S-1");
             pulsa(f, Qt::Key_Return);
         },
         "VEHICULO", true, "MA_VEHICULOS"},
        {"Enter from the letter", false,
         [](frmReparto& f) {
             clic(f, "LETRA");
             pulsa(f, Qt::Key_Return);
         },
         "Fecha", true, "fecha"},
        {"Enter from the vehicle", false,
         [](frmReparto& f) {
             clic(f, "VEHICULO");
             escribeAqui(f, "AC456EF");
             pulsa(f, Qt::Key_Return);
         },
         "OBSERVACIONES", false, ""},
        {"a click from the seal into the vehicle", false,
         [](frmReparto& f) {
             clic(f, "PRECINTO");
             clic(f, "VEHICULO");
         },
         "VEHICULO", true, "MA_VEHICULOS"},
        {"a click from the vehicle into the seal", false,
         [](frmReparto& f) {
             clic(f, "VEHICULO");
             clic(f, "PRECINTO");
         },
         "PRECINTO", false, ""},
        {"Tab from the seal", false,
         [](frmReparto& f) {
             clic(f, "PRECINTO");
             pulsa(f, Qt::Key_Tab);
         },
         "VEHICULO", true, "MA_VEHICULOS"},
        {"Tab from the vehicle", false,
         [](frmReparto& f) {
             clic(f, "VEHICULO");
             pulsa(f, Qt::Key_Tab);
         },
         "OBSERVACIONES", false, ""},
        {"Shift+Tab from the remarks", false,
         [](frmReparto& f) {
             clic(f, "OBSERVACIONES");
             pulsa(f, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         "VEHICULO", true, "MA_VEHICULOS"},
        {"Shift+Tab from the vehicle", false,
         [](frmReparto& f) {
             clic(f, "VEHICULO");
             pulsa(f, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         "PRECINTO", false, ""},
        {"a plate chosen in the vehicles' lookup", false,
         [this](frmReparto& f) {
             clic(f, "VEHICULO");
             eligeEnLista("AC456EF");
             pulsa(f, Qt::Key_F5);
             EXPECT_EQ(f.Campo("VEHICULO").Text(), "AC456EF");
         },
         "OBSERVACIONES", false, ""},
        {"a date chosen in the picker", false,
         [this](frmReparto& f) {
             clic(f, "Fecha");
             op.modal([](ui::Form& forma) {
                 auto& p = dynamic_cast<Zentrax2::FrmFecha&>(forma);
                 p.CalFecha.setFecha(vbrt::makeDate(2026, 12, 16));
                 p.CmdAceptar.setValue(true);
             });
             pulsa(f, Qt::Key_F5);
         },
         "CHOFER", true, "MA_CHOFERES"},
        {"a plate refused", false,
         [this](frmReparto& f) {
             clic(f, "VEHICULO");
             escribeAqui(f, "ZZ999ZZ");
             op.answer(ui::vbOK);
             pulsa(f, Qt::Key_Return);
             ASSERT_FALSE(op.shown.empty());
             EXPECT_EQ(op.shown.back().prompt, "La Patente Informada no Existe");
         },
         "VEHICULO", true, "MA_VEHICULOS"},
        {"a letter refused", false,
         [this](frmReparto& f) {
             clic(f, "LETRA");
             escribeAqui(f, "Y");
             op.answer(ui::vbOK);
             pulsa(f, Qt::Key_Return);
             ASSERT_FALSE(op.shown.empty());
             EXPECT_EQ(op.shown.back().prompt, "La Letra Informada es Incorrecta, debe ser X");
         },
         "LETRA", false, ""},
        {"F3 in the search number of a saved run", true,
         [](frmReparto& f) {
             pulsa(f, Qt::Key_F3);
         },
         "NUMERO", true, "MV_VIAJES"},
        {"F2 in the search number of a saved run", true,
         [this](frmReparto& f) {
             op.answer(ui::vbOK);
             pulsa(f, Qt::Key_F2);
             ASSERT_FALSE(op.shown.empty());
             EXPECT_EQ(op.shown.back().prompt, "Debe seleccionar al menos un Comprobante!")
                 << "a saved run's list has no ticks";
         },
         "NUMERO", true, "MV_VIAJES"},
        {"F8 in the search number of a saved run", true,
         [this](frmReparto& f) {
             op.answer(ui::vbYes);
             const size_t antes = op.shown.size();
             pulsa(f, Qt::Key_F8);
             ASSERT_GT(op.shown.size(), antes);
             EXPECT_EQ(op.shown[antes].prompt, "Confirma la baja de este Viaje?");
         },
         "NUMERO", true, "MV_VIAJES"},
        {"F2 in the remarks with no driver", false,
         [this](frmReparto& f) {
             clic(f, "OBSERVACIONES");
             op.answer(ui::vbOK);
             pulsa(f, Qt::Key_F2);
             ASSERT_FALSE(op.shown.empty());
             EXPECT_EQ(op.shown.back().prompt, "Debe informar el Chofer!");
         },
         "CHOFER", true, "MA_CHOFERES"},
        {"F2 in the vehicle with a wrong letter", false,
         [this](frmReparto& f) {
             clic(f, "LETRA");
             escribeAqui(f, "Y");
             clic(f, "VEHICULO");
             op.answer(ui::vbOK);
             pulsa(f, Qt::Key_F2);
             ASSERT_FALSE(op.shown.empty());
             EXPECT_EQ(op.shown.back().prompt, "La Letra Informada es Incorrecta, debe ser X");
         },
         "LETRA", false, ""},
        // Cancelar closes the header under the field: the focus goes to the first field.
        {"F4 in the remarks", false,
         [](frmReparto& f) {
             clic(f, "OBSERVACIONES");
             pulsa(f, Qt::Key_F4);
         },
         "NUMERO", true, "MV_VIAJES"},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        frmReparto& f = c.guardado ? abre() : abreNuevo();
        if (c.guardado) {
            teclea(f, "NUMERO", "1");
            ASSERT_TRUE(f.mModif) << "run 1 is shown";
            // The run's header is closed; the voucher search's number takes input.
            clic(f, "BNUMERO");
            ASSERT_EQ(enFoco(f), "BNUMERO");
        }
        c.camino(f);
        EXPECT_EQ(enFoco(f), c.foco);
        EXPECT_EQ(consultarActivo(f), c.consultar);
        EXPECT_EQ(f5(f, c.consulta), c.consulta) << "at the first F5";
        EXPECT_TRUE(op.done()) << op.pending() << " answers left";
        op.dropPending();
        EXPECT_TRUE(sinRespuesta.empty()) << (sinRespuesta.empty() ? "" : sinRespuesta.front());
        sinRespuesta.clear();
        otroCaso();
    }
}

}  // namespace runformtest
