#pragma once
// Lib_ClsCons3: the lookup object. The program keeps one shared instance,
// gConsulta(), made on first use. Start-up hands it the business connection
// text and the path of the lookup masks file; the lookup forms read them.
//
// A caller sets the request members (CampoDevuelto, and where wanted Checks,
// UsaCantidades and names in CmpsDevueltos), calls ConsultaSearch with a
// statement or a bare table name, and reads ValorDevuelto / Valores after the
// modal lookup form has closed. An empty ValorDevuelto means nothing was
// chosen. "No collection" (a cancelled lookup) is an empty vector here.
//
// Making the object reads its configuration keys on the business connection,
// so that connection must be open before the object is first used.
#include <string>
#include <vector>

#include "platform/runtime/variant.h"

class Lib_FrmCons3;
class Lib_FrmCons3Tree;

class Lib_ClsCons3 {
public:
    Lib_ClsCons3();
    ~Lib_ClsCons3();
    Lib_ClsCons3(const Lib_ClsCons3&) = delete;
    Lib_ClsCons3& operator=(const Lib_ClsCons3&) = delete;

    // ---- public variables
    // The connection text the lookup forms open (the business connection's).
    std::string gConnString;
    // A bare table name given to a lookup is resolved through the masks file.
    bool gUsarMascarasConsultas = false;
    // Full path of the lookup masks file (found without regard to case).
    std::string gRutaMascaraConsultas;

    // Fields returned by the last lookup, and the values a lookup is filtered on.
    std::vector<std::string> CmpsDevueltos;
    std::vector<vbrt::Variant> Valores;

    // Configuration read when the object is made.
    std::string MuestraStock;   // "MostrarStockenConsultas"
    vbrt::Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;  // "Stk_Nivel1".."Stk_Nivel4"; "" -> 0
    bool UsaConsultaLike = false;  // "UsaConsultaLike" = "SI"

    // ---- request and result of one lookup
    // Quantities of the last list lookup (the list form adds none itself).
    std::vector<vbrt::Variant> Cantidades;
    // Multiple choice (ticks) in the next lookup; false again after it.
    bool Checks = false;
    // The value chosen in the last lookup; "" when nothing was chosen.
    vbrt::Variant ValorDevuelto;
    // The list form offers the quantity keys.
    bool UsaCantidades = false;
    // The column whose value of the chosen row comes back; "" again after the lookup.
    std::string CampoDevuelto;

    // ---- operations
    // Tick any number of options ("1..." ticked); the ticked texts come back in Valores.
    std::string CheckOpciones(const std::string& Titulo, const std::vector<std::string>& CmpsDevueltos,
                              const std::vector<std::string>& Opc);
    // Pick one option; its text, or "" when nothing was chosen.
    std::string MenuOpciones(const std::string& Titulo, const std::vector<std::string>& Opc);
    // The modal lookup. SQL is a statement (it holds "SELECT") or a bare table
    // name; CampoBusqueda and Where come back as the statement building left them;
    // the CmpsDevueltos collection passed is emptied.
    void ConsultaSearch(const std::string& SQL, std::vector<std::string>& CmpsDevueltos, const std::string& Clave,
                        std::string& CampoBusqueda, std::string& Where, const std::string& SentenciaOpcional = "",
                        bool TreeView = false, const std::string& ValoresDefault = "");
    // The same with the in-out arguments given as values (nothing comes back in them).
    void ConsultaSearch(const std::string& SQL, std::vector<std::string>& CmpsDevueltos,
                        const std::string& Clave = "", const std::string& CampoBusqueda = "",
                        const std::string& Where = "", const std::string& SentenciaOpcional = "",
                        bool TreeView = false, const std::string& ValoresDefault = "");
    // Without a collection of returned columns.
    void ConsultaSearch(const std::string& SQL);
    // Pick one line of a text file; "" when nothing was chosen or the file is missing.
    std::string ConsultaDesdeArchivo(const std::string& Titulo, const std::string& QueArchivo,
                                     const std::string& Separador = "");

private:
    // The statement a lookup of SQL shows: the bare-name resolution, the article
    // view rewrite. Cancelada when the lookup must end (the mask message was shown).
    std::string armaSentencia(const std::string& SQL, std::string& CampoBusqueda, std::string& Where,
                              const std::string& SentenciaOpcional, bool& Cancelada);
    void buscar(const std::string& SQL, std::vector<std::string>* CmpsDevueltos, const std::string& Clave,
                std::string& CampoBusqueda, std::string& Where, const std::string& SentenciaOpcional, bool TreeView,
                const std::string& ValoresDefault);
    bool sentenciaDeMascara(const std::string& S, int n, std::string& CampoBusqueda, const std::string& Where,
                            std::string& sentencia, bool& cancelada);
    std::string sentenciaDeCampos(const std::string& N, int n, std::string& CampoBusqueda, const std::string& Where,
                                  const std::string& SentenciaOpcional);
    void muestraLista(const std::string& sentencia, std::vector<std::string>* CmpsDevueltos, const std::string& Clave,
                      const std::string& CampoBusqueda, const std::string& ValoresDefault);
    void muestraArbol(const std::string& sentencia);
};

// The shared lookup object, made on first use.
Lib_ClsCons3& gConsulta();
// Releases the shared object; the next use makes a fresh one.
void LiberaGConsulta();
