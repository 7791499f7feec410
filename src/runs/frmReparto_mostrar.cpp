// frmReparto: showing a saved run - its header from the run row, the vehicle's
// capacities, its vouchers (one row per linked voucher, read with the stock
// movements that carry its quantity: every linked voucher, one that moves no
// stock with a quantity of 0), the totals against the capacity and the
// annulled mark.
//
// In the order-note variant two passes run: the sales side, where a voucher
// from which a further voucher was made shows as that voucher (green, the
// run's voucher in the two origin columns), then the purchase side (blue).
// A voucher listed twice counts in the totals each time it is read, as the
// dispatcher's figures always did; the ordinary variant sums stock rows per
// voucher, so each voucher is read once. Null amounts and quantities count 0.
#include <unordered_map>
#include <unordered_set>

#include "data/DB_Dll.h"
#include "platform/components/cartel.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"

namespace {

constexpr uint32_t kAzul = 0xFF0000u;   // red 0, green 0, blue 255
constexpr uint32_t kVerde = 0x00C000u;  // red 0, green 192, blue 0
constexpr uint32_t kFondoRojo = 0x0000FFu;  // red 255
constexpr uint32_t kNegro = 0;

std::string texto(const vbrt::Variant& v) { return vbrt::cstr(Zentrax2::gUtil().ValorCampo(v)); }
std::string campo(const ado::RecordsetPtr& rs, const char* nombre) { return texto(rs->Fields(nombre).Value()); }

// The fields of a result looked up by name once: a run of a hundred vouchers
// reads a dozen fields of each row. A name the result lacks raises as the
// recordset itself would.
class Columnas {
public:
    explicit Columnas(const ado::RecordsetPtr& rs) : rs_(rs) {
        long i = 0;
        for (auto& f : rs->Fields()) indices_.emplace(vbrt::ucase(f.Name()), i++);
    }
    bool tiene(const char* nombre) const { return indices_.count(vbrt::ucase(nombre)) > 0; }
    std::string operator()(const char* nombre) const {
        auto it = indices_.find(vbrt::ucase(nombre));
        if (it == indices_.end()) return campo(rs_, nombre);
        return texto(rs_->Fields(it->second).Value());
    }

private:
    ado::RecordsetPtr rs_;
    std::unordered_map<std::string, long> indices_;
};

std::string quoted(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v)); }

// The pieces every query shares: the selected columns and the run's links.
const char* const kSelect = "SELECT  stk.idcomplemento, cpte.tc, cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre, ";
const char* const kLinks =
    " FROM MV_APLICACION  aplic INNER JOIN  v_mv_stock stk ON APLIC.SUCURSAL_ORIGEN+APLIC.NUMERO_ORIGEN+APLIC.LETRA_ORIGEN "
    "= stk.IdComprobante  and APLIC.tco_origen = stk.TC ";

std::string consultaA(const std::string& cond) {
    return std::string(kSelect) +
           " cpte.domicilio, cpte.localidad, cpte.FechaEstInicio, cpte.kg, cpte.bl as cantidad, cpte.m3, cpte.importe, "
           "cpte.idvendedor, cpte.iddeposito, MA_CUENTASADIC.zona as Zona "
           " FROM MV_APLICACION  aplic INNER JOIN  v_mv_cpte stk ON "
           "APLIC.SUCURSAL_ORIGEN+APLIC.NUMERO_ORIGEN+APLIC.LETRA_ORIGEN = stk.IdComprobante  and APLIC.tco_origen = "
           "stk.TC  inner join v_mv_cpte cpte on stk.tc = cpte.tc and stk.IdComprobante = cpte.IdComprobante inner join "
           "MA_CUENTASADIC on MA_CUENTASADIC.Codigo = cpte.Cuenta " +
           cond +
           " group by stk.idcomplemento, cpte.tc, cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre, "
           "cpte.domicilio, cpte.localidad, cpte.FechaEstInicio,cpte.kg,cpte.bl, cpte.m3, cpte.importe, "
           "cpte.idvendedor, cpte.iddeposito, MA_CUENTASADIC.zona";
}

