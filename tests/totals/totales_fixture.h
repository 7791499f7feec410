#pragma once
// A fresh business database opened on gDB() with the calculator's settings,
// the operator's answers scripted, a decimal-comma locale with two currency
// digits and two configured decimals, and the three voucher-detail grids laid
// out by the voucher services; tests fill their cells as the stored-voucher
// loader writes them (texts in the operator's number format).
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "data/DB_Dll.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/numbers.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/scripted_answerer.h"
#include "platform/ui/textbox.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModIIBBRetPercOnLine.h"
#include "support/db_fixture.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/clsTotales.h"
#include "vouchergrids/ClsCmnCptes.h"

// Reads the settings an instance took.
struct clsTotalesAjustes {
    static int16_t ClasePrecioOferta(const clsTotales& c) { return c.mClasePrecioOferta; }
    static bool PreciosFinales(const clsTotales& c) { return c.mPreciosFinales; }
    static bool UsaMultiplesDescuentosCompras(const clsTotales& c) { return c.mUsaMultiplesDescuentosCompras; }
    static bool Clase2ConIVA(const clsTotales& c) { return c.mClase2ConIVA; }
    static bool MaestroArticuloConIVA(const clsTotales& c) { return c.mMaestroArticuloConIVA; }
    static bool CompraSoloLoDeLista(const clsTotales& c) { return c.mCompraSoloLoDeLista; }
    static bool CompraImporteListaBruto(const clsTotales& c) { return c.mCompraImporteListaBruto; }
};

namespace totaltest {

inline vbrt::Currency C(std::string_view s) { return vbrt::Currency::fromDouble(std::stod(std::string(s))); }
inline vbrt::Currency C(double d) { return vbrt::Currency::fromDouble(d); }

inline std::string clave(const std::string& c, const std::string& valor) {
    return "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('" + c + "', '" + valor + "')\n";
}

// The usual settings: VAT 21, surcharge 10.5, company condition 1.
inline std::string ajustesBase() { return clave("PIVA", "21") + clave("PIVARec", "10,5") + clave("condiva", "1"); }

// The perception table of the fixtures.
inline std::string percepciones() {
    return "INSERT INTO V_TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES "
           "('   1', 'IVA 3 min 1000', 3, 1000)\n"
           "INSERT INTO V_TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES "
           "('   2', 'IVA 3', 3, 0)\n"
           "INSERT INTO V_TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES "
           "('   3', 'IIBB 2', 2, 0)\n"
           "INSERT INTO V_TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES "
           "('   4', 'IIBB 0', 0, 0)\n"
           "INSERT INTO V_TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES "
           "('   5', 'IIBB 2 min 5000', 2, 5000)\n";
}

class Base {
public:
    explicit Base(const std::string& filas = ajustesBase()) : db(filas) {
        LiberaGDB();
        gDB().gServidor = "(embedded)";
        gDB().gDBName = testsupport::EmbeddedDb::kName;
        gDB().gUsuario = "ana";
        gDB().gUserPassWord = "clave";
        gDB().OpenServerADODB(false, 3, "", true, true);
        ModGlobal::gCantidadDecimales = "2";
        ModGlobal::gMaderera = false;
        ModGlobal::gUsaMultilesMonedas = false;
        ModGlobal::gUnidadDeMedidaM3.clear();
        ModGlobal::gUnidadDeMedidaBL.clear();
        ModGlobal::gUnidadDeMedidaKG.clear();
        ModIIBBRetPercOnLine::gPorcentajePercepcionIB.clear();
    }
    ~Base() {
        LiberaGDB();
        ModGlobal::gCantidadDecimales = " ";
    }

    vbrt::ScopedLocale locale{vbrt::Locale::comma()};
    testsupport::EmbeddedDb db;
    ui::ScriptedAnswerer op;
};

class FrmMedida : public ui::Form {
public:
    FrmMedida() : Form("FrmMedida") {}
};

// The three grids as the voucher services lay them out for an invoice.
struct Grillas {
    FrmMedida form;
    ui::MSFlexGrid MSFlexGrid1{nullptr, "MSFlexGrid1"};
    ui::MSFlexGrid MSFlexGrid2{nullptr, "MSFlexGrid2"};
    ui::MSFlexGrid MSFlexGrid3{nullptr, "MSFlexGrid3"};
    ui::TextBox TxtEdit{&form, "TxtEdit"};
    ui::TextBox txtEdit2{&form, "txtEdit2"};
    ui::TextBox txtEdit3{&form, "txtEdit3"};
    Grillas() {
        MSFlexGrid1.setCols(24);
        MSFlexGrid2.setCols(97);
        MSFlexGrid3.setCols(7);
        ClsCmnCptes().InicializaGrids(&MSFlexGrid1, &MSFlexGrid2, &MSFlexGrid3, &TxtEdit, &txtEdit2, &txtEdit3,
                                      &form, "FC");
        MSFlexGrid1.setRows(1);
        MSFlexGrid2.setRows(1);
        MSFlexGrid3.setRows(1);
    }
    // Appends a line with the given cells (column -> text); returns its row.
    static int32_t linea(ui::MSFlexGrid& g, std::initializer_list<std::pair<const int, std::string>> celdas) {
        const int32_t fila = g.Rows();
        g.setRows(fila + 1);
        for (const auto& [col, texto] : celdas) g.setTextMatrix(fila, col, texto);
        return fila;
    }
    int32_t tarea(std::initializer_list<std::pair<const int, std::string>> c) { return linea(MSFlexGrid1, c); }
    int32_t articulo(std::initializer_list<std::pair<const int, std::string>> c) { return linea(MSFlexGrid2, c); }
    int32_t otro(std::initializer_list<std::pair<const int, std::string>> c) { return linea(MSFlexGrid3, c); }
};

}  // namespace totaltest
