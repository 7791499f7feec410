// What the run reports share: rows as texts, number formats, the header block.
#include "runform/reports/reportes_comun.h"

#include "data/DB_Dll.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variant.h"
#include "startup/ModGlobal_format.h"

namespace reportesreparto::comun {

// Runs the statement through gDB() and turns each row into a map from column name to text. A
// recordset that fails to open gives an empty vector, the same as a statement with no rows.
std::vector<Fila> Filas(const std::string& sql) {
    std::vector<Fila> out;
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(sql, rs);
    if (!rs) return out;
    while (!rs->Eof()) {
        Fila f;
        auto& campos = rs->Fields();
        for (long i = 0; i < campos.Count(); ++i) {
            const auto& v = campos.Item(i).Value();
            std::string t;
            // Dates are written as dd/mm/yyyy. This keeps them ten characters long, which Fecha
            // relies on when it cuts a text to its first ten characters.
            if (v.type() == vbrt::Variant::Type::Date)
                t = vbrt::format(vbrt::cdate(v), "dd/mm/yyyy");
            else if (!v.isNull())
                t = vbrt::cstr(v);
            // Keys are upper-cased so callers can use at("CUENTA") whatever case the driver
            // reports. If two columns share a name once upper-cased, the later one overwrites the
            // earlier in the row.
            f[vbrt::ucase(campos.Item(i).Name())] = t;
        }
        out.push_back(std::move(f));
        rs->MoveNext();
    }
    return out;
}

// Wraps gDB().SQLValue as text. The callers below paste the result straight into their SQL.
std::string Sql(const std::string& valor) { return vbrt::cstr(gDB().SQLValue(valor)); }

// Returns 0 for an empty or unreadable text. Commas become dots before std::stod, so "1,5" reads
// as 1.5. std::stod reads the longest leading number and ignores the rest, so "12 kg" gives 12.
double Numero(const std::string& texto) {
    std::string t = vbrt::trim(texto);
    if (t.empty()) return 0;
    for (char& c : t)
        if (c == ',') c = '.';
    try {
        return std::stod(t);
    } catch (...) {
        return 0;
    }
}

namespace {
// Values within 1e-9 of zero are snapped to 0. The value then goes through a Variant to text and
// on to FmtMoneda with d decimals.
std::string conDecimales(double v, int16_t d) {
    // A tiny negative rounding to zero would print as "-0,00".
    if (v > -1e-9 && v < 1e-9) v = 0;
    return ModGlobal::FmtMoneda(vbrt::cstr(vbrt::Variant(v)), d);
}
}  // namespace

// Amounts and weights both use two decimals; volumes (M3) use three.
std::string Importe(double v) { return conDecimales(v, 2); }
std::string Kilos(double v) { return conDecimales(v, 2); }
std::string M3(double v) { return conDecimales(v, 3); }

// Keeps the first ten characters, which is the whole of a date that Filas wrote as dd/mm/yyyy. A
// longer stored text is cut to ten characters, and an empty text stays empty.
std::string Fecha(const std::string& texto) { return vbrt::left(texto, 10); }

// Only a 13-character id is split 4-8-1, for example "000100000012A" becomes "0001-00000012-A".
// Any other length is returned as it is.
std::string NumeroVisible(const std::string& id) {
    if (id.size() != 13) return id;
    return id.substr(0, 4) + "-" + id.substr(4, 8) + "-" + id.substr(12, 1);
}

Viaje LeeViaje(const std::string& id) {
    Viaje v;
    const auto filas = Filas(
        "SELECT V.*, VE.TIPO_VEHICULO, VE.MARCA_VEHICULO, VE.MODELO, VE.CAP_KILOS, VE.CAP_M3, "
        "CH.APELLIDO, CH.NOMBRES FROM MV_VIAJES V LEFT JOIN MA_VEHICULOS VE ON VE.PATENTE = V.VEHICULO "
        "LEFT JOIN MA_CHOFERES CH ON CH.CODIGO = V.CHOFER WHERE V.TC = 'VJ' AND V.IDCOMPROBANTE = " +
        Sql(id));
    // With no row, existe and anulado stay false and both capacities stay 0.
    if (filas.empty()) return v;
    v.existe = true;
    v.fila = filas[0];
    // ANULADO may come back as a number or as a boolean text. Any nonzero number or "TRUE" in any
    // case marks the run as annulled.
    v.anulado = Numero(v.fila["ANULADO"]) != 0 || vbrt::ucase(v.fila["ANULADO"]) == "TRUE";
    v.capKilos = Numero(v.fila["CAP_KILOS"]);
    v.capM3 = Numero(v.fila["CAP_M3"]);
    return v;
}

std::vector<std::string> Cabecera(const Viaje& v, const std::string& id) {
    // A run that does not exist gets a one-line header naming the number.
    if (!v.existe) return {"Viaje " + NumeroVisible(id) + " inexistente"};
    Fila f = v.fila;
    std::vector<std::string> out;
    out.push_back("Viaje: " + NumeroVisible(id) + "   Fecha: " + Fecha(f["FECHA"]));
    out.push_back("Vehiculo: " + vbrt::trim(f["VEHICULO"]) + " " +
                  vbrt::trim(vbrt::trim(f["TIPO_VEHICULO"]) + " " + vbrt::trim(f["MARCA_VEHICULO"]) + " " +
                             vbrt::trim(f["MODELO"])) +
                  "   Capacidad: " + Kilos(v.capKilos) + " kg " + M3(v.capM3) + " m3");
    // The driver's name comes from the joined MA_CHOFERES row. When that join finds nothing, the
    // columns read as "" and the name stored on the run row is used instead.
    std::string chofer = vbrt::trim(f["APELLIDO"] + " " + f["NOMBRES"]);
    if (chofer.empty()) chofer = vbrt::trim(f["NOMBRE_CHOFER"]);
    out.push_back("Chofer: " + vbrt::trim(f["CHOFER"]) + " " + chofer + "   Precinto: " + vbrt::trim(f["PRECINTO"]));
    out.push_back("Observaciones: " + vbrt::trim(f["OBSERVACIONES"]));
    // The finished line appears only when a finalization date is stored.
    if (!vbrt::trim(f["FECHA_FINALIZACION"]).empty()) out.push_back("Finalizado: " + Fecha(f["FECHA_FINALIZACION"]));
    return out;
}

// Trimmed and upper-cased before comparing; only "NC" and "NCFP" count as negative.
bool Negativo(const std::string& tc) {
    const std::string t = vbrt::ucase(vbrt::trim(tc));
    return t == "NC" || t == "NCFP";
}

// Trimmed and upper-cased; only "RMC" and "FCC" are purchase-side vouchers.
bool DeCompra(const std::string& tc) {
    const std::string t = vbrt::ucase(vbrt::trim(tc));
    return t == "RMC" || t == "FCC";
}

namespace {
// Both halves of the UNION in ComprobantesDelViaje use this list, so their columns line up. IDPALM
// is the fifteenth column, which is what ORDER BY 15 sorts on.
const char* kColumnasCpte =
    "C.TC, C.IDCOMPROBANTE, C.FECHA, C.CUENTA, C.NOMBRE, C.DOMICILIO, C.LOCALIDAD, C.TELEFONO, C.IDVENDEDOR, "
    "C.FECHAESTINICIO, C.KG, C.BL, C.M3, C.IMPORTE, C.IDPALM, C.IDDEPOSITO";
}  // namespace

// Sales-side vouchers come from V_MV_CPTE and purchase-side ones from C_MV_CPTE, both reached
// through the run's 'VJ' links. The purchase half fills the transport columns with NULL, which
// Filas turns into "". ORDER BY 15, 5, 1, 2 sorts by IDPALM, NOMBRE, TC, IDCOMPROBANTE.
std::vector<Fila> ComprobantesDelViaje(const std::string& id) {
    const std::string sel = Sql(id);
    return Filas(std::string("SELECT ") + kColumnasCpte +
                 ", C.TRANSPORTE_NOMBRE, C.TRANSPORTE_DOMICILIO FROM MV_APLICACION A INNER JOIN V_MV_CPTE C ON "
                 "C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN WHERE A.TC = 'VJ' AND "
                 "A.IDCOMPROBANTE = " + sel +
                 " UNION ALL SELECT " + kColumnasCpte +
                 ", NULL AS TRANSPORTE_NOMBRE, NULL AS TRANSPORTE_DOMICILIO FROM MV_APLICACION A INNER JOIN "
                 "C_MV_CPTE C ON C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN WHERE A.TC = 'VJ' "
                 "AND A.IDCOMPROBANTE = " + sel + " ORDER BY 15, 5, 1, 2");
}

// Reads only sales-side vouchers, joined to their article lines by TC, id and complement. Rows are
// sorted by IDARTICULO first, so each article's rows come together for the reports that group on
// it.
std::vector<Fila> LineasDelViaje(const std::string& id) {
    return Filas(
        "SELECT C.TC, C.IDCOMPROBANTE, C.CUENTA, C.NOMBRE, C.IDPALM, C.IDDEPOSITO, I.IDARTICULO, I.DESCRIPCION, "
        "I.IDUNIDAD, I.CANTIDAD, I.CANTIDADAPLICADA, I.SECUENCIA FROM MV_APLICACION A INNER JOIN V_MV_CPTE C ON "
        "C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN INNER JOIN V_MV_CPTEINSUMOS I ON "
        "I.TC = C.TC AND I.IDCOMPROBANTE = C.IDCOMPROBANTE AND I.IDCOMPLEMENTO = C.IDCOMPLEMENTO "
        "WHERE A.TC = 'VJ' AND A.IDCOMPROBANTE = " +
        Sql(id) + " ORDER BY I.IDARTICULO, C.IDPALM, C.NOMBRE, C.TC, C.IDCOMPROBANTE, I.SECUENCIA");
}

// Each helper tags the cells with a line kind; Grupo and Nota wrap their text as a single cell.
reportes::Linea Detalle(std::vector<std::string> celdas) { return {reportes::TipoLinea::Detalle, std::move(celdas)}; }
reportes::Linea Grupo(std::string texto) { return {reportes::TipoLinea::Grupo, {std::move(texto)}}; }
reportes::Linea Subtotal(std::vector<std::string> celdas) { return {reportes::TipoLinea::Subtotal, std::move(celdas)}; }
reportes::Linea Total(std::vector<std::string> celdas) { return {reportes::TipoLinea::Total, std::move(celdas)}; }
reportes::Linea Nota(std::string texto) { return {reportes::TipoLinea::Texto, {std::move(texto)}}; }

}  // namespace reportesreparto::comun
