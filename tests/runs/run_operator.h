#pragma once
// The dispatcher at the run form: typing a header field and leaving it with
// Enter, and reading back what the lists show.
#include <QApplication>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "lookup/Lib_FrmCons3.h"
#include "platform/runtime/text.h"
#include "runform/FrmImpresion.h"
#include "runform/runform_fixture.h"
#include "support/pending_run_notes.h"

namespace runformtest {

class OperadorReparto : public FormaReparto {
protected:
    // Ends the program's session, so that a table of cases starts each case
    // on a fresh database with a connection of its own.
    void otroCaso() {
        QApplication::processEvents();
        LiberaFrmReparto();
        LiberaGDB();
        LiberaGDBEstadisticas();
    }

    // The next lookup list: the row whose first column reads `elegido`
    // (trimmed), or another of its columns, is chosen with Enter; "" cancels the list.
    // `mientras` runs while the list is open (another dispatcher at work).
    void eligeEnLista(const std::string& elegido, std::function<void()> mientras = {}) {
        op.modal([elegido, mientras](ui::Form& forma) {
            if (mientras) mientras();
            auto& lista = dynamic_cast<Lib_FrmCons3&>(forma);
            if (elegido.empty()) {
                lista.CmdCancelar_Click();
                return;
            }
            lista.widget();
            auto& filas = lista.ListView1.ListItems();
            const int columnas = lista.ListView1.ColumnHeaders().Count();
            for (int i = 1; i <= filas.Count(); ++i)
                for (int k = 0; k < columnas; ++k)
                    if (vbrt::trim(k == 0 ? filas(i).Text() : filas(i).SubItems(k)) == elegido)
                        lista.ListView1.setSelectedItem(&filas(i));
            lista.ListView1.SetFocus();
            QTest::keyClick(lista.ListView1.widget(), Qt::Key_Return);
        });
    }

    // Types the text into the field (replacing it) and presses Enter there.
    void teclea(frmReparto& f, const std::string& campo, const std::string& texto) {
        auto& t = f.Campo(campo);
        t.setEnabled(true);
        t.SetFocus();
        t.setText(texto);
        tecla(t, Qt::Key_Return);
    }

    // A double-click on the zone in the list of zones with pending vouchers
    // (its vouchers loaded, all ticked); false when the list does not show it.
    static bool cargaZona(frmReparto& f, const std::string& zona) {
        auto& zonas = f.LstZonaPendiente.ListItems();
        for (int i = 1; i <= zonas.Count(); ++i)
            if (vbrt::left(zonas(i).Text(), zona.size() + 2) == zona + "  ") {
                f.LstZonaPendiente.setSelectedItem(&zonas(i));
                f.LstZonaPendiente.DblClick();
                return true;
            }
        return false;
    }

    // Sub-items 1 and 2 (type and id) of every row of a list, in order.
    static std::vector<std::string> filas(ui::ListView& lv) {
        std::vector<std::string> r;
        for (int i = 1; i <= lv.ListItems().Count(); ++i)
            r.push_back(lv.ListItems()(i).SubItems(1) + " " + lv.ListItems()(i).SubItems(2));
        return r;
    }

    // The operator clicks into a header box and types over its text.
    static void escribe(ui::TextBox& t, const std::string& texto) {
        QApplication::processEvents();
        QTest::mouseClick(t.widget(), Qt::LeftButton);
        if (t.Parent()->ActiveControl() != &t) t.SetFocus();  // no window manager to hand the click the focus
        t.setText("");
        QTest::keyClicks(t.widget(), QString::fromStdString(texto));
    }

    // F2 in the box that has the focus (the run number when none has).
    static void f2(frmReparto& f) {
        ui::Control* c = f.ActiveControl();
        tecla(c ? *c : static_cast<ui::Control&>(f.Campo("NUMERO")), Qt::Key_F2);
        QApplication::processEvents();
    }

    // The print options that follow a save: the operator cancels them.
    void sinImpresion() {
        testsupport::declinaImpresion(op);
    }

    // The message boxes shown so far (modal forms left out).
    std::vector<ui::ScriptedAnswerer::Shown> mensajes() const {
        std::vector<ui::ScriptedAnswerer::Shown> r;
        for (const auto& s : op.shown)
            if (s.kind == ui::ScriptedAnswerer::Kind::Message) r.push_back(s);
        return r;
    }

    // The single text of a query on the business database.
    std::string valor(const std::string& sql) {
        auto r = db->rows(sql);
        return r.empty() || r[0].empty() ? std::string("<none>") : r[0][0];
    }
};

}  // namespace runformtest
