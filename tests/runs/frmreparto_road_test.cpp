// The dispatcher's whole road on the demo day, one step after another: a new
// run assembled from a zone, its figures against the vehicle, saved and
// printed, shown again and printed to a PDF file, one voucher sent back to
// pending and one moved to another run, the run annulled and shown as
// annulled, the program closed. Each step acts as the operator does (key,
// click, scripted answer) and is followed by a table of what he sees and what
// the database holds.
//
// The order-note variant: a run saved with one order note, the driver's open
// run noticed, a second note attached and handed to the order-entry program, a
// finish refused while notes have no delivery note, a delivery note applied,
// the second note released, the run finished and shown locked.
#include <algorithm>
#include <filesystem>
#include <functional>

#include <QApplication>

#include "platform/components/dialogo_formularios.h"
#include "platform/reports/DLL_Print.h"
#include "platform/reports/reporte_salidas.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "runs/changes_fixture.h"
#include "support/planilla.h"

namespace runformtest {
namespace {

namespace fs = std::filesystem;

// The zone RIBERA of the road: three demo vouchers moved into it with known
// loads - a delivery note and a credit note (its amount negative) whose stock
// was issued before (complement 0), an invoice without stock and with a
// reservation - and a vehicle of 1,000 kg.
const char* const kRibera = R"(
UPDATE V_MV_CPTE SET IDPALM = 'RIBERA', KG = 400, IMPORTE = 10000 WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000001R'
UPDATE V_MV_CPTE SET IDPALM = 'RIBERA', KG = 700, IMPORTE = 20000 WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000005A'
UPDATE V_MV_CPTE SET IDPALM = 'RIBERA', KG = 50, IMPORTE = -1000 WHERE TC = 'NC' AND IDCOMPROBANTE = '000100000001A'
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, IdArticulo, Cantidad) VALUES ('RM', '000100000001R', 0, '                     1010', -5)
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, IdArticulo, Cantidad) VALUES ('NC', '000100000001A', 0, '                     1010', 2)
INSERT INTO V_MV_RESERVAS (TC, IdComprobante, IdArticulo, Cantidad) VALUES ('FC', '000100000005A', '                     1010', 1)
INSERT INTO MA_VEHICULOS (PATENTE, TIPO_VEHICULO, MARCA_VEHICULO, MODELO, cap_kilos, cap_m3) VALUES ('AH100RZ', 'UTILITARIO', 'VIALTA', 'V 100', 1000.0, 10.0)
)";

constexpr uint32_t kRojo = 255u, kNegro = 0u;

class Camino : public CambiosReparto {
protected:
    // A click on the button bar's button.
    static void pulsa(frmReparto& f, const std::string& key) {
        f.UtilVel1.pressButton(key);
        QApplication::processEvents();
    }

    // Enter in a field, its text as it stands.
    static void enter(frmReparto& f, const std::string& campo) {
        f.Campo(campo).SetFocus();
        tecla(f.Campo(campo), Qt::Key_Return);
    }

    // Double-clicks the zone whose entry starts with `zona`.
    static void dobleClicZona(frmReparto& f, const std::string& zona) {
        ui::ListItem* item = nullptr;
        for (int i = 1; i <= f.LstZonaPendiente.ListItems().Count(); ++i)
            if (vbrt::left(f.LstZonaPendiente.ListItems()(i).Text(), zona.size() + 2) == zona + "  ")
                item = &f.LstZonaPendiente.ListItems()(i);
        ASSERT_NE(item, nullptr) << zona;
        f.LstZonaPendiente.setSelectedItem(item);
        f.LstZonaPendiente.DblClick();
    }

    // The zone list's entries, sorted; the entry of one zone ("" when absent).
    static std::vector<std::string> zonas(frmReparto& f) {
        std::vector<std::string> r;
        for (int i = 1; i <= f.LstZonaPendiente.ListItems().Count(); ++i)
            r.push_back(f.LstZonaPendiente.ListItems()(i).Text());
        return ordenadas(r);
    }
    static std::string zona(frmReparto& f, const std::string& nombre) {
        for (const auto& z : zonas(f))
            if (z.rfind(nombre + "  (", 0) == 0) return z;
        return {};
    }
    // What the zone list should show: the pending vouchers per zone.
    std::string zonasEsperadas() {
        std::vector<std::string> r;
        for (const auto& z : db->rows("SELECT IDPALM, COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -1 AND ANULADA = 0 "
                                      "AND TC IN ('RM','FC','ND','FP','TK','TKFC','NC','NCFP') AND IDPALM <> '' "
                                      "GROUP BY IDPALM"))
            r.push_back(z[0] + "  (" + z[1] + ")");
        return junta(ordenadas(r));
    }

