// A run's save during which a read of the voucher loader fails (the view of
// the quantities already delivered is missing; the loader reads it for the
// pending invoices of the demo day, whose delivery notes discharge stock
// themselves) and the operator answers the data layer's report with any
// button: each invoice sends none of its statements, stays pending and is
// named among those the run was saved without; the other vouchers are saved.
#include <QApplication>
#include <set>
#include <utility>
#include <vector>

#include "platform/runtime/text.h"
#include "runs/run_operator.h"

namespace runformtest {
namespace {

// Answers the data layer's error reports (abort, retry, ignore) with one
// button - a retry once, then ignore, as the view stays missing - and hands
// every other question to the scripted operator.
class InformeDeDatos : public ui::Answerer {
public:
    InformeDeDatos(ui::ScriptedAnswerer& op, int respuesta) : op_(op), respuesta_(respuesta) {
        previo_ = ui::setAnswerer(this);
    }
    ~InformeDeDatos() override { ui::setAnswerer(previo_); }
    InformeDeDatos(const InformeDeDatos&) = delete;
    InformeDeDatos& operator=(const InformeDeDatos&) = delete;

    int msgBox(const std::string& prompt, int buttons, const std::string& title) override {
        if ((buttons & 7) != ui::vbAbortRetryIgnore) return op_.msgBox(prompt, buttons, title);
        ++informes;
        if (respuesta_ != ui::vbRetry) return respuesta_;
        reintentado_ = !reintentado_;
        return reintentado_ ? ui::vbRetry : ui::vbIgnore;
    }
    int msgBoxDetail(const std::string& prompt, int buttons, const std::string& title,
                     const std::string& detail) override {
        if ((buttons & 7) == ui::vbAbortRetryIgnore) return msgBox(prompt, buttons, title);
        return op_.msgBoxDetail(prompt, buttons, title, detail);
    }
    std::string inputBox(const std::string& p, const std::string& t, const std::string& d) override {
        return op_.inputBox(p, t, d);
    }
    void showModal(ui::Form& form) override { op_.showModal(form); }
    ui::Menu* popupMenu(ui::Menu& menu) override { return op_.popupMenu(menu); }

    int informes = 0;

private:
    ui::ScriptedAnswerer& op_;
    int respuesta_;
    bool reintentado_ = false;
    ui::Answerer* previo_ = nullptr;
};

class LecturaFallida : public OperadorReparto {
protected:
    static void pulsa(frmReparto& f, std::string key) { f.UtilVel1_ButtonClick(key); }
    std::string estado(const std::string& tc, const std::string& id, const std::string& viaje) {
        const std::string donde = " WHERE TC = '" + tc + "' AND IDCOMPROBANTE = '" + id + "'";
        return valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde) + " links=" +
               valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '" + tc +
                     "' AND IDCOMPROBANTE_ORIGEN = '" + id + "'") +
               " stock=" + valor("SELECT COUNT(*) FROM V_MV_STOCK" + donde + " AND IdComprobante_Origen = '" + viaje + "'");
    }

    // The zone CENTRO assembled as the dispatcher does, the view dropped, GRABAR
    // with the data layer's reports answered by `respuesta`.
    void prueba(int respuesta) {
        frmReparto& f = arranca({}, true);
        teclea(f, "NUMERO", f.Campo("NUMERO").Text());
        teclea(f, "VEHICULO", "AE321JK");
        teclea(f, "CHOFER", "1");
        f.Campo("Zona_Desde").setText("CENTRO");
        f.CargarCPTE();
        ASSERT_GT(f.ListView1.ListItems().Count(), 1);
        std::vector<std::pair<std::string, std::string>> marcados;
        std::set<std::string> fallan;  // invoices the save loads and posts
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) {
            auto& it = f.ListView1.ListItems()(i);
            if (!it.Checked()) continue;
            const std::string tc = vbrt::trim(it.SubItems(1)), id = vbrt::trim(it.SubItems(2));
            marcados.emplace_back(tc, id);
            if ((tc == "FC" || tc == "FP") && valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = '" + tc +
                                                    "' AND IDCOMPROBANTE = '" + id + "'") == "0")
                fallan.insert(tc + " " + id);
        }
        ASSERT_FALSE(fallan.empty());
        ASSERT_LT(fallan.size(), marcados.size());
        const std::string viaje = f.IdReparto();
        db->execute("DROP VIEW VT_V_MV_STOCK_CONS");

        InformeDeDatos informe(op, respuesta);
        op.answer(ui::vbOK);  // the vouchers left out
        sinImpresion();
        pulsa(f, "GRABAR");
        QApplication::processEvents();
        EXPECT_GT(informe.informes, 0);
        EXPECT_TRUE(op.done());
        ASSERT_EQ(mensajes().size(), 1u);
        // A long list is named in short in the box and whole in its detail.
        const std::string aviso = mensajes()[0].detail.empty() ? mensajes()[0].prompt : mensajes()[0].detail;
        EXPECT_EQ(aviso.rfind("El viaje se grabó sin los siguientes comprobantes, que quedan pendientes:", 0), 0u)
            << aviso;
        for (const auto& [tc, id] : marcados) {
            SCOPED_TRACE(tc + " " + id);
            if (fallan.count(tc + " " + id) == 0) {
                EXPECT_EQ(aviso.find(tc + " " + id), std::string::npos);
                EXPECT_EQ(estado(tc, id, viaje).substr(0, 10), "-2 links=1");
                continue;
            }
            EXPECT_NE(aviso.find(tc + " " + id), std::string::npos);
            EXPECT_EQ(estado(tc, id, viaje), "-1 links=0 stock=0");
        }
    }
};

TEST_F(LecturaFallida, AnsweredAbort) { prueba(ui::vbAbort); }
TEST_F(LecturaFallida, AnsweredRetryThenIgnore) { prueba(ui::vbRetry); }
TEST_F(LecturaFallida, AnsweredIgnore) { prueba(ui::vbIgnore); }

}  // namespace
}  // namespace runformtest
