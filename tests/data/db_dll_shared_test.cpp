/*
 * Checks that gDB, gDBEstadisticas and gDBConsultas are distinct, lasting objects, and that
 * LiberaGDB resets gDB's fields.
 */
#include <gtest/gtest.h>

#include "data/DB_Dll.h"

TEST(SharedDataObjects, MadeOnFirstUseAndKeptUntilReleased) {
    DB_Dll* first = &gDB();
    EXPECT_EQ(first, &gDB());
    EXPECT_NE(first, &gDBEstadisticas());
    EXPECT_NE(&gDBEstadisticas(), &gDBConsultas());
    gDB().gUsuario = "ana";
    LiberaGDB();
    EXPECT_EQ(gDB().gUsuario, "");
    EXPECT_FALSE(gDB().gOpenFlag);
    EXPECT_FALSE(gDB().gEsAdmin);
}
