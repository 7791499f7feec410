#pragma once
// The pieces of the error report the library shows and logs: the box text, its
// title, the answer's word and the log line. Shared by every report of the
// program so that all of them read and log alike.
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"

namespace Zentrax2 {

// "Ha ocurrido el Siguiente Error (" + number + ") " + trimmed description.
std::string textoError(const vbrt::Error& error);
// "" without a routine, else " - " + routine.
std::string parteRutina(const std::optional<std::string>& rutina);
// The error's source + routine part + " Aviso al operador!!! ".
std::string tituloError(const vbrt::Error& error, const std::optional<std::string>& rutina);
// The answer as the log writes it: "Reintentar", "Ignorar", "Abortar",
// "Cancelar", "Sí", "No", or "" for any other.
std::string palabraRespuesta(int respuesta);
// "mm-dd-yyyy hh:mm:ss Rutina: <routine part trimmed> Mensaje <text trimmed> Respondió : <word>".
std::string lineaLogError(vbrt::DateTime cuando, const std::optional<std::string>& rutina,
                          const std::string& texto, int respuesta);
// Appends one line (CR LF, Western code page) to a log file, creating it
// readable and writable by its owner only (what the operator was told may be
// private); false when the file cannot be written (callers lose the line).
bool agregaLineaLog(const std::string& archivo, const std::string& linea);
// Creates the log file (owner only) when missing, writing nothing; false when it cannot.
bool creaLog(const std::string& archivo);

// Every report passes the operator's answer here, so that a procedure that
// runs others (the start-up) can tell that one of their reports was answered
// "Anular" (3) and stop too.
void anotaRespuesta(int respuesta);
// How many reports of this run were answered "Anular".
long respuestasAnular();
// While an action is set (an empty one clears it), an "Anular" answer runs it
// at once: the start-up ends the program so, whichever report was answered.
void alAnular(std::function<void()> accion);

}  // namespace Zentrax2
