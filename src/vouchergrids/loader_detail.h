#pragma once
// The working state of one load of a stored voucher into the detail grids,
// shared by the loader's files: the frame (queries, passes, error report),
// the task and other-concept passes, and the article pass with its cells.
//
// Every cell a pass writes goes to the grid's last row, taken at the moment
// of the write. Amounts read from an empty or Null field count as 0, and an
// empty exchange rate as 1 (the column's default), so one odd line never
// stops the load with a conversion error.
//
// The voucher's recordsets are held as `Fila`s: a line reads the same few
// dozen fields by name as every other line, so each name is looked up once
// per recordset (a name the recordset lacks raises at every read, as a lookup
// of its own would). Field names are the loader's own literals.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/variant.h"
#include "stock/pendientes.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace ui {
class MSFlexGrid;
}

namespace carga {

// The routine name the loader's error report shows.
inline constexpr const char* kRutina = "AsignarDatosPresupuesto";

// The operator chose to leave the load in the error report.
struct Abandono {};

// A recordset whose fields are looked up by name once.
class Fila {
public:
    Fila() = default;
    Fila(ado::RecordsetPtr rs) : rs_(std::move(rs)) {}  // NOLINT: held where a recordset was
    Fila& operator=(ado::RecordsetPtr rs) {
        rs_ = std::move(rs);
        campos_.clear();
        usados_ = 0;
        return *this;
    }
    operator const ado::RecordsetPtr&() const { return rs_; }  // NOLINT: passed where a recordset goes
    ado::Recordset* operator->() const { return rs_.get(); }
    explicit operator bool() const { return bool(rs_); }
    // For a routine that may close or replace the recordset.
    ado::RecordsetPtr& ptr() {
        campos_.clear();
        usados_ = 0;
        return rs_;
    }
    // The current row's value of the field (3265 when the recordset has no such field).
    const vbrt::Variant& valor(const char* campo) const;

private:
    ado::RecordsetPtr rs_;
    // The fields asked so far, by the literal's address, in an open table
    // whose size is a power of two (an empty slot has no name).
    mutable std::vector<std::pair<const char*, ado::Field*>> campos_;
    mutable std::size_t usados_ = 0;
    ado::Field* busca(const char* campo) const;
};

// What the article lookup gave for one code; the same code gives the same
// answer all through an operation (the masters it reads do not change under it).
struct ArticuloHallado {
    bool encontrado = false;
    int16_t resultadoUneg = 1;
    Fila fila;  // the master row when found, at its first row, never moved
    // The cells the master row gives an article row (column, text), once a
    // line has written them all without an error or a failed read: later
    // lines of the article take them as they are, while the general VAT rate
    // and the automatic lots they were made with still hold.
    std::optional<std::vector<std::pair<int32_t, std::string>>> celdas;
    double pivaCeldas = 0;
    bool loteAutomaticoCeldas = false;
};

// What an operation (a save, or one load alone) has read so far of the
// masters the article pass asks for, by the article code fitted and in
// capitals: a voucher's lines ask only for codes no earlier voucher of the
// operation asked for. Masters do not change under an operation.
struct LeidoEnLaOperacion {
    std::unordered_set<std::string> articulos;  // master rows asked for
    std::unordered_set<std::string> listas;     // sales price lists read
    std::unordered_map<std::string, bool> listasConIva;  // (article, sales list) -> CONIVA
    // The article lookup by the line's trimmed code, when no read failed in it.
    std::unordered_map<std::string, ArticuloHallado> hallados;
};

struct Carga {
    Carga(ClsCmnCptes& c, const std::string& tc, const std::string& suc, ui::MSFlexGrid& g1, ui::MSFlexGrid& g2,
          ui::MSFlexGrid& g3, ArgumentosCarga& o)
        : cls(c), TC(tc), SucNroLetra(suc), tareas(g1), articulos(g2), otros(g3), op(o) {}

    ClsCmnCptes& cls;
    const std::string& TC;
    const std::string& SucNroLetra;
    ui::MSFlexGrid& tareas;
    ui::MSFlexGrid& articulos;
    ui::MSFlexGrid& otros;
    ArgumentosCarga& op;

    // worked out before the passes
    bool stockPorRemito = false;   // "DescargaStockRemitos" is "SI"
    bool negar = false;            // article quantities go in with their sign turned
    bool entregaParcial = true;    // "EntregaParcialRemito"
    bool ladoCompras = false;      // the type's SISTEMA is "COMPRAS"
    int32_t limite = 0;            // article lines per sheet; 0: no limit
    double piva = 0;               // the general VAT rate, for articles without one
    std::string prefijo;           // "V_" or "C_"
    std::string condicion;         // the voucher's WHERE text
    std::string selectInsumos;     // the article select up to its order
    Fila cab, rsTareas, rsInsumos, rsObs;
    bool fallo = false;            // a step failed (also when the operator ignored it)

    // read once for the whole voucher, the first time a line needs them
    std::vector<std::string> codigos;  // the voucher's article codes, fitted, each once
    std::vector<std::string> claves;   // the same in capitals, as the operation's reads know them
    std::optional<pendientes::PorArticulo> pendientes;                  // still to deliver
    std::optional<std::unordered_map<std::string, double>> aplicadas;   // taken over by later vouchers
    bool listasLeidas = false;         // the lines' price lists were asked for
    // what the operation (a save, or this load alone) has read of the masters
    std::shared_ptr<LeidoEnLaOperacion> leido;
    // the same answers by the line's own texts, so that like lines skip fitting their codes again
    // the article lookups in which a read failed, by the trimmed code (kept for this load only)
    std::unordered_map<std::string, ArticuloHallado> hallados;
    std::unordered_map<std::string, double> pendientePorCodigo;
    std::unordered_map<std::string, bool> conIvaPorTexto;       // article and list texts

