#pragma once
// The voucher page's writer, shared by the files that write its sections:
// pagina_comprobante_cabecera.cpp (title, customer block, totals, banner)
// and pagina_comprobante_detalle.cpp (line tables, linked documents, history,
// page end).
#include <string>
#include <string_view>

#include "viewers/escritor_pagina.h"
#include "viewers/pagina_comprobante.h"

namespace viewers {

class EscritorComprobante : public EscritorPagina {
public:
    EscritorComprobante(MarcoPagina& marco, const Comprobante& c, const clsConsCptesVtas& kit)
        : EscritorPagina(marco), c(c), kit(kit) {}
    void escribe();

private:
    // header half
    void prologoYEmpresa();
    void titulo();
    std::string sqlCabecera() const;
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

    const Comprobante& c;
    const clsConsCptesVtas& kit;
};

}  // namespace viewers
