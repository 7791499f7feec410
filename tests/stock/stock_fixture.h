#pragma once
// A fresh business database with the voucher types, articles and settings the
// stock posting reads, an article grid laid out as the loader fills it, and
// helpers to run a posting's batch and read back the rows it wrote.
#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_script.h"
#include "startup/ModGlobal_startup.h"
#include "vouchergrids/grids_fixture.h"

namespace stocktest {

const std::string Y = "\xC3\xBF";  // U+00FF, the lot/serial pair mark

inline std::string tipo(const std::string& codigo4, const std::string& sistema, const std::string& es,
                        const std::string& signo = "NULL") {
    return "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES, Signo) VALUES ('" + codigo4 + "', 1, '" + sistema +
           "', " + es + ", " + signo + ")\n";
}

inline std::string articulo(const std::string& codigo, const std::string& costo, const std::string& cuentaProv = "NULL") {
    return "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, Costo, CUENTAPROVEEDOR) VALUES ('" +
           std::string(25 - codigo.size(), ' ') + codigo + "', 'Articulo " + codigo + "', " + costo + ", " +
           cuentaProv + ")\n";
}

inline std::string filas() {
    return gridtest::clave("PIVA", "21") + gridtest::clave("LenDescripcion", "100") +
           gridtest::clave("DepositoDefault", "1") + gridtest::clave("MotivoStockDefault", "1") +
           tipo("  RM", "VENTAS", "'S'") + tipo("  FC", "VENTAS", "'S'") + tipo("  NC", "VENTAS", "'E'") +
           tipo("  TR", "STOCK", "NULL") + tipo("  OP", "STOCK", "NULL") + tipo(" FCC", "COMPRAS", "'E'") +
           articulo("A1", "100", "'2110101'") + articulo("A2", "50") + articulo("A3", "70") + articulo("A5", "10");
}

// Sets cells of a grid line: {column, text}.
inline void linea(ui::MSFlexGrid& g, int32_t fila, std::initializer_list<std::pair<int, std::string>> celdas) {
    if (g.Rows() <= fila) g.setRows(fila + 1);
    for (const auto& [c, v] : celdas) g.setTextMatrix(fila, c, v);
}

// A line as the loader leaves it: article, description, unit CJ, quantity,
// factor 1, base unit CJ, price, cost, flags "0".
inline void lineaArticulo(ui::MSFlexGrid& g, int32_t fila, const std::string& art, const std::string& cantidad) {
    linea(g, fila, {{0, art}, {1, "Articulo " + art}, {5, "CJ"}, {7, cantidad}, {8, "1"}, {41, "CJ"},
                    {14, "12.5"}, {17, "10.33"}, {38, "100"}, {16, "0"}, {19, "0"}, {20, "0"}, {46, "0"},
                    {61, "0"}, {76, "0"}, {88, "0"}});
}

class Base : public gridtest::Base {
public:
    explicit Base(const std::string& mas = "") : gridtest::Base(filas() + mas) {
        ModGlobal::gUNegocio = "   1";
        ModGlobal::gCaja = "1";
        g.setCols(97);
        g.setRows(1);
    }
    ui::MSFlexGrid g{nullptr, "MSFlexGrid2"};

    // The arguments the run save gives.
    static ArgumentosStock deLaCorrida(const std::string& viaje = "000100000001X") {
        ArgumentosStock a;
        a.IdDeposito = "1";
        a.IdMotivoStock = "1";
        a.TcOrigen = "VJ";
        a.ComprobanteOrigen = viaje;
        a.Cuenta = "C0001";
        a.GeneraSentenciaSQL = true;
        a.IdVendedor = "1";
        return a;
    }

    // Runs a batch as the save runs it: one transaction.
    bool corre(const std::string& lote) {
        ModGlobal::ScriptSQL s;
        s.redim(0, 0);
        s[0] = lote;
        bool error = false;
        int32_t nro = 0;
        std::string ejecutado, mensaje;
        ModGlobal::GActualizarDatoScript(s, error, nro, false, false, ejecutado, mensaje, true);
        return !error;
    }

    // Rows of V_MV_STOCK in the order written, as texts; decimals with "."
    // whatever the locale.
    std::vector<std::vector<std::string>> stock(const std::string& columnas, const std::string& donde = "1=1") {
        auto filas = db.rows("SELECT " + columnas + " FROM V_MV_STOCK WHERE " + donde + " ORDER BY ID");
        for (auto& f : filas)
            for (auto& v : f)
                if (!v.empty() && (std::isdigit((unsigned char)v.back()) != 0) && v.find(',') != std::string::npos &&
                    v.find_first_not_of("-0123456789,") == std::string::npos)
                    v[v.find(',')] = '.';
        return filas;
    }
};

// The statements of a batch, split at its carriage returns.
inline std::vector<std::string> sentencias(const std::string& lote) {
    std::vector<std::string> v;
    size_t inicio = 0;
    for (;;) {
        const auto p = lote.find('\r', inicio);
        v.push_back(lote.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio));
        if (p == std::string::npos) break;
        inicio = p + 1;
    }
    return v;
}

inline std::string f25(const std::string& s) { return std::string(25 - s.size(), ' ') + s; }

}  // namespace stocktest
