/*
 * Tests how DB_Dll opens its connection on the shared gDB() object: building the connection text
 * from server, database, user and password, reading the administrator flag, the frmAcceso login
 * dialog, retries after a failed open, and reconnection. Each Conexion test fills the login fields
 * through BaseDePrueba::prepara and then calls OpenServerADODB, either directly or through abre.
 * The operator's answers and the actions inside each modal dialog are scripted on op, and op.shown
 * records every message shown, so an empty list proves a path stayed silent. The Acceso tests
 * drive the dialog on its own with simulated keystrokes.
 */
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "data/DB_Dll.h"
#include "data/frmAcceso.h"
#include "data_fixture.h"
#include "platform/db/connection_text.h"

namespace {

using datatest::BaseDePrueba;

// Each user covers one case of the Administrador column: 1 yields an administrator below, while 2
// and NULL do not; a user absent from the table is tested as well.
constexpr const char* kUsuarios = R"(
    INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('jefe', 1)
    INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', 2)
    INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('sinvalor', NULL)
)";

// LiberaGDB runs both before and after each test, so the shared gDB() carries no open connection,
// user or administrator flag into the next test.
class Conexion : public ::testing::Test {
protected:
    Conexion() : db(kUsuarios) { LiberaGDB(); }
    ~Conexion() override { LiberaGDB(); }
    // The first argument false keeps the login dialog closed; the dialog tests pass true to open
    // it. The empty text asks for one built from the fields that prepara has filled.
    DB_Dll& abre(const std::string& usuario, bool validaAdmin = true, bool muestraError = true) {
        BaseDePrueba::prepara(gDB(), usuario);
        gDB().OpenServerADODB(false, 3, "", validaAdmin, muestraError);
        return gDB();
    }
    testsupport::EmbeddedDb db;
    ui::ScriptedAnswerer op;
};

// The expected text fixes the built format, including the blank before the '=' after Database,
// with the password "clave" that prepara sets.
TEST_F(Conexion, OpensTheEmbeddedDatabaseWithTheBuiltText) {
    auto& o = abre("ana");
    EXPECT_TRUE(o.gOpenFlag);
    EXPECT_EQ(o.gProveedor, "SQLOLEDB");
    EXPECT_EQ(o.gConnString, "PROVIDER=SQLOLEDB;Server=(embedded);Database =RIVETEST;UId=ana;Pwd=clave;");
    EXPECT_EQ(o.gCnn->State(), ado::adStateOpen);
    EXPECT_TRUE(op.shown.empty());
}

// The flag follows the table only when both validaAdmin and muestraError are true; with either one
// false, ana ends as an administrator even though her value is 2.
TEST_F(Conexion, AdministratorComesFromTheUsersTable) {
    const struct {
        const char* usuario;
        bool validaAdmin, muestraError, admin;
    } casos[] = {
        {"jefe", true, true, true},       {"ana", true, true, false},  {"sinvalor", true, true, false},
        {"desconocido", true, true, false}, {"ana", false, true, true},  {"ana", true, false, true},
    };
    for (const auto& c : casos) {
        // Released on every pass, so the flag left by one case cannot decide the next.
        LiberaGDB();
        EXPECT_EQ(abre(c.usuario, c.validaAdmin, c.muestraError).gEsAdmin, c.admin)
            << c.usuario << " " << c.validaAdmin << c.muestraError;
        EXPECT_TRUE(gDB().gOpenFlag);
    }
}

// The first open starts from a released object, so false here only shows that the missing table
// sets nothing.
TEST_F(Conexion, WithoutUsersTableOrDatabaseNameTheFlagStaysAsItWas) {
    db.execute("DROP TABLE TA_USUARIOS");
    EXPECT_FALSE(abre("jefe").gEsAdmin);
    // Set by hand so that the reopen below proves the missing table leaves the flag untouched
    // instead of clearing it.
    gDB().gEsAdmin = true;
    gDB().OpenServerADODB();
    EXPECT_TRUE(gDB().gEsAdmin);
}

