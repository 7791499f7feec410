#pragma once
// A business's database at full size for the benchmarks: the demo day (schema
// and demo rows) plus N pending vouchers copied from the demo's own pending
// vouchers, each with about 10 article lines and a reservation per line, over
// 60 zones, their customers (with delivery data), vehicles and drivers.
//
// Deterministic: the same N gives the same rows. The demo's rows are the
// templates, so every copied row is stored exactly as the program stores it;
// only keys, customer, name and zone change. Written with SQLite's C API,
// prepared inserts in one transaction, so 200,000 vouchers take seconds.
#include <string>

namespace benchsupport {

// The pending vouchers of a full-size fixture, or of a brief run with the tests.
int ComprobantesPorDefecto();

struct BaseGrande {
    int Comprobantes = 0;     // pending vouchers added (the demo's own stay too)
    int Zonas = 0;            // zones the added vouchers fall into ("ZONA 01" ...)
    int Clientes = 0;         // customers added, each with its delivery data
    std::string Vehiculo;     // a plate of the added vehicles
    std::string Chofer;       // a driver code of the added drivers, as stored ("0101")
    std::string PrimeraZona;  // "ZONA 01"
    double Segundos = 0;      // time the rows took to write
};

// Builds the embedded database `nombre` (replacing it) with the demo day and
// `comprobantes` pending vouchers more. The statistics database is built too.
BaseGrande ArmaBaseGrande(const std::string& nombre, int comprobantes = ComprobantesPorDefecto());

// The rows of a stock history: 1,000,000 inputs rows ("PE"), or 20,000 when
// the benchmarks run briefly with the tests.
int HistoriaPorDefecto();

// Adds to the embedded database `nombre` a business's years of stock
// reservations: `filas` inputs rows ("PE"), ten per voucher of other
// vouchers than the database's own (point of sale 0800, types RM and FC),
// copied from a stock row of the demo. Gives the time the rows took to write.
double AgregaHistoriaStock(const std::string& nombre, int filas = HistoriaPorDefecto());

}  // namespace benchsupport
