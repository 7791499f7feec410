// A disk with no room left (support/file_size_limit.h): a batch that finds no room is told once as a full disk,
// naming the data folder, and rolls back; what was there stays, and the
// program works on once room is made.
#include <gtest/gtest.h>

#include "script_test_support.h"
#include "support/file_size_limit.h"

namespace discolleno {
namespace {

using testsupport::LimiteDeArchivos;

ModGlobal::ScriptSQL usuarios(const std::string& prefijo, int cuantos) {
    ModGlobal::ScriptSQL s;
    s.redim(0, cuantos - 1);
    for (int i = 0; i < cuantos; ++i)
        s[i] = "INSERT INTO TA_USUARIOS (Nombre, NombreCompleto) VALUES ('" + prefijo + std::to_string(i) + "', '" +
               std::string(90, 'n') + "')";
    return s;
}

TEST(DiscoLleno, ABatchThatFindsNoRoomIsToldOnceNamingTheFolderAndRollsBack) {
    scripttest::Base b("INSERT INTO TA_USUARIOS (Nombre) VALUES ('antes')");
    b.op.answer(ui::vbIgnore);
    bool huboError = false;
    int32_t nro = 0;
    std::string ejecutado, mensaje;
    {
        LimiteDeArchivos lleno(1024);
        ModGlobal::GActualizarDatoScript(usuarios("u", 200), huboError, nro, false, false, ejecutado, mensaje, true);
    }
    EXPECT_TRUE(huboError);
    EXPECT_EQ(nro, 1105);
    ASSERT_EQ(b.op.shown.size(), 1u);
    const std::string texto = b.op.shown[0].prompt;
    EXPECT_NE(texto.find("'" + b.db.folder().string() + "' is full"), std::string::npos) << texto;
    EXPECT_EQ(b.transaccionesAbiertas(), 0);
    EXPECT_EQ(b.filas("SELECT * FROM TA_USUARIOS WHERE Nombre LIKE 'u%'"), 0);
    EXPECT_EQ(b.filas("SELECT * FROM TA_USUARIOS WHERE Nombre = 'antes'"), 1);

    // With room again the same batch goes through.
    ModGlobal::GActualizarDatoScript(usuarios("u", 200), huboError, nro, false, false, ejecutado, mensaje, true);
    EXPECT_FALSE(huboError);
    EXPECT_EQ(b.filas("SELECT * FROM TA_USUARIOS WHERE Nombre LIKE 'u%'"), 200);
    EXPECT_EQ(b.op.shown.size(), 1u);
}

}  // namespace
}  // namespace discolleno
