// The page-writer frame: one question per failure; Retry, Ignore and
// leaving; a page that finds no room told and not left cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/runtime/errors.h"
#include "platform/ui/answerer.h"
#include "platform/ui/scripted_answerer.h"
#include "support/db_fixture.h"
#include "support/file_size_limit.h"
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

// An answerer that makes room on the disk as it answers, as the operator
// does before pressing Retry.
class LiberaAlResponder : public ui::ScriptedAnswerer {
public:
    explicit LiberaAlResponder(std::optional<testsupport::LimiteDeArchivos>& limite) : limite_(limite) {}
    int msgBox(const std::string& prompt, int buttons, const std::string& title) override {
        limite_.reset();
        return ui::ScriptedAnswerer::msgBox(prompt, buttons, title);
    }
    int msgBoxDetail(const std::string& prompt, int buttons, const std::string& title, const std::string& detail) override {
        limite_.reset();
        return ui::ScriptedAnswerer::msgBoxDetail(prompt, buttons, title, detail);
    }

private:
    std::optional<testsupport::LimiteDeArchivos>& limite_;
};

// A page larger than the room left on the disk: its write is asked about as a
// failed step, the full disk named; Retry once room was made writes it whole,
// any other answer leaves no file and says the page was not written.
TEST_F(Marco, APageThatFindsNoRoomIsToldAndNotLeftCutShort) {
    const std::string linea(60, 'x');
    std::string entera = "<HTML>\r\n";
    for (int i = 0; i < 100; ++i) entera += linea + "\r\n";
    entera += "</body></html>\r\n";
    for (int respuesta : {ui::vbIgnore, ui::vbAbort, ui::vbRetry}) {
        SCOPED_TRACE(respuesta);
        fs::remove(ruta());
        std::optional<testsupport::LimiteDeArchivos> lleno;
        LiberaAlResponder o(lleno);
        o.answer(respuesta);
        bool escrito = false;
        {
            lleno.emplace(1024);
            MarcoPagina m(ruta());
            m.abre("<HTML>");
            for (int i = 0; i < 100; ++i) m.linea(linea);
            m.termina("</body></html>");
            escrito = m.escrito();
            lleno.reset();
        }
        ASSERT_EQ(o.shown.size(), 1u) << "one failure, one question";
        EXPECT_NE(o.shown[0].title.find("Generar"), std::string::npos) << o.shown[0].title;
        EXPECT_NE(o.shown[0].prompt.find("Disco lleno"), std::string::npos) << o.shown[0].prompt;
        EXPECT_NE(o.shown[0].prompt.find(dir.path().string()), std::string::npos) << o.shown[0].prompt;
        const bool reintento = respuesta == ui::vbRetry;
        EXPECT_EQ(escrito, reintento);
        EXPECT_EQ(fs::exists(ruta()), reintento) << "a page cut short is not left";
        if (reintento) {
            EXPECT_EQ(viewtest::bytes(ruta()), entera);
        }
    }
}

TEST_F(Marco, LinesAreWrittenInWindows1252) {
    MarcoPagina m(ruta());
    m.abre("<B>Matrícula:</B> N°");
    m.termina("</body></html>");
    EXPECT_EQ(viewtest::bytes(ruta()), "<B>Matr\xED" "cula:</B> N\xB0\r\n</body></html>\r\n");
}

}  // namespace