    // configuration keys every article line asks, kept once the operation's
    // reads hold them (a read that failed is asked again by the next line)
    std::optional<std::string> pideDeposito;   // "PideDepositoEnCptes"
    std::optional<std::string> condIva;        // "CONDIVA"

    // of the article line being written
    double entregado = 0;          // the part of the line's quantity not to load
    bool depositoPorLinea = false;
    ArticuloHallado* articulo = nullptr;  // the article's lookup when found
    std::optional<std::string> pideMedidas;  // its PIDEMEDIDAS, when found by the line's own code
    bool encontrado = false;
    int16_t resultadoUneg = 1;     // 2: the article belongs to another business unit
};

// Runs one step under the loader's error report: retry runs it again, ignore
// marks the load failed and goes on, any other answer throws Abandono.
void reporta(Carga& c, const vbrt::Error& e, bool& repetir);
template <class F>
void paso(Carga& c, F&& f) {
    for (;;) {
        try {
            f();
            return;
        } catch (const vbrt::Error& e) {
            bool repetir = false;
            reporta(c, e, repetir);
            if (!repetir) return;
        }
    }
}

// Opens a statement; one that does not open (its error was reported and
// answered in the data-access layer) marks the load failed.
ado::RecordsetPtr abre(Carga& c, const std::string& sql);

// ---- fields of the current row
vbrt::Variant valor(const ado::RecordsetPtr& rs, const char* campo);      // as stored
std::string texto(const ado::RecordsetPtr& rs, const char* campo);        // Null reads ""
const vbrt::Variant& valor(const Fila& rs, const char* campo);
std::string texto(const Fila& rs, const char* campo);
std::string recortado(const Fila& rs, const char* campo);    // trimmed
vbrt::Variant monto(const Fila& rs, const char* campo);      // Null or "" reads 0
double numero(const Fila& rs, const char* campo);            // Null or "" reads 0
std::string textoDe(const vbrt::Variant& v);                 // Null reads ""
std::string recortadoDe(const vbrt::Variant& v);             // Null reads "", trimmed
bool verdadero(const vbrt::Variant& v);  // a set bit or a non-zero number
// The header's exchange rate, 1 when empty.
vbrt::Variant cotizacion(const Carga& c);
// The amount of a field, times the exchange rate when the caller asks for conversion.
vbrt::Variant convertido(const Carga& c, const Fila& rs, const char* campo);
// A number's plain regional text.
std::string textoNumero(const vbrt::Variant& v);

// A configuration key an article line asks (ModGlobal::Cfg), kept in `guardada`.
std::string claveDeLinea(std::optional<std::string>& guardada, const char* clave);

// The grid's last row.
int32_t ultima(const ui::MSFlexGrid& g);

// The frame of the task and other-concept passes: nothing when the
// recordset has no row; the first line takes the grid's empty last row, each
// further line a new row; one empty row after the last line.
template <class F>
void pasada(ui::MSFlexGrid& g, const Fila& rs, F&& linea);

// ---- reads made once for the whole voucher (loader_lecturas.cpp)
// The master rows and unit equivalences of the voucher's articles, kept for
// the article pass; the rows stay at their first line.
void lecturasDelComprobante(Carga& c);
// What the voucher's own stock rows left to deliver of the line's article.
double pendienteDe(Carga& c, const std::string& idArticulo);
// What later vouchers took over of the line's article (0 when none did).
double aplicadaDe(Carga& c, const std::string& idArticulo);
// Whether the line's sales price list includes VAT.
bool listaConIva(Carga& c, const std::string& idArticulo, const std::string& idLista);
// The article lookup (ast::BuscaArticulo, read-only, no prompt) of a line's
// trimmed code fitted to 25, made once per code in an operation (in a load
// when a read failed in it); a lookup that raised is made again by the next
// line that asks.
ArticuloHallado& articuloDe(Carga& c, const std::string& codigo);

// ---- the passes
void pasadaTareas(Carga& c);
void pasadaArticulos(Carga& c);
void pasadaOtrosConceptos(Carga& c);

// ---- the article row, in the order its cells are written
void celdasArticulo(Carga& c);      // code, quantity, price and depot
void atributosArticulo(Carga& c);   // what the article master says
void importesArticulo(Carga& c);    // amounts and the list's VAT
void cierreArticulo(Carga& c);      // lots, serials, origin, totals, timber, equivalences
void pasoMaderera(Carga& c);        // timber measures and the merge of like lines

bool hayFila(const ado::RecordsetPtr& rs);
void agregaFila(ui::MSFlexGrid& g);

template <class F>
void pasada(ui::MSFlexGrid& g, const Fila& rs, F&& linea) {
    if (!hayFila(rs)) return;
    bool primera = true;
    while (!rs->Eof()) {
        if (primera)
            primera = false;
        else
            agregaFila(g);
        linea();
        rs->MoveNext();
    }
    agregaFila(g);
}

}  // namespace carga
