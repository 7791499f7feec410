// Notices held back: boxes that only inform wait until the HeldNotices ends
// and are then shown in their order, unless dropped; questions go through at
// once; the answerer in place before is back afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/answerer.h"
#include "platform/ui/held_notices.h"
#include "platform/ui/scripted_answerer.h"

namespace {

std::vector<std::string> prompts(const ui::ScriptedAnswerer& op) {
    std::vector<std::string> r;
    for (const auto& s : op.shown) r.push_back(s.prompt);
    return r;
}

TEST(HeldNotices, InformingBoxesWaitAndQuestionsGoThrough) {
    ui::ScriptedAnswerer op;
    op.answer(ui::vbNo).answer(ui::vbOK).answer(ui::vbOK);
    {
        ui::HeldNotices avisos;
        EXPECT_EQ(ui::MsgBox("primero", ui::vbOKOnly + ui::vbInformation, "Aviso al Operador"), ui::vbOK);
        EXPECT_EQ(ui::MsgBox("pregunta", ui::vbYesNo + ui::vbQuestion, "Atención!"), ui::vbNo);
        ui::MsgBox("segundo", ui::vbExclamation);
        EXPECT_EQ(prompts(op), (std::vector<std::string>{"pregunta"}));
    }
    EXPECT_EQ(prompts(op), (std::vector<std::string>{"pregunta", "primero", "segundo"}));
    EXPECT_EQ(op.shown[1].title, "Aviso al Operador");
    EXPECT_EQ(op.shown[1].buttons, ui::vbOKOnly + ui::vbInformation);
    EXPECT_TRUE(op.done());
    EXPECT_EQ(&ui::answerer(), &op) << "the former answerer is back";
}

TEST(HeldNotices, DroppedNoticesAreNeverShown) {
    ui::ScriptedAnswerer op;
    op.answer(ui::vbOK);
    {
        ui::HeldNotices avisos;
        ui::MsgBox("El comprobante ya ha Sido Cargado. Asiento 12 - 000060", ui::vbInformation);
        avisos.drop();
        ui::MsgBox("despues", ui::vbInformation);
    }
    EXPECT_EQ(prompts(op), (std::vector<std::string>{"despues"}));
    EXPECT_TRUE(op.done());
}

}  // namespace

namespace {

// An error is shown at once (the program may end right after it), and a held
// notice keeps the detail it came with.
TEST(HeldNotices, ErrorsGoThroughAndDetailsAreKept) {
    ui::ScriptedAnswerer op;
    op.answer(ui::vbOK).answer(ui::vbOK);
    {
        ui::HeldNotices avisos;
        ui::MsgBox("lista corta", ui::vbExclamation, "Aviso al Operador", "lista entera");
        ui::MsgBox("El archivo está dañado", ui::vbCritical, " Error de Conexion a Base de Datos");
        EXPECT_EQ(prompts(op), (std::vector<std::string>{"El archivo está dañado"}));
    }
    ASSERT_EQ(prompts(op), (std::vector<std::string>{"El archivo está dañado", "lista corta"}));
    EXPECT_EQ(op.shown[1].detail, "lista entera");
    EXPECT_TRUE(op.done());
}

}  // namespace
