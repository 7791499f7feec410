/*
 * Appends one fixed-length record per entry of kMascaras to the query-mask file at
 * gConsulta().gRutaMascaraConsultas. Each record holds a title, a table or view, a pipe-delimited
 * column list, an empty condition and a CR LF line end. Records go after whatever the file already
 * holds, one after another, and the file is closed when all are written.
 */
#include <string>

#include "lookup/Lib_ClsCons3.h"
#include "lookup/RegistroMascaraConsulta.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal_masks.h"

namespace ModGlobal {

namespace {
struct Mascara {
    const char* titulo;
    const char* tabla;
    const char* columnas;
};

constexpr Mascara kMascaras[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas  ", "|Descripcion|IdTarea| "},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};
}  // namespace

void CreaArchivoConsultas() {
    vbrt::RandomFile archivo(gConsulta().gRutaMascaraConsultas, RegistroMascaraConsulta::kLongitud);
    for (const Mascara& m : kMascaras) {
        // The next record number is one past the records already in the file: a file of 3 records
        // of kLongitud bytes gives 4, and since each put grows the file, the next entry gets 5.
        const long numero =
            static_cast<long>(archivo.lof() / static_cast<int64_t>(RegistroMascaraConsulta::kLongitud)) + 1;
        if (numero > 32767) vbrt::raise(6);  // the suite's record numbers stop there
        vbrt::FixedRecord r = RegistroMascaraConsulta::nuevo();
        r.setText("Titulo", vbrt::trim(m.titulo));
        r.setText("Tabla", m.tabla);
        r.setText("Columnas", vbrt::trim(m.columnas));
        r.setText("Condicion", "");
        r.setBytes("FinLinea", "\r\n");
        archivo.put(numero, r.bytes());
    }
    archivo.close();
}

}  // namespace ModGlobal
