-- What the run form's queries look vouchers up by: a run's links by the run
-- (type and the run's point of sale, number and letter), and the pending
-- vouchers of a zone by their state, zone and type.

CREATE INDEX IX_MV_APLICACION_VIAJE ON dbo.MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA)
GO
CREATE INDEX IX_V_MV_CPTE_ZONA ON dbo.V_MV_CPTE (IDREPARTO, IDPALM, TC)
GO

-- The pending, not annulled vouchers, of one zone and type or of all: the
-- voucher lists seek them by these columns.
CREATE INDEX IX_V_MV_CPTE_PENDIENTES ON dbo.V_MV_CPTE (IDREPARTO, ANULADA, IDPALM, TC, IDCOMPROBANTE)
GO

-- The zones list counts the pending, not annulled vouchers of each zone from
-- an index that holds only the voucher types and zones it counts, and every
-- column it reads: its condition is the zones list's own, so the count
-- compares no voucher type or zone of its own, and the state and the annulled
-- flag are sought by the index's first columns. The engine uses it only for a
-- query whose text names these same values, which is why the zones list sends
-- its text with its values written in (not taken out as bound values). The
-- state is left out of the condition on purpose: a statement whose values are
-- bound and that compares the state with a value (the save's "IdReparto = -1")
-- would otherwise be prepared again each time it runs.
CREATE INDEX IX_V_MV_CPTE_ZONAS_PENDIENTES ON dbo.V_MV_CPTE (IDREPARTO, ANULADA, IDPALM, TC, IDCOMPROBANTE)
    WHERE TC IN ('RM', 'FC', 'ND', 'FP', 'TK', 'TKFC', 'NC', 'NCFP') AND IDPALM <> ''
GO
