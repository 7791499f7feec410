#pragma once
// A fresh business database opened on gDB(), as start-up opens it, with the
// operator's answers scripted, and the vouchers the voucher picker and the
// voucher relations are tried on.
#include <string>
#include <string_view>
#include <vector>

#include "data/DB_Dll.h"
#include "lots/FrmConsComprobantes.h"
#include "platform/ui/scripted_answerer.h"
#include "startup/ModGlobal.h"
#include "support/db_fixture.h"
#include "support/gdb_connection.h"

namespace lotstest {

using Filas = std::vector<std::vector<std::string>>;

// A sales voucher header; `extra` names more columns and `valores` their SQL values.
inline std::string venta(const std::string& tc, const std::string& id, int comp, const std::string& nombre,
                         const std::string& fecha, const std::string& importe, const std::string& extra = "",
                         const std::string& valores = "", const std::string& cuenta = "000101") {
    return "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, FECHA, "
           "IMPORTE" + (extra.empty() ? "" : ", " + extra) + ") VALUES ('" + tc + "', '" + id + "', " +
           std::to_string(comp) + ", '" + id.substr(0, 4) + "', '" + id.substr(4, 8) + "', '" + id.substr(12) +
           "', '" + cuenta + "', " + nombre + ", '" + fecha + "', " + importe +
           (valores.empty() ? "" : ", " + valores) + ")\n";
}

// A purchase voucher header.
inline std::string compra(const std::string& tc, const std::string& id, const std::string& cuenta,
                          const std::string& nombre, const std::string& fecha, const std::string& importe,
                          const std::string& extra = "", const std::string& valores = "") {
    return "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, FECHA, "
           "IMPORTE" + (extra.empty() ? "" : ", " + extra) + ") VALUES ('" + tc + "', '" + id + "', 0, '" +
           id.substr(0, 4) + "', '" + id.substr(4, 8) + "', '" + id.substr(12) + "', '" + cuenta + "', '" + nombre +
           "', '" + fecha + "', " + importe + (valores.empty() ? "" : ", " + valores) + ")\n";
}

// An article line with `pendiente` units still to deliver.
inline std::string linea(const char* tabla, const std::string& tc, const std::string& id, int pendiente,
                         const std::string& cuenta = "000101") {
    return std::string("INSERT INTO ") + tabla + " (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, CANTIDAD, "
           "CANTIDADAPLICADA" + (std::string(tabla) == "C_MV_CPTEINSUMOS" ? ", CUENTA" : "") + ") VALUES ('" + tc +
           "', '" + id + "', 0, 'A100', 5, " + std::to_string(5 - pendiente) +
           (std::string(tabla) == "C_MV_CPTEINSUMOS" ? ", '" + cuenta + "'" : "") + ")\n";
}

// The vouchers of the picker's tests. Numbers are 13 characters: point of
// sale, number, letter.
inline std::string comprobantes() {
    std::string s;
    // Delivery notes: one pending (approved), one pending annulled-free with
    // a quote in its name, one finished, one blocked.
    s += venta("RM", "000100000001A", 0, "'ACME SA'", "05/03/2026", "100", "OBSERVACIONES, ID, APROBADO",
               "'obs uno', 11, 1");
    s += venta("RM", "000200000003A", 0, "'O''HARA 50%'", "04/03/2026", "75.5", "OBSERVACIONES, ID", "'', 13");
    s += venta("RM", "000100000002A", 0, "'BETA SRL'", "06/03/2026", "250", "ID, FINALIZADA", "12, 1");
    s += venta("RM", "000100000004A", 0, "'GAMMA'", "07/03/2026", "20", "ID, BLOQUEADA, ANULADA", "14, 1, 1");
    s += linea("V_MV_CPTEINSUMOS", "RM", "000100000001A", 3);
    s += linea("V_MV_CPTEINSUMOS", "RM", "000200000003A", 1);
    s += linea("V_MV_CPTEINSUMOS", "RM", "000100000002A", 0);
    // Order notes: prepared, not prepared, finished.
    s += venta("NP", "000100000010A", 0, "'ACME SA'", "08/03/2026", "300",
               "FechaPreparacion, IDPALM, OBSERVACIONES, ID", "'09/03/2026', 'Z1', 'urgente', 21");
    s += venta("NP", "000100000011A", 0, "'BETA SRL'", "08/03/2026", "310", "ID", "22");
    s += venta("NP", "000100000012A", 0, "'GAMMA'", "08/03/2026", "320", "ID, FINALIZADA, FechaPreparacion",
               "23, 1, '09/03/2026'");
    // Invoices, two complements of one.
    s += venta("FC", "000100000100A", 0, "'ACME SA'", "10/03/2026", "1000", "ID", "31");
    s += venta("FC", "000100000100A", 1, "'ACME SA'", "10/03/2026", "500", "ID", "32");
    // Work orders: open, finished.
    s += venta("OT", "000100000200A", 0, "'TALLER'", "11/03/2026", "80", "ID", "41");
    s += venta("OT", "000100000201A", 0, "'TALLER'", "11/03/2026", "90", "ID, FINALIZADA", "42, 1");
    // Budgets: approved, not approved.
    s += venta("PR", "000100000300A", 0, "'ACME SA'", "12/03/2026", "60", "APROBADO, COMENTARIOS, ID",
               "1, 'presupuesto uno', 51");
    s += venta("PR", "000100000301A", 0, "'BETA SRL'", "12/03/2026", "70", "ID", "52");
    s += venta("FP", "000100000400A", 0, "'ACME SA'", "13/03/2026", "15", "ID", "61");
    // Purchase orders: approved with a receipt, approved under guarantee,
    // approved and annulled, not approved.
    s += compra("OC", "000100000500A", "P1", "PROV UNO", "14/03/2026", "1000", "APROBADO, COMENTARIOS", "1, 'oc uno'");
    s += compra("OC", "000100000501A", "P1", "PROV UNO", "15/03/2026", "2000", "APROBADO, Garantia", "1, 1");
    s += compra("OC", "000100000502A", "P2", "PROV DOS", "16/03/2026", "3000", "APROBADO", "1");
    s += compra("OC", "000100000503A", "P2", "PROV DOS", "17/03/2026", "4000");
    s += "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Tc_Origen, IdComprobante_Origen) "
         "VALUES ('IR', '000100000900R', 'A100', 'OC', '000100000500A')\n";
    s += compra("FCC", "000100000600A", "P1", "PROV UNO", "18/03/2026", "123.45");
    s += compra("RMC", "000100000700A", "P2", "PROV DOS", "19/03/2026", "5", "ID", "71");
    s += linea("C_MV_CPTEINSUMOS", "RMC", "000100000700A", 2, "P2");
    s += "INSERT INTO MA_PROVEEDORES (Codigo, Razon_Social) VALUES ('P1', 'PROVEEDOR UNO SA')\n";
    // Accounting entries of a supplier's credit note: two lines.
    s += "INSERT INTO MV_ASIENTOS (Cuenta, Secuencia, Detalle, TC, SUCURSAL, NUMERO, LETRA, Importe, Fecha) "
         "VALUES ('P1', 1, 'nota de credito', 'NCPE', '0001', '00000050', 'A', 30, '20/03/2026')\n";
    s += "INSERT INTO MV_ASIENTOS (Cuenta, Secuencia, Detalle, TC, SUCURSAL, NUMERO, LETRA, Importe, Fecha) "
         "VALUES ('P1', 2, 'contrapartida', 'NCPE', '0001', '00000050', 'A', -30, '20/03/2026')\n";
    // Vouchers sent to third parties.
    s += "INSERT INTO V_MV_CPTETERCEROS (ID, Fecha, IdComprobante, IdComplemento, FECHAENVIADO, FECHARECIBIDO) "
         "VALUES (8, '21/03/2026', '000100000100A', 0, '22/03/2026', NULL)\n";
    s += "INSERT INTO V_MV_CPTETERCEROS (ID, Fecha, IdComprobante, IdComplemento, FECHAENVIADO, FECHARECIBIDO) "
         "VALUES (7, '21/03/2026', '000100000001A', 0, '22/03/2026', '23/03/2026')\n";
    return s;
}

// Vouchers made from the invoice 000100000100A and the delivery note
// 000100000001A. The suite writes TCORIGEN fitted or unpadded.
inline std::string derivados() {
    std::string s;
    s += venta("NC", "000100000800A", 0, "'ACME SA'", "20/03/2026", "40",
               "TCORIGEN, COMPROBANTEORIGEN, COMPLEMENTOORIGEN", "'  FC', '000100000100A', 0");
    s += venta("NC", "000100000801A", 0, "'ACME SA'", "20/03/2026", "10",
               "TCORIGEN, COMPROBANTEORIGEN, COMPLEMENTOORIGEN", "'FC', '000100000100A', 1");
    s += venta("NC", "000100000802A", 0, "'ACME SA'", "20/03/2026", "NULL",
               "TCORIGEN, COMPROBANTEORIGEN, COMPLEMENTOORIGEN", "'FC', '000100000100A', 0");
    s += venta("FC", "000100000803A", 0, "'ACME SA'", "20/03/2026", "99",
               "TCORIGEN, COMPROBANTEORIGEN, COMPLEMENTOORIGEN, ANULADA", "'RM', '000100000001A', 0, 1");
    return s;
}

class Base {
public:
    explicit Base(std::string_view filas = {})
        : db(testsupport::EmbeddedDb::Contents::Schema,
             std::string("INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', 1)\n") + std::string(filas)) {
        testsupport::conectaGDB();
    }
    ~Base() {
        LiberaFrmConsComprobantes();
        LiberaGDB();
        LiberaGDBEstadisticas();
    }

    testsupport::EmbeddedDb db;
    ui::ScriptedAnswerer op;
};

}  // namespace lotstest
