// Stock balances of the voucher services: in the base unit and in an
// equivalent unit, of one lot in a depot, and by lot, serial and position.
// "Ignorar" (any case) marks an optional argument that was not given.
#include "data/DB_Dll.h"
#include "numbering/ast_numbering_detail.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal_config.h"
#include "stock/Stock.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

using ast::detail::Abandono;
using ast::detail::paso;
using ast::detail::q;

// Routine name passed to each paso step of these balance queries.
const char* const kRutina = "ObtieneStock";

// Keys are formatted to fixed widths before matching: 25 for articles, lots and serials, 4 for
// depots and units, and 15 for positions.
std::string fit(const std::string& codigo, int ancho) { return Zentrax2::gUtil().FormateaCodigo(codigo, ancho); }
bool ignorar(const std::string& v) { return vbrt::equalsText(v, "Ignorar"); }
// A value filters only when it is neither the marker nor blank, so "Ignorar", "" and spaces all
// leave that column unrestricted.
bool dado(const std::string& v) { return !ignorar(v) && !vbrt::trim(v).empty(); }

// SaldoStock of the first row of a balance statement; none or Null gives 0.
double saldo(const std::string& sql) {
    double r = 0;
    ado::RecordsetPtr rs;
    paso(kRutina, [&] { rs = ast::detail::abrir(sql); });
    paso(kRutina, [&] {
        if (ast::detail::hayFila(rs)) r = Zentrax2::gUtil().TextoADoble(ast::detail::campo(rs, "SaldoStock"));
    });
    ast::detail::cierra(rs);
    return r;
}

// Base statement summing CANTIDAD over STK_SERIES_Y_LOTES for one article; callers append their
// filters as further AND clauses.
std::string sumaLotes(const std::string& IdArticulo) {
    return " SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES  WHERE IDARTICULO = '" +
           q(fit(vbrt::trim(IdArticulo), 25)) + "'";
}

// A bit column as a truth value; Null stays unknown.
enum class Marca { No, Si, Nula };
Marca marca(const ado::RecordsetPtr& rs, const char* campo) {
    const vbrt::Variant v = rs->Fields(campo).Value();
    if (v.isNull()) return Marca::Nula;
    return vbrt::cdbl(v) != 0 ? Marca::Si : Marca::No;
}

}  // namespace

// Base-unit stock comes from Stock::ControlStock. The equivalent is 0 when no equivalent unit is
// asked for; otherwise it is that stock converted into udEquivBuscada.
void ClsCmnCptes::ObtieneStockxEquiv(const std::string& IdDeposito, const std::string& IdArticulo,
                                     const std::string& UdBase, const std::string& udEquivBuscada,
                                     double& StockUdBase, double& StockEquiv) {
    StockUdBase = Stock::ControlStock(IdDeposito, IdArticulo, UdBase);
    if (udEquivBuscada.empty()) {
        StockEquiv = 0;
        return;
    }
    // The conversion receives a local copy of the unit rather than the caller's const UdBase.
    std::string unidad = UdBase;
    StockEquiv = Stock::ConvierteUnidadAEquivalente(IdArticulo, unidad, StockUdBase, udEquivBuscada);
}

double ClsCmnCptes::ObtieneStockLOTE(const std::string& IdArticulo, const std::string& IdDeposito,
                                     const std::string& NroLote) {
    std::string sql = sumaLotes(IdArticulo) + " AND IdDeposito = '" + q(fit(IdDeposito, 4)) + "' ";
    // An empty lot number matches rows whose lot is empty or NULL; any other lot is trimmed,
    // formatted to 25 and matched exactly.
    if (NroLote.empty())
        sql += " AND (NroLote = '' OR NROLOTE IS NULL)";
    else
        sql += " AND NroLote = '" + q(fit(vbrt::trim(NroLote), 25)) + "' ";
    try {
        return saldo(sql);
    } catch (const Abandono&) {
        return 0;
    }
}

double ClsCmnCptes::ObtieneStock(const std::string& IdArticulo, const std::string& IdDeposito,
                                 const std::string& NroLote, const std::string& NroSerie,
                                 const std::string& IdPosicion, const std::string& IdUnidad) {
    try {
        // When both lot and serial are marked "Ignorar", the balance is the depot-and-unit figure
        // of Stock::ControlStock; any other combination sums the lots-and-serials table.
        if (ignorar(NroLote) && ignorar(NroSerie)) {
            // The balance of a unit: the default depot and the article's own unit
            // stand for what was not given.
            std::string deposito = IdDeposito, unidad = IdUnidad;
            // A missing depot takes the DepositoDefault setting, trimmed and formatted to 4.
            if (ignorar(deposito)) deposito = fit(vbrt::trim(ModGlobal::Cfg("DepositoDefault")), 4);
            if (ignorar(unidad))
                unidad = fit(vbrt::trim(vbrt::cstr(gDB().DatosTabla("v_ma_articulos", IdArticulo, "IdUnidad",
                                                                      "IdArticulo"))),
                             4);
            return Stock::ControlStock(deposito, IdArticulo, unidad);
        }
        // Flags left Nula add no restriction below.
        Marca serie = Marca::Nula, lote = Marca::Nula;
        ado::RecordsetPtr rs;
        paso(kRutina, [&] {
            rs = ast::detail::abrir("SELECT USASERIE, USALOTE FROM V_MA_ARTICULOS WHERE IDARTICULO = '" +
                                    q(fit(vbrt::trim(IdArticulo), 25)) + "' ");
        });
        paso(kRutina, [&] {
            serie = marca(rs, "USASERIE");
            lote = marca(rs, "USALOTE");
        });
        ast::detail::cierra(rs);
        std::string sql = sumaLotes(IdArticulo);
        // Example: IdDeposito "Ignorar", NroLote "Ignorar", NroSerie "S1" and IdPosicion "" sum
        // the article's rows with serial S1 in any depot and position, before the flag rule below.
        if (dado(IdDeposito)) sql += " AND IdDeposito = '" + q(fit(IdDeposito, 4)) + "' ";
        if (dado(NroLote)) sql += " AND NroLote = '" + q(fit(vbrt::trim(NroLote), 25)) + "' ";
        if (dado(NroSerie)) sql += " AND NroSerie = '" + q(fit(vbrt::trim(NroSerie), 25)) + "' ";
        if (dado(IdPosicion)) sql += " AND IdPosicion = '" + q(fit(vbrt::trim(IdPosicion), 15)) + "' ";
        // This applies only when both flags are known. An article with serials but no lots counts
        // just rows without a lot, and one with lots but no serials counts just rows without a
        // serial; both or neither adds nothing.
        if (serie != Marca::Nula && lote != Marca::Nula) {
            if (serie == Marca::Si && lote == Marca::No) sql += " AND NroLote is NULL ";
            if (lote == Marca::Si && serie == Marca::No) sql += " AND NroSerie is NULL ";
        }
        return saldo(sql);
    } catch (const Abandono&) {
        // Any abandoned step, on either path, gives 0.
        return 0;
    }
}
