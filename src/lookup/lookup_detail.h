#pragma once
// Helpers the lookup object and its forms share: configuration keys read on
// the business connection, the error report of their handlers, and the SQL
// text of a value typed by the operator.
#include <string>

#include "platform/runtime/errors.h"

namespace lookup_detail {

// A configuration key as the configuration reader gives it: "" when the
// business connection is closed or the read fails, a single blank when no row
// holds the key. Keys compare without regard to case.
std::string claveConfiguracion(const std::string& clave);

// The handlers' error report (the suite's error box with abort, retry and
// ignore): retry runs the failed step again, ignore goes on, any other answer leaves.
vbrt::ErrorPolicy reporta(const std::string& rutina);

// Runs a step, passing over any error it raises.
template <class F>
void intenta(F&& paso) {
    try {
        paso();
    } catch (const vbrt::Error&) {
    }
}

// Text typed by the operator made safe inside a LIKE pattern between single
// quotes: quotes doubled, and [ % _ taken literally ([[] [%] [_]).
std::string textoLike(const std::string& texto);

// True when `texto` holds `buscado` without regard to case.
bool contiene(const std::string& texto, const std::string& buscado);

}  // namespace lookup_detail
