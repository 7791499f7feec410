// The demo's documents opened as a link click opens them: each window opens
// wide enough for its page, no word, date or figure of the page is broken
// across lines, and the entry of a voucher that has none still names the
// voucher it was asked for.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QApplication>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest/QTest>

#include <string>

#include "data/DB_Dll.h"
#include "platform/runtime/locale.h"
#include "platform/ui/system.h"
#include "platform/ui/scripted_answerer.h"
#include "support/db_fixture.h"
#include "viewers/despacho.h"
#include "viewers/enlaces.h"
#include "viewers/kit_paginas.h"
#include "viewers/visores_vinculados.h"

namespace ventanas {

class VentanasDeEnlace : public ::testing::Test {
protected:
    VentanasDeEnlace() {
        LiberaGDB();
        gDB().gServidor = "(embedded)";
        gDB().gDBName = testsupport::EmbeddedDb::kName;
        gDB().gUsuario = "sa";
        gDB().gUserPassWord = "";
        gDB().OpenServerADODB(false, 3, "", true, true);
    }
    ~VentanasDeEnlace() override {
        viewers::LiberaVentanasVinculadas();
        viewers::LiberaFrmPelquinCBTECTABLE();
        LiberaGDB();
    }

    // The window a link of the voucher detail viewer opens, shown.
    static viewers::VisorVinculado* abre(const std::string& enlace) {
        const std::string carpeta = viewers::CarpetaPaginas();
        bool cancelar = false;
        viewers::DespachaEnlace(viewers::Visor::Detalle, carpeta + enlace, carpeta, cancelar);
        EXPECT_TRUE(cancelar);
        viewers::VisorVinculado* f = enlace.rfind("_VER_ASIENTOTC_", 0) == 0
                                         ? viewers::FrmPelquinCBTECTABLEAbierta()
                                         : (viewers::VentanasVinculadas().empty() ? nullptr
                                                                                  : viewers::VentanasVinculadas().back());
        if (f) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(f->widget()));
        }
        return f;
    }

    static QTextBrowser* vista(viewers::VisorVinculado& f) {
        return qobject_cast<QTextBrowser*>(f.wbExplorer.widget());
    }

    testsupport::EmbeddedDb db{testsupport::EmbeddedDb::Contents::DemoData};
    ui::ScriptedAnswerer op;
    vbrt::ScopedLocale locale{vbrt::Locale::comma()};
};

// The first word of a block's text that a line break cuts, or "".
std::string palabraCortada(const QTextBlock& b) {
    const QString t = b.text();
    const QTextLayout* l = b.layout();
    for (int i = 1; i < l->lineCount(); ++i) {
        const int en = l->lineAt(i).textStart();
        if (en > 0 && en < t.size() && !t[en - 1].isSpace() && !t[en].isSpace()) return t.toStdString();
    }
    return {};
}

