#pragma once
// A fresh business database opened on gDB(), as start-up opens it, with the
// operator's answers scripted, and a form that measures widths in a fixed
// test font: widths are compared as multiples of its measured letter X.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <string>
#include <string_view>

#include "data/DB_Dll.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/scripted_answerer.h"
#include "platform/ui/textbox.h"
#include "startup/ModGlobal_config.h"
#include "support/db_fixture.h"
#include "support/gdb_connection.h"
#include "vouchergrids/ClsCmnCptes.h"

// Reads the settings an object took at its construction.
struct ClsCmnCptesAjustes {
    static double PIVA(const ClsCmnCptes& c) { return c.PIVA; }
    static double PIVARec(const ClsCmnCptes& c) { return c.PIVARec; }
    static bool AsientosXStock(const ClsCmnCptes& c) { return c.AsientosXStock; }
    static double NroAsientoStock(const ClsCmnCptes& c) { return c.NroAsientoStock; }
};

namespace gridtest {

// A configuration key row.
inline std::string clave(const std::string& c, const std::string& valor) {
    return "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('" + c + "', '" + valor + "')\n";
}
// A voucher type of the catalogue (codes fitted to 4, as stored).
inline std::string tipo(const std::string& codigo4, const std::string& sistema) {
    return "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES ('" + codigo4 + "', 1, '" + sistema + "')\n";
}

class Base {
public:
    explicit Base(std::string_view filas = {}) : db(filas) {
        testsupport::conectaGDB();
    }
    ~Base() { LiberaGDB(); }

    testsupport::EmbeddedDb db;
    ui::ScriptedAnswerer op;
};

// The measuring form, never shown: it measures in the application's font,
// which the fixture sets to a fixed face for the test and puts back after.
class FrmMedida : public ui::Form {
public:
    FrmMedida() : Form("FrmMedida") {}
};

class FuenteFija {
public:
    FuenteFija() : anterior_(QApplication::font()) {
        QFont f("DejaVu Sans Mono");
        f.setPixelSize(12);
        f.setHintingPreference(QFont::PreferFullHinting);
        f.setKerning(false);
        QApplication::setFont(f);
    }
    ~FuenteFija() { QApplication::setFont(anterior_); }

private:
    QFont anterior_;
};

// The run form's three hidden grids and their edit boxes, as designed there:
// 24, 97 and 7 columns with the default widths.
struct Grillas {
    FrmMedida form;
    ui::MSFlexGrid MSFlexGrid1{nullptr, "MSFlexGrid1"};
    ui::MSFlexGrid MSFlexGrid2{nullptr, "MSFlexGrid2"};
    ui::MSFlexGrid MSFlexGrid3{nullptr, "MSFlexGrid3"};
    ui::MSFlexGrid MSFlexGrid4{nullptr, "MSFlexGrid4"};
    ui::TextBox TxtEdit{&form, "TxtEdit"};
    ui::TextBox txtEdit2{&form, "txtEdit2"};
    ui::TextBox txtEdit3{&form, "txtEdit3"};
    Grillas() {
        MSFlexGrid1.setCols(24);
        MSFlexGrid2.setCols(97);
        MSFlexGrid3.setCols(7);
    }
    int32_t X() const { return form.TextWidth("X"); }
};

}  // namespace gridtest
