#pragma once
// A business database for the unit and balance tests: articles with codes
// right-aligned to 25 as stored, unit equivalences and stock rows.
#include <string>

#include "data/DB_Dll.h"
#include "platform/ui/scripted_answerer.h"
#include "startup/ModGlobal_config.h"
#include "support/db_fixture.h"
#include "support/gdb_connection.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace saldostest {

inline std::string art(const std::string& codigo) { return std::string(25 - codigo.size(), ' ') + codigo; }

// One stock row of an article in a depot, with lot, serial and position.
inline std::string movimiento(const std::string& articulo, const std::string& deposito, const std::string& unidad,
                              const std::string& cantidad, const std::string& lote = "NULL",
                              const std::string& serie = "NULL", const std::string& posicion = "NULL",
                              const std::string& tc = "AJP", const std::string& id = "000100000001X") {
    return "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, IDDEPOSITO, IDUNIDADBASE, "
           "CANTIDAD, CANTIDADUD, NROLOTE, NROSERIE, IDPOSICION) VALUES ('" +
           tc + "', '" + id + "', 0, 1, '" + art(articulo) + "', '" + deposito + "', '" + unidad + "', " + cantidad +
           ", " + cantidad + ", " + lote + ", " + serie + ", " + posicion + ")\n";
}

class Base {
public:
    explicit Base(const std::string& filas = "") : db(filas) {
        testsupport::conectaGDB();
        ModGlobal::gUsaStkStockUdKg = false;
        ModGlobal::gUnidadDeMedidaBL = "CJ";
        ModGlobal::gUnidadDeMedidaM3 = "M3";
        ModGlobal::gUnidadDeMedidaKG = "KG";
    }
    ~Base() {
        ModGlobal::gUsaStkStockUdKg = false;
        LiberaGDB();
    }

    testsupport::EmbeddedDb db;
    ui::ScriptedAnswerer op;
};

}  // namespace saldostest
