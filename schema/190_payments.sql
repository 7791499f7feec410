-- The totals dialog and the payment methods: the cascaded discounts of a
-- supplier's purchase condition. IDCOND_CPRA_VTA is right-aligned to 4
-- characters as codes are stored; PorDto1..PorDto5 are percentages applied
-- one after the other.
CREATE TABLE dbo.C_PROVEEDORES_CCOMPRA (
    IDPROVEEDOR      varchar(20)   NOT NULL,
    IDCOND_CPRA_VTA  varchar(4)    NOT NULL,
    PorDto1          decimal(9,4)  NULL,
    PorDto2          decimal(9,4)  NULL,
    PorDto3          decimal(9,4)  NULL,
    PorDto4          decimal(9,4)  NULL,
    PorDto5          decimal(9,4)  NULL,
    CONSTRAINT PK_C_PROVEEDORES_CCOMPRA PRIMARY KEY CLUSTERED (IDPROVEEDOR, IDCOND_CPRA_VTA)
)
GO
