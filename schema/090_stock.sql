-- Stock movements, stock reservations and article inputs.
-- TC and Tc_Origen hold voucher types unpadded ('RM', 'AJP'). Cantidad and
-- CantidadUD carry the sign of the movement (+ entry, - exit).

CREATE TABLE dbo.V_MV_STOCK (
    ID                    int            IDENTITY(1,1) NOT NULL,
    TC                    varchar(4)     NOT NULL,
    IdComprobante         varchar(13)    NOT NULL,
    IdComplemento         smallint       NULL CONSTRAINT DF_V_MV_STOCK_IdComplemento DEFAULT (0),
    Secuencia             int            NULL,
    Fecha                 datetime       NULL,
    IdCaja                varchar(4)     NULL,
    IdDeposito            varchar(4)     NULL,
    IDDEPOSITO_DESTINO    varchar(4)     NULL,
    IdArticulo            varchar(25)    NOT NULL,
    Descripcion           varchar(100)   NULL,
    NroLote               varchar(25)    NULL,
    ControladoPor         varchar(50)    NULL,
    IdOrigen              varchar(4)     NULL,
    NroSerie              varchar(25)    NULL,
    IdPosicion            varchar(15)    NULL,
    IdUnidad              varchar(4)     NULL,
    Cantidad              decimal(18,4)  NULL,
    CantidadUD            decimal(18,4)  NULL,
    IdUnidadBase          varchar(4)     NULL,
    CuentaProveedor       varchar(20)    NULL,
    IdMotivoStock         varchar(4)     NULL,
    PrecioVenta           money          NULL,
    Importe_S_Iva         money          NULL,
    Costo                 money          NULL,
    Impuestos             money          NULL,
    DtoItem               decimal(6,2)   NULL,
    Tc_Origen             varchar(4)     NULL,
    IdComprobante_Origen  varchar(13)    NULL,
    Id_Origen             int            NULL,
    IVARI                 decimal(6,2)   NULL,
    IVARNI                decimal(6,2)   NULL,
    IdTecnico             varchar(4)     NULL,
    EQUIV_UDBASE          decimal(18,6)  NULL,
    IDINSERT              int            NULL,
    IDCOMPULSA            int            NULL,
    Oferta                smallint       NULL,
    IdVendedor            varchar(4)     NULL,
    Importe_Ud            money          NULL,
    Ud_Pr                 varchar(4)     NULL,
    UNEGOCIO              varchar(4)     NULL,
    ARTMONEDA             varchar(4)     NULL,
    ARTCOTIZACION         decimal(18,4)  NULL,
    EnComodato            smallint       NULL,
    ANULADO               bit            NULL,
    CONSTRAINT PK_V_MV_STOCK PRIMARY KEY CLUSTERED (ID)
)
GO
CREATE INDEX IX_V_MV_STOCK_CPTE ON dbo.V_MV_STOCK (TC, IdComprobante, IdComplemento)
GO
CREATE INDEX IX_V_MV_STOCK_ARTICULO ON dbo.V_MV_STOCK (IdArticulo, IdDeposito)
GO
-- The rows a voucher's stock gave rise to (the inputs a save issued for it,
-- the receptions of it): found by their origin, however long the history.
CREATE INDEX IX_V_MV_STOCK_ORIGEN ON dbo.V_MV_STOCK (Tc_Origen, IdComprobante_Origen)
GO

-- Stock reserved for a voucher until it is delivered.
CREATE TABLE dbo.V_MV_RESERVAS (
    ID             int            IDENTITY(1,1) NOT NULL,
    TC             varchar(4)     NOT NULL,
    IdComprobante  varchar(13)    NOT NULL,
    IdComplemento  smallint       NULL CONSTRAINT DF_V_MV_RESERVAS_IdComplemento DEFAULT (0),
    IdArticulo     varchar(25)    NOT NULL,
    IdDeposito     varchar(4)     NULL,
    Cantidad       decimal(18,4)  NULL,
    Fecha          datetime       NULL,
    CONSTRAINT PK_V_MV_RESERVAS PRIMARY KEY CLUSTERED (ID)
)
GO
CREATE INDEX IX_V_MV_RESERVAS_CPTE ON dbo.V_MV_RESERVAS (TC, IdComprobante)
GO

-- The inputs an article is made of, per unit of the article.
CREATE TABLE dbo.V_MA_INSUMOS (
    IdArticulo        varchar(25)    NOT NULL,
    IdArticuloInsumo  varchar(25)    NOT NULL,
    IdUnidadInsumo    varchar(4)     NULL,
    Cantidad          decimal(18,6)  NULL,
    CONSTRAINT PK_V_MA_INSUMOS PRIMARY KEY CLUSTERED (IdArticulo, IdArticuloInsumo)
)
GO
