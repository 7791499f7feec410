#pragma once
// Payment accounts of every class, a bank with two cheque books, a cheque in
// portfolio and an issued one, card instalment plans and a dollar rate, on
// the totals dialog's fixture; and a loaded sale dialog whose payment grid
// is empty and whose editor is closed.
#include <string>

#include "totals/dialogo_fixture.h"

namespace mediostest {

using namespace totaltest;

inline std::string cuenta(const char* codigo, const char* desc, const char* corto, const char* medio,
                          const char* vista, const char* moneda = "NULL", const char* noPide = "NULL") {
    return std::string("INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista, Moneda, "
                       "NoPideDatosTarjeta) VALUES ('") +
           codigo + "', '" + desc + "', '" + corto + "', '" + medio + "', '" + vista + "', " + moneda + ", " +
           noPide + ")\n";
}

inline std::string ajustesMedios() {
    return ajustesDialogo() + cuenta("2110", "Ret IVA", "RI", "ri ", "") +
           cuenta("1130", "Tarjeta", "TJ", "TJ", "", "'1'", "0") + cuenta("1131", "Tarjeta Dos", "TJ2", "TJ", "", "'1'", "1") +
           cuenta("1140", "Valores", "CH", "CH", "") + cuenta("107", "Banco Siete", "BC", "CH", "BC") +
           cuenta("1150", "Dolares", "US", "EF", "", "'2'") + cuenta("1160", "Sin medio", "XX", "", "") +
           "INSERT INTO V_TA_BANCOS (IdBanco, Descripcion) VALUES ('   7', 'Banco Siete')\n"
           "INSERT INTO TA_CHEQUERAS (IdBanco, Serie, Numero_Desde, Numero_Hasta, CuentaBanco, CuentaBancoDiferido, "
           "Habilitada) VALUES ('   7', 'A', 100, 199, '107', '207', 1)\n"
           "INSERT INTO TA_CHEQUERAS (IdBanco, Serie, Numero_Desde, Numero_Hasta, CuentaBanco, CuentaBancoDiferido, "
           "Habilitada) VALUES ('   7', 'B', 500, 599, '107', '207', 1)\n"
           "INSERT INTO TA_CHEQUERAS (IdBanco, Serie, Numero_Desde, Numero_Hasta, CuentaBanco, CuentaBancoDiferido, "
           "Habilitada) VALUES ('   7', 'Z', 900, 999, '107', '207', 0)\n"
           "INSERT INTO MV_CHEQUES (IdBanco, NroComprobanteBancario, Importe, Vencimiento, Clearing, Cuenta, "
           "CuentaOrigen, ChPropio, Estado) VALUES ('   7', 'A-150', 1000, '20261230', 48, '1140', NULL, 0, 'C')\n"
           "INSERT INTO MV_CHEQUES (IdBanco, NroComprobanteBancario, Importe, Vencimiento, Clearing, Cuenta, "
           "CuentaOrigen, ChPropio, Estado) VALUES ('   7', 'A-120', 300, '20261230', 48, '207', NULL, 1, 'F')\n"
           "INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, RECARGO) VALUES ('1130', 1, 0)\n"
           "INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, RECARGO) VALUES ('1130', 3, 10)\n"
           "INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, RECARGO) VALUES ('1130', 6, 15)\n"
           "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('1', 'PESOS')\n"
           "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('2', 'DOLARES')\n"
           "INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2) VALUES ('20200101', 1, 900)\n";
}

class Medios : public Dialogo {
public:
    Medios() : Dialogo(ajustesMedios()) {}
};

// A loaded sale (or purchase) dialog with an empty payment grid.
struct Grilla {
    FrmMvVentasTotales f;
    ui::MSFlexGrid& g = f.MSFlexGrid2;
    explicit Grilla(bool proveedores = false) {
        Dialogo::venta(f);
        f.pEsProveedores = proveedores;
        ui::Load(f);
        f.MSFlexGrid2_GotFocus();
        f.BlanqueaFila(g, 1);
        g.setRows(2);
        g.setRow(1);
        g.setCol(0);
    }
    void fila(int32_t r, std::initializer_list<std::pair<const int, std::string>> celdas) {
        if (g.Rows() <= r) g.setRows(r + 1);
        for (const auto& [c, t] : celdas) g.setTextMatrix(r, c, t);
    }
    // Types the text into the editor bound to the cell and checks it as the
    // leave key would; true when it was accepted.
    bool valida(int32_t r, int32_t c, const std::string& texto) {
        g.setRow(r);
        g.setCol(c);
        f.TextPropiedades(f.txtEdit2, c);
        f.txtEdit2.setText(texto);
        f.CampoValida(f.txtEdit2);
        return !f.ErrorCampo();
    }
};

}  // namespace mediostest