    static std::string cabecera(frmReparto& f) {
        return f.Campo("SUCURSAL").Text() + "|" + f.Campo("NUMERO").Text() + "|" + f.Campo("LETRA").Text();
    }
    static std::string totales(frmReparto& f) {
        return f.LblCpteSeleccionados.Caption() + "|" + f.LblKilosSeleccionados.Caption() + "|" +
               f.LblBultosSeleccionados.Caption() + "|" + f.LblM3Seleccionados.Caption() + "|" +
               f.lbltotalimporte.Caption();
    }
    // The bar's buttons of the road that are on, in the bar's order.
    static std::string barra(frmReparto& f) {
        std::vector<std::string> r;
        for (const char* k : {"GRABAR", "NUEVO", "REPORTE", "BORRAR", "CERRAR"})
            if (f.UtilVel1.keyEnabled(k)) r.push_back(k);
        std::string s;
        for (const auto& k : r) s += (s.empty() ? "" : " ") + k;
        return s;
    }

    // Row (from 1) of the list whose type is `tc`.
    static int fila(frmReparto& f, const std::string& tc) {
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i)
            if (vbrt::trim(f.ListView1.ListItems()(i).SubItems(1)) == tc) return i;
        ADD_FAILURE() << "no row " << tc;
        return 1;
    }

    // The ticked rows, "TC id".
    static std::vector<std::string> marcadas(ui::ListView& lv) {
        std::vector<std::string> r;
        for (int i = 1; i <= lv.ListItems().Count(); ++i)
            if (lv.ListItems()(i).Checked()) r.push_back(lv.ListItems()(i).SubItems(1) + " " + lv.ListItems()(i).SubItems(2));
        return r;
    }

    // What one voucher of the run shows in the database: state, links to runs.
    std::string enBase(const std::string& cpte) {
        const std::string tc = cpte.substr(0, cpte.find(' ')), id = cpte.substr(cpte.find(' ') + 1);
        return valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = '" + tc + "' AND IDCOMPROBANTE = '" + id + "'") +
               " links=" +
               valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '" + tc +
                     "' AND IDCOMPROBANTE_ORIGEN = '" + id + "'");
    }
    std::string fechaEntrega(const std::string& tc, const std::string& id) {
        return valor("SELECT FECHAENTREGA FROM V_MV_CPTE WHERE TC = '" + tc + "' AND IDCOMPROBANTE = '" + id + "'")
            .substr(0, 10);
    }
    std::string ultimaAccion(const std::string& id) {
        const auto a = acciones(id);
        return a.empty() ? std::string() : a.back();
    }
    static std::string fecha(const std::string& texto) {
        return vbrt::isDate(texto) ? vbrt::format(vbrt::cdate(texto), "dd/mm/yyyy") : texto;
    }
    static size_t detalles(const reportes::Reporte& r) {
        return static_cast<size_t>(std::count_if(r.lineas.begin(), r.lineas.end(), [](const reportes::Linea& l) {
            return l.tipo == reportes::TipoLinea::Detalle;
        }));
    }
    static std::string carpeta() { return (fs::path(vbrt::dataDir()) / "").string(); }

    static std::vector<std::string> ordenadas(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    static bool contiene(const std::vector<std::string>& v, const std::string& x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    }
    static std::string junta(const std::vector<std::string>& v) {
        std::string r;
        for (const auto& x : v) r += (r.empty() ? "" : ", ") + x;
        return r;
    }

    struct Visto {
        std::string que, esperado, obtenido;
    };
    static void compara(const std::vector<Visto>& tabla) {
        for (const auto& v : tabla) EXPECT_EQ(v.obtenido, v.esperado) << v.que;
    }

    DocumentosAbiertos documentos;
    std::vector<std::string>& abiertos = documentos.lista;  // the documents the program opened
};

