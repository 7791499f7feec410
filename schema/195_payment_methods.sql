-- The payment methods: cheque books of the company's banks, the cheques the
-- company holds or has issued, and the instalment plans of card accounts.

-- Cheque books. IdBanco is right-aligned to 4 characters as codes are stored;
-- CuentaBanco and CuentaBancoDiferido are the bank's accounts in the chart.
CREATE TABLE dbo.TA_CHEQUERAS (
    IdBanco              varchar(4)  NOT NULL,
    Serie                varchar(8)  NOT NULL,
    Numero_Desde         int         NOT NULL,
    Numero_Hasta         int         NOT NULL,
    CuentaBanco          varchar(20) NULL,
    CuentaBancoDiferido  varchar(20) NULL,
    Habilitada           bit         NOT NULL CONSTRAINT DF_TA_CHEQUERAS_Habilitada DEFAULT (1),
    CONSTRAINT PK_TA_CHEQUERAS PRIMARY KEY CLUSTERED (IdBanco, Serie, Numero_Desde)
)
GO

-- One row per enabled cheque book.
CREATE VIEW dbo.V_TA_CTRL_CHEQUERAS AS
SELECT IdBanco, Serie, Numero_Desde, Numero_Hasta, CuentaBanco, CuentaBancoDiferido
FROM dbo.TA_CHEQUERAS WHERE Habilitada = 1
GO

-- Cheques. NroComprobanteBancario is "serie-numero"; Estado 'C' a cheque in
-- portfolio, 'F' an own cheque issued (Cuenta = the bank account drawn on),
-- 'D' deposited or passed on.
CREATE TABLE dbo.MV_CHEQUES (
    IdBanco                 varchar(4)  NOT NULL,
    NroComprobanteBancario  varchar(30) NOT NULL,
    Importe                 money       NULL,
    Vencimiento             datetime    NULL,
    Clearing                smallint    NULL,
    Cuenta                  varchar(20) NULL,
    CuentaOrigen            varchar(20) NULL,
    ChPropio                bit         NULL,
    Estado                  char(1)     NOT NULL,
    CONSTRAINT PK_MV_CHEQUES PRIMARY KEY CLUSTERED (IdBanco, NroComprobanteBancario, Estado)
)
GO

CREATE VIEW dbo.V_ChequesEnCartera AS
SELECT IdBanco, NroComprobanteBancario, Importe, Vencimiento, Clearing, Cuenta, CuentaOrigen, ChPropio
FROM dbo.MV_CHEQUES WHERE Estado = 'C'
GO

CREATE VIEW dbo.V_ChequesFirmados AS
SELECT IdBanco, NroComprobanteBancario, Importe, Vencimiento, Clearing, Cuenta, CuentaOrigen, ChPropio
FROM dbo.MV_CHEQUES WHERE Estado = 'F'
GO

-- Instalment plans of a card account: DENOMINACION instalments cost RECARGO
-- percent of the amount.
CREATE TABLE dbo.TA_MONEDAS_BILLETE (
    CUENTA        varchar(20)  NOT NULL,
    DENOMINACION  smallint     NOT NULL,
    RECARGO       decimal(9,4) NULL,
    CONSTRAINT PK_TA_MONEDAS_BILLETE PRIMARY KEY CLUSTERED (CUENTA, DENOMINACION)
)
GO
