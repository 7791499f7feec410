#pragma once
// Saved runs whose vouchers carry what the run's save issued, written as the
// save writes it: stock rows marked with the run (Tc_Origen 'VJ',
// IdComprobante_Origen the run), the inputs rows ("PE", origin the voucher)
// and the stock entry lines marked TC_ORIGEN '  VJ' / CPTE_ORIGEN the run.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <QTest>

#include "lookup/Lib_FrmCons3.h"
#include "platform/db/ado_constants.h"
#include "platform/db/sqlite_functions.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "runs/run_operator.h"
#include "support/run_totals.h"

namespace runformtest {

struct CpteCorrida {
    std::string tc, id;
    bool emitido = true;   // the run's save issued its stock
    bool previo = false;   // it had stock rows before joining the run
};

// A run 0001-0000<nro>-X holding the vouchers (zone PRUEBA, delivery date 01/03/26),
// each of 10 kg, 1 package and 1 m3, the run's totals their sums.
inline std::string corridaConStock(const std::string& nro, const std::vector<CpteCorrida>& cptes,
                                   const std::string& emisora = {}) {
    const std::string viaje = "0001" + nro + "X";
    const std::string origen = emisora.empty() ? viaje : emisora;
    const std::string n = std::to_string(cptes.size());
    std::string s = "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, fecha, vehiculo, chofer, "
                    "Nombre_chofer, Observaciones, Total_kilos, Total_bultos, Total_m3) VALUES ('VJ', '" + viaje +
                    "', '0001', '" + nro + "', 'X', '01/03/26', 'AD789GH', '   4', 'PEREYRA', 'PRUEBA', " + n +
                    "0, " + n + ", " + n + ")\n";
    for (const auto& c : cptes) {
        const std::string tc4 = std::string(4 - c.tc.size(), ' ') + c.tc;
        const std::string suc = c.id.substr(0, 4), num = c.id.substr(4, 8), let = c.id.substr(12);
        s += "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, BL, M3, "
             "IMPORTE, ANULADA, FECHAENTREGA) VALUES ('" + c.tc + "', '" + c.id +
             "', 0, 'T001', 'CLIENTE', 'PRUEBA', -2, 10, 1, 1, 100, 0, '01/03/26')\n";
        s += "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, "
             "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES "
             "('T001', 'VJ', '0001', '" + nro + "', 'X', '" + c.tc + "', '" + suc + "', '" + num + "', '" + let +
             "', 100, '" + viaje + "', '" + c.id + "', '0')\n";
        if (c.emitido) {
            s += "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, IdArticulo, Cantidad, Tc_Origen, "
                 "IdComprobante_Origen) VALUES ('" + c.tc + "', '" + c.id + "', 0, 'A1', -3, 'VJ', '" + origen + "')\n";
            s += "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, IdArticulo, Cantidad, Tc_Origen, "
                 "IdComprobante_Origen) VALUES ('PE', '00019" + num.substr(1) + "P', 0, 'I1', -1, '" + c.tc +
                 "', '" + c.id + "')\n";
            s += "INSERT INTO MV_ASIENTOS (Cuenta, TC, SUCURSAL, NUMERO, LETRA, Importe, TC_ORIGEN, CPTE_ORIGEN) "
                 "VALUES ('1.1', '" + tc4 + "', '" + suc + "', '" + num + "', '" + let + "', 30, '  VJ', '" + origen +
                 "')\n";
        }
        if (c.previo) {
            s += "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, IdArticulo, Cantidad) VALUES ('" + c.tc +
                 "', '" + c.id + "', 0, 'A9', -5)\n";
            s += "INSERT INTO MV_ASIENTOS (Cuenta, TC, SUCURSAL, NUMERO, LETRA, Importe) VALUES ('1.1', '" + tc4 +
                 "', '" + suc + "', '" + num + "', '" + let + "', 50)\n";
        }
    }
    return s + "INSERT INTO MA_CUENTASADIC (Codigo, Zona) SELECT 'T001', 'PRUEBA' WHERE NOT EXISTS "
               "(SELECT 1 FROM MA_CUENTASADIC WHERE Codigo = 'T001')\n";
}

class CambiosReparto : public OperadorReparto {
protected:
    // What the database holds of one voucher: state, delivery date, links,
    // stock rows (marked, unmarked), inputs rows, entry lines (marked, other).
    std::string estado(const std::string& tc, const std::string& id) {
        const std::string c = " WHERE TC = '" + tc + "' AND IdComprobante = '" + id + "'";
        return valor("SELECT IDREPARTO FROM V_MV_CPTE" + c) + " links=" +
               valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '" + id + "'") +
               " vj=" + valor("SELECT COUNT(*) FROM V_MV_STOCK" + c + " AND Tc_Origen = 'VJ'") +
               " otras=" + valor("SELECT COUNT(*) FROM V_MV_STOCK" + c + " AND Tc_Origen IS NULL") +
               " pe=" + valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante_Origen = '" + id +
                              "'") +
               " asvj=" + valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO = '" + id.substr(4, 8) +
                                "' AND TC_ORIGEN = '  VJ'") +
               " as=" + valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO = '" + id.substr(4, 8) +
                              "' AND TC_ORIGEN IS NULL");
    }
    // A whole table as it stands: every row, every column but those named
    // (upper case), each row "COLUMN=value|...", in sorted order.
    std::vector<std::string> foto(const std::string& tabla, const std::vector<std::string>& sinColumnas = {}) {
        std::vector<std::string> r;
        ado::RecordsetPtr rs = db->connection()->Execute("SELECT * FROM " + tabla);
        while (rs && rs->State() == ado::adStateOpen && !rs->Eof()) {
            std::string fila;
            for (ado::Field& campo : rs->Fields()) {
                const std::string nombre = vbrt::ucase(campo.Name());
                bool fuera = false;
                for (const auto& c : sinColumnas) fuera = fuera || nombre == c;
                if (fuera) continue;
                const vbrt::Variant& v = campo.Value();
                fila += nombre + "=" + (v.isNull() ? std::string("NULL") : vbrt::cstr(v)) + "|";
            }
            r.push_back(fila);
            rs->MoveNext();
        }
        if (rs) rs->Close();
        std::sort(r.begin(), r.end());
        return r;
    }
    // "" when the run's totals are the sums of its linked vouchers' figures.
    std::string desfase(const std::string& viaje) {
        return testsupport::desfaseTotales(db->rows(testsupport::sqlTotalesDelViaje(viaje)));
    }
    std::string kilos(const std::string& viaje) {
        return testsupport::cifra(valor("SELECT Total_kilos FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'"));
    }
    std::string anulado(const std::string& viaje) {
        return valor("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'");
    }
    // The action-log rows of a voucher: kind, user, comment.
    std::vector<std::string> acciones(const std::string& id) {
        std::vector<std::string> r;
        for (auto& f : db->rows("SELECT TC, Tipo_accion, Usuario, SYSTEMUSER FROM V_MV_CPTEACCIONES WHERE "
                                "IdComprobante = '" + id + "' ORDER BY ID"))
            r.push_back(f[0] + "|" + f[1] + "|" + f[2] + "|" + f[3]);
        return r;
    }
    // Runs SQLite's own text on the database file, as another program would
    // (a trigger that makes the database refuse a change).
    void sqlDeOtroPrograma(const std::string& sql) {
        sqlite3* h = nullptr;
        const std::string archivo = vbrt::dataDir() + "/" + testsupport::EmbeddedDb::kName + ".sqlite";
        ASSERT_EQ(sqlite3_open_v2(archivo.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ado::tsql::installFunctions(h, false);  // the indexes' collation
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(h);
    }
    // The operator clicks row i (from 1) of a list, holding Ctrl or Shift or nothing.
    static void clic(ui::ListView& lv, int fila, Qt::KeyboardModifiers teclas = Qt::NoModifier) {
        QApplication::processEvents();  // the view shows the rows added
        auto* tw = qobject_cast<QTreeView*>(lv.widget());
        const QPoint p = tw->visualRect(tw->model()->index(fila - 1, 2)).center();
        QTest::mouseClick(tw->viewport(), Qt::LeftButton, teclas, p);
    }
    // Selects the rows of the first list whose id is among `ids`.
    static void selecciona(ui::ListView& lv, const std::vector<std::string>& ids) {
        for (int i = 1; i <= lv.ListItems().Count(); ++i) {
            auto& it = lv.ListItems()(i);
            bool sel = false;
            for (auto& id : ids) sel = sel || it.SubItems(2) == id;
            it.setSelected(sel);
        }
    }
};

}  // namespace runformtest
