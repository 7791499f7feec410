-- Customers, suppliers, the delivery data of an account, vehicles and drivers.

CREATE TABLE dbo.MA_CLIENTES (
    Codigo           varchar(20)  NOT NULL,
    Codigo_sucursal  varchar(4)   NULL,
    Razon_Social     varchar(100) NOT NULL,
    Domicilio        varchar(100) NULL,
    Localidad        varchar(60)  NULL,
    CodigoPostal     varchar(10)  NULL,
    Telefono         varchar(30)  NULL,
    Cuit             varchar(13)  NULL,
    CondicionIva     smallint     NULL,
    IdVendedor       varchar(4)   NULL,
    IdCond_Cpra_Vta  varchar(4)   NULL,
    IdLista          varchar(4)   NULL,
    Dada_De_Baja     bit          NOT NULL CONSTRAINT DF_MA_CLIENTES_Dada_De_Baja DEFAULT (0),
    CONSTRAINT PK_MA_CLIENTES PRIMARY KEY CLUSTERED (Codigo)
)
GO

CREATE TABLE dbo.MA_PROVEEDORES (
    Codigo        varchar(20)  NOT NULL,
    Razon_Social  varchar(100) NOT NULL,
    Domicilio     varchar(100) NULL,
    Localidad     varchar(60)  NULL,
    Telefono      varchar(30)  NULL,
    Cuit          varchar(13)  NULL,
    CondicionIva  smallint     NULL,
    Dada_De_Baja  bit          NOT NULL CONSTRAINT DF_MA_PROVEEDORES_Dada_De_Baja DEFAULT (0),
    CONSTRAINT PK_MA_PROVEEDORES PRIMARY KEY CLUSTERED (Codigo)
)
GO

-- People to contact at customers and suppliers.
CREATE TABLE dbo.MA_CONTACTOS (
    ID                 int          IDENTITY(1,1) NOT NULL,
    Cuenta             varchar(20)  NULL,
    Nombre_y_Apellido  varchar(100) NOT NULL,
    Domicilio          varchar(100) NULL,
    Localidad          varchar(60)  NULL,
    Telefono           varchar(30)  NULL,
    CONSTRAINT PK_MA_CONTACTOS PRIMARY KEY CLUSTERED (ID)
)
GO

-- Delivery data of an account (customer or supplier): its zone, contact and
-- VAT condition. Queries join it to voucher headers and name header columns
-- unqualified, so it must not share their names (NOMBRE, CUENTA, FECHA,
-- COMENTARIOS, CHOFER, UNEGOCIO, ANULADA ...).
CREATE TABLE dbo.MA_CUENTASADIC (
    Codigo    varchar(20)  NOT NULL,
    Zona      varchar(30)  NULL,
    Contacto  varchar(60)  NULL,
    IVA       smallint     NULL,
    Horario   varchar(60)  NULL,
    CONSTRAINT PK_MA_CUENTASADIC PRIMARY KEY CLUSTERED (Codigo)
)
GO
CREATE INDEX IX_MA_CUENTASADIC_Zona ON dbo.MA_CUENTASADIC (Zona)
GO

-- Vehicles, by licence plate; capacity in kilos and cubic metres.
CREATE TABLE dbo.MA_VEHICULOS (
    PATENTE         varchar(10)    NOT NULL,
    TIPO_VEHICULO   varchar(30)    NULL,
    MARCA_VEHICULO  varchar(30)    NULL,
    MODELO          varchar(30)    NULL,
    cap_kilos       decimal(18,2)  NULL,
    cap_m3          decimal(18,2)  NULL,
    CONSTRAINT PK_MA_VEHICULOS PRIMARY KEY CLUSTERED (PATENTE)
)
GO

-- Drivers; CODIGO right-aligned in 4 characters, VEHICULO the usual plate.
CREATE TABLE dbo.MA_CHOFERES (
    CODIGO     varchar(4)   NOT NULL,
    APELLIDO   varchar(60)  NULL,
    NOMBRES    varchar(60)  NULL,
    VEHICULO   varchar(10)  NULL,
    DOCUMENTO  varchar(15)  NULL,
    TELEFONO   varchar(30)  NULL,
    CONSTRAINT PK_MA_CHOFERES PRIMARY KEY CLUSTERED (CODIGO)
)
GO
