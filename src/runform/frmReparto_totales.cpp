// frmReparto: the load of the ticked vouchers - count, kilos, packages, cubic
// metres and amount, read from the voucher headers in the database - against
// the capacity of the run's vehicle.
//
// Each listed voucher's figures are read once and kept in mCifras: the voucher
// query lists its rows with them (GuardaCifras), and a row listed any other way
// is read the first time it is ticked, with the totals statement naming at most
// kPorLectura vouchers, so no statement grows with the list. A count then sums
// the kept figures of the ticked rows in memory: a tick costs the same whether
// one row or thousands are ticked, and no statement names every ticked voucher.
//
// A credit note's amount counts against the others' (the load guide prints
// and sums it so); its kilos, packages and cubic metres add to the load.
//
// The count is of vouchers found: a voucher whose account has no MA_CUENTASADIC
// row (or that is missing) is not counted, and one listed twice counts once.
// Amounts are summed in the fixed-point type, so the order of the sum does not
// change a figure.
#include <algorithm>
#include <cctype>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/components/cartel.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "runform/reports/reportes_comun.h"
#include "startup/ModGlobal.h"

namespace {

constexpr uint32_t kFondoRojo = 255, kFondoNegro = 0;

// Vouchers named by one reading statement: the condition is one OR group per
// voucher, and the engine limits how deep an expression may nest.
constexpr size_t kPorLectura = 100;

const char* const kColumnasTotales =
    "SELECT  CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,"
    "CPTE.fecha,CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FECHAEstInicio,0 as "
    "Pendiente, CPTE.IDPALM FROM  v_mv_cpte CPTE "
    " inner join MA_CUENTASADIC on CPTE.Cuenta = MA_CUENTASADIC.Codigo  ";
const char* const kAgrupaTotales =
    " group by   CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,"
    "CPTE.idvendedor,CPTE.fecha,CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,"
    "CPTE.FechaEstInicio,CPTE.IDPALM ORDER BY  CPTE.IDPALM";

// The condition over the given vouchers: (TC = ... AND ID = ...) OR ...
std::string condicion(const std::vector<std::pair<std::string, std::string>>& cptes) {
    ModGlobal::MatrizTexto valores;
    for (const auto& [tc, id] : cptes) {
        auto& v = valores.append();
        v.redim(0, 2);
        v[0] = tc;
        v[1] = id;
    }
    const vbrt::VbArray<std::string> campos(0, {"cpte.TC", "cpte.IDCOMPROBANTE", ""});
    const vbrt::VbArray<std::string> operadores(0, {"=", "=", ""});
    return ModGlobal::ArmaCondicion(campos, operadores, valores, " AND ", " OR ", "'");
}

vbrt::Answer preguntaError(const vbrt::Error& e) {
    Zentrax2::gCartel().Cierra();
    return static_cast<vbrt::Answer>(Zentrax2::gUtil().DialogoError(e, "Cargar Clientes"));
}

// The fields GuardaCifras reads, in the order of frmReparto::mCamposCifras.
const char* const kCamposCifras[6] = {"TC", "IdComprobante", "kg", "bl", "m3", "Importe"};

vbrt::Currency moneda(const vbrt::Variant& v) {
    auto& util = Zentrax2::gUtil();
    return util.TextoAMoneda(vbrt::cstr(util.ValorCampo(v)));
}

std::string texto(const vbrt::Variant& v) { return vbrt::cstr(Zentrax2::gUtil().ValorCampo(v)); }

}  // namespace

std::string frmReparto::ClaveCifras(const std::string& TC, const std::string& IdComprobante) {
    // The server compares texts without regard to case or trailing blanks.
    std::string clave;
    clave.reserve(TC.size() + IdComprobante.size() + 1);
    auto agrega = [&clave](const std::string& t) {
        size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
        if (a == std::string::npos) return;
        for (size_t i = a; i <= b; ++i) clave += char(std::toupper(static_cast<unsigned char>(t[i])));
    };
    agrega(TC);
    clave += '\x1f';
    agrega(IdComprobante);
    return clave;
}

void frmReparto::GuardaCifras(const ado::RecordsetPtr& Rs) {
    // A list fills from one result row after row: the places of its fields are
    // kept, and looked up again when the names found there differ.
    ado::Fields& campos = Rs->Fields();
    for (int k = 0; k < 6; ++k) {
        const long i = mCamposCifras[k];
        if (i < 0 || i >= campos.Count() || !ui::equalsNoCase(campos.Item(i).Name(), kCamposCifras[k])) {
            campos.Item(kCamposCifras[k]);  // raises the recordset's own error when it has no such field
            for (long j = 0; j < campos.Count(); ++j)
                if (ui::equalsNoCase(campos.Item(j).Name(), kCamposCifras[k])) {
                    mCamposCifras[k] = j;
                    break;
                }
        }
    }
    auto valor = [&](int k) -> const vbrt::Variant& { return campos.Item(mCamposCifras[k]).Value(); };
    CifrasCpte& c = mCifras[ClaveCifras(texto(valor(0)), texto(valor(1)))];
    c.Hallado = true;
    c.Kilos = moneda(valor(2));
    c.Bultos = moneda(valor(3));
    c.M3 = moneda(valor(4));
    // A credit note takes its amount off the run, as the load guide sums it.
    const vbrt::Currency importe = moneda(valor(5));
    c.Importe = reportesreparto::comun::Negativo(texto(valor(0))) && importe > vbrt::Currency() ? -importe : importe;
}

