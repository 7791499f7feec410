// The steps and fragments the page writers share (see escritor_pagina.h).
#include "viewers/escritor_pagina.h"

#include "data/DB_Dll.h"
#include "platform/runtime/text.h"
#include "viewers/html_texto.h"

namespace viewers {

std::string TextoCampo(ado::Recordset& r, const char* nombre) { return TextoValor(r.Fields(nombre).Value()); }

std::string Recortado(const vbrt::Variant& v) { return HtmlTexto(vbrt::trim(TextoValor(v))); }

std::string CeldaDerecha(const vbrt::Variant& v) { return std::string(kDerecha) + Html(v) + "</TD>"; }

vbrt::Variant EscritorPagina::campo(std::string_view nombre) const { return cab->Fields(nombre).Value(); }

std::string EscritorPagina::h(std::string_view nombre) const { return Html(campo(nombre)); }

std::string EscritorPagina::complemento() const { return TextoValor(campo("IDCOMPLEMENTO")); }

ado::RecordsetPtr EscritorPagina::consulta(const std::string& sql) {
    ado::RecordsetPtr rs;
    if (!m.paso([&] {
            rs.reset();
            gDB().AbrirRecordset(sql, rs);
            (void)rs->Eof();  // a failed query raises here, inside the step
        }))
        return nullptr;
    return rs;
}

bool EscritorPagina::leeCabecera(const std::string& sql) {
    auto rs = consulta(sql);
    bool hay = false;
    m.paso([&] { hay = rs && !rs->Eof(); });
    if (hay) cab = rs;
    return hay && !m.abandonado();
}

void EscritorPagina::lineaSi(const std::function<std::string()>& arma) {
    std::string l;
    if (m.paso([&] { l = arma(); })) m.linea(l);
}

}  // namespace viewers
