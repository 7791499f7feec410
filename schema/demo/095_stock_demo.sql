-- Whether each demo voucher type puts goods into stock ('E') or takes them
-- out ('S'); order notes, runs and purchase orders move no stock (NULL). The
-- VAT-book sign is left to the codes.
UPDATE V_TA_CPTE SET ES = 'S' WHERE CODIGO IN ('  RM', '  FC', '  FP', '  TK', 'TKFC', '  ND', '  VS', ' AJN', ' NCC')
GO
UPDATE V_TA_CPTE SET ES = 'E' WHERE CODIGO IN ('  NC', 'NCFP', ' AJP', '  IR', ' FCC', ' FPC', ' NDC', ' RMC')
GO
