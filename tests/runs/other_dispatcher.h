#pragma once
// Another dispatcher at another workstation: a second process of this test
// program, on the database of the data folder now in use, with the run form
// open, does one thing as the operator does it, then closes. Each box he is
// shown gets its first button, unless the action answers it otherwise; what
// the boxes said comes back to the test.
#include <sys/types.h>

#include <string>
#include <vector>

namespace runformtest {

// What he does:
//   "BORRAR"     shows the saved run `numero` and annuls it (Yes to the question);
//   "FINALIZAR"  shows it and finishes it (order-note variant: Yes, then OK to
//                the notice);
//   "PENDIENTE"  shows it, selects the voucher `comprobante` in its list and
//                moves it back to pending;
//   "GRABAR"     assembles a new run of zone `zona` under the number proposed
//                to him, leaves ticked only the rows `filas` (from 1; all when
//                empty), writes that number to archivoDelOtro("armado", quien),
//                with `esperaAdelante` waits for archivoDelOtro("adelante"),
//                and presses GRABAR (the print options, if offered, declined).
struct Encargo {
    std::string accion{};
    std::string numero{};  // the run's eight digits (or fewer), as typed in the header
    std::string comprobante{};
    std::string zona{};
    std::vector<int> filas{};
    bool esperaAdelante = false;
};

struct LoQueVio {
    bool termino = false;                // he ran to the end and closed
    int estado = -1;                     // his process's wait status
    std::vector<std::string> mensajes;   // the boxes he was shown, in order
};

// His file `que` ("armado", "dicho") in the data folder, or, without
// `quien`, the one all of them share ("adelante").
std::string archivoDelOtro(const std::string& que, const std::string& quien = {});

// One other dispatcher does `accion` on the saved run `numero`; returns once
// his program ended.
LoQueVio otroDespachante(const std::string& accion, const std::string& numero, const std::string& comprobante = {});

// Several other dispatchers, each in his program, at the same time. What
// goes out of scope with programs still running lets them go on (writes
// "adelante") and waits for them, also when a test stopped early.
class OtrosDespachantes {
public:
    OtrosDespachantes() = default;
    ~OtrosDespachantes();
    OtrosDespachantes(const OtrosDespachantes&) = delete;
    OtrosDespachantes& operator=(const OtrosDespachantes&) = delete;

    // `quien` ("B", "C"...) starts his program and goes at it; his process,
    // -1 when it could not be started.
    pid_t empieza(const std::string& quien, const Encargo& encargo);
    // Lets those waiting for "adelante" go on.
    static void adelante();
    // Waits for his program to end.
    LoQueVio termina(pid_t pid, const std::string& quien);
    // His whole part, to its end.
    LoQueVio hasta(const std::string& quien, const Encargo& encargo) { return termina(empieza(quien, encargo), quien); }

private:
    std::vector<pid_t> hijos_;  // the programs not yet waited for
};

}  // namespace runformtest