std::string consultaB(const std::string& cond) {
    return std::string(kSelect) +
           " cpte.domicilio, cpte.localidad, '' as FechaEstInicio, cpte.kg, cpte.bl as cantidad, cpte.m3, "
           "cpte.importe, '' as idvendedor, cpte.iddeposito, cpte.idpalm as Zona " +
           kLinks +
           " inner join c_mv_cpte cpte on stk.tc = cpte.tc and stk.IdComprobante = cpte.IdComprobante inner join "
           "MA_CUENTASADIC on MA_CUENTASADIC.Codigo = cpte.Cuenta " +
           cond +
           " group by stk.idcomplemento, cpte.tc, cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre, "
           "cpte.domicilio, cpte.localidad, cpte.kg,cpte.bl, cpte.m3, cpte.importe,  cpte.iddeposito, cpte.idpalm";
}

// One row per voucher linked to the run: its stock rows of every complement
// summed together, a quantity of 0 when it moves no stock (a voucher whose
// lines move none is on the run all the same).
std::string consultaC(const std::string& cond) {
    return "SELECT  min(stk.idcomplemento) as idcomplemento, cpte.tc, cpte.idcomprobante, cpte.fecha, cpte.cuenta, "
           "cpte.nombre, "
           " cpte.domicilio, cpte.localidad, cpte.FechaEstInicio, cpte.kg, isnull(sum(abs(stk.cantidad)), 0) as "
           "Cantidad, cpte.m3, cpte.importe, cpte.idvendedor, cpte.iddeposito, cpte.idpalm as Zona "
           " FROM MV_APLICACION  aplic INNER JOIN v_mv_cpte cpte ON "
           "APLIC.SUCURSAL_ORIGEN+APLIC.NUMERO_ORIGEN+APLIC.LETRA_ORIGEN = cpte.IdComprobante and APLIC.tco_origen = "
           "cpte.TC left join v_mv_stock stk on stk.tc = cpte.tc and stk.IdComprobante = cpte.IdComprobante "
           "inner join MA_CUENTASADIC on MA_CUENTASADIC.Codigo = cpte.Cuenta " +
           cond +
           " group by cpte.tc, cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre, "
           "cpte.domicilio, cpte.localidad, cpte.FechaEstInicio,cpte.kg, cpte.m3, cpte.importe, cpte.idvendedor, "
           "cpte.iddeposito, cpte.idpalm";
}

// The further voucher made from a voucher of the run (order-note variant).
std::string consultaPosterior(bool ventas, const ado::RecordsetPtr& rs) {
    const std::string tabla = ventas ? "V_MV_CPTE" : "C_MV_CPTE";
    const std::string id = campo(rs, "IdComprobante");
    std::string sql = "SELECT " + tabla + ".* FROM " + tabla + " INNER JOIN  (  SELECT * FROM MV_APLICACION " +
                      " WHERE TCO_ORIGEN=" + quoted(campo(rs, "TC")) +
                      " AND SUCURSAL_ORIGEN=" + quoted(vbrt::midClamped(id, 1, 4)) +
                      " AND NUMERO_ORIGEN=" + quoted(vbrt::midClamped(id, 5, 8)) +
                      " AND LETRA_ORIGEN=" + quoted(vbrt::midClamped(id, 13, 1)) + " AND TC<>'VJ' ";
    if (!ventas) sql += " AND CUENTA=" + quoted(campo(rs, "Cuenta")) + " ";
    sql += " ) AS APLICACION  ON " + tabla + ".TC = APLICACION.TC AND " + tabla +
           ".IDCOMPROBANTE = APLICACION.SUCURSAL+APLICACION.NUMERO+APLICACION.LETRA";
    if (!ventas) sql += " AND C_MV_CPTE.CUENTA=APLICACION.CUENTA";
    return sql;
}

}  // namespace

