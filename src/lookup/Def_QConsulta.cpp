// The rule table of the lookup definitions, tried in order; the first match decides.
#include "lookup/Def_QConsulta.h"

#include <initializer_list>

#include "lookup/Lib_ClsCons3.h"
#include "platform/runtime/text.h"

namespace Def_QConsulta {

namespace {

// Names match without regard to case, so a caller's "v_ta_bancos" takes the V_TA_Bancos rule.
bool es(const std::string& tabla, const char* nombre) { return vbrt::equalsText(tabla, nombre); }

bool esUno(const std::string& tabla, std::initializer_list<const char*> nombres) {
    for (const char* n : nombres)
        if (es(tabla, n)) return true;
    return false;
}

// Rule S: a key ending in S (either case) loses it.
std::string sinS(std::string clave) {
    // An empty key stays empty, and only one final letter is dropped: "IDBancos" becomes
    // "IDBanco".
    if (!clave.empty() && (clave.back() == 'S' || clave.back() == 's')) clave.pop_back();
    return clave;
}

// Rule K: "ID" + the name after the first occurrence of the prefix, then rule S.
std::string claveDerivada(const std::string& tabla, const char* prefijo) {
    // The search ignores case and counts from 1: for "V_TA_Bancos" the prefix sits at 1, so the
    // name resumes at 1 + 5 = 6, giving "IDBancos" and then "IDBanco"; the caller's letters are
    // kept, so "v_ta_bancos" gives "IDbanco".
    const long p = vbrt::inStr(tabla, prefijo, vbrt::Compare::Text);
    return sinS("ID" + vbrt::mid(tabla, p + vbrt::len(prefijo)));
}

// Upper-cases the leading n characters so the prefix rules below ignore case.
std::string inicio(const std::string& tabla, long n) { return vbrt::ucase(vbrt::left(tabla, n)); }

}  // namespace

void DefineConsulta(const std::string& Tabla, std::string& CampoDescripcion, std::string& CampoClave,
                    std::string& CampoExtra, bool Consultar, const std::string& Filtro) {
    // Every rule sets all three outputs together, so a rule with "" clears any CampoExtra the
    // caller seeded.
    auto pone = [&](std::string d, std::string c, std::string e) {
        CampoDescripcion = std::move(d);
        CampoClave = std::move(c);
        CampoExtra = std::move(e);
    };
    const std::string& t = Tabla;
    // The named tables are tried before the generic TA_ and MA_ prefix rules further down, so
    // TA_USUARIOS or MA_ARTICULOS get their own columns instead of the prefix defaults.
    if (es(t, "V_TA_RETENCIONES")) {
        pone("Descripcion", "IdRetencion", "");
    } else if (es(t, "V_TA_Cpte")) {
        // Here the key column is the table name itself, as the caller wrote it.
        pone("Descripcion", Tabla, "");
    } else if (esUno(t, {"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos",
                         "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros", "V_TA_MotivoStock",
                         "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
        // For "V_TA_Rubros" this gives "IDRubro"; for "V_TA_Deposito", which has no final S,
        // "IDDeposito". The two lines after replace the derived key for names where it does not
        // fit.
        std::string clave = claveDerivada(Tabla, "V_TA_");
        if (es(t, "V_TA_TipoArticulo")) clave = "IDTIPO";
        if (es(t, "V_TA_CPRA_VTA")) clave = "IDCOND_CPRA_VTA";
        pone(es(t, "V_TA_Tecnicos") ? "NOMBRE" : "DESCRIPCION", clave, "");
    } else if (esUno(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                         "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                         "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                         "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
        // The five-character prefix ("P_TA_" or "P_MA_") is skipped: "P_TA_Grupos" gives
        // "IDGrupos", then rule S makes "IDGrupo"; P_TA_Areas alone keeps "IDAreas".
        std::string clave = "ID" + vbrt::mid(Tabla, 6);
        if (!es(t, "P_TA_Areas")) clave = sinS(clave);
        pone(es(t, "P_MA_Empresas") ? "NombreEmpresa" : "Descripcion", clave, "");
    } else if (es(t, "P_SINDICATOS")) {
        pone("Descripcion", "IdSindicato", "");
    } else if (es(t, "P_TA_Funciones")) {
        pone("DESCRIPCION", "ID" + vbrt::mid(Tabla, 6), "");
    } else if (esUno(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"})) {
        // "TA_Rubros" gives "IDRubro" through the TA_ prefix; TA_TipoArticulo gets the fixed
        // "IDTIPO".
        pone("DESCRIPCION", es(t, "TA_TipoArticulo") ? std::string("IDTIPO") : claveDerivada(Tabla, "TA_"), "");
    } else if (es(t, "P_MA_Clientes")) {
        pone("RAZON_SOCIAL", "IDCLIENTE", "");
    } else if (es(t, "TA_Cpte")) {
        pone("DESCRIPCION", "CODIGO", "DESCRIPCION");
    } else if (es(t, "V_MA_ARTICULOS")) {
        pone("DESCRIPCION", claveDerivada(Tabla, "V_MA_"), "DESCRIPCION");
    } else if (es(t, "MA_ARTICULOS")) {
        pone("DESCRIPCION", claveDerivada(Tabla, "MA_"), "DESCRIPCION");
    } else if (es(t, "MA_MODELOS")) {
        pone("NOMBRE", "NOMBRE", "NOMBRE");
    } else if (es(t, "MA_CHOFERES")) {
        pone("APELLIDO", "CODIGO", "NOMBRES");
    } else if (es(t, "MA_DESTINATARIOS")) {
        pone("NOMBRE", "CODIGO", "NOMBRE");
    } else if (es(t, "MA_VEHICULOS")) {
        pone("PATENTE", "PATENTE", "MODELO");
    } else if (es(t, "MV_EJERCICIOS")) {
        pone("DESCRIPCION", "PERIODO", "DESCRIPCION");
    } else if (es(t, "V_MV_REPARTO")) {
        pone("IDCOMPLEMENTO", "IDREPARTO", "FECHA");
    } else if (es(t, "TA_USUARIOS")) {
        pone("NOMBRE", "NOMBRE", "");
    } else if (es(t, "V_MA_PRECIOSCAB")) {
        pone("NOMBRE", "IDLISTA", "");
    } else if (inicio(t, 3) == "TA_") {
        pone("DESCRIPCION", "CODIGO", "DESCRIPCION");
    } else if (inicio(t, 3) == "MA_") {
        // The first six characters pick the family: "MA_PROVEEDORES" or "ma_clientes" match here,
        // while a name such as "MA_RUBROS" takes the last branch.
        const std::string seis = inicio(t, 6);
        if (seis == "MA_PRO" || seis == "MA_VEN" || seis == "MA_TRA" || seis == "MA_CON" || seis == "MA_AGE")
            pone("Razon_Social", "Codigo", "Razon_Social");
        else if (seis == "MA_CLI")
            pone("Razon_Social", "Codigo", "Codigo_sucursal");
        else
            pone("Descripcion", "Codigo", "Descripcion");
    } else if (inicio(t, 6) == "[MA_CA") {
        pone("nombre", "Codigo", "nombre");
    } else if (inicio(t, 6) == "MV_PRO") {
        pone("ASUNTO", "ID", "ASUNTO");
    }
    if (!Consultar) return;
    Lib_ClsCons3& consulta = gConsulta();
    // The key column is given to the lookup as the field to return; the lookup clears
    // CampoDevuelto after showing its list, so it is set again on each call.
    consulta.CampoDevuelto = CampoClave;
    // Filtro follows after one space, so it must bring its own WHERE: "V_TA_Bancos" with "where
    // Activo = 1" runs "select DESCRIPCION,IDBanco from V_TA_Bancos where Activo = 1".
    consulta.ConsultaSearch("select " + CampoDescripcion + "," + CampoClave + " from " + Tabla + " " + Filtro);
    // An empty returned value (nothing chosen) becomes "", and CampoClave then holds the chosen
    // key value in place of the column name.
    const std::string elegido = consulta.ValorDevuelto.isEmpty() ? "" : vbrt::cstr(consulta.ValorDevuelto);
    CampoClave = elegido.empty() ? std::string() : elegido;
}

}  // namespace Def_QConsulta
