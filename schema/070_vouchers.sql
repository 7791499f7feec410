-- Sales vouchers (prefix V_) and purchase vouchers (prefix C_), one structure:
-- the header, its article lines (CPTEINSUMOS), task lines (CPTETAREAS) and
-- remarks (CPTE_OBSERV); the action log of vouchers; reported shortages.
--
-- TC holds the voucher type unpadded ('FC', 'RM', 'NP') in every table here
-- except the action log V_MV_CPTEACCIONES, which holds it fitted to 4
-- characters ('  FC'). IDCOMPROBANTE is point of sale (4 digits), number
-- (8 digits) and letter: '0001000001234X'; SUCURSAL, NUMERO and LETRA repeat
-- its parts and are written together with it.
-- IDREPARTO is the delivery state: -1 pending, -2 on a run, 0 released.
-- A sales voucher is identified by type, identity and complement; a purchase
-- voucher by type, identity, complement and the supplier's account.

CREATE TABLE dbo.V_MV_CPTE (
    TC                        varchar(4)     NOT NULL,
    IDCOMPROBANTE             varchar(13)    NOT NULL,
    IDCOMPLEMENTO             smallint       NOT NULL CONSTRAINT DF_V_MV_CPTE_IDCOMPLEMENTO DEFAULT (0),
    SUCURSAL                  varchar(4)     NULL,
    NUMERO                    varchar(8)     NULL,
    LETRA                     varchar(1)     NULL,
    FECHA                     datetime       NULL,
    CUENTA                    varchar(20)    NOT NULL,
    NOMBRE                    varchar(100)   NULL,
    DOMICILIO                 varchar(100)   NULL,
    LOCALIDAD                 varchar(60)    NULL,
    CODIGOPOSTAL              varchar(10)    NULL,
    TELEFONO                  varchar(30)    NULL,
    CONDICIONIVA              smallint       NULL,
    IDVENDEDOR                varchar(4)     NULL,
    IDCOND_CPRA_VTA           varchar(4)     NULL,
    IDDEPOSITO                varchar(4)     NULL,
    UNEGOCIO                  varchar(4)     NULL,
    UNEGOCIO_DESTINO          varchar(4)     NULL,
    CHOFER                    varchar(4)     NULL,
    IDPALM                    varchar(30)    NULL,
    IDREPARTO                 smallint       NULL CONSTRAINT DF_V_MV_CPTE_IDREPARTO DEFAULT (-1),
    FECHAENTREGA              datetime       NULL,
    FECHAENTCPTE              datetime       NULL,
    FECHAESTINICIO            datetime       NULL,
    FECHAESTFIN               datetime       NULL,
    FECHARECEPCION            datetime       NULL,
    KG                        decimal(18,3)  NULL,
    BL                        decimal(18,3)  NULL,
    M3                        decimal(18,4)  NULL,
    IMPORTE                   money          NULL,
    IMPORTE_S_IVA             money          NULL,
    PORCDESCUENTO1            decimal(6,2)   NULL,
    IMPDESCUENTO1             money          NULL,
    PORCDESCUENTO2            decimal(6,2)   NULL,
    IMPDESCUENTO2             money          NULL,
    PORCDESCUENTO3            decimal(6,2)   NULL,
    IMPDESCUENTO3             money          NULL,
    PORCDESCUENTO4            decimal(6,2)   NULL,
    IMPDESCUENTO4             money          NULL,
    IMPORTEIMPUESTOSINTERNOS  money          NULL,
    ALICIVA                   decimal(6,2)   NULL,
    ALICIVA2                  decimal(6,2)   NULL,
    ALICIVA3                  decimal(6,2)   NULL,
    ALICIVA4                  decimal(6,2)   NULL,
    IMPORTEIVA                money          NULL,
    IMPORTEIVA2               money          NULL,
    IMPIVA3                   money          NULL,
    IMPIVA4                   money          NULL,
    ALICIVAREC                decimal(6,2)   NULL,
    IMPORTEIVAREC             money          NULL,
    RETIVA_IMPORTE            money          NULL,
    RETGAN_IMPORTE            money          NULL,
    RETIBR_IMPORTE            money          NULL,
    MONEDA                    varchar(4)     NULL,
    COTIZACION                decimal(18,4)  NULL CONSTRAINT DF_V_MV_CPTE_COTIZACION DEFAULT (1),
    OBSERVACIONES             varchar(255)   NULL,
    COMENTARIOS               varchar(255)   NULL,
    MATRICULA                 varchar(20)    NULL,
    MODELO                    varchar(40)    NULL,
    SERIE                     varchar(40)    NULL,
    NROORDENDETRABAJO         varchar(13)    NULL,
    ENCOMODATO                bit            NULL CONSTRAINT DF_V_MV_CPTE_ENCOMODATO DEFAULT (0),
    ANULADA                   bit            NOT NULL CONSTRAINT DF_V_MV_CPTE_ANULADA DEFAULT (0),
    USUARIO                   varchar(50)    NULL,
    FECHAHORA_GRABACION       datetime       NULL,
    SUCURSALCUENTA varchar(4) NULL, DOCUMENTOTIPO varchar(15) NULL, DOCUMENTONUMERO varchar(15) NULL, TRANSPORTE_NOMBRE varchar(100) NULL, TRANSPORTE_DOMICILIO varchar(100) NULL,
    TCORIGEN varchar(4) NULL, COMPROBANTEORIGEN varchar(13) NULL, COMPLEMENTOORIGEN smallint NULL, FechaPreparacion datetime NULL, ID int NULL,
    COMPLEMENTARIO bit NOT NULL DEFAULT (0), FINALIZADA bit NOT NULL DEFAULT (0), BLOQUEADA bit NOT NULL DEFAULT (0), APROBADO bit NOT NULL DEFAULT (0),
    CONSTRAINT PK_V_MV_CPTE PRIMARY KEY CLUSTERED (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
)
GO
CREATE INDEX IX_V_MV_CPTE_REPARTO ON dbo.V_MV_CPTE (IDREPARTO, IDPALM)
GO

CREATE TABLE dbo.V_MV_CPTEINSUMOS (
    ID                   int            IDENTITY(1,1) NOT NULL,
    TC                   varchar(4)     NOT NULL,
    IDCOMPROBANTE        varchar(13)    NOT NULL,
    IDCOMPLEMENTO        smallint       NOT NULL CONSTRAINT DF_V_MV_CPTEINSUMOS_IDCOMPLEMENTO DEFAULT (0),
    CUENTA               varchar(20)    NULL,
    SECUENCIA            int            NULL,
    IDARTICULO           varchar(25)    NOT NULL,
    DESCRIPCION          varchar(100)   NULL,
    CANTIDAD             decimal(18,4)  NULL,
    IDUNIDAD             varchar(4)     NULL,
    IDUNIDADBASE         varchar(4)     NULL,
    EQUIV_UDBASE         decimal(18,6)  NULL,
    CANTIDADUD           decimal(18,4)  NULL,
    PRESENTACION         varchar(30)    NULL,
    IDDEPOSITO           varchar(4)     NULL,
    IDLISTA              varchar(4)     NULL,
    PRECIO_LISTA         money          NULL,
    PRECIO               money          NULL,
    IMPORTE              money          NULL,
    IMPORTE_S_IVA        money          NULL,
    TOTAL                money          NULL,
    IMPORTEDTO           money          NULL,
    ITC                  money          NULL,
    TOTALFINAL           money          NULL,
    CODIGOARTPROVEEDOR   varchar(25)    NULL,
    IMPORTE_UD           money          NULL,
    UD_PR                varchar(4)     NULL,
    ALICIVA              decimal(6,2)   NULL,
    EXENTO               bit            NULL CONSTRAINT DF_V_MV_CPTEINSUMOS_EXENTO DEFAULT (0),
    IMPUESTOS            money          NULL,
    PORCDTO              decimal(6,2)   NULL,
    COSTO                money          NULL,
    NRO_LOTE             varchar(255)   NULL,
    NRO_SERIE            varchar(255)   NULL,
    CONTROLADOPOR        varchar(50)    NULL,
    IDORIGEN             varchar(4)     NULL,
    LOTE_ADUANA          varchar(50)    NULL,
    LOTE_ORIGEN          varchar(4)     NULL,
    ESPESOR              decimal(18,4)  NULL,
    ANCHO                decimal(18,4)  NULL,
    RECEPCION            decimal(18,4)  NULL,
    CANTIDADAPLICADA     decimal(18,4)  NULL CONSTRAINT DF_V_MV_CPTEINSUMOS_CANTIDADAPLICADA DEFAULT (0),
    CANTIDADPREPARADA    decimal(18,4)  NULL CONSTRAINT DF_V_MV_CPTEINSUMOS_CANTIDADPREPARADA DEFAULT (0),
    CANTIDADAFACTURAR    decimal(18,4)  NULL CONSTRAINT DF_V_MV_CPTEINSUMOS_CANTIDADAFACTURAR DEFAULT (0),
    PALLETS              int            NULL,
    KG                   decimal(18,3)  NULL,
    M3                   decimal(18,4)  NULL,
    BL                   decimal(18,3)  NULL,
    OFERTA               bit            NULL CONSTRAINT DF_V_MV_CPTEINSUMOS_OFERTA DEFAULT (0),
    TCO_ORIGEN           varchar(4)     NULL,
    IDCOMPROBANTEORIGEN  varchar(13)    NULL,
    SECUENCIAORIGEN      int            NULL,
    CONSTRAINT PK_V_MV_CPTEINSUMOS PRIMARY KEY CLUSTERED (ID)
)
GO
CREATE INDEX IX_V_MV_CPTEINSUMOS_CPTE ON dbo.V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
GO

CREATE TABLE dbo.V_MV_CPTETAREAS (
    ID                    int            IDENTITY(1,1) NOT NULL,
    TC                    varchar(4)     NOT NULL,
    IDCOMPROBANTE         varchar(13)    NOT NULL,
    IDCOMPLEMENTO         smallint       NOT NULL CONSTRAINT DF_V_MV_CPTETAREAS_IDCOMPLEMENTO DEFAULT (0),
    CUENTA                varchar(20)    NULL,
    IDTAREA               varchar(4)     NOT NULL,
    DESCRIPCION           varchar(100)   NULL,
    HORAS                 decimal(18,2)  NULL,
    HORASESTIMADAS        decimal(18,2)  NULL,
    VALORHORA             money          NULL,
    VALORHORA_S_IVA       money          NULL,
    TOTAL                 money          NULL,
    DESCRIPCIONADICIONAL  varchar(255)   NULL,
    FECHAESTINICIO        datetime       NULL,
    FECHAESTFIN           datetime       NULL,
    IDTECNICO             varchar(4)     NULL,
    FECHAREALINICIO       datetime       NULL,
    FECHAREALFIN          datetime       NULL,
    PRIORIDAD             smallint       NULL,
    USUARIO               int            NULL,
    FHPRESENTACION        varchar(20)    NULL,
    FHEMISION             varchar(20)    NULL,
    NROEXP                varchar(20)    NULL,
    FHENTREGA             varchar(20)    NULL,
    CONSTRAINT PK_V_MV_CPTETAREAS PRIMARY KEY CLUSTERED (ID)
)
GO
CREATE INDEX IX_V_MV_CPTETAREAS_CPTE ON dbo.V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
GO

-- Remarks and other concepts (TIPO_OBS 'OC') of a voucher.
CREATE TABLE dbo.V_MV_CPTE_OBSERV (
    ID              int           IDENTITY(1,1) NOT NULL,
    TC              varchar(4)    NOT NULL,
    IDCOMPROBANTE   varchar(13)   NOT NULL,
    IDCOMPLEMENTO   smallint      NOT NULL CONSTRAINT DF_V_MV_CPTE_OBSERV_IDCOMPLEMENTO DEFAULT (0),
    CUENTA          varchar(20)   NULL,
    TIPO_OBS        varchar(4)    NULL,
    OBSERVACION     varchar(255)  NULL,
    IMPORTE         money         NULL,
    IMPORTE_S_IVA   money         NULL,
    CONSTRAINT PK_V_MV_CPTE_OBSERV PRIMARY KEY CLUSTERED (ID)
)
GO
-- A voucher's remarks are read with its lines each time it is loaded.
CREATE INDEX IX_V_MV_CPTE_OBSERV_CPTE ON dbo.V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
GO
CREATE TABLE dbo.C_MV_CPTE (
    TC                        varchar(4)     NOT NULL,
    IDCOMPROBANTE             varchar(13)    NOT NULL,
    IDCOMPLEMENTO             smallint       NOT NULL CONSTRAINT DF_C_MV_CPTE_IDCOMPLEMENTO DEFAULT (0),
    SUCURSAL                  varchar(4)     NULL,
    NUMERO                    varchar(8)     NULL,
    LETRA                     varchar(1)     NULL,
    FECHA                     datetime       NULL,
    CUENTA                    varchar(20)    NOT NULL,
    NOMBRE                    varchar(100)   NULL,
    DOMICILIO                 varchar(100)   NULL,
    LOCALIDAD                 varchar(60)    NULL,
    CODIGOPOSTAL              varchar(10)    NULL,
    TELEFONO                  varchar(30)    NULL,
    CONDICIONIVA              smallint       NULL,
    IDVENDEDOR                varchar(4)     NULL,
    IDCOND_CPRA_VTA           varchar(4)     NULL,
    IDDEPOSITO                varchar(4)     NULL,
    UNEGOCIO                  varchar(4)     NULL,
    UNEGOCIO_DESTINO          varchar(4)     NULL,
    CHOFER                    varchar(4)     NULL,
    IDPALM                    varchar(30)    NULL,
    IDREPARTO                 smallint       NULL CONSTRAINT DF_C_MV_CPTE_IDREPARTO DEFAULT (-1),
    FECHAENTREGA              datetime       NULL,
    FECHAENTCPTE              datetime       NULL,
    FECHAESTINICIO            datetime       NULL,
    FECHAESTFIN               datetime       NULL,
    FECHARECEPCION            datetime       NULL,
    KG                        decimal(18,3)  NULL,
    BL                        decimal(18,3)  NULL,
    M3                        decimal(18,4)  NULL,
    IMPORTE                   money          NULL,
    IMPORTE_S_IVA             money          NULL,
    PORCDESCUENTO1            decimal(6,2)   NULL,
    IMPDESCUENTO1             money          NULL,
    PORCDESCUENTO2            decimal(6,2)   NULL,
    IMPDESCUENTO2             money          NULL,
    PORCDESCUENTO3            decimal(6,2)   NULL,
    IMPDESCUENTO3             money          NULL,
    PORCDESCUENTO4            decimal(6,2)   NULL,
    IMPDESCUENTO4             money          NULL,
    IMPORTEIMPUESTOSINTERNOS  money          NULL,
    ALICIVA                   decimal(6,2)   NULL,
    ALICIVA2                  decimal(6,2)   NULL,
    ALICIVA3                  decimal(6,2)   NULL,
    ALICIVA4                  decimal(6,2)   NULL,
    IMPORTEIVA                money          NULL,
    IMPORTEIVA2               money          NULL,
    IMPIVA3                   money          NULL,
    IMPIVA4                   money          NULL,
    ALICIVAREC                decimal(6,2)   NULL,
    IMPORTEIVAREC             money          NULL,
    RETIVA_IMPORTE            money          NULL,
    RETGAN_IMPORTE            money          NULL,
    RETIBR_IMPORTE            money          NULL,
    MONEDA                    varchar(4)     NULL,
    COTIZACION                decimal(18,4)  NULL CONSTRAINT DF_C_MV_CPTE_COTIZACION DEFAULT (1),
    OBSERVACIONES             varchar(255)   NULL,
    COMENTARIOS               varchar(255)   NULL,
    MATRICULA                 varchar(20)    NULL,
    MODELO                    varchar(40)    NULL,
    SERIE                     varchar(40)    NULL,
    NROORDENDETRABAJO         varchar(13)    NULL,
    ENCOMODATO                bit            NULL CONSTRAINT DF_C_MV_CPTE_ENCOMODATO DEFAULT (0),
    ANULADA                   bit            NOT NULL CONSTRAINT DF_C_MV_CPTE_ANULADA DEFAULT (0),
    USUARIO                   varchar(50)    NULL,
    FECHAHORA_GRABACION       datetime       NULL,
    APROBADO bit NOT NULL DEFAULT (0), FINALIZADO bit NOT NULL DEFAULT (0), Garantia bit NOT NULL DEFAULT (0), ID int NULL,
    CONSTRAINT PK_C_MV_CPTE PRIMARY KEY CLUSTERED (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA)
)
GO
CREATE INDEX IX_C_MV_CPTE_REPARTO ON dbo.C_MV_CPTE (IDREPARTO, IDPALM)
GO

CREATE TABLE dbo.C_MV_CPTEINSUMOS (
    ID                   int            IDENTITY(1,1) NOT NULL,
    TC                   varchar(4)     NOT NULL,
    IDCOMPROBANTE        varchar(13)    NOT NULL,
    IDCOMPLEMENTO        smallint       NOT NULL CONSTRAINT DF_C_MV_CPTEINSUMOS_IDCOMPLEMENTO DEFAULT (0),
    CUENTA               varchar(20)    NULL,
    SECUENCIA            int            NULL,
    IDARTICULO           varchar(25)    NOT NULL,
    DESCRIPCION          varchar(100)   NULL,
    CANTIDAD             decimal(18,4)  NULL,
    IDUNIDAD             varchar(4)     NULL,
    IDUNIDADBASE         varchar(4)     NULL,
    EQUIV_UDBASE         decimal(18,6)  NULL,
    CANTIDADUD           decimal(18,4)  NULL,
    PRESENTACION         varchar(30)    NULL,
    IDDEPOSITO           varchar(4)     NULL,
    IDLISTA              varchar(4)     NULL,
    PRECIO_LISTA         money          NULL,
    PRECIO               money          NULL,
    IMPORTE              money          NULL,
    IMPORTE_S_IVA        money          NULL,
    TOTAL                money          NULL,
    IMPORTEDTO           money          NULL,
    ITC                  money          NULL,
    TOTALFINAL           money          NULL,
    CODIGOARTPROVEEDOR   varchar(25)    NULL,
    IMPORTE_UD           money          NULL,
    UD_PR                varchar(4)     NULL,
    ALICIVA              decimal(6,2)   NULL,
    EXENTO               bit            NULL CONSTRAINT DF_C_MV_CPTEINSUMOS_EXENTO DEFAULT (0),
    IMPUESTOS            money          NULL,
    PORCDTO              decimal(6,2)   NULL,
    COSTO                money          NULL,
    NRO_LOTE             varchar(255)   NULL,
    NRO_SERIE            varchar(255)   NULL,
    CONTROLADOPOR        varchar(50)    NULL,
    IDORIGEN             varchar(4)     NULL,
    LOTE_ADUANA          varchar(50)    NULL,
    LOTE_ORIGEN          varchar(4)     NULL,
    ESPESOR              decimal(18,4)  NULL,
    ANCHO                decimal(18,4)  NULL,
    RECEPCION            decimal(18,4)  NULL,
    CANTIDADAPLICADA     decimal(18,4)  NULL CONSTRAINT DF_C_MV_CPTEINSUMOS_CANTIDADAPLICADA DEFAULT (0),
    CANTIDADPREPARADA    decimal(18,4)  NULL CONSTRAINT DF_C_MV_CPTEINSUMOS_CANTIDADPREPARADA DEFAULT (0),
    CANTIDADAFACTURAR    decimal(18,4)  NULL CONSTRAINT DF_C_MV_CPTEINSUMOS_CANTIDADAFACTURAR DEFAULT (0),
    PALLETS              int            NULL,
    KG                   decimal(18,3)  NULL,
    M3                   decimal(18,4)  NULL,
    BL                   decimal(18,3)  NULL,
    OFERTA               bit            NULL CONSTRAINT DF_C_MV_CPTEINSUMOS_OFERTA DEFAULT (0),
    TCO_ORIGEN           varchar(4)     NULL,
    IDCOMPROBANTEORIGEN  varchar(13)    NULL,
    SECUENCIAORIGEN      int            NULL,
    CONSTRAINT PK_C_MV_CPTEINSUMOS PRIMARY KEY CLUSTERED (ID)
)
GO
CREATE INDEX IX_C_MV_CPTEINSUMOS_CPTE ON dbo.C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
GO

CREATE TABLE dbo.C_MV_CPTETAREAS (
    ID                    int            IDENTITY(1,1) NOT NULL,
    TC                    varchar(4)     NOT NULL,
    IDCOMPROBANTE         varchar(13)    NOT NULL,
    IDCOMPLEMENTO         smallint       NOT NULL CONSTRAINT DF_C_MV_CPTETAREAS_IDCOMPLEMENTO DEFAULT (0),
    CUENTA                varchar(20)    NULL,
    IDTAREA               varchar(4)     NOT NULL,
    DESCRIPCION           varchar(100)   NULL,
    HORAS                 decimal(18,2)  NULL,
    HORASESTIMADAS        decimal(18,2)  NULL,
    VALORHORA             money          NULL,
    VALORHORA_S_IVA       money          NULL,
    TOTAL                 money          NULL,
    DESCRIPCIONADICIONAL  varchar(255)   NULL,
    FECHAESTINICIO        datetime       NULL,
    FECHAESTFIN           datetime       NULL,
    IDTECNICO             varchar(4)     NULL,
    FECHAREALINICIO       datetime       NULL,
    FECHAREALFIN          datetime       NULL,
    PRIORIDAD             smallint       NULL,
    USUARIO               int            NULL,
    FHPRESENTACION        varchar(20)    NULL,
    FHEMISION             varchar(20)    NULL,
    NROEXP                varchar(20)    NULL,
    FHENTREGA             varchar(20)    NULL,
    CONSTRAINT PK_C_MV_CPTETAREAS PRIMARY KEY CLUSTERED (ID)
)
GO
CREATE INDEX IX_C_MV_CPTETAREAS_CPTE ON dbo.C_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
GO

-- Remarks and other concepts (TIPO_OBS 'OC') of a voucher.
CREATE TABLE dbo.C_MV_CPTE_OBSERV (
    ID              int           IDENTITY(1,1) NOT NULL,
    TC              varchar(4)    NOT NULL,
    IDCOMPROBANTE   varchar(13)   NOT NULL,
    IDCOMPLEMENTO   smallint      NOT NULL CONSTRAINT DF_C_MV_CPTE_OBSERV_IDCOMPLEMENTO DEFAULT (0),
    CUENTA          varchar(20)   NULL,
    TIPO_OBS        varchar(4)    NULL,
    OBSERVACION     varchar(255)  NULL,
    IMPORTE         money         NULL,
    IMPORTE_S_IVA   money         NULL,
    CONSTRAINT PK_C_MV_CPTE_OBSERV PRIMARY KEY CLUSTERED (ID)
)
GO
-- One row per action on a voucher: Tipo_accion 'A' added, 'M' changed,
-- 'B' removed; SYSTEMUSER holds the comment the action was logged with
-- ("Movido de ..."). TC is fitted to 4 characters ('  FC').
CREATE TABLE dbo.V_MV_CPTEACCIONES (
    ID             int           IDENTITY(1,1) NOT NULL,
    TC             varchar(4)    NOT NULL,
    IdComprobante  varchar(13)   NOT NULL,
    IdComplemento  smallint      NULL,
    Tipo_accion    varchar(1)    NULL,
    FECHAHORA      datetime      NULL,
    Usuario        varchar(50)   NULL,
    PC             varchar(50)   NULL,
    SYSTEMUSER     varchar(255)  NULL,
    NUMEROASIENTO  money         NULL,
    Tipo_Reg       varchar(4)    NULL, Mes_Operativo smallint NULL,
    CONSTRAINT PK_V_MV_CPTEACCIONES PRIMARY KEY CLUSTERED (ID)
)
GO
CREATE INDEX IX_V_MV_CPTEACCIONES_CPTE ON dbo.V_MV_CPTEACCIONES (TC, IdComprobante)
GO

-- Articles the operators reported as missing from stock.
CREATE TABLE dbo.V_MV_FALTANTES (
    ID           int           IDENTITY(1,1) NOT NULL,
    FechaHora    datetime      NULL,
    IdArticulo   varchar(25)   NULL,
    Descripcion  varchar(100)  NULL,
    Usuario      varchar(50)   NULL,
    CONSTRAINT PK_V_MV_FALTANTES PRIMARY KEY CLUSTERED (ID)
)
GO
