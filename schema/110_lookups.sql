-- What the lookups read: the article view with its reorder point, stock and
-- sales prices (the list lookup colours article rows by stock and heads the
-- price columns with the price-class names), the business units as CODIGO and
-- DESCRIPCION, and the tables the tree lookup returns codes from.

-- Reorder point of an article: below it the stock shows as short.
ALTER TABLE dbo.V_MA_ARTICULOS ADD PUNTOPEDIDO decimal(18,4) NULL
GO

DROP VIEW dbo.VT_MA_ARTICULOS
GO
-- Articles as the lookups list them: stock is the sum of the stock movements,
-- PRECIO1 to PRECIO8 the prices of sales lists 1 to 8.
CREATE VIEW dbo.VT_MA_ARTICULOS AS
SELECT A.IdArticulo, A.Descripcion, A.IdUnidad, A.IdFamilia, A.idTipo, A.codigobarra, A.Costo,
       A.TasaIVA, A.Exento, A.PESO, A.VOLUMEN, A.Presentacion, A.SUSPENDIDO,
       ISNULL(A.PUNTOPEDIDO, 0) AS PUNTOPEDIDO,
       ISNULL((SELECT SUM(S.Cantidad) FROM dbo.V_MV_STOCK S WHERE S.IdArticulo = A.IdArticulo AND ISNULL(S.ANULADO, 0) = 0), 0) AS Stock,
       (SELECT MAX(P.Precio) FROM dbo.V_MA_PRECIOS P WHERE P.IDARTICULO = A.IdArticulo AND P.TIPOLISTA = 'V' AND P.IDLISTA = '   1') AS PRECIO1,
       (SELECT MAX(P.Precio) FROM dbo.V_MA_PRECIOS P WHERE P.IDARTICULO = A.IdArticulo AND P.TIPOLISTA = 'V' AND P.IDLISTA = '   2') AS PRECIO2,
       (SELECT MAX(P.Precio) FROM dbo.V_MA_PRECIOS P WHERE P.IDARTICULO = A.IdArticulo AND P.TIPOLISTA = 'V' AND P.IDLISTA = '   3') AS PRECIO3,
       (SELECT MAX(P.Precio) FROM dbo.V_MA_PRECIOS P WHERE P.IDARTICULO = A.IdArticulo AND P.TIPOLISTA = 'V' AND P.IDLISTA = '   4') AS PRECIO4,
       (SELECT MAX(P.Precio) FROM dbo.V_MA_PRECIOS P WHERE P.IDARTICULO = A.IdArticulo AND P.TIPOLISTA = 'V' AND P.IDLISTA = '   5') AS PRECIO5,
       (SELECT MAX(P.Precio) FROM dbo.V_MA_PRECIOS P WHERE P.IDARTICULO = A.IdArticulo AND P.TIPOLISTA = 'V' AND P.IDLISTA = '   6') AS PRECIO6,
       (SELECT MAX(P.Precio) FROM dbo.V_MA_PRECIOS P WHERE P.IDARTICULO = A.IdArticulo AND P.TIPOLISTA = 'V' AND P.IDLISTA = '   7') AS PRECIO7,
       (SELECT MAX(P.Precio) FROM dbo.V_MA_PRECIOS P WHERE P.IDARTICULO = A.IdArticulo AND P.TIPOLISTA = 'V' AND P.IDLISTA = '   8') AS PRECIO8
FROM dbo.V_MA_ARTICULOS A
GO

-- Business units under the column names of the voucher-type view, for the
-- filter lookups that name no columns of their own.
CREATE VIEW dbo.v_ta_Unegocio AS
SELECT Codigo AS CODIGO, Descripcion AS DESCRIPCION
FROM dbo.V_TA_UNIDADNEGOCIO
GO

-- Storage positions of the depots (codes hang by their prefix in the tree lookup).
CREATE TABLE dbo.MA_POSICIONES (
    IDPOSICION   varchar(15)  NOT NULL,
    DESCRIPCION  varchar(60)  NULL,
    IDDEPOSITO varchar(4) NULL, ORDENINGRESO int NULL,
    CONSTRAINT PK_MA_POSICIONES PRIMARY KEY CLUSTERED (IDPOSICION)
)
GO

-- Cost centres (their codes are looked up before the accounts' in the tree lookup).
CREATE TABLE dbo.TA_CCOSTO (
    CODIGO       varchar(20)  NOT NULL,
    DESCRIPCION  varchar(60)  NULL,
    CONSTRAINT PK_TA_CCOSTO PRIMARY KEY CLUSTERED (CODIGO)
)
GO
