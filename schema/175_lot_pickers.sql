-- The stock layout the lot and position picker reads: the balance of every
-- article per depot, position (NULL for stock held without a position), lot
-- and base unit, kept from the stock movements that stand so that it never
-- drifts.
CREATE VIEW dbo.AC_SALDOSLAYOUT AS
SELECT IdDeposito AS IDDEPOSITO, IdPosicion AS IDPOSICION, IdArticulo AS IDARTICULO, NroLote AS NROLOTE,
       IdUnidadBase AS IDUNIDADBASE, SUM(Cantidad) AS SALDO
FROM dbo.V_MV_STOCK
WHERE ISNULL(ANULADO, 0) = 0
GROUP BY IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase
GO