void frmReparto::ObtenerSeleccionados(ui::ListView& LstControl) {
    auto& util = Zentrax2::gUtil();
    double cantidad = 0;
    vbrt::Currency kilos, bultos, m3, importe;
    // The statement gives every voucher a pending quantity of 0.
    const double pendiente = 0;
    std::vector<CifrasCpte*> marcadas;                          // the ticked rows' figures
    std::vector<std::pair<std::string, std::string>> faltan;  // ticked, figures not read yet
    size_t leidos = 0;
    vbrt::runSteps(
        {
            [&] {
                for (ui::Label* l : {&LblCpteSeleccionados, &LblKilosSeleccionados, &LblBultosSeleccionados,
                                     &LblM3Seleccionados, &lbltotalimporte})
                    l->setCaption("");
            },
            [&] {
                marcadas.clear();
                faltan.clear();
                auto& filas = LstControl.ListItems();
                const int n = filas.Count();
                for (int i = 1; i <= n; ++i) {
                    ui::ListItem& fila = filas(i);
                    if (!fila.Checked()) continue;
                    std::string tc = fila.SubItems(1), id = fila.SubItems(2);
                    auto it = mCifras.find(ClaveCifras(tc, id));
                    if (it != mCifras.end())
                        marcadas.push_back(&it->second);
                    else
                        faltan.emplace_back(std::move(tc), std::move(id));
                }
            },
            [&] {
                // The figures not read yet, a few vouchers at a time; a voucher
                // the statement does not return is kept as not found.
                while (leidos < faltan.size()) {
                    const size_t hasta = std::min(faltan.size(), leidos + kPorLectura);
                    const std::vector<std::pair<std::string, std::string>> parte(faltan.begin() + long(leidos),
                                                                                 faltan.begin() + long(hasta));
                    std::string cond = condicion(parte);
                    if (!vbrt::trim(cond).empty()) cond = " WHERE " + cond;
                    ado::RecordsetPtr rs;
                    gDB().AbrirRecordset(kColumnasTotales + cond + kAgrupaTotales, rs, nullptr,
                                         ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
                    if (rs && rs->State() == ado::adStateOpen) {
                        while (!rs->Eof()) {
                            GuardaCifras(rs);
                            rs->MoveNext();
                        }
                    }
                    for (const auto& [tc, id] : parte) mCifras.try_emplace(ClaveCifras(tc, id));
                    leidos = hasta;
                }
                // Entries of a hash map stay where they are when others are added.
                for (const auto& [tc, id] : faltan) marcadas.push_back(&mCifras[ClaveCifras(tc, id)]);
            },
            [&] {
                const uint32_t vuelta = ++mVueltaCifras;
                for (CifrasCpte* cifras : marcadas) {
                    CifrasCpte& c = *cifras;
                    if (!c.Hallado || c.Vuelta == vuelta) continue;
                    c.Vuelta = vuelta;
                    cantidad += 1;
                    kilos += c.Kilos;
                    bultos += c.Bultos;
                    m3 += c.M3;
                    importe += c.Importe;
                }
            },
            [&] {
                // The key present and empty counts packages by what is still pending.
                if (ModGlobal::Cfg("UNIDADDEMEDIDA_BL").empty()) bultos = vbrt::Currency::fromDouble(pendiente);
            },
            [&] { LblCpteSeleccionados.setCaption(vbrt::cstr(cantidad)); },
            [&] { LblKilosSeleccionados.setCaption(vbrt::cstr(kilos.toDouble())); },
            [&] { LblBultosSeleccionados.setCaption(vbrt::cstr(bultos.toDouble())); },
            [&] { LblM3Seleccionados.setCaption(vbrt::cstr(m3.toDouble())); },
            [&] { lbltotalimporte.setCaption(ModGlobal::FmtMoneda(vbrt::cstr(importe.toDouble()), -1)); },
            [&] {
                lblDifKg.setCaption(
                    ModGlobal::FmtMoneda(vbrt::cstr((util.TextoAMoneda(lblCapKG.Caption()) - kilos).toDouble()), 2));
            },
            [&] {
                lblDifM3.setCaption(
                    ModGlobal::FmtMoneda(vbrt::cstr((util.TextoAMoneda(lblCapM3.Caption()) - m3).toDouble()), 2));
            },
            [&] {
                lblDifKg.setBackColor(util.TextoAMoneda(lblDifKg.Caption()) < vbrt::Currency() ? kFondoRojo
                                                                                               : kFondoNegro);
            },
            [&] {
                lblDifM3.setBackColor(util.TextoAMoneda(lblDifM3.Caption()) < vbrt::Currency() ? kFondoRojo
                                                                                               : kFondoNegro);
            },
        },
        preguntaError);
}

void frmReparto::ObtenerTodos(ui::ListView&) {
    // The package count of every listed voucher would be summed here, one
    // query per row; no control shows that figure, so a change of tab does not
    // pay for it.
}