void frmReparto::MostrarReparto() {
    auto paso = vbrt::ignoreAll();
    vbrt::runSteps({[this] { mModif = true; }, [this] { CmdMover.setVisible(true); }}, paso);
    // The run row's columns go into the header fields of the same name; a Null
    // column leaves its field as it was.
    const char* cabecera[] = {"NUMERO", "Vehiculo", "Chofer", "Fecha", "Precinto",
                              "SUCURSAL", "LETRA", "OBSERVACIONES", "NOMBRE_CHOFER"};
    for (int i : txtFields.indexes()) {
        for (const char* c : cabecera) {
            if (!ui::equalsNoCase(txtFields(i).DataField(), c)) continue;
            vbrt::runSteps({[&] {
                               const vbrt::Variant v = mRs->Fields(c).Value();
                               if (v.isNull()) vbrt::raise(94);
                               txtFields(i).setText(vbrt::trim(vbrt::cstr(v)));
                           }},
                           paso);
        }
    }
    vbrt::runSteps({[this] { CampoValida(Campo("vehiculo")); }, [this] { CargarComprobantesReparto(); }}, paso);
    bool anulado = false;
    vbrt::runSteps({[&] {
                       gDB().AbrirRecordset(
                           "SELECT ANULADO FROM MV_VIAJES WHERE anulado='1' and TC='VJ' AND IDCOMPROBANTE=" +
                               quoted(IdReparto()),
                           mRs);
                       anulado = mRs && mRs->State() == ado::adStateOpen && !mRs->Eof();
                   }},
                   paso);
    // A failed query leaves the mark hidden: only a run known annulled shows it.
    LblAnulado.setCaption(anulado ? "Anulado" : "");
    LblAnulado.setVisible(anulado);
    if (mTransporteCombustibles) {
        CmTodos.setCaption("Insertar");
        CmdBorrar.setCaption("Quitar");
    }
}

