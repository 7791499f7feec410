/*
 * Tests the command-line items the start-up reads and the items it passes on when it launches
 * other programs. `LeeItemComando`, `ServidorSinProtocolo` and `SeccionIni` are checked on their
 * own. The launch tests first bring the program up through `Arranque`, because `ArmaItemsComando`
 * and `MenuExes` build their items from what the start-up left in `ModGlobal`. Each box a launch
 * may show is answered in the script before the call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "startup/ModGlobal.h"
#include "platform/runtime/process.h"
#include "startup_fixture.h"
#include "support/db_fixture.h"

namespace {

using ModGlobal::LeeItemComando;

// Traced cases: looking up "@Usuario" in "@UsuarioLogeado=ana; @Usuario=sa;" gives "sa", so a name
// matches only whole. Names match in any case. The first of two "@Caja" wins ("2"). An absent item
// gives the default ("1"), while "@Caja=;" and a bare "@Caja" give "". Values lose their blanks
// but keep an inner '=', and the last item needs no ';'.
TEST(CommandLine, ItemsAreReadWholeByName) {
    const struct {
        const char* texto;
        const char* item;
        const char* ausente;
        const char* valor;
    } casos[] = {
        {"@Caja=7;", "@Caja", "1", "7"},
        {"@Server=S;", "@Caja", "1", "1"},
        {"@Caja=;", "@Caja", "1", ""},
        {"@server= SRV1 ;", "@Server", "", "SRV1"},
        {"@Password=a=b;", "@Password", "", "a=b"},
        {"@DbName=ABCDEFGHIJ", "@DbName", "", "ABCDEFGHIJ"},
        {"@UsuarioLogeado=ana; @Usuario=sa;", "@Usuario", "", "sa"},
        {"@UsuarioLogeado=ana; @Usuario=sa;", "@UsuarioLogeado", "", "ana"},
        {"@usuario=sa; @UsuarioLogeado = ana;", "@UsuarioLogeado", "", "ana"},
        {"@DBNAME=Rive;", "@DbName", "", "Rive"},
        {"", "@Server", "", ""},
        {"@Caja=2;@Caja=3;", "@Caja", "1", "2"},
        {"@Caja", "@Caja", "1", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(LeeItemComando(c.texto, c.item, c.ausente), c.valor) << c.texto << " " << c.item;
}

// Anything up to a '/' and anything from a ':' are dropped, and a plain name comes back unchanged.
TEST(CommandLine, ServerLosesProtocolAndPort) {
    EXPECT_EQ(ModGlobal::ServidorSinProtocolo("tcp/SRV01:1433"), "SRV01");
    EXPECT_EQ(ModGlobal::ServidorSinProtocolo("SRV01:1433"), "SRV01");
    EXPECT_EQ(ModGlobal::ServidorSinProtocolo("SRV01"), "SRV01");
}

// Only the length limit and the presence of a '|' are held; the content itself is not checked.
TEST(CommandLine, SectionOfTheIniIsAtMostFiftyCharacters) {
    const std::string s = ModGlobal::SeccionIni();
    EXPECT_LE(s.size(), 50u);
    EXPECT_NE(s.find('|'), std::string::npos);
}

TEST(CommandLine, ItemsOfLaunchedProgramsReadBack) {
    startuptest::Arranque a;
    a.inicia(startuptest::comando("DESPACHO", "@Caja=2;"));
    // Set after the start-up, so the "@UsuarioLogeado" item read back below has a known value.
    ModGlobal::gUsuarioLogeado = "DESPACHO";
    const std::string items = ModGlobal::ArmaItemsComando("   3");
    EXPECT_EQ(LeeItemComando(items, "@Server"), "(embedded)");
    EXPECT_EQ(LeeItemComando(items, "@DbName"), "RIVETEST");
    EXPECT_EQ(LeeItemComando(items, "@Usuario"), "DESPACHO");
    EXPECT_EQ(LeeItemComando(items, "@UsuarioLogeado"), "DESPACHO");
    EXPECT_EQ(LeeItemComando(items, "@Caja", "1"), "2");
    // The "   3" handed in reads back as "3" once the blanks go.
    EXPECT_EQ(LeeItemComando(items, "@ParametroAdicional"), "3");
    // The marker stands as its own item between "; " and " ;", and is five characters ending in
    // '@'.
    EXPECT_NE(items.find("; " + ModGlobal::MarcaMenu() + " ;"), std::string::npos);
    EXPECT_EQ(ModGlobal::MarcaMenu().size(), 5u);
    EXPECT_EQ(ModGlobal::MarcaMenu().back(), '@');
}

// An extra value that carries a further item, after a ';' or after a blank, starts nothing. It
// leaves pid at 0 and shows a "No se puede abrir" box, answered OK from the script.
TEST(CommandLine, LaunchRefusesValuesThatWouldAddItems) {
    startuptest::Arranque a;
    a.inicia();
    for (const char* extra : {"1;@Caja=9", "x @Server=otro"}) {
        a.op.answer(ui::vbOK);
        int32_t pid = 0;
        ModGlobal::MenuExes("shell:programa-inexistente", extra, pid);
        EXPECT_EQ(pid, 0);
        ASSERT_FALSE(a.op.shown.empty());
        EXPECT_NE(a.op.shown.back().prompt.find("No se puede abrir"), std::string::npos) << extra;
    }
}

// A launch that starts nothing leaves 0 for the caller, whatever it preset:
// the operator who goes on past the error sees the option is not available.
TEST(CommandLine, FailedLaunchLeavesNoProcessId) {
    startuptest::Arranque a;
    a.inicia();
    struct Caso {
        int respuesta;       // to the error report
        bool noImplementada; // the option message follows
    };
    // "Ignorar" on the error report goes on to the "option not implemented" message, which needs a
    // second answer; "Anular" shows nothing more.
    for (const Caso c : {Caso{ui::vbIgnore, true}, Caso{ui::vbAbort, false}}) {
        a.op.shown.clear();
        a.op.answer(c.respuesta);
        if (c.noImplementada) a.op.answer(ui::vbOK);
        // Preset to -1 so the check proves the failed launch writes 0 rather than leaving the
        // caller's value.
        int32_t pid = -1;
        ModGlobal::MenuExes("shell:programa-inexistente", "", pid);
        EXPECT_EQ(pid, 0);
        ASSERT_FALSE(a.op.shown.empty());
        const bool mensaje = a.op.shown.back().prompt.find("Opcion no Implementada!") != std::string::npos;
        EXPECT_EQ(mensaje, c.noImplementada) << c.respuesta;
    }
    // The refused-value path also overwrites the preset -1 with 0.
    a.op.answer(ui::vbOK);
    int32_t pid = -1;
    ModGlobal::MenuExes("shell:programa-inexistente", "1;@Caja=9", pid);
    EXPECT_EQ(pid, 0);
}

}  // namespace

namespace {

// The stub writes its arguments to items.tmp and only then renames it to items.txt. The poll below
// therefore never reads a half-written line.
TEST(CommandLine, LaunchedProgramInAFolderWithBlanksGetsItsItems) {
    startuptest::Arranque a;
    a.inicia(startuptest::comando("DESPACHO", "@Caja=2;"));
    testsupport::TempDataDir dir;
    const std::filesystem::path carpeta = dir.path() / "con blancos";
    std::filesystem::create_directories(carpeta);
    const std::filesystem::path salida = carpeta / "items.txt";
    {
        std::ofstream s(carpeta / "otro-programa");
        s << "#!/bin/sh\necho \"$*\" > \"$(dirname \"$0\")/items.tmp\" && mv \"$(dirname \"$0\")/items.tmp\" \"$(dirname \"$0\")/items.txt\"\n";
    }
    std::filesystem::permissions(carpeta / "otro-programa", std::filesystem::perms::owner_all);
    // The launch finds "otro-programa" in this folder, whose name holds a blank; the app path is
    // reset right after.
    vbrt::setAppPath(carpeta.string());
    int32_t pid = 0;
    ModGlobal::MenuExes("shell:otro-programa @idarticulo=A1", "   3", pid);
    vbrt::setAppPath("");
    EXPECT_GT(pid, 0);
    // Polls for at most 500 × 10 ms = 5 s before reading whatever is there.
    for (int i = 0; i < 500 && !std::filesystem::exists(salida); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream f(salida);
    std::string items;
    std::getline(f, items);
    EXPECT_EQ(ModGlobal::LeeItemComando(items, "@idarticulo"), "A1");
    EXPECT_EQ(ModGlobal::LeeItemComando(items, "@DbName"), "RIVETEST");
    EXPECT_EQ(ModGlobal::LeeItemComando(items, "@Caja"), "2");
    EXPECT_EQ(ModGlobal::LeeItemComando(items, "@ParametroAdicional"), "3");
    EXPECT_TRUE(a.op.shown.empty());
}

}  // namespace
