-- Demo data: code tables, chart of accounts, voucher books, articles.

INSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Descripcion) VALUES ('   1', 'Casa Central')
INSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Descripcion) VALUES ('   2', 'Sucursal Norte')
GO

INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion, UnidadNegocio) VALUES ('   1', 'Deposito Central', '   1')
INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion, UnidadNegocio) VALUES ('   2', 'Deposito Norte', '   2')
GO

INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('  UN', 'Unidad')
INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('  CJ', 'Caja')
INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('  KG', 'Kilogramo')
INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('  LT', 'Litro')
INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('  PK', 'Pack')
GO

INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('1', 'Bebidas')
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('101', 'Gaseosas')
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('102', 'Aguas y jugos')
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('103', 'Cervezas')
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('2', 'Almacen')
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('201', 'Aceites')
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('202', 'Harinas y pastas')
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('203', 'Infusiones y azucar')
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('3', 'Limpieza')
GO

INSERT INTO V_TA_TIPOARTICULO (IdTipo, Descripcion) VALUES ('   1', 'Mercaderia de reventa')
GO

INSERT INTO V_TA_VENDEDORES (IdVendedor, Nombre) VALUES ('   1', 'Lucia Ferreyra')
INSERT INTO V_TA_VENDEDORES (IdVendedor, Nombre) VALUES ('   2', 'Tomas Aguirre')
INSERT INTO V_TA_VENDEDORES (IdVendedor, Nombre) VALUES ('   3', 'Venta de mostrador')
GO

INSERT INTO V_TA_CPRA_VTA (IDCOND_CPRA_VTA, DESCRIPCION) VALUES ('   1', 'Contado')
INSERT INTO V_TA_CPRA_VTA (IDCOND_CPRA_VTA, DESCRIPCION) VALUES ('   2', 'Cuenta corriente 30 dias')
INSERT INTO V_TA_CPRA_VTA (IDCOND_CPRA_VTA, DESCRIPCION) VALUES ('   3', 'Cuenta corriente 60 dias')
GO

INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorHora, modificavalor, Exento) VALUES ('   1', 'Flete', 4500.0, 1, 0)
INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorHora, modificavalor, Exento) VALUES ('   2', 'Descarga y estiba', 2500.0, 0, 0)
GO

INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CuentaContable) VALUES ('   1', 'Entrega a clientes', '5110101')
INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CuentaContable) VALUES ('   2', 'Ajuste de inventario positivo', '5110102')
INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CuentaContable) VALUES ('   3', 'Ajuste de inventario negativo', '5110102')
INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CuentaContable) VALUES ('   4', 'Transferencia entre depositos', '1160101')
INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CuentaContable) VALUES ('   5', 'Recepcion de orden de compra', '2110101')
GO

INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('1', 'Pesos')
INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('2', 'Dolares')
GO

INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2) VALUES ('{HOY-30}', 1, 1185.5)
INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2) VALUES ('{HOY-7}', 1, 1201.25)
INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2) VALUES ('{HOY-0}', 1, 1210.0)
GO

INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES ('1110101', 'Caja en pesos', 'EF', 'EF', 'CJ')
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES ('1110102', 'Valores a depositar', 'CH', 'CH', 'CJ')
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES ('1120101', 'Banco Cuenta Corriente', 'BCO', 'TR', 'BC')
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES ('1130101', 'Deudores por ventas', NULL, NULL, NULL)
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES ('1160101', 'Mercaderias', NULL, NULL, NULL)
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES ('2110101', 'Proveedores', NULL, NULL, NULL)
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES ('2130101', 'IVA debito fiscal', NULL, NULL, NULL)
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES ('4110101', 'Ventas de mercaderias', NULL, NULL, NULL)
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES ('5110101', 'Costo de mercaderias vendidas', NULL, NULL, NULL)
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES ('5110102', 'Diferencias de inventario', NULL, NULL, NULL)
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES ('5210101', 'Fletes y acarreos', NULL, NULL, NULL)
GO

INSERT INTO MA_CUENTAS_USUARIOS (GrupoUser, Cuenta) VALUES ('VENTAS', '1110101')
INSERT INTO MA_CUENTAS_USUARIOS (GrupoUser, Cuenta) VALUES ('VENTAS', '1110102')
INSERT INTO MA_CUENTAS_USUARIOS (GrupoUser, Cuenta) VALUES ('VENTAS', '1120101')
GO

INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('   V', 'Subdiario de ventas')
INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('   C', 'Subdiario de compras')
INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('   S', 'Subdiario de stock')
GO

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('  VJ', 1, 'Viaje de reparto', 'VENTAS', 0, 0, NULL, 'X', 1, 1, 2, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, R_SUC_DEFAULT, R_ULTIMO_NRO, R_NRO_DESDE, R_NRO_HASTA) VALUES ('  RM', 1, 'Remito', 'VENTAS', 0, 0, NULL, 'R', 1, 1, 11, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, B_SUC_DEFAULT, B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA) VALUES ('  FC', 1, 'Factura', 'VENTAS', 0, 0, NULL, 'AB', 1, 6, 1, 99999999, 1, 3, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, B_SUC_DEFAULT, B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA) VALUES ('  TK', 1, 'Ticket', 'VENTAS', 0, 0, NULL, 'B', 1, 1, 3, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, B_SUC_DEFAULT, B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA) VALUES ('TKFC', 1, 'Ticket factura', 'VENTAS', 0, 0, NULL, 'AB', 1, 1, 1, 99999999, 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, B_SUC_DEFAULT, B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA) VALUES ('  ND', 1, 'Nota de debito', 'VENTAS', 0, 0, NULL, 'AB', 1, 2, 1, 99999999, 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, B_SUC_DEFAULT, B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA) VALUES ('  NC', 1, 'Nota de credito', 'VENTAS', 0, 0, NULL, 'AB', 1, 2, 1, 99999999, 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA) VALUES ('  FP', 1, 'Factura de credito', 'VENTAS', 0, 0, NULL, 'A', 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA) VALUES ('NCFP', 1, 'Nota de credito de factura de credito', 'VENTAS', 0, 0, NULL, 'A', 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('  NP', 1, 'Nota de pedido', 'VENTAS', 0, 0, NULL, 'X', 1, 1, 5, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('  OC', 1, 'Orden de compra', 'COMPRAS', 0, 0, NULL, 'X', 1, 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, B_SUC_DEFAULT, B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA, C_SUC_DEFAULT, C_ULTIMO_NRO, C_NRO_DESDE, C_NRO_HASTA) VALUES (' FCC', 1, 'Factura de compra', 'COMPRAS', 0, 0, NULL, 'ABC', 1, 1, 1, 99999999, 1, 1, 1, 99999999, 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA) VALUES (' FPC', 1, 'Factura de credito de compra', 'COMPRAS', 0, 0, NULL, 'A', 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, B_SUC_DEFAULT, B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA, C_SUC_DEFAULT, C_ULTIMO_NRO, C_NRO_DESDE, C_NRO_HASTA) VALUES (' NCC', 1, 'Nota de credito de compra', 'COMPRAS', 0, 0, NULL, 'ABC', 1, 1, 1, 99999999, 1, 1, 1, 99999999, 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, B_SUC_DEFAULT, B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA, C_SUC_DEFAULT, C_ULTIMO_NRO, C_NRO_DESDE, C_NRO_HASTA) VALUES (' NDC', 1, 'Nota de debito de compra', 'COMPRAS', 0, 0, NULL, 'ABC', 1, 1, 1, 99999999, 1, 1, 1, 99999999, 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, R_SUC_DEFAULT, R_ULTIMO_NRO, R_NRO_DESDE, R_NRO_HASTA) VALUES (' RMC', 1, 'Remito de compra', 'COMPRAS', 0, 0, NULL, 'R', 1, 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES (' CMV', 1, 'Costo de mercaderia vendida', 'Contable', 0, 0, NULL, 'X', 1, 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES (' AJP', 1, 'Ajuste positivo de stock', 'STOCK', 0, 0, NULL, 'X', 1, 1, 2, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES (' AJN', 1, 'Ajuste negativo de stock', 'STOCK', 0, 0, NULL, 'X', 1, 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('  VS', 1, 'Vale de salida', 'STOCK', 0, 0, NULL, 'X', 1, 1, 1, 1, 99999999)

INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('  IR', 1, 'Ingreso de mercaderia', 'STOCK', 0, 0, NULL, 'X', 1, 1, 1, 1, 99999999)

GO

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  VJ', 'VENTAS', 1, 'Viaje de reparto', 'X')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  RM', 'VENTAS', 1, 'Remito', 'R')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  FC', 'VENTAS', 1, 'Factura', 'AB')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  TK', 'VENTAS', 1, 'Ticket', 'B')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('TKFC', 'VENTAS', 1, 'Ticket factura', 'AB')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  ND', 'VENTAS', 1, 'Nota de debito', 'AB')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  NC', 'VENTAS', 1, 'Nota de credito', 'AB')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  FP', 'VENTAS', 1, 'Factura de credito', 'A')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('NCFP', 'VENTAS', 1, 'Nota de credito de factura de credito', 'A')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  NP', 'VENTAS', 1, 'Nota de pedido', 'X')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  OC', 'COMPRAS', 1, 'Orden de compra', 'X')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES (' FCC', 'COMPRAS', 1, 'Factura de compra', 'ABC')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES (' FPC', 'COMPRAS', 1, 'Factura de credito de compra', 'A')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES (' NCC', 'COMPRAS', 1, 'Nota de credito de compra', 'ABC')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES (' NDC', 'COMPRAS', 1, 'Nota de debito de compra', 'ABC')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES (' RMC', 'COMPRAS', 1, 'Remito de compra', 'R')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES (' CMV', 'Contable', 1, 'Costo de mercaderia vendida', 'X')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES (' AJP', 'STOCK', 1, 'Ajuste positivo de stock', 'X')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES (' AJN', 'STOCK', 1, 'Ajuste negativo de stock', 'X')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  VS', 'STOCK', 1, 'Vale de salida', 'X')

INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  IR', 'STOCK', 1, 'Ingreso de mercaderia', 'X')

GO

INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  RM', '   V')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  FC', '   V')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  TK', '   V')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('TKFC', '   V')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  ND', '   V')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  NC', '   V')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  FP', '   V')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('NCFP', '   V')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  NP', '   V')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  OC', '   C')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' FCC', '   C')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' FPC', '   C')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' NCC', '   C')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' NDC', '   C')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' RMC', '   C')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' CMV', '   S')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' AJP', '   S')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' AJN', '   S')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  VS', '   S')
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  IR', '   S')
GO

INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('FC', 'A', 30)
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('FC', 'B', 30)
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('RM', 'R', 40)
GO

INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, PESO, VOLUMEN, Costo, TasaIVA, Presentacion, CuentaContableC, CuentaContableV, SUSPENDIDO) VALUES ('                     1001', 'GASEOSA COLA 2,25 L X 6', '  CJ', '101', '   1', '7790000100012', 14.2, 0.021, 5400.0, 21.0, '6 x 2,25 L', '1160101', '4110101', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, PESO, VOLUMEN, Costo, TasaIVA, Presentacion, CuentaContableC, CuentaContableV, SUSPENDIDO) VALUES ('                     1002', 'GASEOSA LIMA LIMON 2,25 L X 6', '  CJ', '101', '   1', '7790000100029', 14.1, 0.021, 5100.0, 21.0, '6 x 2,25 L', '1160101', '4110101', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, PESO, VOLUMEN, Costo, TasaIVA, Presentacion, CuentaContableC, CuentaContableV, SUSPENDIDO) VALUES ('                     1010', 'AGUA MINERAL SIN GAS 2 L X 6', '  CJ', '102', '   1', '7790000101019', 12.4, 0.019, 2600.0, 21.0, '6 x 2 L', '1160101', '4110101', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, PESO, VOLUMEN, Costo, TasaIVA, Presentacion, CuentaContableC, CuentaContableV, SUSPENDIDO) VALUES ('                     1011', 'JUGO DE NARANJA 1 L X 12', '  CJ', '102', '   1', '7790000101026', 13.1, 0.016, 7800.0, 21.0, '12 x 1 L', '1160101', '4110101', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, PESO, VOLUMEN, Costo, TasaIVA, Presentacion, CuentaContableC, CuentaContableV, SUSPENDIDO) VALUES ('                     1020', 'CERVEZA RUBIA LATA 473 CC X 24', '  CJ', '103', '   1', '7790000102016', 12.3, 0.018, 17500.0, 21.0, '24 x 473 cc', '1160101', '4110101', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, PESO, VOLUMEN, Costo, TasaIVA, Presentacion, CuentaContableC, CuentaContableV, SUSPENDIDO) VALUES ('                     2001', 'ACEITE DE GIRASOL 900 CC X 12', '  CJ', '201', '   1', '7790000200019', 10.9, 0.014, 21300.0, 21.0, '12 x 900 cc', '1160101', '4110101', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, PESO, VOLUMEN, Costo, TasaIVA, Presentacion, CuentaContableC, CuentaContableV, SUSPENDIDO) VALUES ('                     2010', 'HARINA 000 1 KG X 10', '  CJ', '202', '   1', '7790000201016', 10.1, 0.012, 6900.0, 10.5, '10 x 1 kg', '1160101', '4110101', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, PESO, VOLUMEN, Costo, TasaIVA, Presentacion, CuentaContableC, CuentaContableV, SUSPENDIDO) VALUES ('                     2011', 'FIDEOS SPAGHETTI 500 G X 20', '  CJ', '202', '   1', '7790000201023', 10.2, 0.02, 11800.0, 10.5, '20 x 500 g', '1160101', '4110101', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, PESO, VOLUMEN, Costo, TasaIVA, Presentacion, CuentaContableC, CuentaContableV, SUSPENDIDO) VALUES ('                     2020', 'YERBA MATE 1 KG X 10', '  CJ', '203', '   1', '7790000202013', 10.3, 0.022, 29500.0, 21.0, '10 x 1 kg', '1160101', '4110101', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, PESO, VOLUMEN, Costo, TasaIVA, Presentacion, CuentaContableC, CuentaContableV, SUSPENDIDO) VALUES ('                     2021', 'AZUCAR 1 KG X 10', '  CJ', '203', '   1', '7790000202020', 10.1, 0.011, 8200.0, 10.5, '10 x 1 kg', '1160101', '4110101', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, PESO, VOLUMEN, Costo, TasaIVA, Presentacion, CuentaContableC, CuentaContableV, SUSPENDIDO) VALUES ('                     3001', 'LAVANDINA 1 L X 12', '  CJ', '3', '   1', '7790000300016', 13.0, 0.017, 6100.0, 21.0, '12 x 1 L', '1160101', '4110101', 0)
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, PESO, VOLUMEN, Costo, TasaIVA, Presentacion, CuentaContableC, CuentaContableV, SUSPENDIDO) VALUES ('                     3002', 'DETERGENTE 750 CC X 12', '  CJ', '3', '   1', '7790000300023', 9.6, 0.013, 10400.0, 21.0, '12 x 750 cc', '1160101', '4110101', 0)
GO

INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA, MONEDA) VALUES ('   1', 'V', 'Lista general de venta', 0, '1')
GO
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, idunidad, Precio, Moneda) VALUES ('   1', 'V', '                     1001', '  CJ', 7900.0, '1')
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, idunidad, Precio, Moneda) VALUES ('   1', 'V', '                     1002', '  CJ', 7450.0, '1')
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, idunidad, Precio, Moneda) VALUES ('   1', 'V', '                     1010', '  CJ', 3900.0, '1')
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, idunidad, Precio, Moneda) VALUES ('   1', 'V', '                     1011', '  CJ', 11200.0, '1')
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, idunidad, Precio, Moneda) VALUES ('   1', 'V', '                     1020', '  CJ', 24900.0, '1')
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, idunidad, Precio, Moneda) VALUES ('   1', 'V', '                     2001', '  CJ', 28700.0, '1')
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, idunidad, Precio, Moneda) VALUES ('   1', 'V', '                     2010', '  CJ', 9300.0, '1')
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, idunidad, Precio, Moneda) VALUES ('   1', 'V', '                     2011', '  CJ', 15900.0, '1')
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, idunidad, Precio, Moneda) VALUES ('   1', 'V', '                     2020', '  CJ', 38900.0, '1')
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, idunidad, Precio, Moneda) VALUES ('   1', 'V', '                     2021', '  CJ', 10900.0, '1')
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, idunidad, Precio, Moneda) VALUES ('   1', 'V', '                     3001', '  CJ', 8700.0, '1')
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, idunidad, Precio, Moneda) VALUES ('   1', 'V', '                     3002', '  CJ', 14600.0, '1')
GO
INSERT INTO V_TA_MOTIVOVTA (IdMotivoVta, Descripcion) VALUES ('   1', 'Venta de mercaderias')
INSERT INTO V_TA_INPUT_VENTAS (IdMotivoVta, COSTO_MERCADERIA) VALUES ('   1', '5110101')
INSERT INTO V_TA_BANCOS (IdBanco, Descripcion) VALUES ('   7', 'BANCO REGIONAL DEL CENTRO')
INSERT INTO V_TA_BANCOS (IdBanco, Descripcion) VALUES ('  11', 'BANCO COOPERATIVO DEL SUR')
INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('   1', 'Bebidas')
INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('   2', 'Almacen')
INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('   3', 'Limpieza')
INSERT INTO V_TA_TECNICOS (IdTecnico, Nombre) VALUES ('   1', 'Servicio tecnico propio')
GO
