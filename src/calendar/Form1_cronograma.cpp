// The regeneration of one work order's maintenance calendar from its plan.
//
// Every statement is worked out first (the stored occurrences are read before
// anything is written), then the DELETE, the UPDATE and the guarded inserts go
// as one batch in one transaction: committed when the database rejected none,
// rolled back whole otherwise, with the first rejection shown to the operator.
// So a regeneration never leaves half a calendar, and no window event runs
// while the transaction is open.
#include <map>
#include <string>

#include "calendar/Form1.h"
#include "calendar/cronograma_fechas.h"
#include "data/DB_Dll.h"
#include "data/consultas.h"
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

    std::string lote = "BEGIN TRANSACTION";
    const auto agrega = [&](const std::string& sentencia) { lote += "\r" + sentencia; };
    if (!Automatico) {
        agrega("DELETE V_MV_CRONOGRAMA WHERE IDCOMPROBANTEORIGEN = " + texto(NroOT) + " AND IDCOMPROBANTE = '0'");
        // The occurrences kept take the plan's current step and count.
        agrega("UPDATE V_MV_CRONOGRAMA SET CADA = " + numero(cada) + ", FRECUENCIA = " + texto(frecuencia) +
               ", REPETICIONES = " + numero(repeticiones) + " WHERE IDCOMPROBANTEORIGEN = " + texto(NroOT) +
               " AND IDCOMPROBANTE <> '0'");
    }

    const vbrt::DateTime inicio = vbrt::cdate(principal->Fields("Fecha_Inicio").Value());
    vbrt::DateTime fecha = vbrt::dateOnly(inicio);
    double limite = vbrt::cdbl(repeticiones);
    if (limite > kMaximoRepeticiones) limite = kMaximoRepeticiones;
    if (cada.isNull() || vbrt::cdbl(cada) <= 0) {
        escribe(NroOT, lote);
        return;
    }

    const long pasos = vbrt::clng(cada);
    const std::string unidad = frecuencia.textOrEmpty();
    // The automatic mode writes up to one year after the server's date.
    vbrt::DateTime tope{};
    if (Automatico) tope = vbrt::dateAdd(vbrt::Interval::Year, 1, ModGlobal::FechaServidor());

    const std::string fijos = texto(cuenta) + ",''" + ",'0'," + texto(frecuencia) + "," + numero(cada) + ",";
    const std::string origen = texto(idPrincipal);
    // The occurrences already stored, by number: a step starts from the stored
    // one, not from the computed date. They are read once, as they will stand
    // after the manual mode's DELETE: the loop below only adds numbers it has
    // passed already.
    std::map<long, Variant> guardadas;
    {
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset(
            "select Total_Repeticiones, Fecha_Inicio from v_mv_cronograma where idcomprobanteorigen = " + origen +
                (Automatico ? "" : " AND (IDCOMPROBANTE <> '0' OR IDCOMPROBANTE IS NULL)"),
            rs);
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
        agrega("if not exists(select * from v_mv_cronograma where idcomprobanteorigen = " + origen +
               " and total_repeticiones = " + numeroOcurrencia +
               ") INSERT INTO V_MV_CRONOGRAMA (Cuenta,CodigoMant,IdComprobante,Frecuencia,Cada,Fecha_Inicio,"
               "Repeticiones,Total_Repeticiones,IdComprobanteOrigen) values ( " +
               fijos + texto(nueva) + "," + numero(repeticiones) + "," + numeroOcurrencia + "," + origen + ")");
        vbrt::doEvents();
        ++ocurrencia;
    } while (ocurrencia <= limite);
    escribe(NroOT, lote);
}

void Form1::escribe(const std::string& NroOT, const std::string& lote) {
    if (lote.find('\r') == std::string::npos) return;  // nothing to write
    std::string error;
    if (!consultas::ejecutaTransaccion(lote, error))
        ui::MsgBox(error + "\r\rEl cronograma de la orden de trabajo " + NroOT + " no se modificó.", ui::vbOKOnly);
}
