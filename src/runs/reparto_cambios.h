#pragma once
// The pieces every change of a saved run shares: sending a guarded batch and
// reading what became of it, and the statements that take back what a run's
// save issued for one voucher.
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
struct Resultado {
    enum Estado { Grabado, SinCambio, Rechazado } estado = Rechazado;
    long Paso = -1;
    bool ok() const { return estado == Grabado; }
};
Resultado Envia(const Pasos& pasos);

// The text quoted as the statements carry it.
std::string Q(const std::string& Valor);

// The guard that the run is still open (neither annulled nor finished). It
// rewrites the run row's own value, so it also holds the row against an
// annulment that runs at the same time.
ModGlobal::PasoGuardado ViajeAbierto(const std::string& IdViaje);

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

}  // namespace reparto
