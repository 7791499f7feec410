#pragma once
// The library's shared objects, each made on first use and kept until
// LiberaCompartidos releases them (the program does so at its end); a use
// after that makes a fresh one.
namespace Zentrax2 {

class ClsUtilidades;
class ClsSistema;
class ClsArchivoIni;
class ClsCartel;
class ClsFormularios;

ClsUtilidades& gUtil();
ClsSistema& gSistema();
ClsArchivoIni& gIni();
ClsCartel& gCartel();
ClsFormularios& gControles();

void LiberaCompartidos();

}  // namespace Zentrax2
