// What the run form shows after a voucher is searched by its code on a saved
// run: put on the run, the form shows the run as showing it again does (the
// list in the saved run's layout, the counts, kilos, packages, m3, amount,
// the differences against the vehicle's capacity with their colours, the
// zones list); refused, only the voucher's row is added to the list. And a
// new run, by F3 or by a number no run has, starts with the buttons a new run
// has when the program starts, whatever run was shown before.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/runtime/text.h"
#include "runs/changes_fixture.h"
#include "startup/ModGlobal_script.h"

namespace runformtest {
namespace tras_buscar {

const char* const kViaje = "000100000001X";
// The demo's pending invoice of the zone CERRO: 389.2 kg, 37 packages.
const char* const kFactura = "000300000062A";
// The run's vehicle carries 500 kg: the run's 381.7 kg fit, with the invoice they do not.
const char* const kCapacidad = "UPDATE MA_VEHICULOS SET cap_kilos = 500 WHERE PATENTE = 'AC456EF'\n";

std::string hex(uint32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "%06X", c);
    return b;
}

// What the operator sees of the form, one line each: the labels (caption,
// background, shown), the buttons and header boxes, the bar's buttons, the
// first list's columns and look, and the zones list; the rows of the first
// list apart, each with its cells, their colours and its tick.
struct Pantalla {
    std::vector<std::string> resto, filas;
};

Pantalla pantalla(frmReparto& f) {
    Pantalla p;
    for (ui::Control* c : f.Controls()) {
        const std::string nombre = c->Name() + (c->Index() >= 0 ? "(" + std::to_string(c->Index()) + ")" : "");
        const std::string visto = c->Visible() ? "" : " oculto";
        if (auto* l = dynamic_cast<ui::Label*>(c))
            p.resto.push_back("rotulo " + nombre + " = " + l->Caption() + " fondo " + hex(l->BackColor()) + visto);
        else if (auto* b = dynamic_cast<ui::CommandButton*>(c))
            p.resto.push_back("boton " + nombre + " " + b->Caption() + (b->Enabled() ? "" : " gris") + visto);
        else if (auto* t = dynamic_cast<ui::TextBox*>(c))
            p.resto.push_back("campo " + nombre + " = " + t->Text() + (t->Enabled() ? "" : " gris"));
    }
    // The bar's lookup button (5) follows the box that has the focus.
    for (int k : {1, 2, 3, 4, 6, 7, 8})
        p.resto.push_back("barra " + std::to_string(k) + (f.UtilVel1.BotonHabilitado(k) ? "" : " gris"));
    auto& lv = f.ListView1;
    p.resto.push_back("lista fondo " + hex(lv.BackColor()) + (lv.Checkboxes() ? " con marcas" : ""));
    for (int k = 1; k <= lv.ColumnHeaders().Count(); ++k)
        p.resto.push_back("columna " + std::to_string(k) + " " + lv.ColumnHeaders()(k).Text() + " " +
                          std::to_string(lv.ColumnHeaders()(k).Width()));
    auto& zonas = f.LstZonaPendiente.ListItems();
    for (int i = 1; i <= zonas.Count(); ++i) p.resto.push_back("zona " + zonas(i).Text());
    auto& items = lv.ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        auto& it = items(i);
        std::string fila = it.Text() + (it.Checked() ? " [x]" : "");
        for (int k = 1; k <= it.ListSubItemsCount(); ++k)
            fila += " | " + it.SubItems(k) + " " + hex(it.ListSubItems(k).foreColor);
        p.filas.push_back(fila);
    }
    return p;
}

// The lines of `a` that `b` lacks and those of `b` that `a` lacks; "" when both are the same.
std::string diferencias(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::string r;
    for (const auto& l : a)
        if (std::find(b.begin(), b.end(), l) == b.end()) r += "- " + l + "\n";
    for (const auto& l : b)
        if (std::find(a.begin(), a.end(), l) == a.end()) r += "+ " + l + "\n";
    if (r.empty() && a != b) r = "the same lines, in another order or repeated\n";
    return r;
}

class TrasBuscarEnViajeGuardado : public CambiosReparto {
protected:
    void muestra(frmReparto& f, const std::string& viaje) {
        teclea(f, "NUMERO", viaje.substr(4, 8));
        EXPECT_TRUE(f.mModif) << viaje;
    }
    // The code scanned into the voucher number's search field.
    void escanea(frmReparto& f, const std::string& tc, const std::string& id) { teclea(f, "BNUMERO", tc + id); }
    // The program started again on the same database, its window shown.
    frmReparto& reinicia() {
        otroCaso();
        frmReparto& f = FrmReparto();
        f.FinPrograma = [this](int codigo) { finPrograma.push_back(codigo); };
        f.Show();
        return f;
    }
};

