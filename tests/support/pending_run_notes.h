#pragma once
// A large run for the save's reliability test and benchmark: pending delivery
// notes of one zone on the demo day, each with lines of the demo's stocked
// articles and a reservation per line, and the dispatcher assembling a new
// run of that zone on the run form, and declining the print options after
// the save.
#include <cstdio>
#include <string>

#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/FrmImpresion.h"
#include "runform/frmReparto.h"

namespace testsupport {

struct NotasPendientes {
    int cuantas;
    int lineas;
    std::string sucursal;  // four digits, the notes' point of sale
    std::string zona;

    // The id of note n: point of sale, eight-digit number, letter R.
    std::string id(int n) const {
        char b[16];
        std::snprintf(b, sizeof b, "%s%08dR", sucursal.c_str(), n);
        return b;
    }

    // The lines of a note whose article (the flour, 2010) is packed in a
    // carton: each brings one inputs row when the note's stock is issued.
    int lineasConInsumo() const {
        int r = 0;
        for (int l = 1; l <= lineas; ++l) r += l % 3 == 2 ? 1 : 0;
        return r;
    }

    // The lines of a note's stock entry: the motive's line and one line for
    // the account its articles share.
    static int lineasAsiento() { return 2; }

    // The INSERT statements, each followed by `separador`.
    std::string inserts(const std::string& separador) const {
        const std::string hoy = vbrt::format(vbrt::today(), "dd/mm/yy");
        const char* articulos[] = {"1001", "1010", "2010"};
        std::string r;
        for (int i = 1; i <= cuantas; ++i) {
            r += "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, "
                 "NOMBRE, DOMICILIO, LOCALIDAD, CODIGOPOSTAL, CONDICIONIVA, IDVENDEDOR, IDCOND_CPRA_VTA, IDDEPOSITO, "
                 "UNEGOCIO, IDPALM, IDREPARTO, FECHAESTINICIO, KG, BL, M3, IMPORTE, IMPORTE_S_IVA, ALICIVA, "
                 "IMPORTEIVA, MONEDA, COTIZACION, ANULADA, USUARIO) VALUES ('RM', '" +
                 id(i) + "', 0, '" + sucursal + "', '" + id(i).substr(4, 8) + "', 'R', '" + hoy +
                 "', '000101', 'CLIENTE " + std::to_string(i) +
                 "', 'Calle 1', 'Centro', '5000', 1, '   1', '   2', '   1', '   1', '" + zona + "', -1, '" + hoy +
                 "', 10.5, " + std::to_string(lineas) +
                 ", 0.1, 1000.0, 826.45, 21.0, 173.55, '1', 1.0, 0, 'VENTAS')" + separador;
            for (int l = 1; l <= lineas; ++l) {
                const std::string art = std::string(21, ' ') + articulos[l % 3];
                r += "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, SECUENCIA, IDARTICULO, "
                     "DESCRIPCION, CANTIDAD, IDUNIDAD, IDUNIDADBASE, EQUIV_UDBASE, CANTIDADUD, PRESENTACION, "
                     "IDDEPOSITO, IDLISTA, PRECIO_LISTA, PRECIO, IMPORTE, IMPORTE_S_IVA, ALICIVA, COSTO, "
                     "CANTIDADAPLICADA, CANTIDADPREPARADA, KG, M3, BL) VALUES ('RM', '" +
                     id(i) + "', 0, '000101', " + std::to_string(l) + ", '" + art + "', 'ARTICULO " +
                     std::to_string(l) +
                     "', 1.0, '  CJ', '  CJ', 1.0, 1.0, '1', '   1', '   1', 100.0, 100.0, 121.0, 100.0, 21.0, 50.0, "
                     "0.0, 0.0, 1.05, 0.01, 1.0)" + separador;
                r += "INSERT INTO V_MV_RESERVAS (TC, IdComprobante, IdComplemento, IdArticulo, IdDeposito, "
                     "Cantidad) VALUES ('RM', '" + id(i) + "', 0, '" + art + "', '   1', 1)" + separador;
            }
        }
        return r;
    }
};

// A new run under the proposed number, the demo's vehicle AE321JK and driver
// 1, the zone's pending vouchers loaded and ticked, as the dispatcher does it.
inline void armaRepartoDeZona(frmReparto& f, const std::string& zona) {
    auto valida = [&](const std::string& campo, const std::string& texto) {
        f.Campo(campo).setText(texto);
        f.CampoValida(f.Campo(campo));
    };
    valida("NUMERO", f.Campo("NUMERO").Text());
    valida("VEHICULO", "AE321JK");
    valida("CHOFER", "1");
    f.SSTab1.setTab(0);
    f.Campo("Zona_Desde").setText(zona);
    f.CargarCPTE();
}

// The print options that follow a save: the operator declines them.
inline void declinaImpresion(ui::ScriptedAnswerer& op) {
    op.modal([](ui::Form& form) {
        auto& d = dynamic_cast<FrmImpresion&>(form);
        d.Aceptar = false;
        d.Hide();
    });
}

// The run numbering's counter and its used-number rows, which a save moves
// together (one each per run saved).
inline constexpr const char* kContadorViajes = "SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'";
inline constexpr const char* kNumerosUsadosViajes = "SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = '  VJ'";

// The first column of the first row a query gives, "<none>" when it gives none.
template <class Base>
std::string primerValor(Base& db, const std::string& sql) {
    const auto f = db.rows(sql);
    return f.empty() || f[0].empty() ? std::string("<none>") : f[0][0];
}

}  // namespace testsupport
