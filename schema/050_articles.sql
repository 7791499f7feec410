-- Articles, price lists and the code tables of the business (depots, units,
-- families, business units, sellers, tasks, stock motives).
-- Codes are right-aligned to their width: article 25, depot, unit, seller and
-- business unit 4.

CREATE TABLE dbo.V_TA_UNIDADNEGOCIO (
    Codigo       varchar(4)  NOT NULL,
    Descripcion  varchar(60) NULL,
    CONSTRAINT PK_V_TA_UNIDADNEGOCIO PRIMARY KEY CLUSTERED (Codigo)
)
GO

CREATE TABLE dbo.V_TA_DEPOSITO (
    IdDeposito     varchar(4)  NOT NULL,
    Descripcion    varchar(60) NULL,
    UnidadNegocio  varchar(4)  NULL,
    CONSTRAINT PK_V_TA_DEPOSITO PRIMARY KEY CLUSTERED (IdDeposito)
)
GO

CREATE TABLE dbo.V_TA_UNIDAD (
    IdUnidad     varchar(4)  NOT NULL,
    Descripcion  varchar(60) NULL,
    CONSTRAINT PK_V_TA_UNIDAD PRIMARY KEY CLUSTERED (IdUnidad)
)
GO

CREATE TABLE dbo.V_TA_FAMILIAS (
    IdFamilia    varchar(10) NOT NULL,
    Descripcion  varchar(60) NULL,
    CONSTRAINT PK_V_TA_FAMILIAS PRIMARY KEY CLUSTERED (IdFamilia)
)
GO

CREATE TABLE dbo.V_TA_TIPOARTICULO (
    IdTipo       varchar(4)  NOT NULL,
    Descripcion  varchar(60) NULL,
    CONSTRAINT PK_V_TA_TIPOARTICULO PRIMARY KEY CLUSTERED (IdTipo)
)
GO

CREATE TABLE dbo.V_TA_VENDEDORES (
    IdVendedor  varchar(4)   NOT NULL,
    Nombre      varchar(60)  NULL,
    CONSTRAINT PK_V_TA_VENDEDORES PRIMARY KEY CLUSTERED (IdVendedor)
)
GO

CREATE TABLE dbo.V_TA_TECNICOS (
    IdTecnico  varchar(4)   NOT NULL,
    Nombre     varchar(60)  NULL,
    CONSTRAINT PK_V_TA_TECNICOS PRIMARY KEY CLUSTERED (IdTecnico)
)
GO

-- Maintenance services offered to customers.
CREATE TABLE dbo.V_MA_MANTENIMIENTOS (
    Codigo       varchar(10)  NOT NULL,
    Descripcion  varchar(100) NULL,
    CONSTRAINT PK_V_MA_MANTENIMIENTOS PRIMARY KEY CLUSTERED (Codigo)
)
GO

-- Sale conditions (cash, 30 days ...).
CREATE TABLE dbo.V_TA_CPRA_VTA (
    IDCOND_CPRA_VTA  varchar(4)  NOT NULL,
    DESCRIPCION      varchar(60) NULL,
    CONSTRAINT PK_V_TA_CPRA_VTA PRIMARY KEY CLUSTERED (IDCOND_CPRA_VTA)
)
GO

-- Tasks that vouchers may carry; modificavalor: the operator may change the amount.
CREATE TABLE dbo.V_TA_TAREAS (
    IdTarea        varchar(4)  NOT NULL,
    Descripcion    varchar(60) NULL,
    ValorHora      money       NULL,
    modificavalor  bit         NULL CONSTRAINT DF_V_TA_TAREAS_modificavalor DEFAULT (0),
    Exento         bit         NULL CONSTRAINT DF_V_TA_TAREAS_Exento DEFAULT (0),
    CONSTRAINT PK_V_TA_TAREAS PRIMARY KEY CLUSTERED (IdTarea)
)
GO

CREATE TABLE dbo.V_TA_MOTIVOSTOCK (
    IdMotivoStock   varchar(4)  NOT NULL,
    Descripcion     varchar(60) NULL,
    CuentaContable  varchar(20) NULL,
    CONSTRAINT PK_V_TA_MOTIVOSTOCK PRIMARY KEY CLUSTERED (IdMotivoStock)
)
GO

-- Further code tables of the lookups: banks, sales and purchase motives,
-- article groups and categories, origins and destinations.

