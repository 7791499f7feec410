-- Delivery runs (vouchers of type 'VJ') and the links between vouchers.
-- TC, TCO_ORIGEN and TC_PRINT hold voucher types unpadded ('VJ', 'RM').

-- One row per run; a run is never deleted, only annulled (ANULADO = 1) or
-- finished (FECHA_FINALIZACION set). A second run with the same identity
-- fails on the unique key, and the save then retries with the next number.
CREATE TABLE dbo.MV_VIAJES (
    ID                  int            IDENTITY(1,1) NOT NULL,
    TC                  varchar(4)     NOT NULL,
    IDCOMPROBANTE       varchar(13)    NOT NULL,
    SUCURSAL            varchar(4)     NULL,
    NUMERO              varchar(8)     NULL,
    LETRA               varchar(1)     NULL,
    fecha               datetime       NULL,
    vehiculo            varchar(10)    NULL,
    chofer              varchar(4)     NULL,
    Nombre_chofer       varchar(100)   NULL,
    Precinto            varchar(50)    NULL,
    Observaciones       varchar(255)   NULL,
    Total_kilos         decimal(18,3)  NULL,
    Total_bultos        decimal(18,3)  NULL,
    Total_m3            decimal(18,4)  NULL,
    ANULADO             bit            NOT NULL CONSTRAINT DF_MV_VIAJES_ANULADO DEFAULT (0),
    FECHA_FINALIZACION  datetime       NULL,
    CONSTRAINT PK_MV_VIAJES PRIMARY KEY CLUSTERED (ID),
    CONSTRAINT UQ_MV_VIAJES_CPTE UNIQUE (TC, IDCOMPROBANTE)
)
GO
CREATE INDEX IX_MV_VIAJES_CHOFER ON dbo.MV_VIAJES (chofer)
GO

-- Links: the applying voucher (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE)
-- carries the voucher of origin (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN,
-- LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN). A voucher is on a run while a link
-- with TC 'VJ' names it.
CREATE TABLE dbo.MV_APLICACION (
    ID                    int           IDENTITY(1,1) NOT NULL,
    CUENTA                varchar(20)   NULL,
    TC                    varchar(4)    NOT NULL,
    SUCURSAL              varchar(4)    NULL,
    NUMERO                varchar(8)    NULL,
    LETRA                 varchar(1)    NULL,
    TCO_ORIGEN            varchar(4)    NULL,
    SUCURSAL_ORIGEN       varchar(4)    NULL,
    NUMERO_ORIGEN         varchar(8)    NULL,
    LETRA_ORIGEN          varchar(1)    NULL,
    IMPORTE               money         NULL,
    IDCOMPROBANTE         varchar(13)   NULL,
    IDCOMPROBANTE_ORIGEN  varchar(13)   NULL,
    IDCOMPLEMENTO_ORIGEN  smallint      NULL CONSTRAINT DF_MV_APLICACION_IDCOMPLEMENTO_ORIGEN DEFAULT (0),
    TC_PRINT              varchar(4)    NULL,
    IDCOMPROBANTE_PRINT   varchar(13)   NULL,
    CONSTRAINT PK_MV_APLICACION PRIMARY KEY CLUSTERED (ID)
)
GO
CREATE INDEX IX_MV_APLICACION_CPTE ON dbo.MV_APLICACION (TC, IDCOMPROBANTE)
GO
CREATE INDEX IX_MV_APLICACION_ORIGEN ON dbo.MV_APLICACION (TCO_ORIGEN, IDCOMPROBANTE_ORIGEN)
GO
