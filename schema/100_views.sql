-- Views the programs read in place of tables.

-- Articles offered by the lookups (those not suspended are filtered there).
CREATE VIEW dbo.VT_MA_ARTICULOS AS
SELECT IdArticulo, Descripcion, IdUnidad, IdFamilia, idTipo, codigobarra, Costo,
       TasaIVA, Exento, PESO, VOLUMEN, Presentacion, SUSPENDIDO
FROM dbo.V_MA_ARTICULOS
GO

CREATE VIEW dbo.VT_CLIENTES AS
SELECT C.Codigo AS CODIGO, C.Razon_Social AS RAZON_SOCIAL, A.Contacto AS CONTACTO,
       C.Domicilio AS DOMICILIO, C.Localidad AS LOCALIDAD, C.CondicionIva AS CONDICIONIVA,
       A.Zona AS ZONA, C.IdVendedor AS IDVENDEDOR, C.Dada_De_Baja AS Dada_De_Baja
FROM dbo.MA_CLIENTES C LEFT OUTER JOIN dbo.MA_CUENTASADIC A ON A.Codigo = C.Codigo
GO

CREATE VIEW dbo.VT_PROVEEDORES AS
SELECT Codigo AS CODIGO, Razon_Social AS RAZON_SOCIAL, Domicilio AS DOMICILIO,
       Localidad AS LOCALIDAD, Dada_De_Baja AS Dada_De_Baja
FROM dbo.MA_PROVEEDORES
GO

-- Order notes still to deliver: not annulled, with a line whose quantity is
-- not yet all applied.
CREATE VIEW dbo.V_NP_PENDIENTES AS
SELECT C.TC AS TC, C.IDCOMPROBANTE AS IDCOMPROBANTE
FROM dbo.V_MV_CPTE C INNER JOIN dbo.V_MV_CPTEINSUMOS I
  ON I.TC = C.TC AND I.IDCOMPROBANTE = C.IDCOMPROBANTE AND I.IDCOMPLEMENTO = C.IDCOMPLEMENTO
WHERE C.TC = 'NP' AND C.ANULADA = 0 AND I.CANTIDAD > I.CANTIDADAPLICADA
GROUP BY C.TC, C.IDCOMPROBANTE
GO

-- Quantities still to deliver per voucher line. The run form joins it to the
-- voucher header and names header columns unqualified (ANULADA, CHOFER,
-- UNEGOCIO), so it keeps to these columns.
CREATE VIEW dbo.VT_V_MV_INSUMOS_REPARTOPEND AS
SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO,
       CANTIDAD - CANTIDADAPLICADA AS PENDIENTE
FROM dbo.V_MV_CPTEINSUMOS
WHERE CANTIDAD > CANTIDADAPLICADA
GO

-- Stock balances, from the movements that stand (an annulled voucher's rows
-- stay for its history but no longer count).
CREATE VIEW dbo.STK_SERIES_Y_LOTES AS
SELECT IdArticulo AS IDARTICULO, IdDeposito AS IdDeposito, NroLote AS NroLote,
       NroSerie AS NroSerie, IdPosicion AS IdPosicion, SUM(Cantidad) AS CANTIDAD
FROM dbo.V_MV_STOCK
WHERE ISNULL(ANULADO, 0) = 0
GROUP BY IdArticulo, IdDeposito, NroLote, NroSerie, IdPosicion
GO

CREATE VIEW dbo.STK_SALDOS_UNIDADES AS
SELECT IdArticulo AS IDARTICULO, IdUnidadBase AS EQUIVALENCIA, IdDeposito AS IDDEPOSITO,
       SUM(CantidadUD) AS STOCK
FROM dbo.V_MV_STOCK
WHERE ISNULL(ANULADO, 0) = 0
GROUP BY IdArticulo, IdUnidadBase, IdDeposito
GO

CREATE VIEW dbo.STK_STOCK_UDKG AS
SELECT IdArticulo AS IDARTICULO, IdDeposito AS IDDEPOSITO, SUM(CantidadUD) AS CantidadUd
FROM dbo.V_MV_STOCK
WHERE ISNULL(ANULADO, 0) = 0
GROUP BY IdArticulo, IdDeposito
GO

