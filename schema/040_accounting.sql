-- Chart of accounts, accounting entries, daily account balances, currencies
-- and exchange rates.

-- The chart of accounts. MedioDePago, when set, makes the account a payment
-- method; TipoVista 'BC' marks one of the company's bank accounts.
CREATE TABLE dbo.MA_CUENTAS (
    Codigo          varchar(20)  NOT NULL,
    Descripcion     varchar(100) NULL,
    CodigoOpcional  varchar(10)  NULL,
    MedioDePago     varchar(10)  NULL,
    TipoVista       varchar(4)   NULL,
    BIENES bit NULL, Codigo_Deprec_Acumulada varchar(20) NULL, Codigo_Deprec_Ejercicio varchar(20) NULL,
    Moneda varchar(4) NULL, NoPideDatosTarjeta bit NULL,
    Imputable       bit          NULL CONSTRAINT DF_MA_CUENTAS_Imputable DEFAULT (1),
    CONSTRAINT PK_MA_CUENTAS PRIMARY KEY CLUSTERED (Codigo)
)
GO
CREATE INDEX IX_MA_CUENTAS_CodigoOpcional ON dbo.MA_CUENTAS (CodigoOpcional)
GO

-- The payment accounts each group of users may use.
CREATE TABLE dbo.MA_CUENTAS_USUARIOS (
    GrupoUser  varchar(50) NOT NULL,
    Cuenta     varchar(20) NOT NULL,
    CONSTRAINT PK_MA_CUENTAS_USUARIOS PRIMARY KEY CLUSTERED (GrupoUser, Cuenta)
)
GO

-- Accounting entry lines. TC and TC_ORIGEN hold the voucher type fitted to
-- 4 characters ('  RM', ' CMV'), the form in which the entry lookups compare
-- it; writers fit the type before they insert. [DEBE-HABER] is 'D' (debit) or 'H' (credit).
-- TIPO_REG is the record type of the voucher type's subdiary.
CREATE TABLE dbo.MV_ASIENTOS (
    ID                   int           IDENTITY(1,1) NOT NULL,
    Cuenta               varchar(20)   NULL,
    Secuencia            int           NULL,
    Mes_Operativo        smallint      NULL,
    [Numero Asiento]     int           NULL,
    Fecha                datetime      NULL,
    FechaSubDiario       datetime      NULL,
    Detalle              varchar(100)  NULL,
    TC                   varchar(4)    NULL,
    SUCURSAL             varchar(4)    NULL,
    NUMERO               varchar(8)    NULL,
    LETRA                varchar(1)    NULL,
    PERIODO              int           NULL,
    Tipo_Reg             varchar(4)    NULL,
    [DEBE-HABER]         varchar(1)    NULL,
    FechaHora_Grabacion  datetime      NULL,
    USUARIO_LOGEADO      varchar(50)   NULL,
    Importe              money         NULL,
    Moneda               varchar(4)    NULL,
    Cotizacion           decimal(18,4) NULL,
    CABImporte           money         NULL,
    CABCuenta            varchar(20)   NULL,
    CABNombre            varchar(100)  NULL,
    Unegocio             varchar(4)    NULL,
    IdCajas              varchar(4)    NULL,
    TC_ORIGEN            varchar(4)    NULL,
    CPTE_ORIGEN          varchar(13)   NULL,
    Estado               smallint      NULL CONSTRAINT DF_MV_ASIENTOS_Estado DEFAULT (0),
    conciliado           bit           NOT NULL CONSTRAINT DF_MV_ASIENTOS_conciliado DEFAULT (0),
    NROCOMPROBANTEBANCARIO varchar(30) NULL, IdBanco varchar(4) NULL, VENCIMIENTO datetime NULL,
    CONSTRAINT PK_MV_ASIENTOS PRIMARY KEY CLUSTERED (ID)
)
GO
CREATE INDEX IX_MV_ASIENTOS_CPTE ON dbo.MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA)
GO
CREATE INDEX IX_MV_ASIENTOS_NUMERO ON dbo.MV_ASIENTOS (Mes_Operativo, Tipo_Reg, PERIODO)
GO

-- Daily movements per account, and per account and cost centre.
CREATE TABLE dbo.AC_CUENTASDIARIO (
    ID       int          IDENTITY(1,1) NOT NULL,
    CUENTA   varchar(20)  NOT NULL,
    FECHA    datetime     NOT NULL,
    DEBE     money        NULL,
    HABER    money        NULL,
    CONSTRAINT PK_AC_CUENTASDIARIO PRIMARY KEY CLUSTERED (ID)
)
GO

CREATE TABLE dbo.AC_CUENTASDIARIO_CCOSTO (
    ID       int          IDENTITY(1,1) NOT NULL,
    CUENTA   varchar(20)  NOT NULL,
    CCOSTO   varchar(4)   NOT NULL,
    FECHA    datetime     NOT NULL,
    DEBE     money        NULL,
    HABER    money        NULL,
    CONSTRAINT PK_AC_CUENTASDIARIO_CCOSTO PRIMARY KEY CLUSTERED (ID)
)
GO

-- Currencies: '1' is the local one.
CREATE TABLE dbo.TA_MONEDAS (
    CODIGO       varchar(4)  NOT NULL,
    DESCRIPCION  varchar(50) NULL,
    CONSTRAINT PK_TA_MONEDAS PRIMARY KEY CLUSTERED (CODIGO)
)
GO

-- Exchange rates per date and time; MonedaN is the rate of currency N.
CREATE TABLE dbo.TA_COTIZACION (
    ID          int            IDENTITY(1,1) NOT NULL,
    FECHA_HORA  datetime       NOT NULL,
    Moneda1     decimal(18,4)  NULL,
    Moneda2     decimal(18,4)  NULL,
    Moneda3     decimal(18,4)  NULL,
    Moneda4     decimal(18,4)  NULL,
    Moneda5     decimal(18,4)  NULL,
    CONSTRAINT PK_TA_COTIZACION PRIMARY KEY CLUSTERED (ID)
)
GO
CREATE INDEX IX_TA_COTIZACION_FECHA_HORA ON dbo.TA_COTIZACION (FECHA_HORA)
GO