void frmReparto::CargarComprobantesReparto() {
    auto& util = Zentrax2::gUtil();
    double cantidad = 0, bultosEnteros = 0, importe = 0;
    vbrt::Currency kilos, bultos, m3;
    std::string cond;
    auto politica = [](const vbrt::Error& e) {
        Zentrax2::gCartel().Cierra();
        return static_cast<vbrt::Answer>(Zentrax2::gUtil().DialogoError(e, "Cargar Clientes"));
    };

    // The rows already listed whose type and id are those given: the new row
    // (the last) is removed when another has them. Every row of the list was
    // written by this load, so the keys written so far tell.
    std::unordered_set<std::string> listados;
    auto repetido = [this, &listados](const std::string& tc, const std::string& id) {
        if (listados.insert(vbrt::ucase(tc) + "|" + vbrt::ucase(id)).second) return false;
        ListView1.ListItems().Remove(ListView1.ListItems().Count());
        return true;
    };
    auto colorea = [](ui::ListItem& fila, uint32_t color) {
        for (int k = 1; k <= fila.ListSubItemsCount(); ++k) fila.setSubItemForeColor(k, color);
    };
    auto cantidadTexto = [&](const Columnas& rs) {
        const int32_t n = util.TextoAEntero(rs("Cantidad"));
        return util.RellenaIzquierda((n >= 0 ? " " : "") + std::to_string(n), 12);
    };
    auto escribe = [&](ui::ListItem& fila, const Columnas& rs, bool conCantidad) {
        const char* campos[] = {"TC",   "IdComprobante", "Fecha",      "Cuenta",         "Nombre",    nullptr,
                                "Domicilio", "Localidad", "Zona", "IdVendedor", "FechaEstInicio", "IdDeposito"};
        for (int k = 1; k <= 12; ++k) {
            if (!campos[k - 1]) {
                if (conCantidad) fila.setSubItems(k, cantidadTexto(rs));
                continue;
            }
            vbrt::runSteps({[&] {
                               const char* c = campos[k - 1];
                               // A voucher header has no "Zona": its zone is IDPALM.
                               if (k == 9 && !rs.tiene("Zona")) c = "IdPalm";
                               fila.setSubItems(k, rs(c));
                           }},
                           vbrt::ignoreAll());
        }
    };

    auto pasada = [&](const std::string& sql, bool ventas) {
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset(sql, rs);
        if (rs && rs->State() == ado::adStateOpen && !rs->Eof()) {
            const Columnas col(rs);
            while (!rs->Eof()) {
                cantidad += 1;
                const std::string tc = col("TC");
                if (!ui::equalsNoCase(tc, "RMC") && !ui::equalsNoCase(tc, "FCC")) {
                    auto valor = [&](const char* c) { return util.TextoAMoneda(col(c)); };
                    kilos += valor("kg");
                    bultos += valor("Cantidad");
                    m3 += valor("m3");
                    const double imp = valor("Importe").toDouble();
                    importe += ui::equalsNoCase(tc, "NC") || ui::equalsNoCase(tc, "NCFP") ? -imp : imp;
                    bultosEnteros += util.TextoAEntero(col("Cantidad"));
                }
                ui::ListItem& fila = ListView1.ListItems().Add();
                const std::string id = col("IdComprobante");
                if (!mTransporteCombustibles) {
                    if (!repetido(tc, id)) escribe(fila, col, true);
                } else {
                    ado::RecordsetPtr post;
                    gDB().AbrirRecordset(consultaPosterior(ventas, rs), post);
                    if (!post || post->State() != ado::adStateOpen || post->Eof()) {
                        if (!repetido(tc, id)) {
                            escribe(fila, col, true);
                            if (!ventas) colorea(fila, kAzul);
                        }
                    } else {
                        const Columnas posterior(post);
                        if (!repetido(posterior("TC"), posterior("IdComprobante"))) {
                            escribe(fila, posterior, false);
                            fila.setSubItems(6, cantidadTexto(col));
                            fila.setSubItems(14, tc);
                            fila.setSubItems(15, id);
                            colorea(fila, ventas ? kVerde : kAzul);
                        }
                    }
                    gDB().CierraRecordset(post);
                }
                rs->MoveNext();
            }
            UtilVel1.setBotonHabilitado1(true);
            UtilVel1.setBotonHabilitado3(false);
            UtilVel1.setBotonHabilitado6(true);
        }
        Zentrax2::gCartel().Cierra();
        // Totals after each pass.
        if (ModGlobal::Cfg("UNIDADDEMEDIDA_BL").empty()) bultos = vbrt::Currency::fromDouble(bultosEnteros);
        LblCpteSeleccionados.setCaption(vbrt::cstr(cantidad));
        LblKilosSeleccionados.setCaption(vbrt::cstr(kilos.toDouble()));
        LblBultosSeleccionados.setCaption(vbrt::cstr(bultos.toDouble()));
        LblM3Seleccionados.setCaption(vbrt::cstr(m3.toDouble()));
        lbltotalimporte.setCaption(vbrt::cstr(importe));
        lblDifKg.setCaption(
            ModGlobal::FmtMoneda(vbrt::cstr((util.TextoAMoneda(lblCapKG.Caption()) - kilos).toDouble()), 2));
        lblDifM3.setCaption(
            ModGlobal::FmtMoneda(vbrt::cstr((util.TextoAMoneda(lblCapM3.Caption()) - m3).toDouble()), 2));
        // Green digits on red below 0, on black otherwise, as while a run is assembled.
        for (ui::Label* l : {&lblDifKg, &lblDifM3})
            l->setBackColor(util.TextoAMoneda(l->Caption()) < vbrt::Currency() ? kFondoRojo : kNegro);
    };

    vbrt::runSteps(
        {
            [&] { Encolumnar(ListView1); },
            [&] {
                const std::string id = IdReparto();
                cond = " WHERE APLIC.TC='VJ' AND APLIC.SUCURSAL=" + quoted(id.substr(0, 4)) +
                       " AND APLIC.NUMERO =" + quoted(id.substr(4, 8)) + " AND APLIC.LETRA=" + quoted(id.substr(12));
            },
            [&] { ListView1.ListItems().Clear(); },
            [&] {
                if (mTransporteCombustibles) {
                    pasada(consultaA(cond), true);
                    pasada(consultaB(cond), false);
                } else {
                    pasada(consultaC(cond), true);
                }
            },
        },
        politica);
}
