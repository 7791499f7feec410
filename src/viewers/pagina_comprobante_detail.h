#pragma once
// The voucher page's writer, shared by the files that write its sections:
// pagina_comprobante_cabecera.cpp (title, customer block, totals, banner)
// and pagina_comprobante_detalle.cpp (line tables, linked documents, history,
// page end).
#include <string>
#include <string_view>

#include "platform/db/recordset.h"
#include "viewers/pagina_comprobante.h"

namespace viewers {

class EscritorComprobante {
public:
    EscritorComprobante(MarcoPagina& marco, const Comprobante& c, const clsConsCptesVtas& kit)
        : m(marco), c(c), kit(kit) {}
    void escribe();

private:
    // header half
    void prologoYEmpresa();
    void titulo();
    bool leeCabecera();
    void bloqueCliente();
    void totales();
    void unidadNegocio();
    // detail half
    void insumos();
    void tareas();
    void observaciones();
    void aplicados();
    void aplicantes();
    void ordenDeTrabajo();
    void informesRecepcion();
    void historial();
    void finDePagina();

    // The header row's value of a column, as text / escaped text.
    vbrt::Variant campo(std::string_view nombre) const;
    std::string h(std::string_view nombre) const;
    // Runs a query as one step; null when it failed and the step was passed over.
    ado::RecordsetPtr consulta(const std::string& sql);
    // Writes the rows of a line table: caption line, one line per row, "</TABLE>".
    template <class Fila>
    void tabla(const ado::RecordsetPtr& rs, const std::string& encabezado, Fila fila);
    std::string complemento() const;

    MarcoPagina& m;
    const Comprobante& c;
    const clsConsCptesVtas& kit;
    ado::RecordsetPtr cab;  // the header row, when found
};

// Fragments the sections share.
inline constexpr std::string_view kAperturaSeccion = "<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>";
inline constexpr std::string_view kAperturaTabla =
    "<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>";
inline constexpr std::string_view kCeldaDerecha = "<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>";

}  // namespace viewers
