// The step that puts one voucher on a run, by the save of a new run, by a
// search by code on a saved run or by a move: what it posts and dates, what
// it releases, and what it does with a voucher it cannot build, cannot read
// or finds another dispatcher's.
#include <QApplication>
#include <functional>

#include "platform/db/recordset.h"
#include "platform/runtime/text.h"
#include "runs/changes_fixture.h"
#include "startup/ModGlobal.h"
#include "startup/ModGlobal_script.h"

namespace runformtest {
namespace al_viaje {

const char* const kViaje = "000100000001X";
// The demo's pending invoice of the zone CERRO (two lines, 37 packages), and
// another pending voucher of that zone.
const char* const kFactura = "000300000062A";
const char* const kOtro = "000300000047A";
const std::string kDonde = " WHERE TC = 'FC' AND IDCOMPROBANTE = '" + std::string(kFactura) + "'";
// The text of the step's first read of the invoice.
const std::string kLecturaDeLaFactura = "from v_mv_cpte c where tc = 'FC' and idcomprobante = '000300000062A'";

// Stands a read failure in for the statements whose text holds `parte`
// (the first `veces` of them, every one with 0), as the engine would refuse
// them; `tambien` runs at each. Taken away on every road out.
class LecturaQueFalla {
public:
    LecturaQueFalla(std::string parte, int veces = 0, std::function<void()> tambien = {}) {
        ado::setQueryObserver([this, parte, veces, tambien](const std::string& q) {
            if (q.find(parte) == std::string::npos || (veces > 0 && fallas >= veces)) return;
            ++fallas;
            if (tambien) tambien();
            vbrt::raise(ado::err::Fail, "La lectura no pudo hacerse.", "Motor de datos incrustado");
        });
    }
    ~LecturaQueFalla() { ado::setQueryObserver(nullptr); }
    LecturaQueFalla(const LecturaQueFalla&) = delete;
    LecturaQueFalla& operator=(const LecturaQueFalla&) = delete;
    int fallas = 0;
};

// The batches the program sends, seen as they go out; `alEnviar` runs at
// each. Taken away on every road out.
class Lotes {
public:
    explicit Lotes(std::function<void(const std::string&)> alEnviar = {}) {
        ModGlobal::detalle::alEnviarLote = [this, alEnviar](const std::string& lote) {
            enviados.push_back(lote);
            if (alEnviar) alEnviar(lote);
        };
    }
    ~Lotes() { ModGlobal::detalle::alEnviarLote = nullptr; }
    Lotes(const Lotes&) = delete;
    Lotes& operator=(const Lotes&) = delete;
    bool alguno(const std::string& parte) const {
        for (const auto& l : enviados)
            if (l.find(parte) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> enviados;
};

class CpteAlViaje : public CambiosReparto {
protected:
    // Types the voucher's four parts into the search fields and presses "Buscar".
    static void busca(frmReparto& f, const std::string& tc, const std::string& id) {
        f.Campo("BTC").setText(tc);
        f.Campo("BSUCURSAL").setText(id.substr(0, 4));
        f.Campo("BNUMERO").setText(id.substr(4, 8));
        f.Campo("BLETRA").setText(id.substr(12));
        f.CmdBuscar.setValue(true);
        QApplication::processEvents();
    }
    void muestra(frmReparto& f, const std::string& viaje) {
        teclea(f, "NUMERO", viaje.substr(4, 8));
        EXPECT_TRUE(f.mModif) << viaje;
    }
    // A new run under the proposed number with the zone CERRO loaded, of its
    // vouchers only those whose id is among `ids` left ticked; its id.
    std::string armaNuevo(frmReparto& f, const std::vector<std::string>& ids) {
        teclea(f, "NUMERO", f.Campo("NUMERO").Text());
        EXPECT_TRUE(f.mAlta);
        teclea(f, "VEHICULO", "AE321JK");
        teclea(f, "CHOFER", "1");
        EXPECT_TRUE(cargaZona(f, "CERRO"));
        auto& filas = f.ListView1.ListItems();
        for (int i = 1; i <= filas.Count(); ++i) {
            bool queda = false;
            for (const auto& id : ids) queda = queda || filas(i).SubItems(2) == id;
            if (!queda) marca(f.ListView1, i, false);
        }
        return f.IdReparto();
    }
    // F2 on the new run.
    static void graba(frmReparto& f) {
        tecla(f.Campo("NUMERO"), Qt::Key_F2);
        QApplication::processEvents();
    }
    std::string factura(const std::string& columna) { return valor("SELECT " + columna + " FROM V_MV_CPTE" + kDonde); }
    std::string vinculos() {
        return valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '" +
                     std::string(kFactura) + "'");
    }
    std::string stock() { return valor("SELECT COUNT(*) FROM V_MV_STOCK" + kDonde); }
    std::string dichos() const {
        std::string r;
        for (const auto& m : mensajes()) r += m.title + ": " + m.prompt + "\n";
        return r;
    }
};

// A voucher on a saved run that moves no stock (linked before links issued
// it), moved to another run, has its stock posted for the run it goes to, in
// the move's own transaction; the run it leaves keeps none of it.
TEST_F(CpteAlViaje, AMovedVoucherWithoutStockGetsItForTheRunItGoesTo) {
    const std::string enElViaje =
        "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
        "LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', "
        "'0001', '00000050', 'X', 'FC', '0003', '00000062', 'A', IMPORTE, '000100000050X', IDCOMPROBANTE, '0' FROM "
        "V_MV_CPTE" + kDonde + "\nUPDATE V_MV_CPTE SET IDREPARTO = -2" + kDonde +
        "\nUPDATE MV_VIAJES SET Total_kilos = Total_kilos + (SELECT KG FROM V_MV_CPTE" + kDonde +
        "), Total_bultos = Total_bultos + (SELECT BL FROM V_MV_CPTE" + kDonde +
        "), Total_m3 = Total_m3 + (SELECT M3 FROM V_MV_CPTE" + kDonde + ") WHERE IDCOMPROBANTE = '000100000050X'\n";
    frmReparto& f = arranca(corridaConStock("00000050", {{"RM", "000100000101R"}}) +
                                corridaConStock("00000060", {{"RM", "000100000104R"}}) + enElViaje,
                            true);
    ASSERT_EQ(stock(), "0");
    muestra(f, "000100000050X");
    Lotes lotes;
    selecciona(f.ListView1, {kFactura});
    eligeEnLista("000100000060X");
    op.answer(ui::vbYes);
    f.CmdMover.Click();
    EXPECT_TRUE(op.done()) << dichos();
    EXPECT_TRUE(mensajes().size() == 1u) << dichos();  // the question alone
    EXPECT_EQ(valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '" +
                    std::string(kFactura) + "'"),
              "000100000060X");
    EXPECT_EQ(valor("SELECT CAST(SUM(ABS(Cantidad)) AS int) FROM V_MV_STOCK" + kDonde +
                    " AND Tc_Origen = 'VJ' AND IdComprobante_Origen = '000100000060X'"),
              "37");
    EXPECT_EQ(stock(), "2") << "issued once, for the run it went to";
    // One transaction: the stock went out with the move's link.
    ASSERT_EQ(lotes.enviados.size(), 1u);
    EXPECT_NE(lotes.enviados[0].find("V_MV_STOCK"), std::string::npos);
    EXPECT_NE(lotes.enviados[0].find("mv_APLICACION"), std::string::npos);
    EXPECT_EQ(desfase("000100000050X"), "");
    EXPECT_EQ(desfase("000100000060X"), "");
}

// A link by code whose build raised (its first read failed), during whose
// build a later read failed, or whose stock could not be posted, is not made:
// no link, no state, no stock, no reservation released; the operator is told.
TEST_F(CpteAlViaje, ALinkWhoseBuildFailedIsNotMadeAndTheOperatorIsTold) {
    const std::string reserva =
        "INSERT INTO V_MV_RESERVAS (TC, IdComprobante, IdComplemento, IdArticulo, IdDeposito, Cantidad) SELECT TC, "
        "IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, IDDEPOSITO, CANTIDAD FROM V_MV_CPTEINSUMOS" + kDonde + "\n";
    const std::string noPudo = "El comprobante FC 000300000062A no pudo ir al reparto 000100000001X: su stock no "
                               "pudo emitirse!";
    struct Caso {
        const char* nombre;
        const char* lectura;        // the read that fails, once (null: none; "": the step's first read)
        std::vector<int> informes;  // the answers to the data layer's reports
        bool sinUnidad;             // the user has no business unit: no stock can be posted
    } casos[] = {
        {"its first read fails: the build raises", "", {ui::vbIgnore}, false},
        {"a later read fails (a setting the posting takes)", "CLAVE = 'MOTIVOSTOCKDEFAULT'", {ui::vbIgnore}, false},
        {"its stock cannot be posted", nullptr, {}, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        frmReparto& f = arranca(reserva, true);
        op.shown.clear();
        muestra(f, kViaje);
        const auto reservas = foto("V_MV_RESERVAS");
        const std::string unidad = ModGlobal::gUNegocio;
        struct Devuelve {
            std::string u;
            ~Devuelve() { ModGlobal::gUNegocio = u; }
        } devuelve{unidad};
        if (k.sinUnidad) ModGlobal::gUNegocio = "";
        for (int a : k.informes) op.answer(a);
        if (k.sinUnidad) op.answer(ui::vbOK);  // the posting's own message
        op.answer(ui::vbOK);
        if (k.lectura) {
            LecturaQueFalla falla(*k.lectura ? std::string(k.lectura) : kLecturaDeLaFactura, 1);
            busca(f, "FC", kFactura);
            EXPECT_EQ(falla.fallas, 1);
        } else {
            busca(f, "FC", kFactura);
        }
        EXPECT_TRUE(op.done()) << dichos();
        ASSERT_FALSE(mensajes().empty());
        EXPECT_EQ(mensajes().back().prompt, noPudo) << dichos();
        EXPECT_EQ(vinculos(), "0");
        EXPECT_EQ(factura("IDREPARTO"), "-1");
        EXPECT_EQ(factura("FECHAENTREGA"), "NULL");
        EXPECT_EQ(stock(), "0");
        EXPECT_EQ(foto("V_MV_RESERVAS"), reservas);
        otroCaso();
    }
}

// The stock a link posts is dated with the run's date, the date its
// vouchers are delivered on.
TEST_F(CpteAlViaje, TheStockALinkPostsIsDatedWithTheRunsDate) {
    frmReparto& f = arranca({}, true);
    muestra(f, kViaje);
    busca(f, "FC", kFactura);
    EXPECT_TRUE(mensajes().empty()) << dichos();
    const std::string fecha = valor("SELECT fecha FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + std::string(kViaje) + "'");
    ASSERT_NE(fecha.substr(0, 10), vbrt::cstr(vbrt::Variant(vbrt::today())).substr(0, 10));
    ASSERT_EQ(stock(), "2");
    for (const auto& fila : db->rows("SELECT Fecha FROM V_MV_STOCK" + kDonde)) EXPECT_EQ(fila[0], fecha);
    EXPECT_EQ(factura("FECHAENTREGA"), fecha);
}

// A run whose row has no date gives the voucher put on it by code none: its
// delivery date stays empty (no empty text is written).
TEST_F(CpteAlViaje, ARunWithoutADateGivesItsVouchersNone) {
    const std::string sinLineas =
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, BL, M3, "
        "IMPORTE, ANULADA) VALUES ('FC', '000900000007A', 0, 'T001', 'SIN LINEAS', 'PRUEBA', -1, 10, 1, 1, 100, 0)\n"
        "INSERT INTO MA_CUENTASADIC (Codigo, Zona) SELECT 'T001', 'PRUEBA' WHERE NOT EXISTS "
        "(SELECT 1 FROM MA_CUENTASADIC WHERE Codigo = 'T001')\n"
        "UPDATE MV_VIAJES SET fecha = NULL WHERE IDCOMPROBANTE = '000100000001X'\n";
    frmReparto& f = arranca(sinLineas, true);
    muestra(f, kViaje);
    busca(f, "FC", "000900000007A");
    EXPECT_TRUE(mensajes().empty()) << dichos();
    const std::string c = " FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '000900000007A'";
    EXPECT_EQ(valor("SELECT IDREPARTO" + c), "-2");
    EXPECT_EQ(valor("SELECT FECHAENTREGA IS NULL" + c), "1");
}

// In a new run's save, a ticked voucher whose first read fails (the build
// raises; the operator passes the error over) stays pending and is named
// among those the run was saved without; the other is saved.
TEST_F(CpteAlViaje, InTheSaveAVoucherWhoseReadFailedStaysPendingAndIsNamed) {
    frmReparto& f = arranca({}, true);
    op.shown.clear();
    const std::string viaje = armaNuevo(f, {kFactura, kOtro});
    op.answer(ui::vbIgnore);  // the data layer's report of the read
    op.answer(ui::vbIgnore);  // the save's report of the build
    op.answer(ui::vbOK);      // the vouchers left out
    sinImpresion();
    {
        LecturaQueFalla falla(kLecturaDeLaFactura, 1);
        graba(f);
        EXPECT_EQ(falla.fallas, 1);
    }
    EXPECT_TRUE(op.done()) << dichos();
    const auto m = mensajes();
    ASSERT_EQ(m.size(), 3u) << dichos();
    EXPECT_EQ(m[2].prompt, "El viaje se grabó sin los siguientes comprobantes, que quedan pendientes:\r\nFC " +
                               std::string(kFactura))
        << dichos();
    EXPECT_EQ(factura("IDREPARTO"), "-1");
    EXPECT_EQ(vinculos(), "0");
    EXPECT_EQ(stock(), "0");
    EXPECT_EQ(valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '" + std::string(kOtro) +
                    "'"),
              viaje);
}

// In a new run's save, a ticked voucher deleted while its build's error is
// before the operator, who retries, is passed over as any voucher no longer
// found: not named as another dispatcher's, nothing of it sent.
TEST_F(CpteAlViaje, InTheSaveAVoucherDeletedBeforeTheRetryIsPassedOver) {
    frmReparto& f = arranca({}, true);
    op.shown.clear();
    const std::string viaje = armaNuevo(f, {kFactura, kOtro});
    op.answer(ui::vbIgnore);  // the data layer's report of the read
    op.answer(ui::vbRetry);   // the save's report of the build
    sinImpresion();
    Lotes lotes;
    {
        LecturaQueFalla falla(kLecturaDeLaFactura, 1,
                              [this] { sqlDeOtroPrograma("DELETE FROM V_MV_CPTE" + kDonde); });
        graba(f);
        EXPECT_EQ(falla.fallas, 1);
    }
    EXPECT_TRUE(op.done()) << dichos();
    EXPECT_EQ(mensajes().size(), 2u) << dichos();  // the two reports, no list of vouchers left out
    EXPECT_FALSE(lotes.alguno(kFactura));
    EXPECT_EQ(vinculos(), "0");
    EXPECT_EQ(valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '" + std::string(kOtro) +
                    "'"),
              viaje);
}

// In a new run's save, a ticked voucher the build finds on another
// dispatcher's run is named with that run and nothing of it is sent, even
// when he lets it go again before a batch of it would go out.
TEST_F(CpteAlViaje, InTheSaveAVoucherFoundTakenIsNamedAndNothingOfItIsSent) {
    frmReparto& f = arranca({}, true);
    op.shown.clear();
    armaNuevo(f, {kFactura, kOtro});
    sqlDeOtroPrograma(
        "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
        "LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', "
        "'0001', '00000001', 'X', 'FC', '0003', '00000062', 'A', IMPORTE, '000100000001X', IDCOMPROBANTE, '0' FROM "
        "V_MV_CPTE" + kDonde + "; UPDATE V_MV_CPTE SET IDREPARTO = -2" + kDonde);
    // He lets it go as soon as a batch naming it would go out.
    Lotes lotes([this](const std::string& lote) {
        if (lote.find(kFactura) != std::string::npos) {
            sqlDeOtroPrograma("DELETE FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '" + std::string(kFactura) +
                              "'; UPDATE V_MV_CPTE SET IDREPARTO = -1" + kDonde);
        }
    });
    op.answer(ui::vbOK);  // the vouchers left out
    sinImpresion();
    graba(f);
    EXPECT_TRUE(op.done()) << dichos();
    ASSERT_EQ(mensajes().size(), 1u) << dichos();
    EXPECT_EQ(mensajes()[0].prompt, "El viaje se grabó sin los siguientes comprobantes, que ya tomó otro "
                                    "despachante:\r\nFC " + std::string(kFactura) + " (viaje 0001 00000001X)");
    EXPECT_FALSE(lotes.alguno(kFactura));
    EXPECT_EQ(factura("IDREPARTO"), "-2");
    EXPECT_EQ(stock(), "0");
    EXPECT_EQ(valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '" + std::string(kFactura) +
                    "'"),
              "000100000001X");
}

// Putting a voucher on a run releases its reservations, by its type and
// number: a reservation of another type under the same number stays, by the
// save of a new run and by a search by code on a saved run alike.
TEST_F(CpteAlViaje, TheReleaseOfReservationsNamesTheVouchersType) {
    const std::string reservas =
        "INSERT INTO V_MV_RESERVAS (TC, IdComprobante, IdComplemento, IdArticulo, IdDeposito, Cantidad) SELECT TC, "
        "IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, IDDEPOSITO, CANTIDAD FROM V_MV_CPTEINSUMOS" + kDonde + "\n"
        "INSERT INTO V_MV_RESERVAS (TC, IdComprobante, IdComplemento, IdArticulo, IdDeposito, Cantidad) VALUES "
        "('RM', '000300000062A', 0, '1001', '   1', 4)\n";
    const struct {
        const char* nombre;
        bool porCodigo;
    } casos[] = {{"by its code onto a saved run", true}, {"ticked in a new run's save", false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        frmReparto& f = arranca(reservas, true);
        op.shown.clear();
        ASSERT_NE(valor("SELECT COUNT(*) FROM V_MV_RESERVAS" + kDonde), "0");
        if (k.porCodigo) {
            muestra(f, kViaje);
            busca(f, "FC", kFactura);
        } else {
            armaNuevo(f, {kFactura});
            sinImpresion();
            graba(f);
        }
        EXPECT_TRUE(op.done()) << dichos();
        EXPECT_TRUE(mensajes().empty()) << dichos();
        EXPECT_EQ(factura("IDREPARTO"), "-2");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_RESERVAS" + kDonde), "0");
        EXPECT_EQ(valor("SELECT TC || ' ' || IdComprobante || ' ' || CAST(Cantidad AS int) FROM V_MV_RESERVAS"),
                  "RM 000300000062A 4");
        otroCaso();
    }
}

}  // namespace al_viaje
}  // namespace runformtest