// The invoice scanned onto the saved run: the form shows what showing the run
// again shows, label by label and row by row, and what the program started
// again shows of it, the zones list included: four vouchers, 770.9 kg, the
// kilos over the vehicle's capacity in red, one voucher less pending in CERRO.
TEST_F(TrasBuscarEnViajeGuardado, AVoucherPutOnTheRunIsShownAsTheRunShownAgain) {
    frmReparto& f = arranca(kCapacidad, true);
    muestra(f, kViaje);
    ASSERT_EQ(f.LblCpteSeleccionados.Caption(), "3");
    ASSERT_EQ(f.lblDifKg.Caption(), num("118.30"));
    escanea(f, "FC", kFactura);
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    ASSERT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '" + std::string(kFactura) +
                    "'"),
              "-2");
    const Pantalla trasBuscar = pantalla(f);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "4");
    EXPECT_EQ(f.LblKilosSeleccionados.Caption(), num("770.9"));
    EXPECT_EQ(f.lblDifKg.Caption(), num("-270.90"));
    EXPECT_EQ(f.lblDifKg.BackColor(), 0x0000FFu) << "red below 0";
    bool listada = false;
    for (const auto& fila : filas(f.ListView1)) listada = listada || fila == "FC " + std::string(kFactura);
    EXPECT_TRUE(listada);

    muestra(f, kViaje);
    const Pantalla mostrado = pantalla(f);
    EXPECT_EQ(diferencias(trasBuscar.resto, mostrado.resto), "");
    EXPECT_EQ(diferencias(trasBuscar.filas, mostrado.filas), "");

    // The program started again reads the zones afresh.
    frmReparto& g = reinicia();
    muestra(g, kViaje);
    const Pantalla otraVez = pantalla(g);
    std::vector<std::string> zonasTras, zonasOtraVez;
    for (const auto& l : trasBuscar.resto)
        if (l.rfind("zona ", 0) == 0) zonasTras.push_back(l);
    for (const auto& l : otraVez.resto)
        if (l.rfind("zona ", 0) == 0) zonasOtraVez.push_back(l);
    EXPECT_EQ(diferencias(zonasTras, zonasOtraVez), "");
    EXPECT_EQ(diferencias(trasBuscar.filas, otraVez.filas), "");
}

// A search that puts nothing on the run changes the form only by the row the
// search lists before its link: a voucher refused by a check is not listed,
// one whose link was refused (by the database, by another dispatcher, by its
// stock) stays listed, ticked, as the search wrote it, and nothing else of
// the form changes. Shown again, the run is as it was.
TEST_F(TrasBuscarEnViajeGuardado, ARefusedVoucherOnlyAddsItsRow) {
    const std::string c = " WHERE TC = 'FC' AND IDCOMPROBANTE = '" + std::string(kFactura) + "'";
    struct Caso {
        const char* nombre;
        std::function<void()> antes;     // before the search
        std::function<void()> alEnviar;  // as its batch goes out
        bool listada;                    // the search lists it
    } casos[] = {
        {"a check refuses it", [this, c] { db->execute("UPDATE V_MV_CPTE SET ANULADA = 1" + c); }, {}, false},
        {"the database refuses the link",
         [this] {
             sqlDeOtroPrograma("CREATE TRIGGER NO_LINK BEFORE INSERT ON MV_APLICACION BEGIN "
                               "SELECT RAISE(ABORT, 'refused'); END");
         },
         {}, true},
        {"another dispatcher took it as it went out", {},
         [this, c] { sqlDeOtroPrograma("UPDATE V_MV_CPTE SET IDREPARTO = -2" + c); }, true},
        {"its stock cannot be posted", [this, c] { db->execute("UPDATE V_MV_CPTE SET IDCOMPLEMENTO = 1" + c); }, {},
         true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        frmReparto& f = arranca(kCapacidad, true);
        muestra(f, kViaje);
        if (k.antes) k.antes();
        const Pantalla antes = pantalla(f);
        bool enviado = false;
        ModGlobal::detalle::alEnviarLote = [&](const std::string&) {
            if (k.alEnviar && !enviado) k.alEnviar();
            enviado = true;
        };
        struct Quita {
            ~Quita() { ModGlobal::detalle::alEnviarLote = nullptr; }
        } quita;
        op.answer(ui::vbOK);
        escanea(f, "FC", kFactura);
        ModGlobal::detalle::alEnviarLote = nullptr;
        EXPECT_TRUE(op.done());
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" +
                        std::string(kViaje) + "' AND IDCOMPROBANTE_ORIGEN = '" + kFactura + "'"),
                  "0");
        const Pantalla trasBuscar = pantalla(f);
        muestra(f, kViaje);
        const Pantalla mostrado = pantalla(f);
        EXPECT_EQ(diferencias(mostrado.filas, antes.filas), "");
        EXPECT_EQ(diferencias(trasBuscar.resto, mostrado.resto), "");
        std::vector<std::string> sinLaDelVoucher = trasBuscar.filas;
        if (k.listada) {
            ASSERT_EQ(trasBuscar.filas.size(), mostrado.filas.size() + 1);
            sinLaDelVoucher.pop_back();
            // The last row: the voucher as the search lists it, ticked.
            EXPECT_NE(trasBuscar.filas.back().find(" [x] | FC "), std::string::npos) << trasBuscar.filas.back();
            EXPECT_NE(trasBuscar.filas.back().find(std::string(" | ") + kFactura + " "), std::string::npos)
                << trasBuscar.filas.back();
        }
        EXPECT_EQ(diferencias(sinLaDelVoucher, mostrado.filas), "");
        otroCaso();
    }
}

