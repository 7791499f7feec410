#pragma once
// The pieces every change of a saved run shares: sending a guarded batch and
// reading what became of it, the statements that take back what a run's save
// issued for one voucher, and those that keep the run's totals in step with
// its links.
//
// A guard is a statement that names the state the change expects (the link
// still there, the voucher still pending, the run still open); when it changes
// no row another dispatcher got there first, and nothing of the change is
// written. Values reach the statements quoted, embedded quotes doubled.
#include <string>
#include <vector>

#include "startup/ModGlobal_script.h"

namespace reparto {

using Pasos = std::vector<ModGlobal::PasoGuardado>;

inline ModGlobal::PasoGuardado Guarda(std::string Sentencia) { return {std::move(Sentencia), true}; }
inline ModGlobal::PasoGuardado Paso(std::string Sentencia) { return {std::move(Sentencia), false}; }

// What became of a batch: committed, a guard found nothing (Paso says which),
// or the database refused it (the runner has told the operator).
// A run date the database will take: a date for the program's own reading of
// dates, and one the database reads as a date too (within its years). The
// header refuses anything else before a statement is sent.
bool FechaValida(const std::string& texto);

struct Resultado {
    enum Estado { Grabado, SinCambio, Rechazado } estado = Rechazado;
    long Paso = -1;
    bool ok() const { return estado == Grabado; }
};
Resultado Envia(const Pasos& pasos);

// A change of several transactions (a save, a move of several vouchers, an
// annulment) from its start to its end, on the stack. Its transactions go to
// one database file: a copy restored over the file while the program works
// is found by the next statement (refused) or read (refused, and the data
// layer opens its connection again, on the restored file), and what the
// change committed before is not in that file, while what it sent after
// would land there alone. So once the file was found replaced since the
// change began, Envia sends nothing more of it (Rechazado, nothing written,
// nothing told) and the change stops and tells the operator it was not made.
class Operacion {
public:
    Operacion();
    ~Operacion();
    Operacion(const Operacion&) = delete;
    Operacion& operator=(const Operacion&) = delete;
    // The file was found replaced since the change began.
    bool reemplazado() const;

private:
    long visto_;
    Operacion* anterior_;
};

// The text quoted as the statements carry it.
std::string Q(const std::string& Valor);

// The guard that the run is still open (neither annulled nor finished). It
// rewrites the run row's own value, so it also holds the row against an
// annulment that runs at the same time. Every change that takes a voucher
// out of a run or puts one on it names the state of that run with it.
ModGlobal::PasoGuardado ViajeAbierto(const std::string& IdViaje);

// Tells the operator that the run is gone or no longer open (annulled or
// finished meanwhile), so that nothing of his change was written.
void AvisaViajeNoAbierto(const std::string& IdViaje);

// The guard that deletes the voucher's link to the run IdViaje (13 characters:
// point of sale, number, letter); IdComprobante is the voucher's 13 characters.
ModGlobal::PasoGuardado BorraVinculo(const std::string& IdViaje, const std::string& TC,
                                     const std::string& IdComprobante);

// Takes back what a run's save issued for the voucher (complement Complemento):
// its entry lines and inputs rows while its run-marked stock rows still show
// that a run issued it, then those rows; and gives it back the reservations
// the save released, rebuilt from its lines, when it is left with no stock
// movement and no reservation of its own. Rows the voucher had before it
// joined a run stay.
Pasos DevuelveEmision(const std::string& TC, const std::string& IdComprobante, const std::string& Complemento);

// The guard that takes a pending voucher onto a run, as every voucher goes on
// one: its state "on a run" (-2), the run's date (FechaViaje) as its delivery
// date and, when Entregado is not empty, that date and time as the moment it
// was handed over; only while it is still pending. A run without a date
// (FechaViaje empty) gives none.
ModGlobal::PasoGuardado PendienteAlViaje(const std::string& TC, const std::string& IdComprobante,
                                         const std::string& FechaViaje, const std::string& Entregado);

// Releases the voucher's reservations: the run issues its goods.
ModGlobal::PasoGuardado LiberaReservas(const std::string& TC, const std::string& IdComprobante);

// The run row's totals (Total_kilos, Total_bultos, Total_m3) are kept right in
// every transaction that links a voucher to the run or unlinks it, so they are
// the sums of the vouchers linked at every commit. A voucher's figures are
// those the form sums for a ticked voucher: its header's KG, BL and M3 while
// its account has delivery data (MA_CUENTASADIC), and no packages while
// UNIDADDEMEDIDA_BL is empty; each total keeps its column's decimals.
//
// SumaAlViaje adds the voucher's figures to the run IdViaje, guarded on the run
// still open (neither annulled nor finished): a voucher never joins a run that
// is not. QuitaDelViaje takes them off; it goes with the statement that
// deletes the link (the change's guard), whatever state the run is in.
ModGlobal::PasoGuardado SumaAlViaje(const std::string& IdViaje, const std::string& TC,
                                    const std::string& IdComprobante);
ModGlobal::PasoGuardado QuitaDelViaje(const std::string& IdViaje, const std::string& TC,
                                      const std::string& IdComprobante);

}  // namespace reparto
