#pragma once
// The dispatcher of the viewers' links: one handler body for the voucher
// detail viewer and the four linked-document viewers.
//
// A voucher link opens the viewer that serves its type (a new window, or the
// one accounting-entry window) and is cancelled; an entry link opens the
// accounting-entry window; in the receipt and entry viewers an article link
// starts the suite's article program. A link whose pieces fail the checks
// opens nothing and is cancelled. Any other address is let through.
//
// The new windows are independent top-level windows kept by the dispatcher;
// a closed one is let go at the next link.
#include <memory>
#include <string>
#include <vector>

#include "viewers/enlaces.h"

namespace viewers {

class VisorVinculado;

// The before-navigation handler of a viewer: the address as the browser gives
// it, the viewer's work folder ("" when it has none yet).
void DespachaEnlace(Visor origen, const std::string& URL, const std::string& carpeta, bool& Cancel);

// The windows opened by links and still open, oldest first (the
// accounting-entry window is not among them).
std::vector<VisorVinculado*> VentanasVinculadas();
// Closes and drops every one of them.
void LiberaVentanasVinculadas();

// The article program: the INI setting "ProgramaArticulos" of section
// [Suite], "articulos" when unset; "" when the setting is blank.
std::string ProgramaArticulos();
// Whether a program of that name (case aside, ".exe" optional) is in the program's folder.
bool ProgramaPresente(const std::string& nombre);

}  // namespace viewers
