-- The maintenance calendar of work orders (vouchers of type 'OT').
--
-- A plan is one principal row (Principal = 1, IdComprobante = the work
-- order's number) with its start date and time, the step unit Frecuencia
-- ('D' day, 'S' week, 'M' month, 'A' year), the units per step Cada and the
-- number of occurrences Repeticiones. Each planned occurrence is a row of its
-- own: IdComprobanteOrigen names the plan's work order, Total_Repeticiones is
-- its number within the plan (from 1) and IdComprobante is '0' until the
-- occurrence is given a voucher of its own.

CREATE TABLE dbo.V_MV_CRONOGRAMA (
    ID                    int            IDENTITY(1,1) NOT NULL,
    IdComprobante         varchar(13)    NULL,
    Principal             bit            NULL CONSTRAINT DF_V_MV_CRONOGRAMA_Principal DEFAULT (0),
    IdComprobanteOrigen   varchar(13)    NULL,
    Total_Repeticiones    int            NULL,
    Fecha_Inicio          datetime       NULL,
    Frecuencia            varchar(1)     NULL,
    Cada                  int            NULL,
    Repeticiones          int            NULL,
    Cuenta                varchar(20)    NULL,
    CodigoMant            varchar(20)    NULL,
    CONSTRAINT PK_V_MV_CRONOGRAMA PRIMARY KEY CLUSTERED (ID)
)
GO

CREATE INDEX IX_V_MV_CRONOGRAMA_ORIGEN ON dbo.V_MV_CRONOGRAMA (IdComprobanteOrigen, Total_Repeticiones)
GO

CREATE INDEX IX_V_MV_CRONOGRAMA_CPTE ON dbo.V_MV_CRONOGRAMA (IdComprobante)
GO