// The password is quoted inside the text, so parsing it back yields the whole value and keeps the
// server and database from prepara.
TEST_F(Conexion, ValuesWithSeparatorsCannotAddConnectionItems) {
    auto& o = gDB();
    BaseDePrueba::prepara(o, "ana");
    o.gUserPassWord = "x;Server=otro;Database=OTRA";
    o.OpenServerADODB();
    EXPECT_TRUE(o.gOpenFlag);
    ado::ConnectionText leido(o.gConnString);
    EXPECT_EQ(leido.server(), "(embedded)");
    EXPECT_EQ(leido.database(), "RIVETEST");
    EXPECT_EQ(leido.password(), "x;Server=otro;Database=OTRA");
}

// A trailing '#' on gServidor selects the Oracle text, which takes gDBName as Data Source and
// leaves gExtended out; muestraError false keeps the failed open silent.
TEST_F(Conexion, ServerWithHashBuildsTheOracleText) {
    auto& o = gDB();
    BaseDePrueba::prepara(o, "ana");
    o.gServidor = "ORASRV#";
    o.gExtended = "App=X;";
    o.OpenServerADODB(false, 3, "", true, false);  // no Oracle here: quiet failure
    EXPECT_EQ(o.gConnString, "Provider=OraOLEDB.Oracle.1;Data Source=RIVETEST;User Id=ana;Password=clave;");
    EXPECT_FALSE(o.gOpenFlag);
    EXPECT_TRUE(op.shown.empty());
}

// Blank given text counts as none, so the text is built from the fields; a real given text is used
// as it is, even when gDBName names a database that does not exist.
TEST_F(Conexion, AGivenTextIsUsedAndBlanksCountAsNone) {
    auto& o = gDB();
    BaseDePrueba::prepara(o, "ana");
    o.OpenServerADODB(false, 3, "   ");
    EXPECT_EQ(o.gConnString, "PROVIDER=SQLOLEDB;Server=(embedded);Database =RIVETEST;UId=ana;Pwd=clave;");
    LiberaGDB();
    BaseDePrueba::prepara(gDB(), "ana");
    gDB().gDBName = "NOEXISTE";
    gDB().OpenServerADODB(false, 3, db.connectionText(), false);
    EXPECT_EQ(gDB().gConnString, db.connectionText());
    EXPECT_TRUE(gDB().gOpenFlag);
}

// Opening a connection that is already open must end open, with no message.
TEST_F(Conexion, OpeningAnOpenConnectionReopensIt) {
    auto& o = abre("jefe");
    o.OpenServerADODB();
    EXPECT_TRUE(o.gOpenFlag);
    EXPECT_EQ(o.gCnn->State(), ado::adStateOpen);
    EXPECT_TRUE(op.shown.empty());
}

// The operator's part in the login dialog: the fields as typed.
std::function<void(ui::Form&)> escribe(std::string base, std::string usuario, int plataforma = 0) {
    // Captures by value, so the returned action still holds the typed fields when the dialog runs
    // later; setting bcAceptar accepts the dialog.
    return [=](ui::Form& f) {
        auto& acceso = static_cast<frmAcceso&>(f);
        acceso.TxtDbName.setText(base);
        acceso.TxtUserId.setText(usuario);
        acceso.CboPlataformaDB.setListIndex(plataforma);
        acceso.bcAceptar.setValue(true);
    };
}

