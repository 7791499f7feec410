-- The statistics database keeps only its own configuration store
-- (the command time-out under the key "TimeOut", group "BaseDeDatos").

CREATE TABLE dbo.TA_CONFIGURACION (
    Grupo            varchar(50)  NULL,
    Clave            varchar(100) NOT NULL,
    Valor            varchar(255) NULL,
    ValorAux         varchar(255) NULL,
    PoliticaNegocio  bit          NULL CONSTRAINT DF_TA_CONFIGURACION_PoliticaNegocio DEFAULT (0),
    CONSTRAINT PK_TA_CONFIGURACION PRIMARY KEY CLUSTERED (Clave)
)
GO
