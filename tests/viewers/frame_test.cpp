// The page-writer frame: one question per failure, asked while the page file
// is still open; Retry, Ignore and leaving.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/errors.h"
#include "platform/ui/answerer.h"
#include "platform/ui/scripted_answerer.h"
#include "support/db_fixture.h"
#include "viewers/marco_pagina.h"
#include "viewers_fixture.h"

namespace {

namespace fs = std::filesystem;
using viewers::MarcoPagina;

class Marco : public ::testing::Test {
protected:
    testsupport::TempDataDir dir;
    ui::ScriptedAnswerer op;
    std::string ruta() const { return (dir.path() / "pagina.htm").string(); }

    // A page of four lines whose third step fails `fallas` times.
    std::string escribe(int fallas) {
        MarcoPagina m(ruta());
        m.abre("<HTML>");
        m.linea("uno");
        int intentos = 0;
        m.paso([&] {
            if (intentos++ < fallas) vbrt::raise(vbrt::err::TypeMismatch);
            m.linea("paso");
        });
        m.linea("dos");
        m.termina("</body></html>");
        return viewtest::bytes(ruta());
    }
};

TEST_F(Marco, IgnoreGoesOnWithTheNextStep) {
    op.answer(ui::vbIgnore);
    EXPECT_EQ(escribe(1), "<HTML>\r\nuno\r\ndos\r\n</body></html>\r\n");
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_NE(op.shown[0].title.find("Generar"), std::string::npos) << op.shown[0].title;
}

TEST_F(Marco, RetryRunsTheFailedStepAgain) {
    op.answer(ui::vbRetry).answer(ui::vbRetry);
    EXPECT_EQ(escribe(2), "<HTML>\r\nuno\r\npaso\r\ndos\r\n</body></html>\r\n");
    EXPECT_EQ(op.shown.size(), 2u);
}

TEST_F(Marco, AnyOtherAnswerClosesThePageAsFarAsItWasWritten) {
    op.answer(ui::vbAbort);
    EXPECT_EQ(escribe(1), "<HTML>\r\nuno\r\n");
    EXPECT_EQ(op.shown.size(), 1u) << "one failure, one question";
}

TEST_F(Marco, APageFileThatCannotBeOpenedAsksOnceAndTheCallerGoesOn) {
    for (int respuesta : {ui::vbIgnore, ui::vbAbort}) {
        SCOPED_TRACE(respuesta);
        ui::ScriptedAnswerer o;
        o.answer(respuesta);
        MarcoPagina m((dir.path() / "falta" / "pagina.htm").string());
        m.abre("<HTML>");
        m.linea("uno");
        m.termina("</body></html>");
        EXPECT_TRUE(m.abandonado());
        EXPECT_EQ(o.shown.size(), 1u);
        EXPECT_FALSE(fs::exists(dir.path() / "falta"));
    }
}

TEST_F(Marco, ARetriedOpeningThatSucceedsWritesThePage) {
    const fs::path carpeta = dir.path() / "luego";
    op.answer(ui::vbRetry);
    MarcoPagina m((carpeta / "pagina.htm").string());
    int intentos = 0;
    // The folder appears before the retry, as when the operator frees the disk.
    m.paso([&] {
        if (intentos++ == 0) {
            fs::create_directories(carpeta);
            vbrt::raise(vbrt::err::PathNotFound);
        }
    });
    m.abre("<HTML>");
    m.termina("</body></html>");
    EXPECT_EQ(viewtest::bytes(carpeta / "pagina.htm"), "<HTML>\r\n</body></html>\r\n");
}

TEST_F(Marco, LinesAreWrittenInWindows1252) {
    MarcoPagina m(ruta());
    m.abre("<B>Matrícula:</B> N°");
    m.termina("</body></html>");
    EXPECT_EQ(viewtest::bytes(ruta()), "<B>Matr\xED" "cula:</B> N\xB0\r\n</body></html>\r\n");
}

}  // namespace
