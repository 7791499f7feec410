// The loader's task pass (grid 1) and other-concepts pass (grid 3). Amounts
// are shown with the configured decimals; with conversion they are first
// multiplied by the voucher's exchange rate.
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_format.h"
#include "vouchergrids/loader_detail.h"

namespace carga {

namespace {

// The amount text of a field, converted when asked, with the configured decimals.
std::string importe(const Carga& c, const Fila& rs, const char* campo) {
    const std::string t = c.op.ConvertirMoneda ? textoNumero(convertido(c, rs, campo)) : recortado(rs, campo);
    return ModGlobal::FmtMoneda(t, -1);
}

// The number a text begins with (blanks skipped), 0 when it begins with none.
std::string comoNumero(const Fila& rs, const char* campo) {
    return vbrt::cstr(vbrt::val(texto(rs, campo)));
}

void lineaTarea(Carga& c) {
    auto& g = c.tareas;
    const auto& rs = c.rsTareas;
    paso(c, [&] {
        const int32_t r = ultima(g);
        g.setTextMatrix(r, 0, recortado(rs, "IdTarea"));
        g.setTextMatrix(r, 11, recortado(rs, "IdTarea"));
        g.setTextMatrix(r, 1, recortado(rs, "Descripcion"));
    });
    paso(c, [&] {
        int32_t horas = 0, resto = 0;
        g.setTextMatrix(ultima(g), 2, ModGlobal::FormateaHoras(numero(rs, "Horas"), horas, resto));
    });
    paso(c, [&] {
        const int32_t r = ultima(g);
        g.setTextMatrix(r, 3, importe(c, rs, "ValorHora"));
        g.setTextMatrix(r, 6, importe(c, rs, "valorHora_S_Iva"));
        g.setTextMatrix(r, 4, importe(c, rs, "Total"));
    });
    if (c.op.Compras) return;
    paso(c, [&] {
        const int32_t r = ultima(g);
        g.setTextMatrix(r, 7, recortado(rs, "descripcionadicional"));
        g.setTextMatrix(r, 8, recortado(rs, "FechaEstInicio"));
        g.setTextMatrix(r, 9, recortado(rs, "FechaEstFin"));
        g.setTextMatrix(r, 10, recortado(rs, "IdTecnico"));
        g.setTextMatrix(r, 12, recortado(rs, "FechaREALInicio"));
        g.setTextMatrix(r, 13, recortado(rs, "FechaREALFin"));
        g.setTextMatrix(r, 15, comoNumero(rs, "Prioridad"));
        g.setTextMatrix(r, 16, comoNumero(rs, "Usuario"));
        g.setTextMatrix(r, 17, texto(rs, "FHPRESENTACION"));
        g.setTextMatrix(r, 18, texto(rs, "FHEMISION"));
        g.setTextMatrix(r, 19, texto(rs, "NROEXP"));
        g.setTextMatrix(r, 20, texto(rs, "FhEntrega"));
    });
}

void lineaOtroConcepto(Carga& c) {
    auto& g = c.otros;
    const auto& rs = c.rsObs;
    paso(c, [&] { g.setTextMatrix(ultima(g), 0, recortado(rs, "Observacion")); });
    paso(c, [&] {
        const int32_t r = ultima(g);
        g.setTextMatrix(r, 2, importe(c, rs, "Importe"));
        g.setTextMatrix(r, 1, importe(c, rs, "Importe_S_IVA"));
    });
}

}  // namespace

void pasadaTareas(Carga& c) {
    pasada(c.tareas, c.rsTareas, [&] { lineaTarea(c); });
}

void pasadaOtrosConceptos(Carga& c) {
    pasada(c.otros, c.rsObs, [&] { lineaOtroConcepto(c); });
}

}  // namespace carga
