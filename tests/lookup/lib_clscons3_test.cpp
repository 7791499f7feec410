/*
 * Tests the global lookup object. gConsulta builds it on first use and reads its stock and lookup
 * settings from TA_CONFIGURACION, and LiberaGConsulta drops it so that the next call starts
 * afresh. Without a database connection, the settings read empty.
 */
#include <gtest/gtest.h>

#include "data/data_fixture.h"
#include "lookup/Lib_ClsCons3.h"

namespace {

TEST(LookupObject, MadeOnFirstUseWithItsConfigurationKeys) {
    datatest::BaseDePrueba base(R"(
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('MOSTRARSTOCKENCONSULTAS', 'SI');
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('STK_NIVEL1', '');
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('STK_NIVEL2', '5');
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('USACONSULTALIKE', 'si');
    )");
    // The object is released first, so gConsulta builds a new one over this test's rows.
    LiberaGConsulta();
    Lib_ClsCons3& c = gConsulta();
    EXPECT_EQ(&c, &gConsulta());
    EXPECT_EQ(c.MuestraStock, "SI");
    // An empty STK_NIVEL1 value reads as "0".
    EXPECT_EQ(vbrt::cstr(c.StkNivel1), "0");
    EXPECT_EQ(vbrt::cstr(c.StkNivel2), "5");
    EXPECT_EQ(vbrt::cstr(c.StkNivel3), " ");  // missing key: the reader's single blank
    // The lower-case 'si' still counts as yes.
    EXPECT_TRUE(c.UsaConsultaLike);
    EXPECT_TRUE(c.CmpsDevueltos.empty());
    EXPECT_TRUE(c.Valores.empty());
    EXPECT_FALSE(c.gUsarMascarasConsultas);

    c.gConnString = "cadena";
    c.gUsarMascarasConsultas = true;
    // After release, values set on the old object do not reach the new one.
    LiberaGConsulta();
    EXPECT_EQ(gConsulta().gConnString, "");
    LiberaGConsulta();
}

TEST(LookupObject, WithoutAConnectionTheKeysReadEmpty) {
    LiberaGDB();
    LiberaGConsulta();
    EXPECT_EQ(gConsulta().MuestraStock, "");
    EXPECT_EQ(vbrt::cstr(gConsulta().StkNivel4), "0");
    EXPECT_FALSE(gConsulta().UsaConsultaLike);
    LiberaGConsulta();
    LiberaGDB();
}

}  // namespace
