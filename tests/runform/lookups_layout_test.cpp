// The lookups and a long message box through the program's layout check
// (support/layout_check.h): a list lookup of each kind opened the way the
// operator opens it, the tree lookup, and the box that closes a save which
// left 300 vouchers out, which must also fit the screen.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "platform/ui/answerer.h"
#include "runform/runform_fixture.h"
#include "support/layout_check.h"

namespace runformtest {
namespace {

using layoutcheck::Problemas;

// The list lookup's panel is wider than its window when its columns are:
// its scroll bar moves it.
const std::vector<std::string> kPanel = {"picFields"};

class ConsultasEnPantalla : public FormaReparto {
public:
    using FormaReparto::arranca;
    using FormaReparto::op;
    using FormaReparto::comprobante;

    // The next lookup, list or tree, checked while on show and then cancelled.
    void revisaLaProxima(const std::string& ventana, Problemas& p) {
        op.modal([ventana, &p](ui::Form& form) {
            layoutcheck::revisaFormulario(ventana, form, p, kPanel);
            if (auto* lista = dynamic_cast<Lib_FrmCons3*>(&form)) lista->CmdCancelar_Click();
            else if (auto* arbol = dynamic_cast<Lib_FrmCons3Tree*>(&form)) arbol->CmdCancelar_Click();
            else form.Hide();
        });
    }

    // F5 in a header field of the run form.
    void f5En(const char* campo, const std::string& ventana, Problemas& p) {
        frmReparto& f = arranca({}, true);
        f.DetalleOn(true);
        revisaLaProxima(ventana, p);
        f.Campo(campo).SetFocus();
        tecla(f.Campo(campo), Qt::Key_F5);
        EXPECT_TRUE(op.done()) << ventana << " was not opened";
    }
};

struct CasoDeConsulta {
    const char* nombre;
    std::function<void(ConsultasEnPantalla&, Problemas&)> abre;
};

void PrintTo(const CasoDeConsulta& c, std::ostream* os) { *os << c.nombre; }

class VentanasDeConsulta : public ConsultasEnPantalla, public ::testing::WithParamInterface<CasoDeConsulta> {};

// The closing text of a save that left 300 vouchers out, as the run form
// words it, and the desktop's box that shows it.
void cajaLarga(Problemas& p) {
    std::string cptes;
    for (int i = 1; i <= 300; ++i) cptes += "\r\nRM 0077" + std::to_string(10000000 + i) + "R (viaje 0001 00000098X)";
    const std::string texto = "El viaje se grabó sin los siguientes comprobantes, que ya tomó otro despachante:" + cptes;
    ui::QtAnswerer desktop;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        layoutcheck::revisaVentana("box of 300 vouchers", box, {}, p);
        const QRect pantalla = box->screen()->availableGeometry();
        if (box->frameGeometry().height() > pantalla.height() || box->frameGeometry().width() > pantalla.width())
            p.agrega("box of 300 vouchers", "is " + std::to_string(box->frameGeometry().width()) + "x" +
                                                std::to_string(box->frameGeometry().height()) + " px on a screen of " +
                                                std::to_string(pantalla.width()) + "x" +
                                                std::to_string(pantalla.height()));
        if (auto* m = qobject_cast<QMessageBox*>(box))
            for (QAbstractButton* b : m->buttons())
                if (b->text() == "Aceptar") b->click();
    });
    desktop.msgBox(texto, ui::vbOKOnly + ui::vbExclamation, "Aviso al Operador");
}

const CasoDeConsulta kCasos[] = {
    {"RunsLookup", [](ConsultasEnPantalla& t, Problemas& p) { t.f5En("NUMERO", "Lib_FrmCons3 (runs)", p); }},
    {"ZoneLookup", [](ConsultasEnPantalla& t, Problemas& p) { t.f5En("Zona_Desde", "Lib_FrmCons3 (zones)", p); }},
    {"ZoneLookupOfAMove", [](ConsultasEnPantalla& t, Problemas& p) {
         frmReparto& f = t.arranca({}, true);
         f.CargarList1(t.comprobante("RM", "000100000001R"), true);
         f.ListView1.setCheckboxes(true);
         f.ListView1.ListItems()(1).setChecked(true);
         t.revisaLaProxima("Lib_FrmCons3 (Mover a Zona)", p);
         f.CmdMoverZona.Click();
         EXPECT_TRUE(t.op.done());
     }},
    {"DriverLookup", [](ConsultasEnPantalla& t, Problemas& p) { t.f5En("CHOFER", "Lib_FrmCons3 (drivers)", p); }},
    {"ArticlesLookup", [](ConsultasEnPantalla& t, Problemas& p) {
         t.arranca({}, true);
         gConsulta().gUsarMascarasConsultas = false;
         t.revisaLaProxima("Lib_FrmCons3 (articles)", p);
         gConsulta().ConsultaSearch("VT_MA_ARTICULOS");
         EXPECT_TRUE(t.op.done());
     }},
    {"TreeLookup", [](ConsultasEnPantalla& t, Problemas& p) {
         t.arranca({}, true);
         std::vector<std::string> devueltos;
         t.revisaLaProxima("Lib_FrmCons3Tree (families)", p);
         gConsulta().ConsultaSearch("select IdFamilia, Descripcion from V_TA_FAMILIAS", devueltos, "", "", "", "",
                                    true);
         EXPECT_TRUE(t.op.done());
     }},
    {"MessageBoxOf300Vouchers", [](ConsultasEnPantalla&, Problemas& p) { cajaLarga(p); }},
};

TEST_P(VentanasDeConsulta, ShowWholeInsideTheirWindowAndTheScreen) {
    Problemas p;
    GetParam().abre(*this, p);
    std::string todos;
    for (const auto& s : p.lista) todos += "\n  " + s;
    EXPECT_TRUE(p.lista.empty()) << todos;
}

INSTANTIATE_TEST_SUITE_P(Consultas, VentanasDeConsulta, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoDeConsulta>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace runformtest
