// A disk with no room left, stood for by a limit on the size of the files this
// process writes (a write past it fails as on a full disk, as root or not, on
// any file system): a batch that finds no room is told once as a full disk,
// naming the data folder, and rolls back; what was there stays, and the
// program works on once room is made.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "script_test_support.h"

namespace discolleno {
namespace {

// While it lives, no file of this process grows past `bytes`.
class LimiteDeArchivos {
public:
    explicit LimiteDeArchivos(rlim_t bytes) {
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit r = antes_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteDeArchivos() {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }

private:
    rlimit antes_{};
    void (*senal_)(int) = nullptr;
};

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
