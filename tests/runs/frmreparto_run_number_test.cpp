// A typed run number must be one the book of runs can give: eight digits at
// most, positive, within the book's range. Any other is refused where it is
// typed (Enter, or the save's header check when the field was left without
// it); nothing is written and the book's counter stays. A run saved at the
// book's last number leaves the counter on that number, never past it.
#include <QApplication>

#include "runs/run_operator.h"

namespace runformtest {
namespace {

constexpr const char* kContador = "SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'";
constexpr const char* kIncorrecto = "El Numero Informado es Incorrecto, debe ser un numero entre 1 y 99999999";

class NumeroTipeado : public OperadorReparto {
protected:
    // The demo day with its book of runs ending at 500.
    frmReparto& arrancaConLibroHasta500() {
        return arranca("UPDATE V_TA_CPTE SET X_NRO_HASTA = 500 WHERE CODIGO = '  VJ'", true);
    }
    // A new run under the number on show, vehicle and driver typed, the first voucher ticked.
    void armaNuevo(frmReparto& f) {
        teclea(f, "NUMERO", f.Campo("NUMERO").Text());
        ASSERT_TRUE(f.mAlta);
        ASSERT_FALSE(f.mError);
        teclea(f, "VEHICULO", "AE321JK");
        teclea(f, "CHOFER", "1");
        ASSERT_GT(f.ListView1.ListItems().Count(), 0);
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) marca(f.ListView1, i, i == 1);
    }
    std::string viajes() { return valor("SELECT COUNT(*) FROM MV_VIAJES"); }
};

TEST_F(NumeroTipeado, ANumberTheBookCannotGiveIsRefusedAndTheNextRunSaves) {
    frmReparto& f = arrancaConLibroHasta500();
    const std::string contador = valor(kContador), antes = viajes();
    const std::string propuesto = f.Campo("NUMERO").Text();
    struct Caso {
        const char* numero;
        bool conEnter;  // false: typed and left with the mouse, then F2
        std::string mensaje;
    };
    const Caso casos[] = {
        {"100000000", true, kIncorrecto},
        {"-99999999", true, kIncorrecto},
        {"0", true, kIncorrecto},
        {"12A", true, kIncorrecto},
        {"501", true,
         "El Número de comprobante (501) no respeta el parametro NRO HASTA del comprobante (500) , Nro de Control: "
         "1\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo"},
        {"99999999", true,
         "El Número de comprobante (99999999) no respeta el parametro NRO HASTA del comprobante (500) , Nro de "
         "Control: 1\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo"},
        {"100000000", false, kIncorrecto},
        {"501", false,
         "El Número de comprobante (501) no respeta el parametro NRO HASTA del comprobante (500) , Nro de Control: "
         "1\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.numero) + (c.conEnter ? " Enter" : " F2"));
        const size_t vistos = mensajes().size();
        op.answer(ui::vbOK);
        if (c.conEnter) {
            teclea(f, "NUMERO", c.numero);
            EXPECT_TRUE(f.mAlta);
            EXPECT_FALSE(f.mModif);
            EXPECT_EQ(f.ListView1.ListItems().Count(), 0) << "no new run was started";
        } else {
            // The new run is being built under a good number when the operator types over it.
            armaNuevo(f);
            f.Campo("NUMERO").setText(c.numero);
            f.Campo("OBSERVACIONES").SetFocus();
            f2(f);
        }
        ASSERT_EQ(mensajes().size(), vistos + 1);
        EXPECT_EQ(mensajes().back().prompt, c.mensaje);
        EXPECT_EQ(mensajes().back().title, "Aviso al operador...");
        EXPECT_TRUE(f.mError);
        EXPECT_EQ(f.ActiveControl(), &f.Campo("NUMERO"));
        EXPECT_EQ(valor(kContador), contador);
        EXPECT_EQ(viajes(), antes);
        f.Campo("NUMERO").setText(propuesto);
    }
    EXPECT_TRUE(op.done());

    // The proposed number saves, and the counter follows it by one.
    armaNuevo(f);
    const std::string viaje = f.IdReparto();
    sinImpresion();
    f2(f);
    EXPECT_TRUE(op.done());
    EXPECT_EQ(viajes(), std::to_string(std::stoi(antes) + 1));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'"), "1");
    EXPECT_EQ(std::stoi(valor(kContador)), std::stoi(propuesto) + 1);
}

// The book's last number is one it gives: the run saves and the counter stays
// on that number, so the book is told as used up, not proposed past its end.
TEST_F(NumeroTipeado, TheBooksLastNumberLeavesTheCounterOnIt) {
    frmReparto& f = arrancaConLibroHasta500();
    f.Campo("NUMERO").setText("500");
    armaNuevo(f);
    EXPECT_EQ(f.Campo("NUMERO").Text(), "00000500");
    sinImpresion();
    op.answer(ui::vbOK);  // the book used up, when the next number is proposed
    f2(f);
    EXPECT_TRUE(op.done());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000500X'"), "1");
    EXPECT_EQ(valor(kContador), "500");
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].prompt.substr(0, 44), "Todos los talonarios del comprobante VJ se e");
}

}  // namespace
}  // namespace runformtest