TEST_F(Camino, OrdinaryRoadAssembleSaveReopenMoveToPendingAnnul) {
    const std::string rm = "000100000001R", fc = "000100000005A", nc = "000100000001A";
    // 1. The program starts on the run form.
    frmReparto& f = arranca(kRibera, true);
    const std::string propuesto = f.Campo("NUMERO").Text();
    const std::string viaje = "0001" + propuesto + "X", otro = "000100000001X";
    compara({{"title", "Rive ro Zudov", f.Caption()},
             {"zones", zonasEsperadas(), junta(zonas(f))},
             {"our zone", "RIBERA  (3)", zona(f, "RIBERA")},
             {"sellers listed", valor("SELECT COUNT(*) FROM V_TA_VENDEDORES"), std::to_string(f.lstVendedores.ListCount())},
             {"none selected", "0", std::to_string(f.lstVendedores.SelCount())},
             {"header", "0001|" + vbrt::format(std::stoi(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'")),
                                               "00000000") + "|X",
              cabecera(f)},
             {"list empty", "0", std::to_string(f.ListView1.ListItems().Count())},
             {"totals empty", "||||", totales(f)},
             {"capacities", "0.00|0.00", f.lblCapKG.Caption() + "|" + f.lblCapM3.Caption()},
             {"focus on the driver filter", "1", std::to_string(f.ActiveControl() == &f.Campo("CHOFER_Desde"))},
             {"bar", "NUEVO CERRAR", barra(f)},
             {"no run shown", "0", std::to_string(f.mModif)}});

    // 2. NUEVO: the header opens on the number.
    pulsa(f, "NUEVO");
    compara({{"new run", "1", std::to_string(f.mAlta)},
             {"header enabled", "1|1|1|1", std::to_string(f.Campo("NUMERO").Enabled()) + "|" +
                                               std::to_string(f.Campo("VEHICULO").Enabled()) + "|" +
                                               std::to_string(f.Campo("CHOFER").Enabled()) + "|" +
                                               std::to_string(f.Campo("PRECINTO").Enabled())},
             {"focus on the number", "1", std::to_string(f.ActiveControl() == &f.Campo("NUMERO"))}});

    // 3. Enter on the proposed number: all pending vouchers, ticked.
    enter(f, "NUMERO");
    compara({{"tab caption", "Comprobantes Pendientes", f.SSTab1.TabCaption(0)},
             {"check boxes", "1", std::to_string(f.ListView1.Checkboxes())},
             {"all ticked", std::to_string(f.ListView1.ListItems().Count()), std::to_string(marcadas(f.ListView1).size())},
             {"focus on the letter", "1", std::to_string(f.ActiveControl() == &f.Campo("LETRA"))},
             {"new run", "1", std::to_string(f.mAlta)}});
    EXPECT_GT(f.ListView1.ListItems().Count(), 3);

    // 4. Driver, vehicle (a wrong plate first) and seal, Enter on each.
    teclea(f, "CHOFER", "4");
    op.answer(ui::vbOK);
    teclea(f, "VEHICULO", "ZZ999ZZ");
    compara({{"bad plate", "La Patente Informada no Existe", mensajes().empty() ? "" : mensajes().back().prompt},
             {"focus stays", "1", std::to_string(f.ActiveControl() == &f.Campo("VEHICULO"))}});
    teclea(f, "VEHICULO", "AH100RZ");
    teclea(f, "PRECINTO", "P-77");
    compara({{"driver's name", "PEREYRA", f.Campo("NOMBRE_CHOFER").Text()},
             {"vehicle", "AH100RZ", f.LblDescVehiculo.Caption()},
             {"capacities", num("1000.00") + "|" + num("10.00"), f.lblCapKG.Caption() + "|" + f.lblCapM3.Caption()},
             {"one message only", "1", std::to_string(mensajes().size())}});

    // 5. A double-click on the zone RIBERA loads its three vouchers, ticked.
    dobleClicZona(f, "RIBERA");
    compara({{"rows", "FC " + fc + ", NC " + nc + ", RM " + rm, junta(ordenadas(filas(f.ListView1)))},
             {"ticked", "3", std::to_string(marcadas(f.ListView1).size())},
             {"zone filter", "RIBERA", f.Campo("Zona_Desde").Text()},
             {"remarks", "RIBERA", f.Campo("OBSERVACIONES").Text()},
             {"run date", vbrt::format(vbrt::today(), "dd/mm/yyyy"), fecha(f.Campo("Fecha").Text())},
             {"number unchanged", propuesto, f.Campo("NUMERO").Text()}});

    // 6. The NC unticked and ticked again with the mouse, then "Marcar"; the
    //    figures follow every tick.
    struct Tildes {
        const char* que;
        std::function<void()> accion;
        std::string cuenta, kilos, importe, dif;
        uint32_t fondo;
    };
    const Tildes tildes[] = {
        {"NC unticked", [&] { marca(f.ListView1, fila(f, "NC"), false); }, "2", "1100", num("30000.00"),
         num("-100.00"), kRojo},
        {"NC ticked again", [&] { marca(f.ListView1, fila(f, "NC"), true); }, "3", "1150", num("29000.00"),
         num("-150.00"), kRojo},
        {"FC unticked", [&] { marca(f.ListView1, fila(f, "FC"), false); }, "2", "450", num("9000.00"),
         num("550.00"), kNegro},
        {"Marcar", [&] { f.CmTodos.Click(); }, "3", "1150", num("29000.00"), num("-150.00"), kRojo},
        {"FC unticked again", [&] { marca(f.ListView1, fila(f, "FC"), false); }, "2", "450", num("9000.00"),
         num("550.00"), kNegro},
    };
    for (const auto& t : tildes) {
        SCOPED_TRACE(t.que);
        t.accion();
        compara({{"count", t.cuenta, f.LblCpteSeleccionados.Caption()},
                 {"kilos", t.kilos, f.LblKilosSeleccionados.Caption()},
                 {"amount", t.importe, f.lbltotalimporte.Caption()},
                 {"difference", t.dif, f.lblDifKg.Caption()},
                 {"background", std::to_string(t.fondo), std::to_string(f.lblDifKg.BackColor())}});
    }

    // 7. The FC's code scanned into the voucher number: already listed, it is
    //    ticked again and the totals follow; nothing written, nothing said.
    const std::string enlaces = valor("SELECT COUNT(*) FROM MV_APLICACION");
    teclea(f, "BNUMERO", "FC" + fc);
    compara({{"split", "FC|0001|00000005|A", f.Campo("BTC").Text() + "|" + f.Campo("BSUCURSAL").Text() + "|" +
                                                  f.Campo("BNUMERO").Text() + "|" + f.Campo("BLETRA").Text()},
             {"rows", "3", std::to_string(f.ListView1.ListItems().Count())},
             {"ticked", "FC " + fc + ", NC " + nc + ", RM " + rm, junta(ordenadas(marcadas(f.ListView1)))},
             {"count", "3", f.LblCpteSeleccionados.Caption()},
             {"nothing written", enlaces + " " + "-1", valor("SELECT COUNT(*) FROM MV_APLICACION") + " " +
                                                         enBase("FC " + fc).substr(0, 2)},
             {"nothing said", "1", std::to_string(mensajes().size())}});

    // 8. GRABAR; the print options: the load guide to the screen, the
    //    consolidated list to a spreadsheet.
    const int vistas = reportes::VistasPreviasAbiertas();
    op.modal([](ui::Form& form) {
        auto& d = dynamic_cast<FrmImpresion&>(form);
        d.ChkTipo(0).setValue(ui::vbChecked);
        d.OptDestino(0).setValue(true);
        d.ChkTipo(1).setValue(ui::vbChecked);
        d.OptDestinoCons(2).setValue(true);
        d.CmdAceptar.setValue(true);
    });
    pulsa(f, "GRABAR");
    EXPECT_TRUE(op.done()) << "the print options were offered";
    ASSERT_EQ(mensajes().size(), 1u) << mensajes().back().prompt;
    const std::string hoy = vbrt::format(vbrt::today(), "dd/mm/yyyy");
    const std::string planilla = carpeta() + "Consolidado_" + viaje + ".xls";
    compara({{"run row", "VJ|AH100RZ|   4|PEREYRA|P-77|RIBERA",
              valor("SELECT TC + '|' + vehiculo + '|' + chofer + '|' + Nombre_chofer + '|' + Precinto + '|' + "
                    "Observaciones FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'")},
             {"run totals", "1150", vbrt::cstr(vbrt::cdbl(valor("SELECT Total_kilos FROM MV_VIAJES WHERE "
                                                               "IDCOMPROBANTE = '" + viaje + "'")))},
             {"book holds the next number", std::to_string(std::stoi(propuesto) + 1),
              valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'")},
             {"used number recorded", "1", valor("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = '  VJ' AND "
                                                 "SUCURSAL = '0001' AND NUMERO = '" + propuesto + "' AND LETRA = 'X'")},
             {"RM", "-2 links=1", enBase("RM " + rm)},
             {"FC", "-2 links=1", enBase("FC " + fc)},
             {"NC", "-2 links=1", enBase("NC " + nc)},
             {"delivery date", hoy + "|" + hoy + "|" + hoy, fechaEntrega("RM", rm) + "|" + fechaEntrega("FC", fc) + "|" +
                                                                 fechaEntrega("NC", nc)},
             {"delivered stamp", "3", valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE fechaentcpte IS NOT NULL AND "
                                            "IDCOMPROBANTE IN ('" + rm + "', '" + fc + "', '" + nc + "')")},
             {"FC reservation gone", "0", valor("SELECT COUNT(*) FROM V_MV_RESERVAS WHERE TC = 'FC' AND "
                                                "IdComprobante = '" + fc + "'")},
             {"stock of the run: the FC only", "0", valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE Tc_Origen = 'VJ' "
                                                        "AND IdComprobante_Origen = '" + viaje + "' AND TC <> 'FC'")},
             {"RM and NC stock untouched", "1|1", valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'RM' AND "
                                                        "IdComprobante = '" + rm + "'") + "|" +
                                                      valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'NC' AND "
                                                            "IdComprobante = '" + nc + "'")},
             {"guide on the screen", std::to_string(vistas + 1), std::to_string(reportes::VistasPreviasAbiertas())},
             {"spreadsheet written", "1", std::to_string(fs::exists(planilla))},
             {"spreadsheet opened", planilla, junta(abiertos)},
             {"form reset", "0", std::to_string(f.ListView1.ListItems().Count())},
             {"zone gone", "", zona(f, "RIBERA")},
             {"next number proposed", vbrt::format(std::stoi(propuesto) + 1, "00000000"), f.Campo("NUMERO").Text()}});
    EXPECT_NE(valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'FC' AND IdComprobante = '" + fc +
                    "' AND Tc_Origen = 'VJ' AND IdComprobante_Origen = '" + viaje + "'"),
              "0")
        << "the FC's stock issued by the save";
    // The spreadsheet opens as a spreadsheet program opens it: each fault it finds fails the test.
    EXPECT_FALSE(testsupport::celdasDeLaPlanilla(planilla).empty());

    // 9. The saved run shown again by its number.
    teclea(f, "NUMERO", propuesto);
    compara({{"tab caption", "Comprobantes Aplicados", f.SSTab1.TabCaption(0)},
             {"check boxes", "0", std::to_string(f.ListView1.Checkboxes())},
             {"rows", "FC " + fc + ", NC " + nc + ", RM " + rm, junta(ordenadas(filas(f.ListView1)))},
             {"saved run", "1", std::to_string(f.mModif)},
             {"vehicle", "AH100RZ", f.Campo("VEHICULO").Text()},
             {"capacity", num("1000.00"), f.lblCapKG.Caption()},
             {"count", "3", f.LblCpteSeleccionados.Caption()},
             {"kilos", "1150", f.LblKilosSeleccionados.Caption()},
             {"difference", num("-150.00"), f.lblDifKg.Caption()},
             {"not annulled", "0", std::to_string(f.LblAnulado.Visible())},
             {"bar", "GRABAR NUEVO REPORTE BORRAR CERRAR", barra(f)}});

    // 10. REPORTE: the load guide to the printer, the PDF entry chosen.
    op.modal([](ui::Form& form) {
        auto& d = dynamic_cast<FrmImpresion&>(form);
        d.ChkTipo(0).setValue(ui::vbChecked);
        d.ChkTipo(1).setValue(ui::vbUnchecked);
        d.OptDestino(1).setValue(true);
        d.CmdAceptar.setValue(true);
    });
    op.modal([](ui::Form& form) {
        auto& p = dynamic_cast<Zentrax2::FrmImpresora&>(form);
        p.LstImpresoras.setListIndex(p.LstImpresoras.ListCount() - 1);
        p.CmdAceptar.setValue(true);
    });
    pulsa(f, "REPORTE");
    EXPECT_TRUE(op.done());
    const fs::path pdf = carpeta() + "_" + viaje + ".pdf";
    const auto& guia = gReportes().UltimoReporte();
    compara({{"PDF written", "1", std::to_string(fs::exists(pdf) && fs::file_size(pdf) > 1000)},
             {"report", "V_MV_Viaje", gReportes().UltimoNombre()},
             {"title", "Guia de Carga", guia.titulo},
             {"formula 1", " ", guia.subtitulo},
             {"run header", "Chofer: 4 PEREYRA JUAN CARLOS   Precinto: P-77|Observaciones: RIBERA",
              guia.cabecera.size() < 4 ? "" : guia.cabecera[2] + "|" + guia.cabecera[3]},
             {"lines", "3", std::to_string(detalles(guia))},
             {"the PDF opened", planilla + ", " + pdf.string(), junta(abiertos)}});

    // 11. The NC selected, "Mover a Pendiente".
    selecciona(f.ListView1, {nc});
    f.CmdPendiente.Click();
    compara({{"no question", "1", std::to_string(mensajes().size())},
             {"NC back to pending", "-1 links=0", enBase("NC " + nc)},
             {"move record", "  NC|M|DESPACHO|Movido de " + viaje + " a Pendiente", ultimaAccion(nc)},
             {"list follows, no blank row", "FC " + fc + ", RM " + rm, junta(ordenadas(filas(f.ListView1)))},
             {"count follows", "2", f.LblCpteSeleccionados.Caption()},
             {"zone back", "RIBERA  (1)", zona(f, "RIBERA")}});

    // 12. The RM selected, "&Mover" to the other open run, the removal confirmed.
    selecciona(f.ListView1, {rm});
    eligeEnLista(otro);
    op.answer(ui::vbYes);
    f.CmdMover.Click();
    EXPECT_TRUE(op.done());
    compara({{"asked", "Confirma quitar del reparto el comprobante \r\n" + rm, mensajes().back().prompt},
             {"RM on the other run", otro,
              valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '" + rm + "'")},
             {"and there only", "-2 links=1", enBase("RM " + rm)},
             {"move record", "  RM|M|DESPACHO|Movido de " + viaje + " a " + otro, ultimaAccion(rm)},
             {"other run shown", "00000001", f.Campo("NUMERO").Text()},
             {"with the RM", "1", std::to_string(contiene(filas(f.ListView1), "RM " + rm))}});

    // 13. Our run shown again, BORRAR, "Sí": annulled, the FC pending again.
    teclea(f, "NUMERO", propuesto);
    ASSERT_EQ(junta(filas(f.ListView1)), "FC " + fc);
    op.answer(ui::vbYes);
    pulsa(f, "BORRAR");
    EXPECT_TRUE(op.done());
    compara({{"asked", "Confirma la baja de este Viaje?", mensajes().back().prompt},
             {"annulled", "-1", anulado(viaje)},
             {"FC as before the save", "-1 links=0 vj=0 otras=0 pe=0 asvj=0 as=0", estado("FC", fc)},
             {"RM stays on the other run", "-2 links=1", enBase("RM " + rm)},
             {"zones list reloaded", "RIBERA  (2)", zona(f, "RIBERA")},
             {"form reset", "0|0", std::to_string(f.mModif) + "|" + std::to_string(f.ListView1.ListItems().Count())},
             {"next number proposed", vbrt::format(std::stoi(propuesto) + 1, "00000000"), f.Campo("NUMERO").Text()}});

    // 14. The annulled run shown; REPORTE, the guide to the screen.
    teclea(f, "NUMERO", propuesto);
    op.modal([](ui::Form& form) {
        auto& d = dynamic_cast<FrmImpresion&>(form);
        d.ChkTipo(0).setValue(ui::vbChecked);
        d.ChkTipo(1).setValue(ui::vbUnchecked);
        d.OptDestino(0).setValue(true);
        d.CmdAceptar.setValue(true);
    });
    const int antes = reportes::VistasPreviasAbiertas();
    pulsa(f, "REPORTE");
    EXPECT_TRUE(op.done());
    compara({{"annulled label", "1|Anulado", std::to_string(f.LblAnulado.Visible()) + "|" + f.LblAnulado.Caption()},
             {"rows", "0", std::to_string(f.ListView1.ListItems().Count())},
             {"formula 1", " Anulado", gReportes().UltimoReporte().subtitulo},
             {"stamp", "1", std::to_string(gReportes().UltimoReporte().anulado)},
             {"preview", std::to_string(antes + 1), std::to_string(reportes::VistasPreviasAbiertas())}});

    // 15. CERRAR ends the program.
    const int32_t acceso = ModGlobal::gIdAcceso;
    pulsa(f, "CERRAR");
    compara({{"voucher kinds saved", "DATOS|", valor("SELECT Grupo + '|' + ISNULL(Valor, '') FROM TA_CONFIGURACION "
                                                     "WHERE Clave = 'TOLM_TC'")},
             {"exit stamped", "1", valor("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NOT NULL AND ID = " +
                                         std::to_string(acceso))},
             {"program ended", "1|0", std::to_string(finPrograma.size()) + "|" +
                                          (finPrograma.empty() ? "" : std::to_string(finPrograma[0]))}});
}

