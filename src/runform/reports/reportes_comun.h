#pragma once
// What the run reports share: reading rows, number formats, the run's header
// block and the lines of totals.
#include <map>
#include <string>
#include <vector>

#include "platform/reports/reporte.h"

namespace reportesreparto::comun {

using Fila = std::map<std::string, std::string>;  // column name (upper case) -> text

// The rows of a statement as texts (null as "").
std::vector<Fila> Filas(const std::string& sql);
// A value quoted for SQL text (embedded quotes doubled).
std::string Sql(const std::string& valor);
double Numero(const std::string& texto);

std::string Importe(double v);  // 2 decimals
std::string Kilos(double v);    // 2 decimals
std::string M3(double v);       // 3 decimals
std::string Fecha(const std::string& texto);  // dd/mm/yyyy, "" for none

// The run as "0001-00000012-X".
std::string NumeroVisible(const std::string& id);

// The run's stored row and its vehicle and driver; empty when the run does not exist.
struct Viaje {
    bool existe = false;
    bool anulado = false;
    Fila fila;
    double capKilos = 0, capM3 = 0;
};
Viaje LeeViaje(const std::string& id);
// The header block every run report shows.
std::vector<std::string> Cabecera(const Viaje& v, const std::string& id);

// Whether a voucher type counts negative (credit notes) or is a purchase-side
// one listed without weights and amounts.
bool Negativo(const std::string& tc);
bool DeCompra(const std::string& tc);

// The vouchers on the run (sales side and purchase side), with the voucher's
// columns, ordered by zone, customer name and voucher.
std::vector<Fila> ComprobantesDelViaje(const std::string& id);
// The article lines of the vouchers on the run.
std::vector<Fila> LineasDelViaje(const std::string& id);

reportes::Linea Detalle(std::vector<std::string> celdas);
reportes::Linea Grupo(std::string texto);
reportes::Linea Subtotal(std::vector<std::string> celdas);
reportes::Linea Total(std::vector<std::string> celdas);
reportes::Linea Nota(std::string texto);

}  // namespace reportesreparto::comun