CREATE TABLE dbo.V_TA_BANCOS (
    IdBanco      varchar(4)  NOT NULL,
    Descripcion  varchar(60) NULL,
    CONSTRAINT PK_V_TA_BANCOS PRIMARY KEY CLUSTERED (IdBanco)
)
GO

CREATE TABLE dbo.V_TA_MOTIVOVTA (
    IdMotivoVta  varchar(4)  NOT NULL,
    Descripcion  varchar(60) NULL,
    CONSTRAINT PK_V_TA_MOTIVOVTA PRIMARY KEY CLUSTERED (IdMotivoVta)
)
GO

CREATE TABLE dbo.V_TA_MOTIVOCPRA (
    IdMotivoCpra varchar(4)  NOT NULL,
    Descripcion  varchar(60) NULL,
    CONSTRAINT PK_V_TA_MOTIVOCPRA PRIMARY KEY CLUSTERED (IdMotivoCpra)
)
GO

CREATE TABLE dbo.V_TA_RUBROS (
    IdRubro      varchar(4)  NOT NULL,
    Descripcion  varchar(60) NULL,
    CONSTRAINT PK_V_TA_RUBROS PRIMARY KEY CLUSTERED (IdRubro)
)
GO

CREATE TABLE dbo.V_TA_CATEGORIA (
    IdCategoria  varchar(4)  NOT NULL,
    Descripcion  varchar(60) NULL,
    CONSTRAINT PK_V_TA_CATEGORIA PRIMARY KEY CLUSTERED (IdCategoria)
)
GO

CREATE TABLE dbo.V_TA_DESTINO (
    IdDestino    varchar(4)  NOT NULL,
    Descripcion  varchar(60) NULL,
    CONSTRAINT PK_V_TA_DESTINO PRIMARY KEY CLUSTERED (IdDestino)
)
GO

CREATE TABLE dbo.V_TA_ORIGEN (
    IdOrigen     varchar(4)  NOT NULL,
    Descripcion  varchar(60) NULL,
    CONSTRAINT PK_V_TA_ORIGEN PRIMARY KEY CLUSTERED (IdOrigen)
)
GO

-- The accounts of each sales motive (COSTO_MERCADERIA: cost of goods sold).
CREATE TABLE dbo.V_TA_INPUT_VENTAS (
    IdMotivoVta       varchar(4)   NOT NULL,
    COSTO_MERCADERIA  varchar(20)  NULL,
    CONSTRAINT PK_V_TA_INPUT_VENTAS PRIMARY KEY CLUSTERED (IdMotivoVta)
)
GO

-- The article master. idTipo is the business unit the article belongs to;
-- PESO (kilos) and VOLUMEN (cubic metres) are per base unit.
CREATE TABLE dbo.V_MA_ARTICULOS (
    IdArticulo          varchar(25)   NOT NULL,
    Descripcion         varchar(100)  NULL,
    IdUnidad            varchar(4)    NULL,
    IdFamilia           varchar(10)   NULL,
    idTipo              varchar(4)    NULL,
    codigobarra         varchar(25)   NULL,
    CODIGOBARRADUN      varchar(25)   NULL,
    UD_TTE              varchar(4)    NULL,
    CODIGOBARRA1        varchar(25)   NULL,
    UMCB1               varchar(4)    NULL,
    CODIGOBARRA2        varchar(25)   NULL,
    UMCB2               varchar(4)    NULL,
    CODIGOBARRA3        varchar(25)   NULL,
    UMCB3               varchar(4)    NULL,
    CODIGOBARRA4        varchar(25)   NULL,
    UMCB4               varchar(4)    NULL,
    CodigoArtProveedor  varchar(25)   NULL,
    CuentaProveedor     varchar(20)   NULL,
    Costo               money         NULL,
    CuentaContableC     varchar(20)   NULL,
    CuentaContableV     varchar(20)   NULL,
    TasaIVA             decimal(6,2)  NULL,
    Exento              bit           NULL CONSTRAINT DF_V_MA_ARTICULOS_Exento DEFAULT (0),
    PESO                decimal(18,4) NULL,
    VOLUMEN             decimal(18,6) NULL,
    Presentacion        varchar(30)   NULL,
    UsaSerie            bit           NULL CONSTRAINT DF_V_MA_ARTICULOS_UsaSerie DEFAULT (0),
    UsaLote             bit           NULL CONSTRAINT DF_V_MA_ARTICULOS_UsaLote DEFAULT (0),
    UsaTalle            bit           NULL CONSTRAINT DF_V_MA_ARTICULOS_UsaTalle DEFAULT (0),
    Perecedero          bit           NULL CONSTRAINT DF_V_MA_ARTICULOS_Perecedero DEFAULT (0),
    Pesable             bit           NULL CONSTRAINT DF_V_MA_ARTICULOS_Pesable DEFAULT (0),
    PideMedidas         bit           NULL CONSTRAINT DF_V_MA_ARTICULOS_PideMedidas DEFAULT (0),
    PideEquivalencia    bit           NULL CONSTRAINT DF_V_MA_ARTICULOS_PideEquivalencia DEFAULT (0),
    SUSPENDIDO          bit           NULL CONSTRAINT DF_V_MA_ARTICULOS_SUSPENDIDO DEFAULT (0),
    CuentaContable      varchar(20)   NULL,
    PRECIO1 money NULL, PRECIO2 money NULL, PRECIO3 money NULL, PRECIO4 money NULL, PRECIO5 money NULL, PRECIO6 money NULL, PRECIO7 money NULL, PRECIO8 money NULL, Moneda varchar(4) NULL, Impuestos money NULL, FhDtoDesde datetime NULL, FhDtoHasta datetime NULL,
    Dto4 decimal(9,4) NULL, Dto5 decimal(9,4) NULL, Dto6 decimal(9,4) NULL, Dto7 decimal(9,4) NULL, Dto8 decimal(9,4) NULL, Dto9 decimal(9,4) NULL, Rec1 decimal(9,4) NULL, Rec2 decimal(9,4) NULL, Rec3 decimal(9,4) NULL,
    CONSTRAINT PK_V_MA_ARTICULOS PRIMARY KEY CLUSTERED (IdArticulo)
)
GO
CREATE INDEX IX_V_MA_ARTICULOS_codigobarra ON dbo.V_MA_ARTICULOS (codigobarra)
GO

