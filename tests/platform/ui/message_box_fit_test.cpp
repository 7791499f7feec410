// The desktop's message box never larger than the screen and never narrower
// than its title: a prompt too tall shows its first lines and the whole text
// in the box's detail area; a caller's detail goes there too; the scripted
// answerer keeps the detail for tests to read.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <string>

#include "platform/ui/answerer.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/scripted_answerer.h"

namespace {

// The closing text of a save that left 300 vouchers out, as the program
// would word it without cutting its list.
std::string trescientos() {
    std::string t = "El viaje se grabó sin los siguientes comprobantes, que quedan pendientes:";
    for (int i = 1; i <= 300; ++i) t += "\r\nRM 0001" + std::to_string(10000000 + i) + "R";
    return t;
}

QRect pantalla() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QAbstractButton* botonDeDetalle(QMessageBox& box) {
    for (QAbstractButton* b : box.buttons())
        if (box.buttonRole(b) == QMessageBox::ActionRole) return b;
    return nullptr;
}

TEST(MessageBoxFit, ATallPromptShowsItsFirstLinesAndTheWholeTextInTheDetail) {
    const std::string texto = trescientos();
    ui::MessageBoxView v(texto, ui::vbOKOnly + ui::vbExclamation, "Aviso al Operador");
    v.box.show();
    QApplication::processEvents();
    EXPECT_LE(v.box.height(), pantalla().height());
    EXPECT_LE(v.box.width(), pantalla().width());
    EXPECT_TRUE(v.box.text().startsWith("El viaje se grabó sin los siguientes comprobantes"));
    EXPECT_TRUE(v.box.text().endsWith("\n…")) << v.box.text().toStdString();
    EXPECT_EQ(v.box.detailedText().toStdString(), ui::normalizeLineBreaks(texto));
    // The operator opens the detail area: the box still fits the screen.
    QAbstractButton* detalle = botonDeDetalle(v.box);
    ASSERT_NE(detalle, nullptr);
    EXPECT_EQ(detalle->text(), "Ver detalle...");
    detalle->click();
    QApplication::processEvents();
    EXPECT_EQ(detalle->text(), "Ocultar detalle");
    EXPECT_TRUE(v.box.findChild<QTextEdit*>()->isVisible());
    EXPECT_LE(v.box.height(), pantalla().height());
    for (auto [b, code] : v.codes) b->click();
    EXPECT_EQ(v.answer(), ui::vbOK);
}

TEST(MessageBoxFit, ANarrowBoxShowsItsWholeTitle) {
    const std::string titulo = "Aviso al Operador del reparto de la zona";
    ui::MessageBoxView v("Sí", ui::vbOKOnly, titulo);
    v.box.show();
    QApplication::processEvents();
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    EXPECT_GE(v.box.width(), QFontMetrics(negrita).horizontalAdvance(QString::fromStdString(titulo)) + 100)
        << "room for the title beside the window's icon and buttons";
    EXPECT_TRUE(v.box.detailedText().isEmpty());
    EXPECT_EQ(botonDeDetalle(v.box), nullptr) << "a box that fits has no detail";
}

TEST(MessageBoxFit, TheDesktopBoxCarriesTheCallersDetail) {
    ui::QtAnswerer desktop;
    QString visto;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        visto = box->detailedText();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Aceptar") b->click();
    });
    EXPECT_EQ(desktop.msgBoxDetail("RM 1\n… y 2 comprobantes más", ui::vbOKOnly, "t", "RM 1\nRM 2\nRM 3"), ui::vbOK);
    EXPECT_EQ(visto, "RM 1\nRM 2\nRM 3");
}

TEST(MessageBoxFit, TheScriptedAnswererKeepsTheDetail) {
    ui::ScriptedAnswerer op;
    op.answer(ui::vbOK);
    EXPECT_EQ(ui::MsgBox("corto", ui::vbOKOnly, "t", "entero"), ui::vbOK);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt, "corto");
    EXPECT_EQ(op.shown[0].detail, "entero");
}

}  // namespace
