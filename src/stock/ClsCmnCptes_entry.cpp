// The accounting entry for stock: values the article lines of a voucher (cost,
// or the price without VAT for a reception) and returns the statements of one
// entry in MV_ASIENTOS: a line on the motive's account for the total, and one
// line per article account on the other side. It executes nothing.
//
// - Both sides or none: a total of zero or less writes no line at all.
// - For a whole grid the entry number is taken by the first line's own INSERT
//   (the highest number of the month, record type and period plus one, read
//   under an update lock on the server) and the other lines take that highest
//   number, so the number is drawn inside the voucher's transaction and two
//   workstations cannot draw the same one.
// - The voucher type is written fitted to 4 characters, as the entry lookups
//   compare it. An entry posted for a run carries the run in TC_ORIGEN and
//   CPTE_ORIGEN, so annulling the run finds it.
#include <any>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/DB_Dll.h"
#include "data/consultas.h"
#include "data/memo_lecturas.h"
#include "numbering/ast_numbering.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_script.h"
#include "startup/ModGlobal_startup.h"
#include "stock/stock_detail.h"
#include "vouchergrids/ClsCmnCptes.h"

using namespace stock::detalle;

namespace {

bool igual(const std::string& a, const std::string& b) { return vbrt::equalsText(vbrt::trim(a), b); }
bool enLista(const std::string& tc, std::initializer_list<std::string_view> lista) {
    return Zentrax2::gUtil().EstaEnLista(vbrt::trim(tc), lista);
}
vbrt::Currency moneda(const std::string& s) { return Zentrax2::gUtil().TextoAMoneda(s); }

// How the movement is booked: the amount column, the motive and its side.
struct Regla {
    int columna = 38;
    std::string motivo;
    bool debito = false;
};

// The value of one article: its rows valued from the grid, and the quantity of
// the rows without a cost of their own, valued later at the master's cost.
struct ValorArticulo {
    std::string codigo;
    vbrt::Currency valor;
    vbrt::Currency cantidadSinCosto;
};

struct LineaAsiento {
    std::string cuenta;
    vbrt::Currency importe;
    bool debe = false;
    int secuencia = 0;
};

}  // namespace

