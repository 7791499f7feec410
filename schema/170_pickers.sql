-- What the voucher picker lists in its pending modes, the vouchers sent to
-- third parties, and the real charges applied to an account.
--
-- TC is unpadded here, as in the voucher tables the views read.

-- Sales delivery notes with a line still to deliver, not annulled.
CREATE VIEW dbo.V_RemitosPendientes AS
SELECT C.CUENTA AS CUENTA, C.ANULADA AS ANULADA, C.NOMBRE AS Nombre, C.APROBADO AS APROBADO, C.TC AS TC,
       C.IDCOMPROBANTE AS IDCOMPROBANTE, C.IDCOMPLEMENTO AS IDCOMPLEMENTO, C.ID AS ID, C.FECHA AS FECHA,
       C.IMPORTE AS Importe, C.COMENTARIOS AS comentarios
FROM dbo.V_MV_CPTE C
WHERE C.TC = 'RM' AND C.ANULADA = 0
  AND EXISTS (SELECT 1 FROM dbo.V_MV_CPTEINSUMOS I
              WHERE I.TC = C.TC AND I.IDCOMPROBANTE = C.IDCOMPROBANTE AND I.IDCOMPLEMENTO = C.IDCOMPLEMENTO
                AND I.CANTIDAD > I.CANTIDADAPLICADA)
GO

-- Purchase delivery notes with a line still to receive, not annulled.
CREATE VIEW dbo.C_RemitosPendientes AS
SELECT C.CUENTA AS CUENTA, C.ANULADA AS ANULADA, C.NOMBRE AS Nombre, C.APROBADO AS APROBADO, C.TC AS TC,
       C.IDCOMPROBANTE AS IDCOMPROBANTE, C.IDCOMPLEMENTO AS IDCOMPLEMENTO, C.ID AS ID, C.FECHA AS FECHA,
       C.IMPORTE AS Importe, C.COMENTARIOS AS comentarios
FROM dbo.C_MV_CPTE C
WHERE C.TC = 'RMC' AND C.ANULADA = 0
  AND EXISTS (SELECT 1 FROM dbo.C_MV_CPTEINSUMOS I
              WHERE I.TC = C.TC AND I.IDCOMPROBANTE = C.IDCOMPROBANTE AND I.IDCOMPLEMENTO = C.IDCOMPLEMENTO
                AND I.CUENTA = C.CUENTA AND I.CANTIDAD > I.CANTIDADAPLICADA)
GO

-- Work orders still open: neither finished nor annulled.
CREATE VIEW dbo.V_OT_Pendientes AS
SELECT CUENTA, ANULADA, NOMBRE AS Nombre, APROBADO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, ID, FECHA,
       IMPORTE AS Importe, COMENTARIOS AS comentarios
FROM dbo.V_MV_CPTE
WHERE TC = 'OT' AND FINALIZADA = 0 AND ANULADA = 0
GO

-- Approved budgets not yet finished nor annulled.
CREATE VIEW dbo.V_PR_PENDIENTES AS
SELECT CUENTA, ANULADA, NOMBRE AS Nombre, APROBADO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, ID, FECHA,
       IMPORTE AS Importe, COMENTARIOS AS comentarios
FROM dbo.V_MV_CPTE
WHERE TC = 'PR' AND APROBADO = 1 AND FINALIZADA = 0 AND ANULADA = 0
GO

-- Vouchers sent to third parties: ID is the internal number the picker hands back.
CREATE TABLE dbo.V_MV_CPTETERCEROS (
    ID              int          NOT NULL,
    Fecha           datetime     NULL,
    IdComprobante   varchar(13)  NULL,
    IdComplemento   smallint     NULL,
    FECHAENVIADO    datetime     NULL,
    FECHARECIBIDO   datetime     NULL,
    CONSTRAINT PK_V_MV_CPTETERCEROS PRIMARY KEY CLUSTERED (ID)
)
GO

-- Real charges applied to an account; written by the suite's charge programs,
-- only read here.
CREATE TABLE dbo.V_MV_CargosAplicados (
    ID      int           IDENTITY(1,1) NOT NULL,
    CUENTA  varchar(20)   NOT NULL,
    SALDO   money         NULL,
    CONSTRAINT PK_V_MV_CargosAplicados PRIMARY KEY CLUSTERED (ID)
)
GO
CREATE INDEX IX_V_MV_CargosAplicados_CUENTA ON dbo.V_MV_CargosAplicados (CUENTA)
GO
