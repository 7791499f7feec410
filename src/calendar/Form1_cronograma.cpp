// The regeneration of one work order's maintenance calendar from its plan.
#include <map>
#include <string>

#include "calendar/Form1.h"
#include "calendar/cronograma_fechas.h"
#include "data/DB_Dll.h"
#include "platform/db/recordset.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "platform/ui/answerer.h"
#include "startup/ModGlobal_format.h"

namespace {

using vbrt::Variant;

// A text value between quotes, its quotes doubled.
std::string texto(const Variant& valor) { return vbrt::cstr(gDB().SQLValue(valor)); }
// A number with "." for decimals; NULL for a missing value.
std::string numero(const Variant& valor) {
    return valor.isNull() ? std::string("NULL") : vbrt::cstr(gDB().SQLValue(valor, "@"));
}

// A statement the database rejected: its first error is shown, the work goes on.
void revisaErrores() {
    auto& errores = gDB().gCnn->Errors();
    if (errores.Count() > 0) ui::MsgBox(errores[0].Description, ui::vbOKOnly);
}

void ejecuta(std::string sentencia) {
    gDB().EjecutaConsultaSQL(sentencia);
    revisaErrores();
}

// Plans have at most this many occurrences.
constexpr double kMaximoRepeticiones = 999;

}  // namespace

void Form1::GeneraCronograma(std::string& NroOT, bool Automatico) {
    try {
        regenera(NroOT, Automatico);
    } catch (const vbrt::Error& e) {
        gDB().TratamientoErrores(e, 18, std::string("GeneraCronograma"));
    }
}

void Form1::regenera(const std::string& NroOT, bool Automatico) {
    ado::RecordsetPtr principal;
    gDB().AbrirRecordset("select * from v_mv_cronograma where IdComprobante = " + texto(NroOT), principal);
    if (principal->Eof()) return;
    // Only the first row counts.
    if (!vbrt::truthy(principal->Fields("Principal").Value())) return;

    const Variant idPrincipal = principal->Fields("IdComprobante").Value();
    const Variant cuenta = principal->Fields("Cuenta").Value();
    const Variant frecuencia = principal->Fields("Frecuencia").Value();
    const Variant cada = principal->Fields("Cada").Value();
    const Variant repeticiones = principal->Fields("Repeticiones").Value();

    if (!Automatico) {
        ejecuta("DELETE V_MV_CRONOGRAMA WHERE IDCOMPROBANTEORIGEN = " + texto(NroOT) + " AND IDCOMPROBANTE = '0'");
        // The occurrences kept take the plan's current step and count.
        ejecuta("UPDATE V_MV_CRONOGRAMA SET CADA = " + numero(cada) + ", FRECUENCIA = " + texto(frecuencia) +
                ", REPETICIONES = " + numero(repeticiones) + " WHERE IDCOMPROBANTEORIGEN = " + texto(NroOT) +
                " AND IDCOMPROBANTE <> '0'");
    }

    const vbrt::DateTime inicio = vbrt::cdate(principal->Fields("Fecha_Inicio").Value());
    vbrt::DateTime fecha = vbrt::dateOnly(inicio);
    double limite = vbrt::cdbl(repeticiones);
    if (limite > kMaximoRepeticiones) limite = kMaximoRepeticiones;
    if (cada.isNull() || vbrt::cdbl(cada) <= 0) return;

    const long pasos = vbrt::clng(cada);
    const std::string unidad = frecuencia.textOrEmpty();
    // The automatic mode writes up to one year after the server's date.
    vbrt::DateTime tope{};
    if (Automatico) tope = vbrt::dateAdd(vbrt::Interval::Year, 1, ModGlobal::FechaServidor());

    const std::string fijos = texto(cuenta) + ",''" + ",'0'," + texto(frecuencia) + "," + numero(cada) + ",";
    const std::string origen = texto(idPrincipal);
    // The occurrences already stored, by number: a step starts from the stored
    // one, not from the computed date. They are read once: the loop below only
    // adds numbers it has passed already.
    std::map<long, Variant> guardadas;
    {
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset(
            "select Total_Repeticiones, Fecha_Inicio from v_mv_cronograma where idcomprobanteorigen = " + origen, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant numero = rs->Fields(0).Value();
            if (!numero.isNull()) guardadas.emplace(vbrt::clng(numero), rs->Fields(1).Value());
        }
    }
    int ocurrencia = 1;
    do {
        fecha = vbrt::dateOnly(fecha);
        vbrt::DateTime nueva = calendario::siguienteFecha(unidad, pasos, fecha);
        if (nueva <= calendario::fechaMinima()) break;
        if (Automatico && nueva > tope) break;
        nueva = calendario::conHora(nueva, inicio);
        fecha = nueva;
        vbrt::doEvents();

        if (const auto guardada = guardadas.find(ocurrencia); guardada != guardadas.end())
            fecha = vbrt::dateOnly(vbrt::cdate(guardada->second));

        const std::string numeroOcurrencia = std::to_string(ocurrencia);
        ejecuta("if not exists(select * from v_mv_cronograma where idcomprobanteorigen = " + origen +
                " and total_repeticiones = " + numeroOcurrencia +
                ") INSERT INTO V_MV_CRONOGRAMA (Cuenta,CodigoMant,IdComprobante,Frecuencia,Cada,Fecha_Inicio,"
                "Repeticiones,Total_Repeticiones,IdComprobanteOrigen) values ( " +
                fijos + texto(nueva) + "," + numero(repeticiones) + "," + numeroOcurrencia + "," + origen + ")");
        vbrt::doEvents();
        ++ocurrencia;
    } while (ocurrencia <= limite);
}
