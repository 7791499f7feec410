/*
 * Seeds the database for the linked-page tests and gives them a fixture and a way to name a
 * voucher. The seed adds catalogue rows, a stock voucher of two lines, a receipt with its
 * three-line entry, an invoice with two entries and one action record, and a purchase voucher with
 * two item lines and one application. Vinculados passes that seed to Base, so each test starts
 * from these rows on top of the voucher fixture. doc turns a 13-character voucher id into the
 * Documento that the page builders read.
 */
#pragma once
// The documents the linked viewers' tests read, on top of the voucher
// fixture: a stock voucher, a receipt with its entry, the invoice's two
// entries, a purchase voucher and the catalogues they name.
#include <string_view>

#include "viewers/paginas_vinculadas.h"
#include "viewers_fixture.h"

namespace viewtest {

// Catalogue codes are stored right-aligned in four characters ('  FC', ' FCC') and MV_ASIENTOS
// stores TC the same way, while the movement tables store bare codes ('FC', 'IR'). The rows also
// hold deliberate edge values: padded item codes, an annulled second stock line, a Null
// withholding, a lower-case 'd' and an 'X' as debit/credit marks, and a purchase item under
// another account.
inline constexpr std::string_view kVinculados = R"(
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION) VALUES ('  FC', 1, 'Factura')
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION) VALUES (' FCC', 1, 'Factura de compra')
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION) VALUES ('  OC', 1, 'Orden de compra')
INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  IR', 'STOCK', 1, 'Informe de recepcion', 'X')
INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  CB', 'VENTAS', 1, 'Recibo', 'X')
INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('   1', 'Deposito Central')
INSERT INTO V_TA_BANCOS (IdBanco, Descripcion) VALUES ('   7', 'Banco Nacion')
INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1.1.01', 'Caja')
INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1.1.02', 'Valores a depositar')
INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('4.1.01', 'Ventas')
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdArticulo, Descripcion, IdUnidad, Cantidad, PrecioVenta, Costo, UNEGOCIO, Tc_Origen, IdComprobante_Origen, ANULADO) VALUES ('IR', '000100000001X', 0, 1, '04/03/2026', '   1', ' A001 ', ' Agua 2L ', 'UN', 10, 12.5, 8, '   1', 'RM', '000100000009R', 0)
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdArticulo, Descripcion, IdUnidad, Cantidad, PrecioVenta, Costo, UNEGOCIO, Tc_Origen, IdComprobante_Origen, ANULADO) VALUES ('IR', '000100000001X', 0, 2, '04/03/2026', '   1', 'A002', 'Soda', 'UN', 5, 7.25, 4, '   1', 'RM', '000100000009R', 1)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, DOMICILIO, LOCALIDAD, CODIGOPOSTAL, TELEFONO, UNEGOCIO, IMPORTE, IMPDESCUENTO1, IMPDESCUENTO2, IMPDESCUENTO3, IMPDESCUENTO4, RETGAN_IMPORTE, RETIBR_IMPORTE, RETIVA_IMPORTE, COMENTARIOS, ANULADA) VALUES ('CB', '000100000001X', 0, '0001', '00000001', 'X', '10/03/2026', '000108', 'Lopez <Hnos> & Cia', 'Rivadavia 760', 'Los Alamos', '5030', '0351-410800', '   1', 500, 0, 0, 0, 0, NULL, 2.5, 0, 'Pago factura', 0)
INSERT INTO MV_ASIENTOS (Cuenta, Mes_Operativo, [Numero Asiento], Fecha, Detalle, TC, SUCURSAL, NUMERO, LETRA, Tipo_Reg, [DEBE-HABER], Importe, Unegocio) VALUES ('000108', 3, 12, '10/03/2026', 'Cobranza', '  CB', '0001', '00000001', 'X', 'VT', 'H', 500, '   1')
INSERT INTO MV_ASIENTOS (Cuenta, Mes_Operativo, [Numero Asiento], Fecha, Detalle, TC, SUCURSAL, NUMERO, LETRA, Tipo_Reg, [DEBE-HABER], Importe, Unegocio) VALUES ('1.1.01', 3, 12, '10/03/2026', 'Cobranza', '  CB', '0001', '00000001', 'X', 'VT', 'D', 200, '   1')
INSERT INTO MV_ASIENTOS (Cuenta, Mes_Operativo, [Numero Asiento], Fecha, Detalle, TC, SUCURSAL, NUMERO, LETRA, Tipo_Reg, [DEBE-HABER], Importe, Unegocio, NROCOMPROBANTEBANCARIO, IdBanco, VENCIMIENTO) VALUES ('1.1.02', 3, 12, '10/03/2026', 'Cobranza', '  CB', '0001', '00000001', 'X', 'VT', 'D', 300, '   1', '0001-00012345', '   7', '20/03/2026')
INSERT INTO MV_ASIENTOS (Cuenta, Mes_Operativo, [Numero Asiento], Fecha, Detalle, TC, SUCURSAL, NUMERO, LETRA, Tipo_Reg, [DEBE-HABER], Importe, Unegocio) VALUES ('000108', 3, 10, '05/03/2026', 'Venta', '  FC', '0001', '00000004', 'A', 'VT', 'D', 1210.5, '   1')
INSERT INTO MV_ASIENTOS (Cuenta, Mes_Operativo, [Numero Asiento], Fecha, Detalle, TC, SUCURSAL, NUMERO, LETRA, Tipo_Reg, [DEBE-HABER], Importe, Unegocio) VALUES ('4.1.01', 3, 10, '05/03/2026', 'Venta', '  FC', '0001', '00000004', 'A', 'VT', 'H', 1210.5, '   1')
INSERT INTO MV_ASIENTOS (Cuenta, Mes_Operativo, [Numero Asiento], Fecha, Detalle, TC, SUCURSAL, NUMERO, LETRA, Tipo_Reg, [DEBE-HABER], Importe, Unegocio) VALUES ('1.1.01', 4, 11, '02/04/2026', 'Ajuste', '  FC', '0001', '00000004', 'A', 'AJ', 'd', 10, '   1')
INSERT INTO MV_ASIENTOS (Cuenta, Mes_Operativo, [Numero Asiento], Fecha, Detalle, TC, SUCURSAL, NUMERO, LETRA, Tipo_Reg, [DEBE-HABER], Importe, Unegocio) VALUES ('4.1.01', 4, 11, '02/04/2026', 'Ajuste', '  FC', '0001', '00000004', 'A', 'AJ', 'X', 10, '   1')
INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, SYSTEMUSER, Tipo_Reg, Mes_Operativo, NUMEROASIENTO) VALUES ('  FC', '000100000004A', 0, 'M', '02/04/2026', 'ana', 'PC1', 'Ajuste', 'AJ', 4, 11)
INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, UNEGOCIO, IMPORTE, IMPORTE_S_IVA, PORCDESCUENTO1, IMPDESCUENTO1, ALICIVA, IMPORTEIVA, COMENTARIOS, ANULADA) VALUES ('FCC', '000200000077A', 0, '0002', '00000077', 'A', '01/03/2026', 'P001', 'Proveedor Sur', '   1', 121, 100, NULL, NULL, 21, 21, 'Compra', 0)
INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL) VALUES ('FCC', '000200000077A', 0, 'P001', 'B001', 'Envases', 'UN', 100, 1, 100)
INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL) VALUES ('FCC', '000200000077A', 0, 'P002', 'Z999', 'Ajeno', 'UN', 1, 1, 1)
INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) VALUES ('P001', 'FCC', '0002', '00000077', 'A', 'OC', '0002', '00000005', 'A', 121, '000200000077A', '000200000005A')
)";

// Each test built on this fixture gets the voucher fixture's data plus kVinculados.
class Vinculados : public Base {
public:
    Vinculados() : Base(kVinculados) {}
};

// The id is laid out as a 4-character branch, an 8-character number and the rest as the letter,
// e.g. "000100000004A" gives "0001", "00000004" and "A". An id of exactly 12 characters leaves the
// letter empty, and a shorter one makes substr(12) throw std::out_of_range.
inline viewers::Documento doc(const std::string& tc, const std::string& id, bool venta = true,
                              const std::string& cuenta = "") {
    viewers::Documento d;
    d.tc = tc;
    d.sucursal = id.substr(0, 4);
    d.numero = id.substr(4, 8);
    d.letra = id.substr(12);
    // The tests pass false for purchase vouchers and a non-empty cuenta to narrow a page to one
    // account.
    d.esVenta = venta;
    d.cuenta = cuenta;
    return d;
}

}  // namespace viewtest
