#pragma once
// A fresh business database opened on gDB(), as start-up opens it, with the
// operator's answers scripted, and helpers that write maintenance plans and
// read back the occurrences a regeneration wrote.
#include <string>
#include <string_view>
#include <vector>

#include "calendar/Form1.h"
#include "data/DB_Dll.h"
#include "platform/ui/scripted_answerer.h"
#include "startup/ModGlobal.h"
#include "support/db_fixture.h"
#include "support/gdb_connection.h"

namespace caltest {

using Filas = std::vector<std::vector<std::string>>;

// A work order in the voucher header.
inline std::string ordenDeTrabajo(const std::string& numero, const std::string& cuenta = "000101") {
    return "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, CUENTA, IDREPARTO) "
           "VALUES ('OT', '" + numero + "', 0, '" + numero.substr(0, 4) + "', '" + numero.substr(4, 8) + "', '" +
           numero.substr(12) + "', '" + cuenta + "', 0)\n";
}

// A plan's principal row; `cada` and `repeticiones` are SQL texts ("NULL" allowed).
inline std::string plan(const std::string& numero, const std::string& inicio, const std::string& frecuencia,
                        const std::string& cada, const std::string& repeticiones,
                        const std::string& cuenta = "000101", const std::string& principal = "1") {
    return "INSERT INTO V_MV_CRONOGRAMA (IdComprobante, Principal, Fecha_Inicio, Frecuencia, Cada, Repeticiones, "
           "Cuenta) VALUES ('" + numero + "', " + principal + ", " + inicio + ", " + frecuencia + ", " + cada + ", " +
           repeticiones + ", '" + cuenta + "')\n";
}

// An occurrence row as a regeneration (or a later voucher) leaves it.
inline std::string ocurrencia(const std::string& origen, int numero, const std::string& fecha,
                              const std::string& idComprobante = "0", const std::string& frecuencia = "M",
                              int cada = 1, int repeticiones = 3) {
    return "INSERT INTO V_MV_CRONOGRAMA (IdComprobante, IdComprobanteOrigen, Total_Repeticiones, Fecha_Inicio, "
           "Frecuencia, Cada, Repeticiones, Cuenta, CodigoMant) VALUES ('" + idComprobante + "', '" + origen + "', " +
           std::to_string(numero) + ", '" + fecha + "', '" + frecuencia + "', " + std::to_string(cada) + ", " +
           std::to_string(repeticiones) + ", '000101', '')\n";
}

class Base {
public:
    explicit Base(std::string_view filas = {},
                  testsupport::EmbeddedDb::Contents contenido = testsupport::EmbeddedDb::Contents::Schema)
        : db(contenido, std::string("INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', 1)\n") +
                            std::string(filas)) {
        testsupport::conectaGDB();
    }
    ~Base() {
        LiberaForm1();
        LiberaGDB();
        LiberaGDBEstadisticas();
    }

    // The occurrences of a plan by number: number, date, IdComprobante.
    Filas ocurrencias(const std::string& origen) {
        return db.rows("SELECT Total_Repeticiones, Fecha_Inicio, IdComprobante FROM V_MV_CRONOGRAMA "
                       "WHERE IdComprobanteOrigen = '" + origen + "' ORDER BY Total_Repeticiones");
    }
    int cuenta(const std::string& sql) { return std::stoi(db.rows(sql).at(0).at(0)); }

    testsupport::EmbeddedDb db;
    ui::ScriptedAnswerer op;
};

}  // namespace caltest
