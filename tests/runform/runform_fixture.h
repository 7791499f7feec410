#pragma once
// The run form started on a fresh embedded database, as the operator meets
// it, with helpers that act as he does (keys in fields, ticks in the lists).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QHeaderView>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/db/schema_loader.h"
#include "platform/reports/DLL_Print.h"
#include "platform/reports/reporte_salidas.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/FrmImpresion.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "support/db_fixture.h"
#include "viewers/FrmConsCpteVtasDetalle.h"

namespace runformtest {

using Filas = std::vector<std::vector<std::string>>;

class FormaReparto : public ::testing::Test {
protected:
    FormaReparto() {
        LiberaGDB();
        LiberaGDBEstadisticas();
        ModGlobal::gIdAcceso = 0;
        ModGlobal::gIdAccesoPrograma = 0;
    }
    ~FormaReparto() override {
        // A list view rebuilds its shown rows once the events run: let them run
        // while the form still exists.
        QApplication::processEvents();
        LiberaFrmReparto();
        LiberaFrmConsCpteVtasDetalle();
        vbrt::setCommandLine(std::string());
        LiberaGDB();
        LiberaGDBEstadisticas();
    }

    // Starts the program on the demo database plus `filas`; `mostrar` shows the
    // window (needed for focus and keys).
    frmReparto& arranca(std::string_view filas = {}, bool mostrar = false) {
        db.reset();  // its data folder is restored before the next one is made
        db = std::make_unique<testsupport::EmbeddedDb>(testsupport::EmbeddedDb::Contents::DemoData, filas);
        vbrt::setCommandLine("@Server=(embedded);@DbName=RIVETEST;@Usuario=DESPACHO;@Caja=2;");
        frmReparto& f = FrmReparto();
        f.FinPrograma = [this](int codigo) { finPrograma.push_back(codigo); };
        if (mostrar)
            f.Show();
        else
            ui::Load(f);
        return f;
    }

    // The rows that switch the demo day to the order-note variant, their date
    // marks ("{HOY-1}") made dates around today as the demo data's are.
    // The file is kept with the run form's tests; the run tests read it there.
    static std::string varianteNotasPedido() {
        const auto tests = std::filesystem::path(RIVE_TEST_DATA_DIR).parent_path().parent_path();
        std::ifstream in(tests / "runform" / "data" / "variante_notas_pedido.sql");
        return ado::expandDateMarks(std::string(std::istreambuf_iterator<char>(in), {}), vbrt::today());
    }

    // The operator ticks or unticks row i (from 1) of a list with the mouse.
    static void marca(ui::ListView& lv, int fila, bool marcar = true) {
        QApplication::processEvents();  // the view shows the rows added
        auto* tw = qobject_cast<QTreeView*>(lv.widget());
        tw->model()->setData(tw->model()->index(fila - 1, 0), int(marcar ? Qt::Checked : Qt::Unchecked),
                             Qt::CheckStateRole);
    }

    // The operator presses a key in a control's widget.
    static void tecla(ui::Control& c, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(c.widget(), k, m);
    }

    // A voucher row for CargarList1, read from the database as the query would.
    ado::RecordsetPtr comprobante(const std::string& tc, const std::string& id) {
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset("SELECT * FROM V_MV_CPTE WHERE TC = '" + tc + "' AND IDCOMPROBANTE = '" + id + "'", rs);
        return rs;
    }

    // A number as the system writes it (the test's "." becomes its decimal sign).
    static std::string num(std::string s) {
        const char sep = vbrt::cstr(1.5)[1];
        for (char& c : s)
            if (c == '.') c = sep;
        return s;
    }

    std::unique_ptr<testsupport::EmbeddedDb> db;
    std::vector<int> finPrograma;  // the exit codes the form ended the program with
    ui::ScriptedAnswerer op;
};

// Documents the program opens are listed instead of opened (with `abre`
// false, as on a desktop where no program takes them); at the end the print
// previews, the print options and the report component are let go.
struct DocumentosAbiertos {
    DocumentosAbiertos() {
        vbrt::setDocumentOpener([this](const std::string& p) {
            lista.push_back(p);
            return abre;
        });
    }
    ~DocumentosAbiertos() {
        vbrt::setDocumentOpener(nullptr);
        reportes::CierraVistasPrevias();
        LiberaFrmImpresion();
        LiberaGReportes();
    }
    DocumentosAbiertos(const DocumentosAbiertos&) = delete;
    DocumentosAbiertos& operator=(const DocumentosAbiertos&) = delete;
    std::vector<std::string> lista;
    bool abre = true;
};

}  // namespace runformtest
