/*
 * Builds the test database from a fixed catalogue script followed by the test's own SQL, passed to
 * gridtest::Base. Free helpers return INSERT statements as text lines: right-aligned article
 * codes, voucher headers and article lines. Loader sets the ModGlobal settings the loader reads
 * when it is constructed. carga then creates a new ClsCmnCptes, lays out the three grids for the
 * voucher type and loads the voucher with complement "0". A, T and O read cells of the article,
 * task and other-concept grids, so a test builds a Loader with all its rows, calls carga, then
 * reads cells.
 */
#pragma once
// A business database with a small catalogue and stored vouchers for the
// loader's tests: voucher types, articles (codes right-aligned to 25 as
// stored), equivalences and the settings the loader reads; each test adds the
// vouchers it needs with the helpers below (types unpadded, as stored).
#include <string>

#include "platform/runtime/locale.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "vouchergrids/ClsCmnCptes.h"
#include "vouchergrids/grids_fixture.h"

namespace loadertest {

// Pads on the left with spaces up to ancho. A code at or over that width is returned as is, never
// cut. For example, "A1" at 25 becomes 23 spaces plus "A1".
inline std::string fit(const std::string& codigo, size_t ancho) {
    return codigo.size() >= ancho ? codigo : std::string(ancho - codigo.size(), ' ') + codigo;
}
inline std::string art(const std::string& codigo) { return fit(codigo, 25); }

// Voucher codes are padded to 4 ('  RM', ' FCC') and units to 4 as well. NP has no ES value. A1
// has two equivalences from CJ: 14.2 to KG and 0.021 to M3.
inline const char* const kCatalogo = R"(
INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('PIVA', '21')
INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('CONDIVA', '1')
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES) VALUES ('  RM', 1, 'VENTAS', 'S')
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES) VALUES ('  FC', 1, 'VENTAS', 'S')
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES) VALUES ('  NC', 1, 'VENTAS', 'E')
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES ('  NP', 1, 'VENTAS')
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES) VALUES (' FCC', 1, 'compras', 'E')
INSERT INTO V_TA_TIPOARTICULO (IdTipo, Descripcion) VALUES ('   1', 'Mercaderia de reventa')
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, idTipo, codigobarra, TasaIVA, Presentacion, CuentaContable, UsaLote, UsaSerie, Perecedero, UsaTalle, PideEquivalencia, Pesable)
  VALUES ('                       A1', 'Articulo uno', '  CJ', ' 1 ', ' 779001 ', 21, 'Caja x 12', ' 4110101 ', 0, 0, 1, NULL, NULL, 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, idTipo, TasaIVA, UsaLote) VALUES ('                       A2', 'Con lote', '  CJ', '   1', 0, 1)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, idTipo, TasaIVA, UsaSerie) VALUES ('                       A3', 'Con serie', '  UN', '   1', 10.5, 1)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, idTipo, TasaIVA, Pesable) VALUES ('                       A5', 'Pesable', '  KG', '   1', NULL, 1)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, idTipo, TasaIVA, PideMedidas) VALUES ('                       A6', 'Tabla', '  ML', '   1', 21, 1)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, idTipo, TasaIVA, PideMedidas) VALUES ('                       A7', 'Clavo', '  UN', '   1', 21, 0)
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('                       A1', '  CJ', '  KG', 14.2)
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('                       A1', '  CJ', '  M3', 0.021)
)";

// A stored voucher header of the sales (V_) or purchase (C_) tables.
inline std::string cabecera(const std::string& tc, const std::string& id, int reparto = -1,
                            const std::string& extra_cols = "", const std::string& extra_vals = "",
                            const char* prefijo = "V_") {
    // Every header has complement 0, account C001 and condition 1, with reparto -1 unless given.
    // extra_cols and extra_vals must start with a comma. The prefix "C_" writes to the purchase
    // tables.
    return std::string("INSERT INTO ") + prefijo + "MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, CONDICIONIVA, IDREPARTO" +
           extra_cols + ") VALUES ('" + tc + "', '" + id + "', 0, 'C001', 1, " + std::to_string(reparto) +
           extra_vals + ")\n";
}

// An article line: columns and values given by the test, beside type and identity.
inline std::string linea(const std::string& tc, const std::string& id, const std::string& cols,
                         const std::string& vals, const char* prefijo = "V_") {
    // The column and value lists must match in count. Complement 0 is always added, tying the line
    // to the header built by cabecera.
    return std::string("INSERT INTO ") + prefijo + "MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, " + cols +
           ") VALUES ('" + tc + "', '" + id + "', 0, " + vals + ")\n";
}

class Loader : public gridtest::Base {
public:
    // The catalogue comes first so the test rows can refer to its articles and types. The globals
    // fix two decimals and the CJ, M3 and KG unit codes for every test.
    explicit Loader(const std::string& filas = "") : gridtest::Base(std::string(kCatalogo) + filas) {
        ModGlobal::gMaderera = false;
        ModGlobal::gMadTiras = "ML";
        ModGlobal::gAsignacionAutomaticaDeLoteING = false;
        ModGlobal::gUnidadDeMedidaBL = "CJ";
        ModGlobal::gUnidadDeMedidaM3 = "M3";
        ModGlobal::gUnidadDeMedidaKG = "KG";
        ModGlobal::gCantidadDecimales = "2";
        ModGlobal::gUsaStkStockUdKg = false;
    }
    // Only these two flags are reset; the rest stay as the next constructor will set them again.
    ~Loader() {
        ModGlobal::gMaderera = false;
        ModGlobal::gAsignacionAutomaticaDeLoteING = false;
    }

    // Lays the grids out for the type and loads the voucher.
    bool carga(const std::string& tc, const std::string& id, ArgumentosCarga* op = nullptr) {
        // Each call replaces the object, so fields kept from an earlier load, such as NPP_Cliente,
        // are lost. To keep them, a test has to call the object's methods directly.
        cls = std::make_unique<ClsCmnCptes>();
        cls->InicializaGrids(&g.MSFlexGrid1, &g.MSFlexGrid2, &g.MSFlexGrid3, &g.TxtEdit, &g.txtEdit2, &g.txtEdit3,
                             &g.form, tc);
        // Used only when no arguments are given. A caller's own arguments are handed over, and
        // tests read back the values the load changes in them.
        ArgumentosCarga porDefecto;
        return cls->AsignarDatosComprobante(tc, id, "0", g.MSFlexGrid1, g.MSFlexGrid2, g.MSFlexGrid3,
                                            op ? *op : porDefecto);
    }
    // Article grid 2, task grid 1 and other-concept grid 3. These return references into the
    // grid's cell text.
    const std::string& A(int fila, int col) const { return g.MSFlexGrid2.TextMatrix(fila, col); }
    const std::string& T(int fila, int col) const { return g.MSFlexGrid1.TextMatrix(fila, col); }
    const std::string& O(int fila, int col) const { return g.MSFlexGrid3.TextMatrix(fila, col); }

    gridtest::FuenteFija fuente;
    gridtest::Grillas g;
    std::unique_ptr<ClsCmnCptes> cls;
};

}  // namespace loadertest