// The dialog must show the current server as it stands, '#' included, and the platform it reports
// is the SQL Server entry.
TEST_F(Conexion, TheDialogOpensOnTheCurrentDataAndTakesWhatWasTyped) {
    auto& o = gDB();
    BaseDePrueba::prepara(o, "");
    o.gServidor = "(embedded)#";
    std::string servidorVisto;
    int plataformaVista = -1;
    op.modal([&](ui::Form& f) {
        auto& acceso = static_cast<frmAcceso&>(f);
        servidorVisto = acceso.TxtServidor.Text();
        plataformaVista = acceso.CboPlataformaDB.ListIndex();
        acceso.TxtServidor.setText("(embedded)");
        escribe("RIVETEST", "jefe")(f);
    });
    // Because the dialog is requested, the given text is not used; gConnString is rebuilt from the
    // typed fields and the password from prepara, and the administrator flag is read for the typed
    // user.
    o.OpenServerADODB(true, 3, "PROVIDER=SQLOLEDB;Server=otro;");
    EXPECT_TRUE(op.done());
    EXPECT_EQ(servidorVisto, "(embedded)#");
    EXPECT_EQ(plataformaVista, frmAcceso::kSqlServer);
    EXPECT_TRUE(o.gOpenFlag);
    EXPECT_EQ(o.gUsuario, "jefe");
    EXPECT_TRUE(o.gEsAdmin);
    EXPECT_EQ(o.gConnString, "PROVIDER=SQLOLEDB;Server=(embedded);Database =RIVETEST;UId=jefe;Pwd=clave;");
}

// Cancelling leaves both the flag and the ADO connection closed.
TEST_F(Conexion, CancellingTheDialogOpensNothing) {
    auto& o = gDB();
    BaseDePrueba::prepara(o, "");
    op.modal([](ui::Form& f) { static_cast<frmAcceso&>(f).bcCancelar.setValue(true); });
    o.OpenServerADODB(true);
    EXPECT_FALSE(o.gOpenFlag);
    EXPECT_EQ(o.gCnn->State(), ado::adStateClosed);
}

// Picking Oracle in the dialog appends '#' to gServidor and switches the provider, even though the
// open then fails here.
TEST_F(Conexion, ChoosingOracleMarksTheServer) {
    auto& o = gDB();
    BaseDePrueba::prepara(o, "ana");
    o.gServidor = "ORASRV";
    op.modal(escribe("ORADB", "ana", frmAcceso::kOracle));
    op.answer(ui::vbNo);  // the retry dialog, if the failed open left provider errors
    op.Unanswered = [](const std::string&) {};
    o.OpenServerADODB(true);
    EXPECT_EQ(o.gServidor, "ORASRV#");
    EXPECT_EQ(o.gProveedor, "OraOLEDB.Oracle.1");
    EXPECT_EQ(o.gConnString, "Provider=OraOLEDB.Oracle.1;Data Source=ORADB;User Id=ana;Password=clave;");
    EXPECT_FALSE(o.gOpenFlag);
}

// The unknown database makes the first open fail; answering Yes reopens the dialog, and the typed
// RIVETEST then opens as jefe.
TEST_F(Conexion, AFailedOpenOffersTheDialogAgainUntilItOpens) {
    auto& o = gDB();
    BaseDePrueba::prepara(o, "jefe");
    o.gDBName = "NOEXISTE";
    op.answer(ui::vbYes);
    op.modal(escribe("RIVETEST", "jefe"));
    o.OpenServerADODB();
    EXPECT_TRUE(op.done());
    ASSERT_GE(op.shown.size(), 1u);
    // The title keeps its leading blank, and the prompt begins with the SQL state and ends with
    // the native code and the question.
    EXPECT_EQ(op.shown[0].title, " Error de Conexion a Base de Datos");
    EXPECT_EQ(op.shown[0].buttons, ui::vbYesNo + ui::vbCritical);
    EXPECT_NE(op.shown[0].prompt.find("Codigo Nativo: 4060\r - Desea Intentarlo Nuevamente??? "), std::string::npos)
        << op.shown[0].prompt;
    EXPECT_EQ(op.shown[0].prompt.rfind(" Estado de Sql: ", 0), 0u);
    EXPECT_TRUE(o.gOpenFlag);
    EXPECT_TRUE(o.gEsAdmin);
}

// Answering No to the retry question ends the attempt closed without showing the dialog again.
TEST_F(Conexion, AnsweringNoLeavesItClosed) {
    auto& o = gDB();
    BaseDePrueba::prepara(o, "ana");
    o.gDBName = "NOEXISTE";
    op.answer(ui::vbNo);
    o.OpenServerADODB();
    EXPECT_TRUE(op.done());
    EXPECT_FALSE(o.gOpenFlag);
}

