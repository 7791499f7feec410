// The shared pieces of a guarded change of a saved run (see the header).
#include "runs/reparto_cambios.h"

#include "data/DB_Dll.h"
#include "data/dialect.h"
#include "platform/db/tsql_dates.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "startup/ModGlobal_config.h"

namespace reparto {

namespace {

// A voucher type as the accounting entries keep it: right-aligned in 4.
std::string tipo4(const std::string& tc) {
    // A trimmed type of four or more characters keeps its first four; a shorter one is padded on
    // the left, so "VJ" becomes "  VJ", the form DevuelveEmision matches in TC_ORIGEN.
    const std::string t = vbrt::trim(tc);
    return t.size() >= 4 ? t.substr(0, 4) : std::string(4 - t.size(), ' ') + t;
}

// The run row's totals moved by one voucher's figures, Signo "+" or "-".
std::string cambiaTotales(const std::string& IdViaje, const std::string& TC, const std::string& IdComprobante,
                          const char* Signo) {
    // The voucher's figures count only while its account has a row in MA_CUENTASADIC; MAX takes
    // one header value from the voucher's rows, and when no row qualifies ISNULL turns it into 0,
    // leaving the total as it was.
    const std::string delVoucher = " FROM V_MV_CPTE C WHERE C.TC = " + Q(vbrt::trim(TC)) + " AND C.IDCOMPROBANTE = " +
                                   Q(vbrt::trim(IdComprobante)) +
                                   " AND EXISTS (SELECT 1 FROM MA_CUENTASADIC A WHERE A.Codigo = C.CUENTA)";
    // Each column becomes "col = ROUND(ISNULL(col, 0) ± figure, decimals)". For example,
    // Total_kilos 10.5 and a voucher KG of 2.25 with "+" give 12.75, kept to 3 decimals.
    auto total = [&](const char* columna, const char* cifra, int decimales) {
        return std::string(columna) + " = ROUND(ISNULL(" + columna + ", 0) " + Signo + " ISNULL((SELECT MAX(C." +
               cifra + ")" + delVoucher + "), 0), " + std::to_string(decimales) + ")";
    };
    // The form counts no packages while the unit of packages is not set.
    const bool conBultos = !ModGlobal::Cfg("UNIDADDEMEDIDA_BL").empty();
    // No run state is named here: SumaAlViaje appends its open-run condition, and QuitaDelViaje
    // sends the statement as built. Without a packages unit, Total_bultos only has a NULL turned
    // into 0.
    return "UPDATE MV_VIAJES SET " + total("Total_kilos", "KG", 3) + ", " +
           (conBultos ? total("Total_bultos", "BL", 3) : std::string("Total_bultos = ISNULL(Total_bultos, 0)")) +
           ", " + total("Total_m3", "M3", 4) + " WHERE TC = 'VJ' AND IDCOMPROBANTE = " + Q(IdViaje);
}

}  // namespace

std::string Q(const std::string& Valor) { return data::literalTexto(Valor); }

namespace {

// The change of several transactions under way, innermost first.
Operacion* gOperacion = nullptr;

// How many refusals of the business connection have told its file replaced.
long reemplazosVistos() { return gDB().gCnn->FileReplacements(); }

}  // namespace

// Records the replacement count at the start and becomes the innermost operation. The destructor
// puts back the one before, so operations must end in the reverse order of their start, as stack
// objects do.
Operacion::Operacion() : visto_(reemplazosVistos()), anterior_(gOperacion) { gOperacion = this; }
Operacion::~Operacion() { gOperacion = anterior_; }
// Any replacement counted after the constructor ran makes the counts differ.
bool Operacion::reemplazado() const { return reemplazosVistos() != visto_; }

// Only the innermost operation is checked. The result starts as Rechazado. The runner's success
// gives Grabado. A failure without an error but with a step index gives SinCambio and that index.
// Any other outcome stays Rechazado.
Resultado Envia(const Pasos& pasos) {
    // A change whose file was replaced sends nothing more of it.
    if (gOperacion && gOperacion->reemplazado()) return Resultado{};
    bool huboError = false;
    int32_t nro = 0;
    long paso = -1;
    Resultado r;
    if (ModGlobal::GActualizarDatoScriptGuardado(pasos, huboError, nro, paso)) {
        r.estado = Resultado::Grabado;
    } else if (!huboError && paso >= 0) {
        r.estado = Resultado::SinCambio;
        r.Paso = paso;
    }
    return r;
}

ModGlobal::PasoGuardado ViajeAbierto(const std::string& IdViaje) {
    // Setting ANULADO to the 0 it already holds changes a row only while the run is open, so the
    // row count serves as the guard, and the write holds the row.
    return Guarda(" UPDATE MV_VIAJES SET ANULADO = 0 WHERE TC = 'VJ' AND IDCOMPROBANTE = " + Q(IdViaje) +
                  " AND ANULADO = 0 AND FECHA_FINALIZACION IS NULL");
}

void AvisaViajeNoAbierto(const std::string& IdViaje) {
    ui::MsgBox("El reparto " + IdViaje + " no existe o ya se encuentra anulado o finalizado!", ui::vbInformation,
               "Aviso al Operador");
}

ModGlobal::PasoGuardado BorraVinculo(const std::string& IdViaje, const std::string& TC,
                                     const std::string& IdComprobante) {
    // Each id is split by position: the first 4 characters, then 8 from the fifth. The run's
    // letter is everything from the thirteenth character on, while the voucher's letter is only
    // the thirteenth character.
    return Guarda("DELETE MV_APLICACION WHERE TC = 'VJ' AND SUCURSAL = " + Q(vbrt::left(IdViaje, 4)) +
                  " AND NUMERO = " + Q(vbrt::midClamped(IdViaje, 5, 8)) + " AND LETRA = " +
                  Q(IdViaje.size() > 12 ? IdViaje.substr(12) : std::string()) + " AND TCO_ORIGEN = " + Q(TC) +
                  " AND SUCURSAL_ORIGEN = " + Q(vbrt::left(IdComprobante, 4)) + " AND NUMERO_ORIGEN = " +
                  Q(vbrt::midClamped(IdComprobante, 5, 8)) + " AND LETRA_ORIGEN = " +
                  Q(vbrt::midClamped(IdComprobante, 13, 1)));
}

ModGlobal::PasoGuardado PendienteAlViaje(const std::string& TC, const std::string& IdComprobante,
                                         const std::string& FechaViaje, const std::string& Entregado) {
    // With Entregado empty, fechaentcpte is left out of the statement and keeps its value. The
    // condition IdReparto = -1 makes this a guard: a voucher already moved off pending changes no
    // row.
    const std::string entregado = Entregado.empty() ? std::string() : ", fechaentcpte = " + Q(Entregado);
    // A run without a date gives its vouchers none.
    const std::string fecha = FechaViaje.empty() ? std::string("NULL") : Q(FechaViaje);
    return Guarda(" Update v_mv_cpte set fechaEntrega = " + fecha + entregado + ", IdReparto=-2 " +
                  " where tc = " + Q(TC) + " and idcomprobante = " + Q(IdComprobante) + " and IdReparto = -1");
}

ModGlobal::PasoGuardado LiberaReservas(const std::string& TC, const std::string& IdComprobante) {
    // A plain step, not a guard: a voucher with no reservations deletes nothing and the batch goes
    // on.
    return Paso("DELETE FROM V_MV_RESERVAS where tc=" + Q(TC) + " and idcomprobante=" + Q(IdComprobante));
}

ModGlobal::PasoGuardado SumaAlViaje(const std::string& IdViaje, const std::string& TC,
                                    const std::string& IdComprobante) {
    return Guarda(cambiaTotales(IdViaje, TC, IdComprobante, "+") + " AND ANULADO = 0 AND FECHA_FINALIZACION IS NULL");
}

ModGlobal::PasoGuardado QuitaDelViaje(const std::string& IdViaje, const std::string& TC,
                                      const std::string& IdComprobante) {
    // Unguarded and without the open-run condition, so the figures come off a run even after it
    // was annulled or finished.
    return Paso(cambiaTotales(IdViaje, TC, IdComprobante, "-"));
}

Pasos DevuelveEmision(const std::string& TC, const std::string& IdComprobante, const std::string& Complemento) {
    const std::string tc = vbrt::trim(TC);
    const std::string cpte = " WHERE TC=" + Q(tc) + " AND IDCOMPROBANTE=" + Q(IdComprobante);
    const std::string conComplemento = cpte + " AND IDCOMPLEMENTO=" + Complemento;
    // Only the stock rows of this complement marked with TC_ORIGEN='VJ' show that a run issued the
    // voucher.
    const std::string marcadas = "EXISTS (SELECT 1 FROM V_MV_STOCK" + conComplemento + " AND TC_ORIGEN='VJ')";
    const std::string idt = vbrt::trim(IdComprobante);
    // Order matters. The first two deletes require the run-marked stock rows to exist, so those
    // rows go third. Deleting them first would make the earlier deletes match nothing. All four
    // are plain steps, so one that matches no row does not stop the batch.
    return {
        Paso(" DELETE FROM MV_ASIENTOS WHERE TC=" + Q(tipo4(tc)) + " AND SUCURSAL=" + Q(vbrt::left(idt, 4)) +
             " AND NUMERO=" + Q(vbrt::midClamped(idt, 5, 8)) + " AND LETRA=" + Q(vbrt::midClamped(idt, 13, 1)) +
             " AND TC_ORIGEN='  VJ' AND " + marcadas),
        Paso(" DELETE FROM V_MV_STOCK WHERE TC='PE' AND TC_ORIGEN=" + Q(tc) + " AND IDCOMPROBANTE_ORIGEN=" +
             Q(IdComprobante) + " AND " + marcadas),
        Paso(" DELETE FROM V_MV_STOCK" + conComplemento + " AND TC_ORIGEN='VJ'"),
        // Goods back in the depot are promised to the voucher again, as they
        // were before the save released them.
        Paso(" INSERT INTO V_MV_RESERVAS (TC, IdComprobante, IdComplemento, IdArticulo, IdDeposito, Cantidad)"
             " SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, IDDEPOSITO, CANTIDAD FROM V_MV_CPTEINSUMOS" +
             conComplemento + " AND NOT EXISTS (SELECT 1 FROM V_MV_STOCK" + cpte +
             ") AND NOT EXISTS (SELECT 1 FROM V_MV_RESERVAS" + cpte + ")"),
    };
}

bool FechaValida(const std::string& texto) {
    // Both checks must pass: the program's own date reading and the server's.
    return vbrt::isDate(texto) && ado::isServerDate(texto);
}

}  // namespace reparto
