// List prices and currency conversion. ImporteLista works out the unit price
// of an article from a price list or the article master: the offer chooses
// the price column, the column gives the price, then come the currency, the
// taxes contained in final prices, the VAT taken out of VAT-inclusive prices
// and, on the supplier side, the line discounts, the period discounts, the
// unconditional discounts and the surcharges, each on the price the previous
// one left; the caller's surcharge comes last. ImporteMoneda converts an
// amount of a foreign currency at a given rate or the rate stored for a date.
//
// Every value goes into the SQL text as a quoted value (quotes doubled).
#include <functional>

#include "data/DB_Dll.h"
#include "numbering/ast_lookups.h"
#include "platform/components/cartel.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "totals/clsTotales.h"
#include "totals/pasos.h"

using vbrt::Currency;

namespace {

// Title of the critical message boxes; kAviso below is the title of the notices that do not stop
// the lookup.
constexpr const char* kErrorCarga = "Error de Carga!!!";
constexpr const char* kAviso = "Aviso al operador";

// Every field goes through ValorCampo and then to text, so moneda and doble below parse that same
// text with the shared text-to-number helpers.
std::string valor(ado::Recordset& rs, const std::string& campo) {
    return vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs.Fields(campo).Value()));
}
Currency moneda(ado::Recordset& rs, const std::string& campo) {
    return Zentrax2::gUtil().TextoAMoneda(valor(rs, campo));
}
double doble(ado::Recordset& rs, const std::string& campo) {
    return Zentrax2::gUtil().TextoADoble(valor(rs, campo));
}
// A null recordset, one at EOF and one at BOF all count as having no current row, so callers can
// test the result of any query with this alone.
bool tieneFila(const ado::RecordsetPtr& rs) { return rs && !rs->Eof() && !rs->Bof(); }
// Wraps a value with SQLValue, so every value that goes into the SQL text below passes through
// this one quoting helper.
std::string comillas(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v)); }

// A column value that is a date (a date value, or a text that reads as one).
std::optional<vbrt::DateTime> fecha(ado::Recordset& rs, const char* campo) {
    // Null and Empty give no date; a Date value is converted directly; anything else is whatever
    // parseDate makes of the field's text.
    const vbrt::Variant& v = rs.Fields(campo).Value();
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    if (v.type() == vbrt::Variant::Type::Date) return vbrt::cdate(v);
    return vbrt::parseDate(v.textOrEmpty());
}

}  // namespace

// Runs the full lookup with default options; the caller does not see what the lookup writes back
// into them.
Currency clsTotales::ImporteLista(const std::string& IdLista, int16_t& ClasePr, std::string& CodArticulo) {
    OpcionesLista o;
    return ImporteLista(IdLista, ClasePr, CodArticulo, o);
}

