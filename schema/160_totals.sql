-- The voucher totals: the perception table. IdPercepcion is right-aligned to
-- 4 characters as codes are stored; Percepcion is the rate in percent and
-- MinimoNoImponible the taxed net up to which no perception is taken.
CREATE TABLE dbo.V_TA_PERCEPCION (
    IdPercepcion       varchar(4)    NOT NULL,
    Descripcion        varchar(60)   NULL,
    Percepcion         decimal(9,4)  NULL,
    MinimoNoImponible  money         NULL,
    CONSTRAINT PK_V_TA_PERCEPCION PRIMARY KEY CLUSTERED (IdPercepcion)
)
GO
