-- Demo data: a small distribution business of food, drinks and cleaning
-- goods with one warehouse, three vehicles and customers in four zones.
-- Dates are written as the program writes them ('dd/mm/yy'); {HOY-n} stands
-- for the date n days before the day the demo database is created, so the
-- pending vouchers always fall inside the run form's default date filter.

-- Configuration keys

INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'TRANSPORTECOMBUSTIBLES', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'CONDIVA', '1', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'CONDIVAEMPRESA', '1', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'PIVA', '21', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'CANTIDADDECIMALES', '2', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'SS_CONFIDENCIALIDAD', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'SS_BLOQUEOACTIVO', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'UNIDADDEMEDIDA_KG', 'KG', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'UNIDADDEMEDIDA_M3', 'M3', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'UNIDADDEMEDIDA_BL', 'CJ', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'PERIODO', '2026', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'RAZONSOCIALPORUNEG', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'UTILIZARFECHADIA', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'DESCARGASTOCKREMITOS', 'SI', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'ENTREGAPARCIALREMITO', 'SI', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'LENDESCRIPCION', '100', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'TOP_DEFAULT', '1000', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'TOPCONSART', '1000', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'MOTIVOSTOCKREMITO', '1', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'MOTIVOSTOCKTRANSFERENCIAS', '4', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'MOTIVOSTOCKRECEPCIONOC', '5', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'MOTIVOSTOCKCOMODATO', '1', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'CFONDO', '16776960', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'CLETRA', '0', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'USA_STK_STOCK_UDKG', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'USAMULTILESMONEDAS', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'MAXDTO', '15', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'MODULOORDENDETRABAJO', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'MADERERA', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'ASIGNACIONAUTOMATICADELOTEING', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'FACTURANPPREPARADAS', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'ORDENAPORCODIGO', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', 'CONFIRMAUDEQUIV', 'NO', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('PLANCUENTAS', 'DIGITOS_CAPITULO', '1', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('PLANCUENTAS', 'DIGITOS_SUBCAPITULO', '1', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('PLANCUENTAS', 'DIGITOS_RUBRO', '1', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('PLANCUENTAS', 'DIGITOS_SUBRUBRO', '2', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('PLANCUENTAS', 'DIGITOS_CUENTA', '2', 0)
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('PLANCUENTAS', 'DIGITOS_SUBCUENTA', '3', 0)
GO

-- Users (one administrator), menu tasks and tills

INSERT INTO TA_USUARIOS (Nombre, NombreCompleto, Administrador, UNegocio, VerProforma) VALUES ('sa', 'Administrador del sistema', 1, '   1', 0)
INSERT INTO TA_USUARIOS (Nombre, NombreCompleto, Administrador, UNegocio, VerProforma) VALUES ('DESPACHO', 'Oficina de despacho', 0, '   1', 0)
INSERT INTO TA_USUARIOS (Nombre, NombreCompleto, Administrador, UNegocio, VerProforma) VALUES ('VENTAS', 'Mostrador de ventas', 0, '   1', 0)
INSERT INTO TA_USUARIOS (Nombre, NombreCompleto, Administrador, UNegocio, VerProforma) VALUES ('DEPOSITO', 'Encargado de deposito', 0, '   1', 0)
GO

INSERT INTO TA_MENU (Clave, Nombre, Proceso) VALUES ('REPARTOS', 'Armado de Repartos', 'rive-ro-zudov')
INSERT INTO TA_MENU (Clave, Nombre, Proceso) VALUES ('PEDIDOS', 'Carga de Pedidos', 'pedidos')
INSERT INTO TA_MENU (Clave, Nombre, Proceso) VALUES ('ARTICULOS', 'Maestro de Articulos', 'articulos')
GO

INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('sa', 'REPARTOS')
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('sa', 'PEDIDOS')
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('sa', 'ARTICULOS')
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('DESPACHO', 'REPARTOS')
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('VENTAS', 'PEDIDOS')
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('DEPOSITO', 'ARTICULOS')
GO

INSERT INTO V_TA_CAJAS (IDCAJAS, DESCRIPCION) VALUES ('   1', 'CAJA 1')
INSERT INTO V_TA_CAJAS (IDCAJAS, DESCRIPCION) VALUES ('   2', 'CAJA DESPACHO')
GO