-- The quantity each stock row moved for its voucher, whatever its sign.
CREATE VIEW dbo.VT_V_MV_STOCK_CONS AS
SELECT TC, IdComprobante AS IDCOMPROBANTE, IdArticulo AS IDARTICULO, IdDeposito AS IDDEPOSITO,
       ABS(Cantidad) AS CANTIDAD
FROM dbo.V_MV_STOCK
GO

-- The quantity of each article a voucher orders.
CREATE VIEW dbo.VT_V_MV_CPTEINSUMOS_CONS2 AS
SELECT TC, IDCOMPROBANTE, IDARTICULO, SUM(CANTIDAD) AS Cantidad
FROM dbo.V_MV_CPTEINSUMOS
GROUP BY TC, IDCOMPROBANTE, IDARTICULO
GO

-- The quantities of a voucher's articles that later vouchers (invoices of a
-- delivery note, delivery notes of an order note) already took over.
CREATE VIEW dbo.VT_V_MV_INSUMOS_APLICACION AS
SELECT TCO_ORIGEN, IDCOMPROBANTEORIGEN, IDARTICULO, SUM(CANTIDAD) AS CantidadAplicada
FROM dbo.V_MV_CPTEINSUMOS
WHERE TCO_ORIGEN IS NOT NULL
GROUP BY TCO_ORIGEN, IDCOMPROBANTEORIGEN, IDARTICULO
GO

-- Every price of every list, with the list's kind and whether it includes VAT.
CREATE VIEW dbo.VT_MA_PRECIOS_ARTICULOS AS
SELECT P.IDLISTA, P.TIPOLISTA, P.IDARTICULO, P.idunidad AS IDUNIDAD, P.Precio AS PRECIO,
       L.CONIVA, L.MONEDA, L.DESCRIPCION, P.Moneda AS IdMoneda, P.IDARTICULOPROVEEDOR, A.Exento, P.COSTO, P.PRECIO1, P.PRECIO2, P.PRECIO3, P.PRECIO4, P.PRECIO5, P.PRECIO6, P.PRECIO7, P.PRECIO8,
       P.Impuestos, P.fhofertadesde, P.fhofertahasta, P.FhDtoDesde, P.FhDtoHasta, P.Dto4, P.Dto5, P.Dto6, P.Dto7, P.Dto8, P.Dto9, P.Rec1, P.Rec2, P.Rec3
FROM dbo.V_MA_PRECIOS P INNER JOIN dbo.V_MA_PRECIOSCAB L
  ON L.IDLISTA = P.IDLISTA AND L.TIPOLISTA = P.TIPOLISTA
  LEFT JOIN dbo.V_MA_ARTICULOS A ON A.IdArticulo = P.IDARTICULO
GO

-- The voucher types, one row each, for the voucher lookups.
CREATE VIEW dbo.VT_TA_CPTE AS
SELECT CODIGO, DESCRIPCION, SISTEMA
FROM dbo.V_TA_CPTE
GROUP BY CODIGO, DESCRIPCION, SISTEMA
GO

-- Restricted views: users who are not administrators read these seven tables
-- through them. A site narrows them to what such users may see; here they
-- show every row.
CREATE VIEW dbo.SS_MA_CUENTAS AS SELECT * FROM dbo.MA_CUENTAS
GO
CREATE VIEW dbo.SS_V_TA_DEPOSITO AS SELECT * FROM dbo.V_TA_DEPOSITO
GO
CREATE VIEW dbo.SS_MV_ASIENTOS AS SELECT * FROM dbo.MV_ASIENTOS
GO
CREATE VIEW dbo.SS_V_TA_FAMILIAS AS SELECT * FROM dbo.V_TA_FAMILIAS
GO
CREATE VIEW dbo.SS_V_TA_CAJAS AS SELECT * FROM dbo.V_TA_CAJAS
GO
CREATE VIEW dbo.SS_AC_CUENTASDIARIO AS SELECT * FROM dbo.AC_CUENTASDIARIO
GO
CREATE VIEW dbo.SS_AC_CUENTAS_DIARIO_CCOSTO AS SELECT * FROM dbo.AC_CUENTASDIARIO_CCOSTO
GO