// A new run - F3, or a number no run has - starts with the buttons and the
// bar of a new run started right after the program starts, whatever run was
// shown before: a finished one (its search, move and back-to-pending buttons
// greyed), an annulled one or an open one. The buttons are those the program
// starts with.
TEST_F(TrasBuscarEnViajeGuardado, ANewRunHasANewRunsButtonsWhateverRunWasShown) {
    auto botones = [](frmReparto& f) {
        std::vector<std::string> r;
        for (const auto& l : pantalla(f).resto)
            if (l.rfind("boton ", 0) == 0 || l.rfind("barra ", 0) == 0) r.push_back(l);
        return r;
    };
    auto soloBotones = [](const std::vector<std::string>& v) {
        std::vector<std::string> r;
        for (const auto& l : v)
            if (l.rfind("boton ", 0) == 0) r.push_back(l);
        return r;
    };
    struct Nuevo {
        const char* nombre;
        std::function<void(frmReparto&)> inicia;
    };
    const Nuevo nuevos[] = {
        {"F3", [](frmReparto& f) { tecla(f.Campo("NUMERO"), Qt::Key_F3); }},
        {"a number no run has", [this](frmReparto& f) { teclea(f, "NUMERO", "777"); }},
    };
    const struct {
        const char* nombre;
        const char* filas;
        bool aviso;  // the finished run's notice
    } previos[] = {
        {"a finished run",
         "UPDATE MV_VIAJES SET FECHA_FINALIZACION = '01/01/26' WHERE IDCOMPROBANTE = '000100000001X'", true},
        {"an annulled run", "UPDATE MV_VIAJES SET ANULADO = 1 WHERE IDCOMPROBANTE = '000100000001X'", false},
        {"an open saved run", "", false},
    };
    for (const auto& n : nuevos) {
        SCOPED_TRACE(n.nombre);
        // Right after the program starts.
        frmReparto& f0 = arranca({}, true);
        const std::vector<std::string> alArrancar = soloBotones(botones(f0));
        n.inicia(f0);
        ASSERT_TRUE(f0.mAlta);
        const std::vector<std::string> referencia = botones(f0);
        EXPECT_EQ(soloBotones(referencia), alArrancar) << diferencias(soloBotones(referencia), alArrancar);
        otroCaso();
        for (const auto& p : previos) {
            SCOPED_TRACE(p.nombre);
            frmReparto& f = arranca(p.filas, true);
            if (p.aviso) op.answer(ui::vbOK);
            muestra(f, kViaje);
            EXPECT_TRUE(op.done());
            n.inicia(f);
            ASSERT_TRUE(f.mAlta);
            const std::vector<std::string> despues = botones(f);
            EXPECT_EQ(diferencias(despues, referencia), "");
            otroCaso();
        }
    }
}

}  // namespace tras_buscar
}  // namespace runformtest