std::string ClsCmnCptes::GeneraAsientoStock(ui::MSFlexGrid& Grid, const std::string& eMotivoStock,
                                            const std::string& TCParam, const std::string& SucParam,
                                            const std::string& NroParam, const std::string& LetraParam,
                                            const std::string& Fecha, bool EsDebito, int16_t TipoMov,
                                            int32_t SoloRegistro, int16_t Secuencia, const std::string& TcOrigen,
                                            const std::string& CpteOrigen) {
    if (!AsientosXStock) return "";
    auto& util = Zentrax2::gUtil();
    std::string motivo = util.QuitaCaracteres(eMotivoStock, "'");
    std::string TC = TCParam, Suc = SucParam, Nro = NroParam, Letra = LetraParam;

    // Types whose stock is booked elsewhere.
    if (TipoMov != 99 && enLista(TC, {"FC", "TK", "TKFC", "FP", "NC", "NCP", "ND"})) return "";
    if (enLista(TC, {"FCC", "FPC", "NCC", "NCCP", "NDC"})) return "";

    // The movement rule.
    const bool dif = igual(Grid.Name(), "MSFlexGridDif");
    Regla regla;
    regla.motivo = motivo;
    auto configurado = [&](const char* clave, int columna, bool debito) {
        if (!dif) regla.motivo = ModGlobal::Cfg(clave);
        regla.columna = columna;
        regla.debito = dif ? !debito : debito;
    };
    if (TipoMov == 1) {
        configurado("MotivoStockRemito", 38, true);
    } else if (TipoMov == 2) {
        configurado("MotivoStockComodato", 38, true);
    } else if (TipoMov == 3) {
        configurado("MotivoStockTransferencias", 38, true);
    } else if (TipoMov == 4) {
        configurado("MotivoStockTransferencias", 38, false);
    } else if (TipoMov == 5) {
        configurado("MotivoStockRecepcionOC", 17, false);
    } else if (TipoMov == 99) {
        if (enLista(TC, {"FC", "TK", "TKFC", "FP", "ND"}))
            regla.debito = true;
        else if (enLista(TC, {"NC", "NCFP"}))
            regla.debito = false;
        else
            return "";
    } else if (igual(TC, "RMC")) {
        configurado("MotivoStockRecepcionOC", 17, false);
    } else if (enLista(TC, {"IR", "AJP", "SI"})) {
        regla.debito = false;
    } else if (enLista(TC, {"VS", "AJN"})) {
        regla.debito = true;
    } else {
        regla.debito = ObtieneSignoComprobante(TC, false) != 1;
    }
    motivo = util.QuitaCaracteres(regla.motivo, "'");
    EsDebito = regla.debito;

    // Cost of goods sold is booked under a voucher of its own that names the sale.
    std::string origenTC = TcOrigen, origenCpte = CpteOrigen;
    if (TipoMov == 99) {
        origenTC = vbrt::trim(TC);
        origenCpte = Suc + Nro + Letra;
        TC = "CMV";
        int16_t modifica = 0;
        ast::Obtener_Nro_Comprobante(TC, Suc, Nro, Letra, modifica, -1, "", "");
    }

    // The motive's account and description.
    std::string cuentaMotivo, descripcion;
    const std::string codigoMotivo = texto(ajusta(vbrt::trim(motivo), 4));
    {
        ado::RecordsetPtr rs;
        if (TipoMov == 99) {
            rs = abrir("SELECT V_TA_MotivoVta.IdMotivoVta, V_TA_MotivoVta.Descripcion, "
                       "V_TA_Input_Ventas.COSTO_MERCADERIA FROM V_TA_Input_Ventas INNER JOIN "
                       "V_TA_MotivoVta ON V_TA_Input_Ventas.IdMotivoVta = V_TA_MotivoVta.IdMotivoVta "
                       "WHERE V_TA_MotivoVta.IdMotivoVta = " + codigoMotivo);
            if (!hayFila(rs)) {
                cierra(rs);
                return "";
            }
            cuentaMotivo = vbrt::trim(campo(rs, "COSTO_MERCADERIA"));
            descripcion = campo(rs, "Descripcion");
            cierra(rs);
            if (cuentaMotivo.empty()) {
                ui::MsgBox("No se puede generar el asiento de Costo de mercaderia!.. no esta configurada la cuenta",
                           ui::vbInformation, "Aviso al Operador");
                return "";
            }
        } else {
            // The same motive for every voucher of a run's save: kept for the save.
            using Motivo = std::pair<std::string, std::string>;
            const auto leido = consultas::leeUnaVez<std::optional<Motivo>>(
                "SELECT CUENTACONTABLE, Descripcion FROM V_TA_MOTIVOSTOCK WHERE IDMOTIVOSTOCK = " + codigoMotivo,
                [](const ado::RecordsetPtr& r) -> std::optional<Motivo> {
                    if (!hayFila(r)) return std::nullopt;
                    return Motivo{vbrt::trim(campo(r, "CUENTACONTABLE")), campo(r, "Descripcion")};
                });
            if (!leido) return "";
            std::tie(cuentaMotivo, descripcion) = *leido;
        }
    }
    if (cuentaMotivo.empty()) return "";
    const std::string periodo = vbrt::trim(std::to_string(ModGlobal::gPeriodo));

    if (SoloRegistro == 0) {
        std::string referencia;
        if (ast::ExisteAsiento(TC, Suc, Nro, Letra, referencia, "", true)) {
            ui::MsgBox("El comprobante ya ha Sido Cargado. Asiento " + referencia, ui::vbInformation,
                       "Aviso al Operador");
            return "";
        }
    }
    const std::string tipoReg = ast::ObtieneTipoRegCont(TC);
    if (vbrt::trim(tipoReg).empty()) {
        ui::MsgBox("No se ha informado El Tipo de Registro que generará el Asiento, corrija esto desde "
                   "configuración y vuelva a intentarlo",
                   ui::vbExclamation, "Aviso al Operador");
        return "";
    }
    const auto dia = vbrt::parseDate(vbrt::trim(Fecha));
    const int mes = dia ? vbrt::month(*dia) : 0;
    if (SoloRegistro == 1) NroAsientoStock = ast::ValidaTCRegistraciones(mes, periodo, tipoReg);

    // The value of each article, in the order the articles first appear.
    std::vector<ValorArticulo> articulos;
    const int32_t desde = SoloRegistro == 0 ? 1 : SoloRegistro;
    const int32_t hasta = SoloRegistro == 0 ? Grid.Rows() - 1 : std::min(SoloRegistro, Grid.Rows() - 1);
    for (int32_t r = desde; r <= hasta; ++r) {
        const std::string codigo = vbrt::trim(Grid.TextMatrix(r, 0));
        if (codigo.empty()) continue;
        const std::string clave = ajusta(codigo, 25);
        ValorArticulo* a = nullptr;
        for (auto& x : articulos)
            if (vbrt::equalsText(x.codigo, clave)) a = &x;
        if (!a) a = &articulos.emplace_back(ValorArticulo{clave, {}, {}});
        const vbrt::Currency cantidad = moneda(Grid.TextMatrix(r, 7));
        const vbrt::Currency precio = moneda(Grid.TextMatrix(r, regla.columna));
        // A line without a cost of its own is valued at the master's cost, as its stock row is.
        if (regla.columna == 38 && precio.toDouble() == 0)
            a->cantidadSinCosto = a->cantidadSinCosto + cantidad;
        else
            a->valor = a->valor + precio * cantidad;
    }
    if (articulos.empty()) return "";

    // Accounts of the articles; an article without one is in no line and not in the total.
    // A run's save books the same articles voucher after voucher: each
    // article's account and cost are kept for it, and only the articles not
    // yet kept are read, in one statement.
    std::map<std::string, vbrt::Currency> cuentas;
    {
        struct CuentaArticulo {
            bool tiene = false;  // false: the article has no account (or is not in the master)
            std::string cuenta;
            vbrt::Currency costo;
        };
        auto clave = [](const std::string& codigo) { return vbrt::ucase(vbrt::trim(codigo)); };
        auto memo = [&](const std::string& codigo) { return "cuentacontableC|" + clave(codigo); };
        std::map<std::string, CuentaArticulo> leidas;
        std::string condicion;
        std::vector<std::string> faltan;
        for (const auto& a : articulos) {
            if (const std::any* v = data::memo::busca(memo(a.codigo))) {
                leidas[clave(a.codigo)] = std::any_cast<const CuentaArticulo&>(*v);
                continue;
            }
            faltan.push_back(a.codigo);
            condicion += (condicion.empty() ? "" : " OR ") + (" idarticulo =" + texto(a.codigo));
        }
        if (!faltan.empty()) {
            auto rs = abrir("select idarticulo, cuentacontableC, costo from v_ma_articulos where (" + condicion +
                            ") and not cuentacontableC is null");
            const bool abierto = rs && rs->State() == ado::adStateOpen;
            while (hayFila(rs)) {
                leidas[clave(campo(rs, "idarticulo"))] = {true, campo(rs, "cuentacontableC"),
                                                          moneda(campo(rs, "costo"))};
                rs->MoveNext();
            }
            cierra(rs);
            // A statement that failed keeps nothing: it is asked again next time.
            if (abierto)
                for (const auto& codigo : faltan) {
                    const auto it = leidas.find(clave(codigo));
                    data::memo::guarda(memo(codigo), it == leidas.end() ? CuentaArticulo{} : it->second);
                }
        }
        for (const auto& a : articulos) {
            const auto it = leidas.find(clave(a.codigo));
            if (it == leidas.end() || !it->second.tiene) continue;
            cuentas[it->second.cuenta] = cuentas[it->second.cuenta] + a.valor + it->second.costo * a.cantidadSinCosto;
        }
    }

    // The lines: the motive's for the total, then one per account on the other side.
    vbrt::Currency total;
    for (const auto& [cuenta, valor] : cuentas) total = total + valor;
    if (total.toDouble() <= 0) return "";
    std::vector<LineaAsiento> lineas;
    int secuencia = Secuencia;
    lineas.push_back({cuentaMotivo, total, EsDebito, secuencia});
    for (const auto& [cuenta, valor] : cuentas) {
        ++secuencia;
        const bool negativo = valor.toDouble() < 0;
        const vbrt::Currency importe = negativo ? vbrt::Currency() - valor : valor;
        if (importe.toDouble() <= 0) continue;
        lineas.push_back({cuenta, importe, negativo ? EsDebito : !EsDebito, secuencia});
    }

    // The statements.
    const std::string tc4 = ajusta(vbrt::trim(TC), 4);
    const std::string donde = " WHERE Mes_Operativo = " + std::to_string(mes) + " AND Tipo_Reg = " + texto(tipoReg) +
                              " AND PERIODO = " + std::to_string(ModGlobal::gPeriodo);
    std::string resultado;
    bool primera = true;
    for (const auto& l : lineas) {
        const std::string lado = l.debe ? "D" : "H";
        if (SoloRegistro != 0) {
            const std::string clave = " WHERE TC = " + texto(tc4) + " AND SUCURSAL = " + texto(Suc) +
                                      " AND NUMERO = " + texto(Nro) + " AND LETRA = " + texto(Letra) +
                                      " AND CUENTA = " + texto(l.cuenta) + " AND [DEBE-HABER] = " + texto(lado);
            auto rs = abrir("SELECT * FROM MV_ASIENTOS  with(nolock) " + clave);
            const bool hay = hayFila(rs);
            cierra(rs);
            if (hay) {
                resultado += "\r\nUPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + " + numero(l.importe.toDouble()) + clave;
                continue;
            }
        }
        std::string numeroAsiento;
        if (SoloRegistro != 0)
            numeroAsiento = numero(NroAsientoStock);
        else if (primera)
            numeroAsiento = "(SELECT ISNULL(MAX([Numero Asiento]), 0) + 1 FROM MV_ASIENTOS WITH (UPDLOCK, HOLDLOCK)" +
                            donde + ")";
        else
            numeroAsiento = "(SELECT MAX([Numero Asiento]) FROM MV_ASIENTOS WITH (UPDLOCK, HOLDLOCK)" + donde + ")";
        primera = false;

        std::vector<ModGlobal::CampoValor> c;
        auto col = [&](const char* nombre, std::string valor) { c.push_back({nombre, std::move(valor)}); };
        col("Cuenta", texto(l.cuenta));
        col("Secuencia", std::to_string(l.secuencia));
        col("Mes_Operativo", std::to_string(mes));
        col("[Numero Asiento]", numeroAsiento);
        col("Fecha", texto(Fecha));
        col("FechaSubDiario", texto(Fecha));
        col("Detalle", texto(descripcion));
        col("TC", texto(tc4));
        col("SUCURSAL", texto(Suc));
        col("NUMERO", texto(Nro));
        col("LETRA", texto(Letra));
        col("PERIODO", std::to_string(ModGlobal::gPeriodo));
        col("Tipo_Reg", texto(tipoReg));
        col("[DEBE-HABER]", texto(lado));
        col("FechaHora_Grabacion", "GETDATE()");
        col("USUARIO_LOGEADO", texto(ModGlobal::gUsuarioLogeado));
        col("Importe", numero(l.importe.toDouble()));
        col("Moneda", "'   1'");
        col("Cotizacion", "1");
        col("CABImporte", numero(total.toDouble()));
        col("CABCuenta", texto(cuentaMotivo));
        col("CABNombre", texto(motivo));
        col("Unegocio", igual(ModGlobal::gUNegocio, "Null") ? ModGlobal::gUNegocio : texto(ModGlobal::gUNegocio));
        col("IdCajas", vbrt::trim(ModGlobal::gCaja).empty() ? std::string("NULL")
                                                             : texto(ajusta(vbrt::trim(ModGlobal::gCaja), 4)));
        if (!vbrt::trim(origenTC).empty()) {
            col("TC_ORIGEN", texto(ajusta(vbrt::trim(origenTC), 4)));
            col("CPTE_ORIGEN", texto(vbrt::trim(origenCpte)));
        }
        ModGlobal::ArregloCampos campos;
        campos.redim(0, long(c.size()) - 1);
        for (size_t i = 0; i < c.size(); ++i) campos[long(i)] = std::move(c[i]);
        std::string lista;
        ModGlobal::GeneraInsert(lista, campos, true);
        // "(columns) SELECT values": a sub-select stands in a SELECT list on every server.
        const auto valores = lista.find(") VALUES (");
        if (valores != std::string::npos && !lista.empty() && lista.back() == ')')
            lista = lista.substr(0, valores) + ") SELECT " +
                    lista.substr(valores + 10, lista.size() - valores - 11);
        resultado += "\r\nINSERT INTO MV_ASIENTOS " + lista;
    }
    return resultado;
}
