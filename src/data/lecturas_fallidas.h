#pragma once
// Reads that failed, counted for the whole program: a query or lookup of the
// data layer whose error was reported and not retried (the operator answered
// anything else), so it came back closed or empty. A routine that must not
// build on such a read compares the count before and after its work.
#include <string>

namespace data {

long lecturasFallidas();
// Called by the data layer's reports when the answer was not a retry, with
// the failure's description when there is one.
void anotaLecturaFallida(const std::string& motivo = {});
// The description the last failed read was counted with ("" when none was
// given): a routine that cannot go on without a read names why it failed.
std::string motivoUltimaLecturaFallida();

}  // namespace data