// The order-note variant: a run saved with one order note, the driver's open
// run noticed, a second note attached and handed to the order-entry program, a
// finish refused, a delivery note applied to the first note, the second note
// released, the run finished and shown locked.
TEST_F(Camino, OrderNoteRoadSaveAttachRefusedFinishRelease) {
    const std::string np1 = "000400000001X", np2 = "000400000002X", rm = "000400000901R";
    std::vector<std::string> lanzados;
    // V1. The program starts in the variant.
    frmReparto& f = arranca(varianteNotasPedido(), true);
    f.Lanzador = [&lanzados](const std::string& p, const std::string& a) { lanzados.push_back(p + "|" + a); };
    const std::string propuesto = f.Campo("NUMERO").Text();
    compara({{"legend", "1", std::to_string(f.FrmHelp.Visible())},
             {"kinds", "1|Notas de Pedido", std::to_string(f.cboTCs.Visible()) + "|" + f.cboTCs.List(f.cboTCs.ListIndex())},
             {"finish button", "1|Finalizar Viaje", std::to_string(f.cmdFinalizar.Visible()) + "|" + f.cmdFinalizar.Caption()}});

    // V2. NUEVO, Enter on the number: the pending order notes; only NP1 stays
    //     ticked; vehicle, driver; GRABAR, print options declined.
    pulsa(f, "NUEVO");
    teclea(f, "NUMERO", propuesto);
    ASSERT_TRUE(f.mAlta);
    bool hayNp1 = false;
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) {
        auto& it = f.ListView1.ListItems()(i);
        it.setChecked(it.SubItems(2) == np1);
        hayNp1 = hayNp1 || it.SubItems(2) == np1;
    }
    ASSERT_TRUE(hayNp1) << ::testing::PrintToString(filas(f.ListView1));
    teclea(f, "VEHICULO", "AE321JK");
    teclea(f, "CHOFER", "1");
    const std::string viaje = f.IdReparto();
    sinImpresion();
    pulsa(f, "GRABAR");
    EXPECT_TRUE(op.done());
    ASSERT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    compara({{"NP1 in the run", "-2 links=1", enBase("NP " + np1)},
             {"NP2 pending", "-1 links=0", enBase("NP " + np2)},
             {"no stock for NP", "0", valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'NP'")},
             {"run row", "1", valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'")}});

    // V3. The run shown again: NP1 listed, the buttons of the variant.
    teclea(f, "NUMERO", propuesto);
    compara({{"rows", "NP " + np1, junta(filas(f.ListView1))},
             {"insert caption", "Insertar", f.CmTodos.Caption()},
             {"remove caption", "Quitar", f.CmdBorrar.Caption()}});

    // V4. NUEVO, the same driver: he is on a run not finished yet; accepted.
    pulsa(f, "NUEVO");
    op.answer(ui::vbOK);
    teclea(f, "CHOFER", "1");
    EXPECT_TRUE(op.done());
    compara({{"notice", "El chofer informado se encuentra en el reparto Nro " + viaje + " que no se encuentra finalizado!!!",
              mensajes().empty() ? "" : mensajes().back().prompt},
             {"driver accepted", "0|GOMEZ", std::to_string(f.mError) + "|" + f.Campo("NOMBRE_CHOFER").Text()}});

    // V5. The run shown, "Insertar", NP2 chosen in the lookup.
    teclea(f, "NUMERO", propuesto);
    eligeEnLista(np2);
    f.CmTodos.Click();
    EXPECT_TRUE(op.done());
    compara({{"NP2 in the run", "-2 links=1", enBase("NP " + np2)},
             {"delivery date", fecha(f.Campo("Fecha").Text()), fechaEntrega("NP", np2)},
             {"rows", "NP " + np1 + ", NP " + np2, junta(ordenadas(filas(f.ListView1)))}});

    // V6. A right-click on NP2, "Modificar Pedido": the order-entry program.
    selecciona(f.ListView1, {np2});
    op.menu("Modificar Pedido");
    f.ListView1.MouseUp(ui::RightButton, 0, 10, 10);
    EXPECT_TRUE(op.done());
    compara({{"launched", "shell:pedidos|ModificacionPedidos|" + np2, junta(lanzados)}});

    // V7. "Finalizar Viaje": refused, order notes have no delivery note yet.
    const std::string rehusado =
        "El reparto no puede ser finalizado ya que hay NP sin aplicación (RM/FC)\r\nPara finalizar un reparto deben "
        "estar todas las NP aplicadas a comprobantes tales como RM/FC, en cualquier caso quite o anule las NPs sin "
        "aplicación para poder finalizar el reparto";
    op.answer(ui::vbOK);
    f.cmdFinalizar.Click();
    EXPECT_TRUE(op.done());
    compara({{"refusal", rehusado, mensajes().back().prompt},
             {"not finished", "0", valor("SELECT COUNT(*) FROM MV_VIAJES WHERE FECHA_FINALIZACION IS NOT NULL")}});

    // V8. A delivery note applied to NP1 meanwhile; the run shown again lists
    //     it in green in NP1's place, with NP1's figures; "Quitar" on it
    //     explains that a delivery note is not taken out here.
    db->execute("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, IDPALM, "
                "IDREPARTO, KG, BL, M3, IMPORTE, ANULADA, UNEGOCIO) VALUES ('RM', '" + rm + "', 0, '0004', '00000901', "
                "'R', '009001', 'ESTACION DE SERVICIO EL CRUCE', 'CENTRO', -1, 1, 1, 1, 1, 0, '   1')");
    db->execute("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, "
                "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES "
                "('009001', 'RM', '0004', '00000901', 'R', 'NP', '0004', '00000001', 'X', 1, '" + rm + "', '" + np1 +
                "', '0')");
    teclea(f, "NUMERO", propuesto);
    ASSERT_EQ(f.ListView1.ListItems().Count(), 2) << junta(filas(f.ListView1));
    auto& remito = f.ListView1.ListItems()(fila(f, "RM"));
    compara({{"rows", "NP " + np2 + ", RM " + rm, junta(ordenadas(filas(f.ListView1)))},
             {"origin", "NP|" + np1, remito.SubItems(14) + "|" + remito.SubItems(15)},
             {"green", std::to_string(0x00C000u), std::to_string(remito.ListSubItems(1).foreColor)},
             {"kilos of NP1 and NP2", "12300", f.LblKilosSeleccionados.Caption()}});
    selecciona(f.ListView1, {rm});
    op.answer(ui::vbOK);
    f.CmdBorrar.Click();
    EXPECT_TRUE(op.done());
    compara({{"remito message", "El comprobante seleccionado es un remito", mensajes().back().prompt.substr(0, 40)},
             {"NP1 stays", "-2 links=1", enBase("NP " + np1)},
             {"rows", "2", std::to_string(f.ListView1.ListItems().Count())}});

    // V9. NP2 selected, "Quitar", "Sí": released and the list reloaded.
    selecciona(f.ListView1, {np2});
    op.answer(ui::vbYes);
    f.CmdBorrar.Click();
    EXPECT_TRUE(op.done());
    compara({{"NP2 released", "0 links=0", enBase("NP " + np2)},
             {"NP1 stays", "-2 links=1", enBase("NP " + np1)},
             {"rows", "RM " + rm, junta(filas(f.ListView1))}});

    // V10. "Finalizar Viaje", "Sí": finished today, the form reset.
    op.answer(ui::vbYes).answer(ui::vbOK);
    f.cmdFinalizar.Click();
    EXPECT_TRUE(op.done());
    compara({{"success", "Reparto finalizado con éxito!!!", mensajes().back().prompt},
             {"finish date", vbrt::format(ModGlobal::FechaServidor(), "dd/mm/yyyy"),
              valor("SELECT FECHA_FINALIZACION FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'")},
             {"form reset", "0", std::to_string(f.ListView1.ListItems().Count())},
             {"next number proposed", vbrt::format(std::stoi(propuesto) + 1, "00000000"), f.Campo("NUMERO").Text()}});

    // V11. The finished run shown again: the notice, every change locked, no
    //      menu on a right-click.
    op.answer(ui::vbOK);
    teclea(f, "NUMERO", propuesto);
    EXPECT_TRUE(op.done());
    std::string encendidos;
    for (ui::CommandButton* b : {&f.CmTodos, &f.CmdBorrar, &f.cmdFinalizar, &f.CmdBuscar, &f.CmdMover, &f.CmdPendiente})
        if (b->Enabled()) encendidos += b->Name() + " ";
    const size_t vistos = op.shown.size();
    selecciona(f.ListView1, {rm});
    f.ListView1.MouseUp(ui::RightButton, 0, 10, 10);
    compara({{"notice", "El reparto informado se encuentra finalizado, no podrá realizar modificaciones sobre él.",
              mensajes().back().prompt},
             {"rows", "RM " + rm, junta(filas(f.ListView1))},
             {"buttons on", "", encendidos},
             {"BORRAR off", "0", std::to_string(f.UtilVel1.keyEnabled("BORRAR"))},
             {"no menu", std::to_string(vistos), std::to_string(op.shown.size())},
             {"nothing launched", "1", std::to_string(lanzados.size())}});
}

}  // namespace
}  // namespace runformtest
