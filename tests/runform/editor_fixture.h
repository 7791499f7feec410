#pragma once
// The run form with its three detail grids laid out as a save lays them out,
// and helpers that act on them as the operator would: go to a cell, press a
// key in the grid or in its edit box, type text.
#include <QApplication>
#include <QTest>
#include <string>

#include "runform/runform_fixture.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace runformtest {

class EditorGrillas : public FormaReparto {
protected:
    // `mostrar` false: the form is only loaded, the grids work as plain models
    // (no focus can be given, as during a save).
    frmReparto& forma(bool mostrar = true) {
        frmReparto& f = arranca({}, mostrar);
        f.CmnCptes().InicializaGrids(&f.MSFlexGrid1, &f.MSFlexGrid2, &f.MSFlexGrid3, &f.TxtEdit, &f.txtEdit2,
                                     &f.txtEdit3, &f);
        return f;
    }

    // The grid holds the header row and these lines (cells from column 0).
    static void lineas(ui::MSFlexGrid& g, const Filas& filas) {
        g.setRows(static_cast<int32_t>(filas.size()) + 1);
        for (size_t r = 0; r < filas.size(); ++r)
            for (size_t c = 0; c < filas[r].size(); ++c)
                g.setTextMatrix(static_cast<int32_t>(r + 1), static_cast<int32_t>(c), filas[r][c]);
    }

    // The operator is on a cell of a shown grid: its tab (which the form keeps
    // hidden and disabled) opened and shown, the grid focused.
    static void enCelda(frmReparto& f, ui::MSFlexGrid& g, int32_t fila, int32_t col) {
        const int pestana = &g == &f.MSFlexGrid2 ? 3 : 4;
        f.SSTab1.setTabVisible(pestana, true);
        f.SSTab1.setTabEnabled(pestana, true);
        f.SSTab1.setTab(pestana);
        QApplication::processEvents();
        g.setRow(fila);
        g.setCol(col);
        g.SetFocus();
    }

    static void teclea(ui::Control& c, const std::string& texto) {
        QTest::keyClicks(c.widget(), QString::fromStdString(texto));
    }

    // The operator types on the current cell: the first key opens the box,
    // the others go into it.
    void escribe(frmReparto& f, ui::MSFlexGrid& g, const std::string& texto) {
        teclea(g, texto.substr(0, 1));
        ui::TextBox& caja = cajaDe(f, g);
        ASSERT_TRUE(caja.Visible()) << texto;
        teclea(caja, texto.substr(1));
    }

    static ui::TextBox& cajaDe(frmReparto& f, ui::MSFlexGrid& g) {
        return &g == &f.MSFlexGrid1 ? f.TxtEdit : &g == &f.MSFlexGrid2 ? f.txtEdit2 : f.txtEdit3;
    }
};

}  // namespace runformtest
