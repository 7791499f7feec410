-- Voucher-type catalogues, voucher books and the numbers recorded as used.
--
-- Voucher-type codes: the catalogues (V_TA_CPTE.CODIGO, TA_COMPROBANTES.CODIGO,
-- MA_SUBDIARIOSCOMPROBANTES.TC) and the used numbers (V_MV_CTROL_CPTE.TC) hold
-- the type fitted to 4 characters, right-aligned ('  VJ', '  FC', ' CMV').
-- The voucher, line, run, link and stock tables hold it unpadded ('VJ').
--
-- A book holds, per letter L (A, B, C, E, R, X, M): L_SUC_DEFAULT (point of
-- sale), L_ULTIMO_NRO (the counter: the next number the book proposes),
-- L_NRO_DESDE / L_NRO_HASTA (the range the book may issue) and VenceL (the
-- expiry as a 'dd/mm/yyyy' text; empty or null for none).

CREATE TABLE dbo.V_TA_CPTE (
    CODIGO                  varchar(4)   NOT NULL,
    TALONARIO               int          NOT NULL,
    DESCRIPCION             varchar(60)  NULL,
    SISTEMA                 varchar(20)  NULL,
    EXTERNO                 bit          NULL CONSTRAINT DF_V_TA_CPTE_EXTERNO DEFAULT (0),
    Modificanumeracion      bit          NULL CONSTRAINT DF_V_TA_CPTE_Modificanumeracion DEFAULT (0),
    UNEGOCIO                varchar(4)   NULL,
    LETRAS                  varchar(10)  NULL,
    ES                      varchar(1)   NULL,
    Signo                   smallint     NULL,
    A_SUC_DEFAULT  int          NULL,
    A_ULTIMO_NRO   int          NULL,
    A_NRO_DESDE    int          NULL,
    A_NRO_HASTA    int          NULL,
    VenceA         varchar(10)  NULL,
    B_SUC_DEFAULT  int          NULL,
    B_ULTIMO_NRO   int          NULL,
    B_NRO_DESDE    int          NULL,
    B_NRO_HASTA    int          NULL,
    VenceB         varchar(10)  NULL,
    C_SUC_DEFAULT  int          NULL,
    C_ULTIMO_NRO   int          NULL,
    C_NRO_DESDE    int          NULL,
    C_NRO_HASTA    int          NULL,
    VenceC         varchar(10)  NULL,
    E_SUC_DEFAULT  int          NULL,
    E_ULTIMO_NRO   int          NULL,
    E_NRO_DESDE    int          NULL,
    E_NRO_HASTA    int          NULL,
    VenceE         varchar(10)  NULL,
    R_SUC_DEFAULT  int          NULL,
    R_ULTIMO_NRO   int          NULL,
    R_NRO_DESDE    int          NULL,
    R_NRO_HASTA    int          NULL,
    VenceR         varchar(10)  NULL,
    X_SUC_DEFAULT  int          NULL,
    X_ULTIMO_NRO   int          NULL,
    X_NRO_DESDE    int          NULL,
    X_NRO_HASTA    int          NULL,
    VenceX         varchar(10)  NULL,
    M_SUC_DEFAULT  int          NULL,
    M_ULTIMO_NRO   int          NULL,
    M_NRO_DESDE    int          NULL,
    M_NRO_HASTA    int          NULL,
    VenceM         varchar(10)  NULL,
    fechahora_modificacion  varchar(20)  NULL,
    CONSTRAINT PK_V_TA_CPTE PRIMARY KEY CLUSTERED (CODIGO, TALONARIO)
)
GO

-- The older catalogue, same layout; numbering falls back on it when a book is
-- missing from V_TA_CPTE, and the voucher pages read the type's DESCRIPCION.
CREATE TABLE dbo.TA_COMPROBANTES (
    CODIGO                  varchar(4)   NOT NULL,
    SISTEMA                 varchar(20)  NOT NULL,
    TALONARIO               int          NOT NULL,
    DESCRIPCION             varchar(60)  NULL,
    LETRAS                  varchar(10)  NULL,
    A_SUC_DEFAULT  int          NULL,
    A_ULTIMO_NRO   int          NULL,
    A_NRO_DESDE    int          NULL,
    A_NRO_HASTA    int          NULL,
    VenceA         varchar(10)  NULL,
    B_SUC_DEFAULT  int          NULL,
    B_ULTIMO_NRO   int          NULL,
    B_NRO_DESDE    int          NULL,
    B_NRO_HASTA    int          NULL,
    VenceB         varchar(10)  NULL,
    C_SUC_DEFAULT  int          NULL,
    C_ULTIMO_NRO   int          NULL,
    C_NRO_DESDE    int          NULL,
    C_NRO_HASTA    int          NULL,
    VenceC         varchar(10)  NULL,
    E_SUC_DEFAULT  int          NULL,
    E_ULTIMO_NRO   int          NULL,
    E_NRO_DESDE    int          NULL,
    E_NRO_HASTA    int          NULL,
    VenceE         varchar(10)  NULL,
    R_SUC_DEFAULT  int          NULL,
    R_ULTIMO_NRO   int          NULL,
    R_NRO_DESDE    int          NULL,
    R_NRO_HASTA    int          NULL,
    VenceR         varchar(10)  NULL,
    X_SUC_DEFAULT  int          NULL,
    X_ULTIMO_NRO   int          NULL,
    X_NRO_DESDE    int          NULL,
    X_NRO_HASTA    int          NULL,
    VenceX         varchar(10)  NULL,
    M_SUC_DEFAULT  int          NULL,
    M_ULTIMO_NRO   int          NULL,
    M_NRO_DESDE    int          NULL,
    M_NRO_HASTA    int          NULL,
    VenceM         varchar(10)  NULL,
    CONSTRAINT PK_TA_COMPROBANTES PRIMARY KEY CLUSTERED (CODIGO, SISTEMA, TALONARIO)
)
GO

-- One row per voucher number recorded as used; a second save of the same
-- number fails on the key.
CREATE TABLE dbo.V_MV_CTROL_CPTE (
    TC        varchar(4)  NOT NULL,
    SUCURSAL  varchar(4)  NOT NULL,
    NUMERO    varchar(8)  NOT NULL,
    LETRA     varchar(1)  NOT NULL,
    CONSTRAINT PK_V_MV_CTROL_CPTE PRIMARY KEY CLUSTERED (TC, SUCURSAL, NUMERO, LETRA)
)
GO

-- Accounting subdiaries; CODIGO is the record type (TIPO_REG) of the entries.
CREATE TABLE dbo.MA_SUBDIARIOS (
    CODIGO       varchar(4)  NOT NULL,
    DESCRIPCION  varchar(60) NULL,
    CONSTRAINT PK_MA_SUBDIARIOS PRIMARY KEY CLUSTERED (CODIGO)
)
GO

-- The subdiary of each voucher type (TC fitted to 4 characters).
CREATE TABLE dbo.MA_SUBDIARIOSCOMPROBANTES (
    TC         varchar(4)  NOT NULL,
    Subdiario  varchar(4)  NULL,
    CONSTRAINT PK_MA_SUBDIARIOSCOMPROBANTES PRIMARY KEY CLUSTERED (TC)
)
GO
