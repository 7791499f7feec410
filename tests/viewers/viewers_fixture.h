/*
 * Each test's world is built in member order and then connected. The database is made from kFilas
 * plus any extra rows, then the scripted answerer, the comma locale and the fixed moment are set
 * up, and only then does the constructor body point gDB() at that database. Teardown runs the
 * other way: gDB() is released in the destructor body while the database and the other members
 * still exist. The two helpers read back what the viewer wrote: bytes returns the file untouched,
 * and lineas splits it on CR LF so tests can check it line by line.
 */
#pragma once
// A fresh business database opened on gDB() with the vouchers the viewer
// tests read, the operator's answers scripted, a fixed day and the comma
// locale; plus helpers to read page files back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/text.h"
#include "platform/ui/scripted_answerer.h"
#include "support/db_fixture.h"

namespace viewtest {

// The vouchers of the page tests.
inline constexpr std::string_view kFilas = R"(
INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', 1)
INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('NOMBRE', 'Distribuidora Demo & Cia')
INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  FC', 'VENTAS', 1, 'Factura', 'A')
INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  RM', 'VENTAS', 1, 'Remito', 'R')
INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  PR', 'VENTAS', 1, 'Presupuesto', 'X')
INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES (' FCC', 'COMPRAS', 1, 'Factura de compra', 'A')
INSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Descripcion) VALUES ('   1', 'Casa Central')
INSERT INTO V_TA_VENDEDORES (IdVendedor, Nombre) VALUES ('   1', 'Lucia Ferreyra')
INSERT INTO V_TA_CPRA_VTA (IDCOND_CPRA_VTA, DESCRIPCION) VALUES ('   1', 'Contado')
INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('1', 'Pesos')
INSERT INTO MA_CUENTASADIC (Codigo, Contacto) VALUES ('000108', 'Silvia Campos')
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, DOMICILIO, LOCALIDAD, CODIGOPOSTAL, TELEFONO, IDVENDEDOR, IDCOND_CPRA_VTA, UNEGOCIO, FECHAESTINICIO, FECHAESTFIN, MATRICULA, MODELO, SERIE, IMPORTE, IMPORTE_S_IVA, PORCDESCUENTO1, IMPDESCUENTO1, PORCDESCUENTO2, IMPDESCUENTO2, PORCDESCUENTO3, IMPDESCUENTO3, PORCDESCUENTO4, IMPDESCUENTO4, IMPORTEIMPUESTOSINTERNOS, ALICIVA, ALICIVA2, ALICIVA3, ALICIVA4, IMPORTEIVA, IMPORTEIVA2, IMPIVA3, IMPIVA4, ALICIVAREC, IMPORTEIVAREC, RETIVA_IMPORTE, RETGAN_IMPORTE, RETIBR_IMPORTE, MONEDA, COTIZACION, OBSERVACIONES, COMENTARIOS, ANULADA) VALUES ('FC', '000100000004A', 0, '0001', '00000004', 'A', '05/03/2026', '000108', 'Lopez <Hnos> & Cia', 'Rivadavia 760', 'Los Alamos', '5030', '0351-410800', '   1', '   1', '   1', '06/03/2026', '07/03/2026', 'AB123CD', 'Camion', 'S1', 1210.5, 1000, 5, 50, 0, 0, 0, 0, 2.5, 25, 10, 21, 10.5, 0, 0, 199.5, 10.5, 0, 0, 0, 0, 1, 2, 3, '1', 1, 'Entregar por la tarde', 'Cliente nuevo', 0)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL, IMPORTEDTO) VALUES ('FC', '000100000004A', 0, '  A001  ', ' Agua 2L ', 'UN', 10, 100, 950, 50)
INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION, HORAS, VALORHORA, TOTAL) VALUES ('FC', '000100000004A', 0, '   1', 'Descarga', 90, 20, 30)
INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, IMPORTE) VALUES ('FC', '000100000004A', 0, ' OB ', 'Fragil', 0)
INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('FC', '0001', '00000004', 'A', 'RM', '0001', '00000009', 'R', 10, '000100000004A', '000100000009R', 'FC', '000100000004A')
INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('CB', '0001', '00000001', 'X', 'FC', '0001', '00000004', 'A', 500, '000100000001X', '000100000004A', 'CB', '000100000001X')
INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, SYSTEMUSER) VALUES ('  FC', '000100000004A', 0, 'A', '05/03/2026 10:30:00', 'ana', 'PC1', NULL)
INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, SYSTEMUSER) VALUES ('  FC', '000100000004A', 0, 'm', '06/03/2026', 'ana', 'PC1', 'Precio corregido')
INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, SYSTEMUSER) VALUES ('  FC', '000100000004A', 0, 'X', '07/03/2026', 'ana', 'PC1', NULL)
)";

class Base : public ::testing::Test {
public:
    // Extra rows in mas are appended after kFilas, so a derived fixture can add its own statements
    // to the same fill without repeating the shared vouchers; an empty mas leaves exactly kFilas.
    explicit Base(std::string_view mas = {})
        : db(std::string(kFilas) + std::string(mas)), locale(vbrt::Locale::comma()),
          reloj(vbrt::makeDate(2026, 3, 12, 9, 15)) {
        // LiberaGDB runs before the fields are set, and again in the destructor, so each test sets
        // up and opens gDB() by itself and never reuses one from an earlier test.
        LiberaGDB();
        gDB().gServidor = "(embedded)";
        gDB().gDBName = testsupport::EmbeddedDb::kName;
        gDB().gUsuario = "ana";
        gDB().gUserPassWord = "clave";
        gDB().OpenServerADODB(false, 3, "", true, true);
    }
    // The destructor body runs before the members are destroyed, so gDB() is let go while the
    // embedded database it was opened on is still there.
    ~Base() override { LiberaGDB(); }

    // Declared in this order because members are built in this order: db must exist before the
    // constructor body opens gDB() on it, and it is destroyed last of the four.
    testsupport::EmbeddedDb db;
    ui::ScriptedAnswerer op;
    vbrt::ScopedLocale locale;
    // Holds a fixed current moment for the whole test, so pages that print the time come out the
    // same on every run.
    vbrt::ScopedNow reloj;
};

// The bytes of a file.
inline std::string bytes(const std::filesystem::path& p) {
    // Binary mode keeps CR LF pairs and single-byte accented letters exactly as written. When the
    // file can't be opened, nothing is copied and the result is an empty string.
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A text cut into its CR LF lines (the last, empty piece dropped).
inline std::vector<std::string> lineas(const std::string& texto) {
    std::vector<std::string> out;
    std::size_t inicio = 0;
    // Example: "a\r\nb\r\n" finds CR LF at 1 (pushes "a", inicio 3), then at 4 (pushes "b", inicio
    // 6). A bare LF stays inside its line, and "\r\n\r\n" gives two empty lines.
    for (std::size_t p; (p = texto.find("\r\n", inicio)) != std::string::npos; inicio = p + 2)
        out.push_back(texto.substr(inicio, p - inicio));
    // Text after the last CR LF is kept as a final line, so "a\r\nb" also gives {"a","b"}, and an
    // empty text gives no lines.
    if (inicio < texto.size()) out.push_back(texto.substr(inicio));
    return out;
}

}  // namespace viewtest
