#pragma once
// The voucher page's writer, shared by the files that write its sections:
// pagina_comprobante_cabecera.cpp (section order, customer block, totals)
// and pagina_comprobante_detalle.cpp (line tables, linked documents). The
// blocks all pages have come from EscritorPagina (escritor_pagina.h).
#include <string>
#include <string_view>

#include "viewers/escritor_pagina.h"
#include "viewers/pagina_comprobante.h"

namespace viewers {

class EscritorComprobante : public EscritorPagina {
public:
    EscritorComprobante(MarcoPagina& marco, const Comprobante& c, const clsConsCptesVtas& kit)
        : EscritorPagina(marco, c), c(c), kit(kit) {}
    void escribe();

private:
    // header half
    std::string sqlCabecera() const;
    void bloqueCliente();
    void totales();
    // detail half
    void insumos();
    void tareas();
    void observaciones();
    void aplicados();
    void aplicantes();
    void ordenDeTrabajo();
    void informesRecepcion();
    void historial();

    const Comprobante& c;
    const clsConsCptesVtas& kit;
};

}  // namespace viewers
