-- Configuration shared by every program of the suite: key-value store,
-- per-user form settings and print settings per voucher type.
-- Codes are right-aligned and padded with blanks to their width ('   1').

CREATE TABLE dbo.TA_CONFIGURACION (
    Grupo            varchar(50)  NULL,
    Clave            varchar(100) NOT NULL,
    Valor            varchar(255) NULL,
    ValorAux         varchar(255) NULL,
    PoliticaNegocio  bit          NULL CONSTRAINT DF_TA_CONFIGURACION_PoliticaNegocio DEFAULT (0),
    CONSTRAINT PK_TA_CONFIGURACION PRIMARY KEY CLUSTERED (Clave)
)
GO

-- One row per form, user, control and property; read back in ID order.
CREATE TABLE dbo.TA_CONFIG_FORM (
    ID          int          IDENTITY(1,1) NOT NULL,
    FORMULARIO  varchar(100) NOT NULL,
    USUARIO     varchar(50)  NULL,
    TIPOOBJETO  varchar(50)  NULL,
    NOMBRE      varchar(50)  NULL,
    PROPIEDAD   varchar(50)  NULL,
    DATAFIELD   varchar(50)  NULL,
    VALOR       text         NULL,
    CONSTRAINT PK_TA_CONFIG_FORM PRIMARY KEY CLUSTERED (ID)
)
GO
CREATE INDEX IX_TA_CONFIG_FORM_FORMULARIO ON dbo.TA_CONFIG_FORM (FORMULARIO, USUARIO)
GO

-- Lines per printed sheet of a voucher type and letter. TC holds the type
-- unpadded ('FC'), as the voucher loader asks for it.
CREATE TABLE dbo.TA_CONFIG_IMP_CPTE (
    ID          int         IDENTITY(1,1) NOT NULL,
    TC          varchar(4)  NOT NULL,
    LETRA       varchar(1)  NOT NULL,
    CantLineas  int         NULL,
    CONSTRAINT PK_TA_CONFIG_IMP_CPTE PRIMARY KEY CLUSTERED (ID)
)
GO
