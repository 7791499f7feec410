#pragma once
// The stock the lot pickers are tried on: lots L1 (5) and L2 (3) of the lot
// article A100 in depot "   1"; serials X1 and X2 of the serial article
// S200; and article P300 laid out over positions A, B and C of the depot with
// 5 more held without a position. The pickers are released after each test.
#include <string>

#include "lots/FrmCargaLotesySeries.h"
#include "lots/FrmLoteyPosicion.h"
#include "lots_fixture.h"

namespace pickerstest {

// A stock movement of `cantidad`; NULL-able texts go as written ("NULL" or quoted).
inline std::string stock(const std::string& articulo, const std::string& lote, const std::string& serie,
                         const std::string& posicion, const std::string& cantidad,
                         const std::string& deposito = "   1") {
    std::string art(25 - articulo.size(), ' ');
    art += articulo;
    const auto dobla = [](std::string t) {
        for (size_t p = t.find('\''); p != std::string::npos; p = t.find('\'', p + 2)) t.insert(p, 1, '\'');
        return t;
    };
    return "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, IdDeposito, NroLote, NroSerie, IdPosicion, "
           "Cantidad, IdUnidadBase) VALUES ('IR', '000100000001R', '" + dobla(art) + "', '" + dobla(deposito) + "', " + lote +
           ", " + serie + ", " + posicion + ", " + cantidad + ", '  UN')\n";
}

inline std::string posicion(const std::string& id, int orden) {
    return "INSERT INTO MA_POSICIONES (IDPOSICION, DESCRIPCION, IDDEPOSITO, ORDENINGRESO) VALUES ('" + id +
           "', 'estante', '   1', " + std::to_string(orden) + ")\n";
}

inline std::string existencias() {
    std::string s;
    s += stock("A100", "'L2'", "NULL", "NULL", "3");
    s += stock("A100", "'L1'", "NULL", "NULL", "5");
    s += stock("A100", "'L9'", "NULL", "NULL", "4", "   2");  // another depot
    s += stock("S200", "NULL", "'X1'", "NULL", "1");
    s += stock("S200", "NULL", "'X2'", "NULL", "1");
    s += posicion("A", 1);
    s += posicion("B", 2);
    s += posicion("C", 3);
    s += stock("P300", "'L1'", "NULL", "'A'", "4");
    s += stock("P300", "'L1'", "NULL", "'B'", "3");
    s += stock("P300", "'L2'", "NULL", "'C'", "8");
    s += stock("P300", "NULL", "NULL", "NULL", "5");
    s += "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DepositoDefault', '   1')\n";
    return s;
}

// The pickers' fixture: the voucher picker's base with the stock above.
class Base : public lotstest::Base {
public:
    explicit Base(const std::string& mas = {}) : lotstest::Base(existencias() + mas) {}
    ~Base() {
        LiberaFrmCargaLotesySeries();
        LiberaFrmLoteyPosicion();
    }
};

// The grid's cells from row 1, columns [desde, hasta].
inline lotstest::Filas filas(ui::MSFlexGrid& g, int desde, int hasta) {
    lotstest::Filas r;
    for (int f = 1; f < g.Rows(); ++f) {
        std::vector<std::string> fila;
        for (int c = desde; c <= hasta; ++c) fila.push_back(g.TextMatrix(f, c));
        r.push_back(fila);
    }
    return r;
}

// The operator types a text over the current cell: the first character opens
// the editor, the rest go into it.
template <class Form>
void teclea(Form& f, const std::string& texto) {
    int k = static_cast<unsigned char>(texto.at(0));
    f.MSFlexGrid1_KeyPress(k);
    if (texto.size() > 1) f.TxtEdit.setText(texto);
}

template <class Form>
void tecla(Form& f, int codigo) {
    f.TxtEdit_KeyDown(codigo, 0);
}

}  // namespace pickerstest