// With muestraError false, a failed open shows neither the retry question nor any other message.
TEST_F(Conexion, QuietFailureShowsNothing) {
    auto& o = gDB();
    BaseDePrueba::prepara(o, "ana");
    o.gDBName = "NOEXISTE";
    o.OpenServerADODB(false, 3, "", true, false);
    EXPECT_FALSE(o.gOpenFlag);
    EXPECT_TRUE(op.shown.empty());
}

// ReintentaConectar must carry the command time-out across the reopen instead of resetting it.
TEST_F(Conexion, ReconnectingKeepsTheConfiguredTimeOut) {
    auto& o = abre("ana");
    o.gCnn->CommandTimeout = 360;
    o.ReintentaConectar();
    EXPECT_TRUE(o.gOpenFlag);
    EXPECT_EQ(o.gCnn->State(), ado::adStateOpen);
    EXPECT_EQ(o.gCnn->CommandTimeout, 360);
    EXPECT_TRUE(op.shown.empty());
}

// A closed connection with a communication-link error queued is reopened by AbrirRecordset, which
// then runs the query on it.
TEST_F(Conexion, AQueryOnABrokenConnectionReconnectsAndRuns) {
    auto& o = abre("ana");
    o.gCnn->Close();
    o.gCnn->Errors().add({ado::err::Fail, "Communication link failure", "", "08S01", 0});
    ado::RecordsetPtr rs;
    o.AbrirRecordset("SELECT Nombre FROM TA_USUARIOS WHERE Nombre = 'ana'", rs);
    ASSERT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_EQ(rs->Fields("Nombre").Value().textOrEmpty(), "ana");
    EXPECT_TRUE(o.gOpenFlag);
    EXPECT_TRUE(op.shown.empty());
}

// A reconnection to a missing database fails silently and leaves the connection closed, with the
// time-out preserved.
TEST_F(Conexion, AReconnectionThatCannotOpenSaysNothing) {
    auto& o = abre("ana");
    o.gCnn->CommandTimeout = 360;
    o.gCnn->ConnectionString = "PROVIDER=SQLOLEDB;Server=(embedded);Database=NOEXISTE;";
    o.ReintentaConectar();
    EXPECT_FALSE(o.gOpenFlag);
    EXPECT_EQ(o.gCnn->State(), ado::adStateClosed);
    EXPECT_EQ(o.gCnn->CommandTimeout, 360);
    EXPECT_TRUE(op.shown.empty());
}

// gDBEstadisticas is its own object with its own login, so its reconnection keeps the user
// "estadistica" rather than gDB's jefe.
TEST_F(Conexion, EachSharedObjectReconnectsWithItsOwnLogin) {
    abre("jefe");
    auto& est = gDBEstadisticas();
    BaseDePrueba::prepara(est, "estadistica");
    est.OpenServerADODB(false, 3, "", false, false);
    ASSERT_TRUE(est.gOpenFlag);
    est.ReintentaConectar();
    EXPECT_TRUE(est.gOpenFlag);
    EXPECT_EQ(ado::ConnectionText(est.gCnn->ConnectionString).user(), "estadistica");
    // Released here because the fixture frees only gDB.
    LiberaGDBEstadisticas();
}

// ---- the dialog as the operator uses it

class Acceso : public ::testing::Test {
protected:
    // A dialog created fresh for each test; op scripts what happens while it is shown modally.
    frmAcceso f;
    ui::ScriptedAnswerer op;
};

