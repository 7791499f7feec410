-- The stock entry and the production inputs on the demo: a run's save books
-- each delivery note's stock in the accounts, and the flour boxes (2010) are
-- packed in a carton each, consumed under a "PE" stock voucher. Setting
-- "DescargaInsumosProduccion" to "SI" would turn that consumption off.
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'ASIENTOSXSTOCK', 'SI', 0)
GO
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, EXTERNO, Modificanumeracion, UNEGOCIO, LETRAS, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA, ES) VALUES ('  PE', 1, 'Consumo de insumos de produccion', 'STOCK', 0, 0, NULL, 'X', 1, 1, 1, 1, 99999999, 'S')
INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, LETRAS) VALUES ('  PE', 'STOCK', 1, 'Consumo de insumos de produccion', 'X')
GO
-- The sales account the loader shows for each article.
UPDATE V_MA_ARTICULOS SET CuentaContable = CuentaContableV WHERE CuentaContable IS NULL
GO
INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES ('                     2010', '*Caja de carton', NULL, 1)
GO
