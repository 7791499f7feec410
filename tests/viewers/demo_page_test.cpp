// The demo invoice as the operator opens it from the run form: every section
// of its page, and a picture of the window for a look by eye.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <QtTest/QTest>
#include <cstdlib>
#include <filesystem>

#include "data/DB_Dll.h"
#include "platform/ui/scripted_answerer.h"
#include "support/db_fixture.h"
#include "viewers/FrmConsCpteVtasDetalle.h"
#include "viewers/pagina_comprobante.h"
#include "viewers_fixture.h"

namespace {

// Uses the same database, message and locale set-up as the linked-document tests.
class PaginaDemo : public ::testing::Test {
protected:
    PaginaDemo() {
        LiberaGDB();
        gDB().gServidor = "(embedded)";
        gDB().gDBName = testsupport::EmbeddedDb::kName;
        gDB().gUsuario = "sa";
        gDB().gUserPassWord = "";
        gDB().OpenServerADODB(false, 3, "", true, true);
    }
    // Releases the shared detail viewer before the connection, so the next test gets a new form.
    ~PaginaDemo() override {
        LiberaFrmConsCpteVtasDetalle();
        LiberaGDB();
    }
    testsupport::EmbeddedDb db{testsupport::EmbeddedDb::Contents::DemoData};
    ui::ScriptedAnswerer op;
    vbrt::ScopedLocale locale{vbrt::Locale::comma()};
};

TEST_F(PaginaDemo, TheDemoInvoiceShowsEverySection) {
    // The demo invoice is requested as a sale: type FC, branch 0001, number 00000004, letter A.
    const std::string p = viewers::PaginaComprobante({"FC", "0001", "00000004", "A", true});
    for (const char* texto :
         {"Distribuidora del Centro &amp; Asociados S.A.", "Factura - 000100000004 A", "ROTISERIA EL PUENTE",
          "Vendedor:", "Tomas Aguirre", "<B>INSUMOS</B>", "<B>TAREAS</B>", "NOWRAP>1,50</TD>", "<B>OBSERVACIONES</B>",
          "TOTAL Pesos", "COMPROBANTES APLICADOS POR FC 000100000004 A",
          "<A HREF=_TC_RM_SUCURSAL_0001_NUMERO_00000009_LETRA_R>RM</TD>", "HISTORIAL DE ACCIONES", "MODIFICACION",
          "Unidad de negocio:", "[VER ASIENTO]"}) {
        // Each text only has to appear somewhere on the page; their order is not checked.
        EXPECT_NE(p.find(texto), std::string::npos) << texto;
    }
    // Expects this exact run of header and value cells to be missing from the page; the message
    // states the reason.
    EXPECT_EQ(p.find("IMPUESTOS:   </B></td><td class=TableCABpIE> <B> IVA:   </B></td><td class=TableCABpIE> <B> "
                     "IVA RECARGO:   </B></td><td class=TableCABpIE ALIGN=right> <B> TOTAL Pesos </B></td></tr><TR>"
                     "<td class=TableCABpIE ALIGN=CENTER >105100</td><td class=TableCABpIE >1 (0) % 0 $</td><td "
                     "class=TableCABpIE ALIGN=CENTER ></td>"),
              std::string::npos)
        << "the withholdings are zero, so the taxes cell is filled";
    // The run's delivery note lists the run applying it.
    const std::string rm = viewers::PaginaComprobante({"RM", "0001", "00000009", "R", true});
    // The run's delivery note links both to the run (VJ) and to the invoice (FC).
    EXPECT_NE(rm.find("<A HREF=_TC_VJ_SUCURSAL_0001_NUMERO_00000001_LETRA_X>VJ</TD>"), std::string::npos);
    EXPECT_NE(rm.find("<A HREF=_TC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_A>FC</TD>"), std::string::npos);
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(PaginaDemo, APictureOfTheViewer) {
    // Works on the shared detail form, which the fixture's destructor releases.
    auto& f = FrmConsCpteVtasDetalleForm();
    ui::Load(f);
    f.Mostrar("FC", "0001", "00000004", "A", true);
    f.Show();
    // Waits until the window is exposed, so the grab captures painted content and not a blank
    // surface.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.widget()));
    const QImage imagen = f.widget()->grab().toImage();
    EXPECT_FALSE(imagen.isNull());
    // Kept where RIVE_PICTURE_DIR says, else in the test's own data folder.
    const char* carpeta = std::getenv("RIVE_PICTURE_DIR");
    // For example, with RIVE_PICTURE_DIR unset the picture goes to the database folder as
    // visor_comprobante.png.
    const auto ruta = (carpeta ? std::filesystem::path(carpeta) : db.folder()) / "visor_comprobante.png";
    EXPECT_TRUE(imagen.save(QString::fromStdString(ruta.string())));
}

}  // namespace
