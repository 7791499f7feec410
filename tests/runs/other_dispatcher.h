#pragma once
// Another dispatcher at another workstation: a second process of this test
// program, on the database of the data folder now in use, shows the saved run
// with the given number on the run form and does one thing to it as the
// operator does it, then closes. The caller waits for him to finish.
//   "BORRAR"     annuls the run (answers Yes to the question);
//   "FINALIZAR"  finishes it (order-note variant: Yes, then OK to the notice);
//   "PENDIENTE"  selects the voucher `comprobante` in the run's list and moves
//                it back to pending.
#include <string>
#include <vector>

namespace runformtest {

struct LoQueVio {
    bool termino = false;                // he ran to the end and closed
    std::vector<std::string> mensajes;   // the boxes he was shown, in order
};

// `numero`: the run's eight digits, as typed in the header.
LoQueVio otroDespachante(const std::string& accion, const std::string& numero, const std::string& comprobante = {});

}  // namespace runformtest