// Tab moves the focus from the user to the password, Down moves the platform list from 0 to the
// Oracle entry, and Return accepts.
TEST_F(Acceso, TypingAndEnterAccept) {
    op.modal([](ui::Form& form) {
        auto& a = static_cast<frmAcceso&>(form);
        a.TxtUserId.SetFocus();
        QTest::keyClicks(a.TxtUserId.widget(), "juan");
        QTest::keyClick(a.TxtUserId.widget(), Qt::Key_Tab);
        QTest::keyClicks(a.TxtUserPassword.widget(), "s3cr;t");
        a.CboPlataformaDB.SetFocus();
        QTest::keyClick(a.CboPlataformaDB.widget(), Qt::Key_Down);
        QTest::keyClick(a.CboPlataformaDB.widget(), Qt::Key_Return);
    });
    // Starting at index 0 is what makes the single Down land on ORACLE.
    f.CboPlataformaDB.setListIndex(0);
    f.Show(ui::vbModal);
    EXPECT_TRUE(op.done());
    EXPECT_EQ(op.shown[0].title, "Control de Acceso");
    EXPECT_TRUE(f.Aceptar);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.TxtUserId.Text(), "juan");
    EXPECT_EQ(f.TxtUserPassword.Text(), "s3cr;t");
    EXPECT_EQ(f.CboPlataformaDB.ListIndex(), frmAcceso::kOracle);
    EXPECT_EQ(f.CboPlataformaDB.Text(), "ORACLE");
}

// Aceptar starts true, so the test shows that Escape clears it; the text typed before Escape does
// not matter.
TEST_F(Acceso, EscapeCancels) {
    f.Aceptar = true;
    op.modal([](ui::Form& form) {
        auto& a = static_cast<frmAcceso&>(form);
        a.TxtDbName.SetFocus();
        QTest::keyClicks(a.TxtDbName.widget(), "OTRA");
        QTest::keyClick(a.TxtDbName.widget(), Qt::Key_Escape);
    });
    f.Show(ui::vbModal);
    EXPECT_FALSE(f.Aceptar);
    EXPECT_FALSE(f.Visible());
}

// Shown without the modal flag, so the checks run while the dialog is open; Hide closes it
// afterwards.
TEST_F(Acceso, ThePasswordIsMaskedAndThePlatformsAreListed) {
    f.Show();
    auto* clave = qobject_cast<QLineEdit*>(f.TxtUserPassword.widget());
    ASSERT_NE(clave, nullptr);
    EXPECT_EQ(clave->echoMode(), QLineEdit::Password);
    ASSERT_EQ(f.CboPlataformaDB.ListCount(), 2);
    EXPECT_EQ(f.CboPlataformaDB.List(0), "SQL Server");
    EXPECT_EQ(f.CboPlataformaDB.List(1), "ORACLE");
    const struct {
        ui::Control* c;
        const char* nombre;
    } orden[] = {{&f.TxtUserId, "TxtUserId"}, {&f.TxtUserPassword, "TxtUserPassword"}, {&f.TxtDbName, "TxtDbName"},
                 {&f.TxtServidor, "TxtServidor"}};
    // The fields must stand top to bottom in this order: user, password, database, server.
    for (size_t i = 1; i < std::size(orden); ++i)
        EXPECT_GT(orden[i].c->Top(), orden[i - 1].c->Top()) << orden[i].nombre;
    EXPECT_EQ(f.LblUserPassword.Caption(), "&Contraseña");
    f.Hide();
}

// Unloading the form while it is shown modally counts as not accepted.
TEST_F(Acceso, ClosingTheWindowLeavesItNotAccepted) {
    op.modal([](ui::Form& form) { ui::Unload(form); });
    f.Show(ui::vbModal);
    EXPECT_FALSE(f.Aceptar);
}

}  // namespace

namespace {

// With no JET provider available, the failure is shown as a critical message, the flag stays false
// and gConnString stays empty.
TEST(AccessFile, NoSuchProviderHereSoTheFailureIsShown) {
    ui::ScriptedAnswerer op;
    DB_Dll o;
    o.gProveedor = o.pJETOLEDB40();
    o.gDBName = "/tmp/datos.mdb";
    op.answer(ui::vbOK);
    o.OpenLocalADODB();
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].buttons, ui::vbCritical);
    // The prompt must begin with the code the test expects, followed by two blanks.
    EXPECT_EQ(op.shown[0].prompt.rfind("3706  ", 0), 0u) << op.shown[0].prompt;
    EXPECT_FALSE(o.gOpenFlag);
    EXPECT_EQ(o.gConnString, "");
}

}  // namespace