TEST_F(VentanasDeEnlace, OpenWideEnoughForTheirPageWithNoWordBroken) {
    struct Caso {
        const char* enlace;
        const char* texto;  // a text of the page that must show whole
    } casos[] = {
        {"_TC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_A", "COMPROBANTES QUE APLICAN A FC"},
        {"_TC_CB_SUCURSAL_0001_NUMERO_00000001_LETRA_X", "COMPROBANTES AFECTADOS"},
        {"_TC_IR_SUCURSAL_0001_NUMERO_00000001_LETRA_X", "INSUMOS"},
        {"_VER_ASIENTOTC_CB_SUCURSAL_0001_NUMERO_00000001_LETRA_X", "Suma de Debitos y Creditos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.enlace);
        viewers::VisorVinculado* f = abre(c.enlace);
        ASSERT_NE(f, nullptr);
        QTextBrowser* v = vista(*f);
        ASSERT_NE(v, nullptr);
        QTextDocument* doc = v->document();
        doc->documentLayout()->documentSize();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) EXPECT_EQ(palabraCortada(b), "");
        // Never narrower than its design; wider where the page needs it, up
        // to the screen's work area: then no scroll bar across the page.
        EXPECT_GE(f->Width(), 8790 + 130);
        EXPECT_LE(f->Width(), ui::WorkAreaWidth());
        QApplication::processEvents();
        if (f->Width() < ui::WorkAreaWidth()) {
            EXPECT_EQ(v->horizontalScrollBar()->maximum(), 0) << "the page's whole width shows";
        }
        // The table that holds the text lies inside what the window shows.
        QTextCursor c0 = doc->find(c.texto);
        ASSERT_FALSE(c0.isNull());
        const QRect caja = v->cursorRect(c0);
        EXPECT_LE(caja.right(), v->viewport()->width()) << "the text shows";
        if (QTextTable* t = c0.currentTable()) {
            const QRectF marco = doc->documentLayout()->frameBoundingRect(t);
            EXPECT_LE(marco.right(), v->viewport()->width() + 12) << "its table shows whole";
        }
    }
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(VentanasDeEnlace, TheEntryLinkOfAVoucherWithoutEntryShowsWhichVoucherItIs) {
    for (const char* enlace : {"_VER_ASIENTOTC_ND_SUCURSAL_0001_NUMERO_00000001_LETRA_A",
                               "_VER_ASIENTOTC_IR_SUCURSAL_0001_NUMERO_00000001_LETRA_X"}) {
        SCOPED_TRACE(enlace);
        viewers::VisorVinculado* f = abre(enlace);
        ASSERT_NE(f, nullptr);
        const std::string texto = f->wbExplorer.documentText();
        EXPECT_NE(texto.find("Distribuidora del Centro & Asociados S.A."), std::string::npos) << texto;
        EXPECT_EQ(texto.find("Asiento N"), std::string::npos) << "no entry: no entry header";
        EXPECT_TRUE(f->Visible());
    }
    const std::string nd = viewers::FrmPelquinCBTECTABLEAbierta()->wbExplorer.documentText();
    EXPECT_NE(nd.find("Ingreso de mercaderia - 000100000001 X"), std::string::npos) << nd;
    EXPECT_TRUE(op.shown.empty());
}

// Where the view shows the end of a text, by its occurrence in the page.
int finDeTexto(QTextBrowser* v, const QString& texto, int vez = 0) {
    QTextCursor c(v->document());
    for (int i = 0; i <= vez; ++i) c = v->document()->find(texto, c, QTextDocument::FindCaseSensitively);
    if (c.isNull()) return -1;
    QTextCursor fin(v->document());
    fin.setPosition(c.selectionEnd());
    return v->cursorRect(fin).left();
}

TEST_F(VentanasDeEnlace, TheEntrysSumsStandUnderItsDebitAndCreditColumns) {
    viewers::VisorVinculado* f = abre("_VER_ASIENTOTC_CB_SUCURSAL_0001_NUMERO_00000001_LETRA_X");
    ASSERT_NE(f, nullptr);
    QTextBrowser* v = vista(*f);
    ASSERT_NE(v, nullptr);
    // At the opening width and wider: the credit line's amount, then the two sums.
    for (const int ancho : {f->Width(), f->Width() + 3000, f->Width() + 6000}) {
        SCOPED_TRACE(ancho);
        f->setWidth(ancho);
        QApplication::processEvents();
        v->document()->documentLayout()->documentSize();
        EXPECT_NEAR(finDeTexto(v, "DEBE"), finDeTexto(v, "122162,5", 1), 4) << "the debit sum under DEBE";
        EXPECT_NEAR(finDeTexto(v, "HABER"), finDeTexto(v, "122162,5", 2), 4) << "the credit sum under HABER";
        EXPECT_NEAR(finDeTexto(v, "HABER"), finDeTexto(v, "122162,5", 0), 4) << "the credit line under HABER";
    }
    EXPECT_TRUE(op.shown.empty());
}

// Where the view shows the start of a text's first occurrence.
int inicioDeTexto(QTextBrowser* v, const QString& texto) {
    const QTextCursor c = v->document()->find(texto, 0, QTextDocument::FindCaseSensitively);
    if (c.isNull()) return -1;
    QTextCursor inicio(v->document());
    inicio.setPosition(c.selectionStart());
    return v->cursorRect(inicio).left();
}

TEST_F(VentanasDeEnlace, TheReceiptsChequeNumberAndBankStandApart) {
    viewers::VisorVinculado* f = abre("_TC_CB_SUCURSAL_0001_NUMERO_00000001_LETRA_X");
    ASSERT_NE(f, nullptr);
    QTextBrowser* v = vista(*f);
    ASSERT_NE(v, nullptr);
    v->document()->documentLayout()->documentSize();
    const int numero = finDeTexto(v, "0001-00012345");
    const int banco = inicioDeTexto(v, "7 BANCO REGIONAL");
    ASSERT_GE(numero, 0);
    EXPECT_GE(banco - numero, 8) << "a gap between the cheque's number and its bank";
    EXPECT_GE(inicioDeTexto(v, "BANCO") - finDeTexto(v, "NUMERO"), 8) << "and between their headings";
    EXPECT_TRUE(op.shown.empty());
}

}  // namespace ventanas
