#include "lookup/Lib_ClsCons3.h"

#include <memory>

#include "data/DB_Dll.h"
#include "platform/runtime/text.h"

namespace {

// A configuration key as the configuration reader gives it: "" when the
// business connection is closed or the read fails, a single blank when no row
// holds the key. Keys compare without regard to case.
std::string claveConfiguracion(const std::string& clave) {
    DB_Dll& db = gDB();
    if (!db.gOpenFlag) return "";
    try {
        ado::RecordsetPtr rs;
        db.AbrirRecordset("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = " +
                              db.SQLValue(clave).textOrEmpty(),
                          rs);
        std::string valor = " ";
        if (rs && !rs->Eof()) valor = rs->Fields("Valor").Value().textOrEmpty();
        db.CierraRecordset(rs);
        return valor;
    } catch (const vbrt::Error&) {
        return "";
    }
}

vbrt::Variant nivel(const std::string& clave) {
    std::string v = claveConfiguracion(clave);
    if (v.empty()) return int32_t(0);
    return v;
}

std::unique_ptr<Lib_ClsCons3>& compartido() {
    static std::unique_ptr<Lib_ClsCons3> objeto;
    return objeto;
}

}  // namespace

Lib_ClsCons3::Lib_ClsCons3() {
    MuestraStock = claveConfiguracion("MostrarStockenConsultas");
    StkNivel1 = nivel("Stk_Nivel1");
    StkNivel2 = nivel("Stk_Nivel2");
    StkNivel3 = nivel("Stk_Nivel3");
    StkNivel4 = nivel("Stk_Nivel4");
    UsaConsultaLike = vbrt::equalsText(claveConfiguracion("UsaConsultaLike"), "SI");
}

Lib_ClsCons3& gConsulta() {
    auto& p = compartido();
    if (!p) p = std::make_unique<Lib_ClsCons3>();
    return *p;
}

void LiberaGConsulta() { compartido().reset(); }
