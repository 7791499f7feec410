#pragma once
// The working state of one stock posting of a voucher's article grid, shared
// by the files that build it: the frame with its checks and passes
// (ClsCmnCptes_posting.cpp), the stock rows of one line with their lots,
// serials and item quantities (posting_items.cpp), and the stock row itself
// with its statement (posting_row.cpp).
//
// Statements never use the shared statement array: every row collects its
// columns in an array of its own, so window events let run in the middle of a
// posting cannot mix two statements.
#include <cstdint>
#include <string>

#include "vouchergrids/ClsCmnCptes.h"

namespace ui {
class MSFlexGrid;
}

namespace stock::detalle {

// Leaves the posting at once: a stock row executed in immediate mode left an
// error on the connection (the failure flag is already set).
struct Salida {};

struct Posteo {
    Posteo(ClsCmnCptes& c, ui::MSFlexGrid& grilla, std::string tc, std::string sucNroLetra, std::string complemento,
           std::string& fecha, ArgumentosStock& args, double piva)
        : cls(c), g(grilla), TC(std::move(tc)), SucNroLetra(std::move(sucNroLetra)),
          IdComplemento(std::move(complemento)), Fecha(fecha), a(args), PIVA(piva) {}

    ClsCmnCptes& cls;
    ui::MSFlexGrid& g;
    std::string TC;
    std::string SucNroLetra;
    std::string IdComplemento;
    std::string& Fecha;
    ArgumentosStock& a;
    double PIVA = 0;

    int16_t signo = 0;            // of the pass being posted
    int16_t pasada = 0;
    int16_t pasadas = 0;
    float secuencia = 0;          // Secuencia of the last row written
    bool esOP = false;            // production order
    bool spnl = false;            // an "spnl" stock voucher already originates from it
    bool compras = false;         // the type belongs to the purchase side
    bool udEquiv = false;         // "ConfirmaUDEquiv"
    bool tcDeLinea = false;       // "ELDELGRID" origin type
    bool cpteDeLinea = false;     // "ELDELGRID" origin voucher
    bool motivoDeLinea = false;   // "ELDELGRID" motive
    bool enComodato = false;      // a posted line is on loan
    bool fallo = false;           // a step failed and was passed over
    std::string cuenta;           // working copy of the account
    std::string depositoPasada1;  // depot the last pass-1 row wrote
    std::string caja;             // the till, without quotes
    // Room a stock row's statement is written in, kept from row to row.
    std::string valores, sentencia;
};

// One stock row of a line: its lot and serial (fitted to 25, or empty), its
// item quantity and the number of items of the line.
struct Item {
    std::string lote;
    std::string serie;
    double cantidad = 0;
    int32_t n = 0;
    bool cantidadPorLote = false;  // an entry whose column 22 holds the lots' quantities
    bool cantidadDelItem = false;  // an exit of several items in a unit other than the base one
};

// Every stock row of grid line r for the pass being posted.
void lineaStock(Posteo& p, int32_t r);
// Writes one stock row: appends its statement to the batch, or executes it.
void filaStock(Posteo& p, int32_t r, Item& it);
// Appends the statement of one stock row to `destino` (and settles the grid
// cells it settles); a row left half-written by an error is the caller's to
// take back.
void sentenciaFila(Posteo& p, int32_t r, Item& it, std::string& destino);
// The supplier account of a row of the article, kept in the posting's working
// copy (the article's own when the voucher asks for it, "NULL" when it has none).
void cuentaFila(Posteo& p, const std::string& articulo);
// The production inputs of the posted lines.
void insumosProduccion(Posteo& p);

}  // namespace stock::detalle
