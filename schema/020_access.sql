-- Users, their menu tasks, tills, the access log and the rows written when a
-- batch of statements fails.

-- Administrador: 1 marks an administrator; any other value does not.
CREATE TABLE dbo.TA_USUARIOS (
    Nombre         varchar(50)  NOT NULL,
    NombreCompleto varchar(100) NULL,
    Administrador  smallint     NULL CONSTRAINT DF_TA_USUARIOS_Administrador DEFAULT (0),
    UNegocio       varchar(4)   NULL,
    VerProforma    bit          NULL CONSTRAINT DF_TA_USUARIOS_VerProforma DEFAULT (0),
    sucot          varchar(4)   NULL,
    letot          varchar(1)   NULL,
    V_Descuentos   bit          NULL,
    CONSTRAINT PK_TA_USUARIOS PRIMARY KEY CLUSTERED (Nombre)
)
GO

-- The suite's menu: each entry runs one program (Proceso).
CREATE TABLE dbo.TA_MENU (
    Clave    varchar(20)  NOT NULL,
    Nombre   varchar(100) NULL,
    Proceso  varchar(100) NULL,
    CONSTRAINT PK_TA_MENU PRIMARY KEY CLUSTERED (Clave)
)
GO

-- The menu entries each user may run.
CREATE TABLE dbo.TA_TAREAS (
    USUARIO  varchar(50) NOT NULL,
    TAREA    varchar(20) NOT NULL,
    CONSTRAINT PK_TA_TAREAS PRIMARY KEY CLUSTERED (USUARIO, TAREA)
)
GO

-- Tills; IDCAJAS right-aligned in 4 characters ('   1').
CREATE TABLE dbo.V_TA_CAJAS (
    IDCAJAS      varchar(4)  NOT NULL,
    DESCRIPCION  varchar(50) NULL,
    CONSTRAINT PK_V_TA_CAJAS PRIMARY KEY CLUSTERED (IDCAJAS)
)
GO

-- One row per start of a program or viewer; EGRESO stays null until the exit.
CREATE TABLE dbo.CONTROL_ACCESO (
    ID             int          IDENTITY(1,1) NOT NULL,
    Maquina        varchar(50)  NULL,
    Usuario        varchar(50)  NULL,
    Formulario     varchar(100) NULL,
    Tarea          varchar(100) NULL,
    Ingreso        datetime     NULL,
    NombreUsuario  varchar(50)  NULL,
    EGRESO         datetime     NULL,
    CONSTRAINT PK_CONTROL_ACCESO PRIMARY KEY CLUSTERED (ID)
)
GO

-- One row per failed batch. Fecha is kept as the text the program writes
-- ('dd/mm/yy hh:mm'); SQL holds the whole batch.
CREATE TABLE dbo.AUX_ERR (
    ID           int          IDENTITY(1,1) NOT NULL,
    Proceso      varchar(100) NULL,
    Fecha        varchar(20)  NULL,
    Error        int          NULL,
    Descripcion  varchar(250) NULL,
    SQL          text         NULL,
    PC           varchar(50)  NULL,
    Usuario      varchar(50)  NULL,
    CONSTRAINT PK_AUX_ERR PRIMARY KEY CLUSTERED (ID)
)
GO
