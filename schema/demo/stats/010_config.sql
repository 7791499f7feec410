-- Demo data of the statistics database.

INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('BaseDeDatos', 'TIMEOUT', '360', 0)
GO
