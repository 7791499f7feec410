-- Articles as the article lookup finds them: barcodes are stored as codes
-- are, right-aligned to 25 characters (the typed or scanned text is fitted to
-- that width before it is compared), with logistic and alternate barcodes,
-- a supplier's own code, and a purchase price list that holds supplier codes.

UPDATE V_MA_ARTICULOS SET codigobarra = RIGHT(SPACE(25) + LTRIM(codigobarra), 25) WHERE codigobarra IS NOT NULL
GO

UPDATE V_MA_ARTICULOS SET CODIGOBARRADUN = '           17790000100019', UD_TTE = '  PL' WHERE IdArticulo = '                     1001'
UPDATE V_MA_ARTICULOS SET CODIGOBARRA1 = '            7790000100517', UMCB1 = '  UN' WHERE IdArticulo = '                     1001'
UPDATE V_MA_ARTICULOS SET CODIGOBARRA2 = '            7790000100524', UMCB2 = '  UN' WHERE IdArticulo = '                     1002'
UPDATE V_MA_ARTICULOS SET CODIGOBARRA3 = '            7790000200514', UMCB3 = NULL WHERE IdArticulo = '                     2001'
UPDATE V_MA_ARTICULOS SET CODIGOBARRA4 = '            7790000202518', UMCB4 = '  UN' WHERE IdArticulo = '                     2020'
UPDATE V_MA_ARTICULOS SET CodigoArtProveedor = '                   AC-900', CuentaProveedor = '2110101' WHERE IdArticulo = '                     2001'
GO

INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('  PL', 'Pallet')
GO

INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA, MONEDA) VALUES ('   2', 'C', 'Lista de compra del proveedor', 0, '1')
GO
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, idunidad, Precio, Moneda) VALUES ('   2', 'C', '                     1001', '                  GC-2256', '  CJ', 5400.0, '1')
INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, idunidad, Precio, Moneda) VALUES ('   2', 'C', '                     2010', '                   HA-010', '  CJ', 6900.0, '1')
GO

-- A rate of a second foreign currency, and a task whose amount may not change.
UPDATE TA_COTIZACION SET Moneda3 = 1295.5
GO
INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorHora, modificavalor, Exento) VALUES ('   3', 'Armado de pallets', 1800.0, 0, 0)
GO
