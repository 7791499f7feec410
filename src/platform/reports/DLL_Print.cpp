/*
 * Keeps a process-wide registry of report definitions, keyed by the trimmed upper-case name, along
 * with the shared report object. Inicializa, setDestino, OpcionExportacion and Formulas set the
 * state that Construye and ImprimeReporte read, so they must be called first. Construye checks the
 * selection against the definition's table and field, runs the definition's builder, then stamps
 * the extra fields. ImprimeReporte keeps the result and routes it by destino_.
 */
#include "platform/reports/DLL_Print.h"

#include <memory>

#include "platform/reports/reporte_salidas.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"

namespace {

std::unique_ptr<DLL_Print>& compartido() {
    static std::unique_ptr<DLL_Print> objeto;
    return objeto;
}

struct Definicion {
    std::string tabla, campo;
    DLL_Print::Constructor construir;
};

std::map<std::string, Definicion>& definiciones() {
    static std::map<std::string, Definicion> d;
    return d;
}

std::string clave(const std::string& s) { return vbrt::ucase(vbrt::trim(s)); }

}  // namespace

void DLL_Print::Registra(const std::string& nombre, const std::string& tabla, const std::string& campo,
                         Constructor construir) {
    // Registering the same name again replaces the earlier definition.
    definiciones()[clave(nombre)] = Definicion{tabla, campo, std::move(construir)};
}

bool DLL_Print::Existe(const std::string& nombre) { return definiciones().count(clave(nombre)) > 0; }

void DLL_Print::Inicializa(int16_t) {
    destino_ = DestinoPantalla();
    impresora_.clear();
    opciones_.clear();
    // Construye reads formulas_[0] as the subtitle, so there must always be five slots.
    formulas_.assign(5, std::string());
}

void DLL_Print::OpcionExportacion(const std::string& nombre, const std::string& valor) {
    opciones_[clave(nombre)] = valor;
}

std::string DLL_Print::Opcion(const std::string& nombre) const {
    const auto it = opciones_.find(clave(nombre));
    return it == opciones_.end() ? std::string() : it->second;
}

void DLL_Print::Formulas(const std::vector<std::string>& formulas, int cantidad) {
    formulas_.assign(5, std::string());
    // The input is 1-based. Given four elements and cantidad 5, elements 1 to 3 fill slots 0 to 2,
    // and slots 3 and 4 stay empty.
    for (int i = 1; i <= cantidad && i <= 5 && i < static_cast<int>(formulas.size()); ++i)
        formulas_[static_cast<size_t>(i - 1)] = formulas[static_cast<size_t>(i)];
}

reportes::Reporte DLL_Print::Construye(const std::string& nombre, const std::string& seleccion,
                                       const std::vector<std::string>& empresa, const std::vector<std::string>& orden) {
    const auto it = definiciones().find(clave(nombre));
    if (it == definiciones().end()) vbrt::raise(vbrt::err::FileNotFound, "No se encuentra el reporte " + nombre);
    reportes::Seleccion sel;
    // Table and field names compare through clave, so case and surrounding blanks do not matter.
    if (!reportes::LeeSeleccion(seleccion, sel) || clave(sel.tabla) != clave(it->second.tabla) ||
        clave(sel.campo) != clave(it->second.campo))
        vbrt::raise(vbrt::err::InvalidCall, "Formula de seleccion no admitida por el reporte " + nombre + ": " + seleccion);
    Peticion p;
    p.valor = sel.valor;
    p.formulas = formulas_;
    for (const auto& e : empresa) p.empresa.push_back(reportes::ValorFormula(e));
    for (const auto& o : orden)
        if (!vbrt::trim(o).empty()) p.orden.push_back(o);
    reportes::Reporte r = it->second.construir(p);
    // These are set after the builder runs and overwrite whatever it put in the same fields.
    r.empresa = p.empresa;
    r.subtitulo = reportes::ValorFormula(formulas_[0]);
    // The subtitle text marks the report void, in any case. A builder's own anulado is never
    // cleared here.
    if (vbrt::ucase(r.subtitulo).find("ANULADO") != std::string::npos) r.anulado = true;
    r.usuario = Usuario;
    return r;
}

void DLL_Print::ImprimeReporte(const std::string& nombre, const std::vector<std::string>& orden,
                               const std::string& seleccion, const std::string&, const std::string& nombreEmpresa,
                               const std::string& direccion, const std::string& localidad, const std::string& telefono,
                               const vbrt::Variant&, const std::string&, const std::string&, const std::string&) {
    // If Construye throws, the previous ultimo_ stays. A failure while sending leaves the new
    // report stored.
    ultimo_ = Construye(nombre, seleccion, {nombreEmpresa, direccion, localidad, telefono}, orden);
    ultimoNombre_ = nombre;
    // Any code other than file or printer falls through to the preview.
    if (destino_ == DestinoArchivo()) {
        const std::string archivo = Opcion("PrintFileName");
        if (vbrt::trim(archivo).empty()) vbrt::raise(vbrt::err::PathNotFound, "Falta el nombre del archivo a exportar");
        reportes::EscribePlanilla(ultimo_, archivo);
    } else if (destino_ == DestinoImpresora()) {
        if (impresora_ == kImpresoraPDF) {
            const std::string archivo = Opcion("PDFFileName");
            if (vbrt::trim(archivo).empty()) vbrt::raise(vbrt::err::PathNotFound, "Falta el nombre del archivo PDF");
            reportes::EscribePDF(ultimo_, archivo);
        } else {
            reportes::EnviaAImpresora(ultimo_, impresora_);
        }
    } else {
        reportes::MuestraVistaPrevia(ultimo_);
    }
}

DLL_Print& gReportes() {
    auto& p = compartido();
    if (!p) p = std::make_unique<DLL_Print>();
    return *p;
}

// The next gReportes() call makes a fresh object in its default state. References obtained earlier
// no longer refer to a live object.
void LiberaGReportes() { compartido().reset(); }