// ClasePr and CodArticulo are in and out: an active offer can replace the price class, and the
// master lookup can rewrite the code. The steps run in order, and terminar lets the first two skip
// the ones after them.
Currency clsTotales::ImporteLista(const std::string& IdLista, int16_t& ClasePr, std::string& CodArticulo,
                                  OpcionesLista& o) {
    auto& util = Zentrax2::gUtil();
    Currency precio;
    // The voucher date defaults to the server date, and the value is written back into the
    // caller's options.
    if (o.FechaCPte.empty()) o.FechaCPte = vbrt::cstr(ModGlobal::FechaServidor());
    // A blank code returns 0 before anything else is touched, so o.CodArtPro keeps its old value
    // in that case.
    if (vbrt::trim(CodArticulo).empty()) return Currency();
    o.CodArtPro.clear();
    const double tasa = o.TasaIVA;
    // 0 selects the cost column and 1 to 8 the price columns; any other class shows the message
    // and returns 0.
    if (ClasePr < 0 || ClasePr > 8) {
        ui::MsgBox("La Clase de Precio informada no es válida!!! (Debe ser de 1 a 8) y 0 para el costo",
                   ui::vbOKOnly | ui::vbCritical, kErrorCarga);
        return Currency();
    }
    // desdeMaestro needs an exactly empty list id, while listaEnBlanco only needs a blank one: a
    // list id of two spaces runs the list query below but is then priced as a blank list.
    const bool desdeMaestro = IdLista.empty();
    const bool listaEnBlanco = vbrt::trim(IdLista).empty();
    ado::RecordsetPtr rs, rsArticulo;
    // Points into rs or rsArticulo; both live until the function returns, so the discount step can
    // still read through it.
    ado::Recordset* fuente = nullptr;  // the row the supplier percentages are read from
    bool exento = false;
    bool terminar = false;

    totals::Pasos pasos("ImporteLista");
    pasos.corre({
        // The row and the offer.
        [&] {
            // From the master, BuscaArticulo fills rs and may normalise the code. The offer class
            // is taken only when it is set and its PRECIO column is above 0, e.g. PRECIO3 for an
            // offer class of 3.
            if (desdeMaestro) {
                std::string codigo = CodArticulo;
                bool primero = false;
                std::string descripcion, udBase, lote;
                double cantidad = 0;
                Currency importe;
                int16_t respuestaUneg = 0;
                ast::BuscaArticulo(codigo, rs, true, primero, descripcion, "", udBase, "", cantidad, importe, lote,
                                   "", respuestaUneg);
                CodArticulo = codigo;
                if (tieneFila(rs) && mClasePrecioOferta != 0 &&
                    moneda(*rs, "PRECIO" + std::to_string(mClasePrecioOferta)) > Currency())
                    ClasePr = mClasePrecioOferta;
                return;
            }
            // The article code is fitted to 25 characters and the list id to 4, both to the same
            // width as the stored keys.
            gDB().AbrirRecordset("SELECT * FROM VT_MA_PRECIOS_ARTICULOS  with(nolock)  WHERE IDARTICULO = " +
                                     comillas(util.FormateaCodigo(vbrt::trim(CodArticulo), 25)) +
                                     " AND IDLISTA = " + comillas(util.FormateaCodigo(IdLista, 4)) +
                                     " AND TIPOLISTA = " + comillas(o.TipoLista),
                                 rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
            // Supplier code, offer and currency only exist on a row.
            if (!tieneFila(rs)) return;
            o.CodArtPro = valor(*rs, "IDARTICULOPROVEEDOR");
            // The offer applies when the voucher date is on or after "fhofertadesde" and the end
            // date is missing or not yet passed. Unlike the master path, the offer column's price
            // is not checked, so an offer class of 0 makes the cost column be read.
            const auto desde = fecha(*rs, "fhofertadesde");
            const auto fechaCpte = vbrt::parseDate(o.FechaCPte);
            if (desde && fechaCpte && *fechaCpte >= *desde) {
                const auto hasta = fecha(*rs, "fhofertahasta");
                if (!hasta || *fechaCpte <= *hasta) ClasePr = mClasePrecioOferta;
            }
        },
        // The price from the row in hand.
        [&] {
            // ClasePr 0 reads COSTO; for example ClasePr 5 reads PRECIO5.
            const std::string columna = ClasePr == 0 ? "COSTO" : "PRECIO" + std::to_string(ClasePr);
            if (tieneFila(rs)) {
                fuente = rs.get();
                exento = vbrt::truthy(rs->Fields("Exento").Value());
                precio = moneda(*rs, columna);
                // The row's currency is converted only when several currencies are in use and the
                // voucher is in currency 1 or below. The master names the column "Moneda", a list
                // row names it "IdMoneda". The rate gets a copy of the date, so o.FechaCPte stays
                // as it is.
                if (ModGlobal::gUsaMultilesMonedas && vbrt::val(o.MonedaCpte) <= 1) {
                    std::string monedaFila = valor(*rs, desdeMaestro ? "Moneda" : "IdMoneda");
                    std::string f = o.FechaCPte;
                    precio = precio * ast::ObtieneCotizacion(monedaFila, f);
                }
                // Final prices carry the stored per-unit taxes; they are taken out here and added
                // again after totalling the line.
                if (mPreciosFinales) precio = precio - moneda(*rs, "Impuestos");
                // For a named list, VAT is taken out only for a price class and a row marked
                // coniva. An exempt row clears PrecioConIVA and TieneIVA, while a row without
                // coniva leaves both as the caller set them.
                if (!listaEnBlanco) {
                    if (ClasePr != 0 && vbrt::truthy(rs->Fields("coniva").Value())) {
                        if (!exento) {
                            o.PrecioConIVA = precio;
                            precio = ImporteSinAlicIva(precio, tasa);
                            o.TieneIVA = true;
                        } else {
                            o.TieneIVA = false;
                            o.PrecioConIVA = Currency();
                        }
                    }
                } else {
                    // For a blank list the VAT rule comes from configuration: class 2 when it is
                    // set to carry VAT, or the master price outside the Compras role and outside
                    // supplier returns. The cost column (class 0) never has VAT taken out.
                    const bool conIva = (ClasePr == 2 && mClase2ConIVA) ||
                                        (!EsProgramaDelRol("Compras") && mMaestroArticuloConIVA &&
                                         !gDevolucionProveedor);
                    if (conIva && !exento) {
                        if (ClasePr > 0) {
                            o.PrecioConIVA = precio;
                            precio = ImporteSinAlicIva(precio, tasa);
                            o.TieneIVA = true;
                        }
                    } else {
                        o.TieneIVA = false;
                        o.PrecioConIVA = Currency();
                    }
                }
                return;
            }
            // A blank list with no row stops the lookup with price 0; terminar also skips the
            // surcharge.
            if (listaEnBlanco) {
                ui::MsgBox("El Artículo informado no existe!!!", ui::vbOKOnly | ui::vbCritical, kErrorCarga);
                terminar = true;
                return;
            }
            // When purchases may only use list prices, a supplier lookup missing from the list
            // gives 0. The later steps then do nothing, because the discount step skips a zero
            // price.
            if (o.esproveedores && mCompraSoloLoDeLista) {
                precio = Currency();
                if (!o.SinMensajeError)
                    ui::MsgBox("El Artículo informado no existe en la lista de precios especificada",
                               ui::vbOKOnly | ui::vbQuestion, kAviso);
                return;
            }
            // Otherwise the price falls back to the article master.
            gDB().AbrirRecordset("SELECT * FROM V_MA_ARTICULOS  with(nolock)  WHERE IDARTICULO = " +
                                     comillas(util.FormateaCodigo(vbrt::trim(CodArticulo), 25)),
                                 rsArticulo, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
            if (!tieneFila(rsArticulo)) {
                ui::MsgBox("El Artículo informado no existe!!!", ui::vbOKOnly | ui::vbCritical, kErrorCarga);
                precio = Currency();
                return;
            }
            // Set before the SinMensajeError check, but the zero price returned there keeps the
            // discount step from reading it.
            fuente = rsArticulo.get();
            if (o.SinMensajeError) {
                precio = Currency();
                return;
            }
            Zentrax2::gCartel().Cierra();
            ui::MsgBox(
                "El Artículo informado no existe en la lista de precios especificada, se tomaran los precios de "
                "la lista base",
                ui::vbOKOnly | ui::vbQuestion, kAviso);
            // The master price is rounded to the configured decimals by a round trip through
            // FmtMoneda's text.
            precio = util.TextoAMoneda(ModGlobal::FmtMoneda(valor(*rsArticulo, columna), -1));
            std::string monedaArt = valor(*rsArticulo, "Moneda");
            // Here the article's own currency must also be above 1 before it is converted.
            if (ModGlobal::gUsaMultilesMonedas && vbrt::val(monedaArt) > 1 && vbrt::val(o.MonedaCpte) <= 1) {
                std::string f = o.FechaCPte;
                precio = precio * ast::ObtieneCotizacion(monedaArt, f);
            }
        },
        // Supplier discounts and surcharges, in cascade.
        [&] {
            // Only supplier lookups with a non-zero price get discounts and surcharges.
            if (terminar || !o.esproveedores || precio == Currency()) return;
            // The list price is recorded before any discount, so it is set even in gross mode.
            o.Precio_Lista = precio;
            // Gross mode also sets terminar, so the caller's surcharge is skipped too.
            if (mCompraImporteListaBruto) {
                terminar = true;
                return;
            }
            ui::MSFlexGrid* g = o.MsFlexGrid;
            // The three discounts come from columns 47, 48 and 49 of the grid's current row; each
            // works on the price the previous one left, and without a grid each counts as 0.
            for (int c : {47, 48, 49}) {
                const double p = g ? util.TextoAMoneda(g->TextMatrix(g->Row(), c)).toDouble() : 0;
                precio = precio - ImportePorcentajeDto(precio, p);
            }
            if (!fuente) return;
            ado::Recordset& f = *fuente;
            bool periodo;
            const auto desde = fecha(f, "FhDtoDesde");
            const auto hasta = fecha(f, "FhDtoHasta");
            // With both dates the period holds when it is well ordered and contains the server
            // time. Otherwise it holds only when both fields are blank, so a single date or text
            // that does not read as a date turns the period discounts off.
            if (desde && hasta) {
                // "Now" is the server's date and time, read once.
                const vbrt::DateTime ahora = ModGlobal::FechaServidor();
                periodo = *hasta >= *desde && *desde <= ahora && *hasta >= ahora;
            } else {
                periodo = vbrt::trim(valor(f, "FhDtoDesde")).empty() && vbrt::trim(valor(f, "FhDtoHasta")).empty();
            }
            if (periodo)
                for (const char* c : {"Dto4", "Dto5", "Dto6"}) precio = precio - ImportePorcentajeDto(precio, doble(f, c));
            // Dto7 to Dto9 apply unless NoCalculaDescuentos is set.
            if (!NoCalculaDescuentos)
                for (const char* c : {"Dto7", "Dto8", "Dto9"}) precio = precio - ImportePorcentajeDto(precio, doble(f, c));
            // Surcharges multiply in turn: 100 with Rec1 5 and Rec2 10 gives 105, then 115.5.
            for (const char* c : {"Rec1", "Rec2", "Rec3"})
                precio = Currency::fromDouble(precio.toDouble() * (doble(f, c) / 100 + 1));
            // The nine percentages are copied into columns 50 to 58 of the current row, in the
            // order listed.
            if (g) {
                int col = 50;
                for (const char* c : {"Dto4", "Dto5", "Dto6", "Dto7", "Dto8", "Dto9", "Rec1", "Rec2", "Rec3"})
                    g->setTextMatrix(g->Row(), col++, vbrt::cstr(doble(f, c)));
            }
        },
        // The caller's surcharge.
        [&] {
            // The caller's surcharge is applied to the net price and to the VAT-inclusive price
            // alike.
            if (terminar || o.MPorcRecargo <= 0) return;
            precio = precio + ImportePorcentajeDto(precio, o.MPorcRecargo);
            o.PrecioConIVA = o.PrecioConIVA + ImportePorcentajeDto(o.PrecioConIVA, o.MPorcRecargo);
        },
    });
    return precio;
}

// The rate, its id and the date are optional in-out values; a null pointer makes the function use
// a local instead. A rate of -1 means none was given, and any other rate from the caller is used
// as it stands.
Currency clsTotales::ImporteMoneda(Currency Importe, bool& lHayError, const std::string& Moneda,
                                   Currency* Cotizacion, int32_t* IdCotizacion, std::string* Fecha) {
    Currency cotizacionPropia = Currency::fromWhole(-1);
    int32_t idPropio = 0;
    std::string fechaPropia;
    Currency& cotizacion = Cotizacion ? *Cotizacion : cotizacionPropia;
    int32_t& idCotizacion = IdCotizacion ? *IdCotizacion : idPropio;
    std::string& fechaTexto = Fecha ? *Fecha : fechaPropia;

    // A blank date becomes the server date and is written back through Fecha.
    if (vbrt::trim(fechaTexto).empty()) fechaTexto = vbrt::cstr(ModGlobal::FechaServidor());
    // Currency "1" always gets rate 1, whatever rate the caller passed.
    if (vbrt::trim(Moneda) == "1") cotizacion = Currency::fromWhole(1);
    if (vbrt::trim(Moneda) != "1" && cotizacion == Currency::fromWhole(-1)) {
        ado::RecordsetPtr rs;
        // The rate row is found by FECHA_HORA equal to the date text.
        gDB().AbrirRecordset("SELECT * FROM TA_COTIZACION  with(nolock)  WHERE FECHA_HORA = " +
                                 comillas(fechaTexto) + " ",
                             rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
        // Without a row the id becomes 0, the operator is told the currency's description and
        // date, and the amount returned is 0. lHayError is only ever set to true, never cleared,
        // so the caller must reset it.
        if (!tieneFila(rs)) {
            gDB().CierraRecordset(rs);
            idCotizacion = 0;
            const std::string nombre =
                vbrt::cstr(gDB().DatosTabla("TA_MONEDAS", Moneda, "DESCRIPCION", "CODIGO"));
            ui::MsgBox("No se ha informado la cotización de " + nombre + ", para el dia " + fechaTexto +
                           " por favor carguelo y vuelvalo a intentar!!!",
                       ui::vbOKOnly | ui::vbCritical, "Aviso al operador!!!");
            lHayError = true;
            return Currency();
        }
        // Currency "2" reads column MONEDA2; a stored rate of 0 counts as 1.
        cotizacion = moneda(*rs, "MONEDA" + Moneda);
        if (cotizacion == Currency()) cotizacion = Currency::fromWhole(1);
        idCotizacion = Zentrax2::gUtil().TextoAEntero(valor(*rs, "ID"));
        gDB().CierraRecordset(rs);
        return Importe * cotizacion;
    }
    return Importe * cotizacion;
}