-- Price lists: TIPOLISTA 'V' sales, 'C' purchases; CONIVA: prices include VAT.
CREATE TABLE dbo.V_MA_PRECIOSCAB (
    IDLISTA      varchar(4)   NOT NULL,
    TIPOLISTA    varchar(1)   NOT NULL,
    DESCRIPCION  varchar(60)  NULL,
    CONIVA       bit          NULL CONSTRAINT DF_V_MA_PRECIOSCAB_CONIVA DEFAULT (0),
    MONEDA       varchar(4)   NULL,
    CONSTRAINT PK_V_MA_PRECIOSCAB PRIMARY KEY CLUSTERED (IDLISTA, TIPOLISTA)
)
GO

-- The prices of each list (purchase lists with the supplier's own code).
CREATE TABLE dbo.V_MA_PRECIOS (
    IDLISTA              varchar(4)    NOT NULL,
    TIPOLISTA            varchar(1)    NOT NULL,
    IDARTICULO           varchar(25)   NOT NULL,
    IDARTICULOPROVEEDOR  varchar(25)   NULL,
    idunidad             varchar(4)    NULL,
    Precio               money         NULL,
    Moneda               varchar(4)    NULL,
    COSTO money NULL, PRECIO1 money NULL, PRECIO2 money NULL, PRECIO3 money NULL, PRECIO4 money NULL, PRECIO5 money NULL, PRECIO6 money NULL, PRECIO7 money NULL, PRECIO8 money NULL, Impuestos money NULL, fhofertadesde datetime NULL, fhofertahasta datetime NULL, FhDtoDesde datetime NULL, FhDtoHasta datetime NULL,
    Dto4 decimal(9,4) NULL, Dto5 decimal(9,4) NULL, Dto6 decimal(9,4) NULL, Dto7 decimal(9,4) NULL, Dto8 decimal(9,4) NULL, Dto9 decimal(9,4) NULL, Rec1 decimal(9,4) NULL, Rec2 decimal(9,4) NULL, Rec3 decimal(9,4) NULL,
    CONSTRAINT PK_V_MA_PRECIOS PRIMARY KEY CLUSTERED (IDLISTA, TIPOLISTA, IDARTICULO)
)
GO

-- Unit equivalences: one IDUNIDAD equals Coeficiente IDUNIDAD_EQUIV.
CREATE TABLE dbo.S_TA_EQUIV (
    IdArticulo      varchar(25)    NOT NULL,
    IDUNIDAD        varchar(4)     NOT NULL,
    IDUNIDAD_EQUIV  varchar(4)     NOT NULL,
    Coeficiente     decimal(18,6)  NULL,
    CONSTRAINT PK_S_TA_EQUIV PRIMARY KEY CLUSTERED (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV)
)
GO
