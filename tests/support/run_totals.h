#pragma once
// A run row's totals against the vouchers linked to it. A voucher counts with
// its header's KG, BL and M3 while its account has delivery data
// (MA_CUENTASADIC); packages count nothing while UNIDADDEMEDIDA_BL is set and
// empty. Each total is compared to its column's decimals.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace testsupport {

// A figure as a query's text gives it (its decimal mark a point or the
// regional comma), read whatever the program's regional settings; 0 when it
// is none.
inline double numero(std::string texto) {
    for (char& c : texto)
        if (c == ',') c = '.';
    double v = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), v);
    return v;
}

// A figure as the database gives it, written the shortest way with a point
// ("27.5", "20"), whatever the program's regional settings.
inline std::string cifra(const std::string& texto) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, numero(texto));
    return std::string(b, r.ptr);
}

// One row: the run's kilos, packages and cubic metres, then the sums of its
// linked vouchers' figures in the same order; no row when the run row is missing.
inline std::string sqlTotalesDelViaje(const std::string& viaje) {
    const std::string vinculados =
        " FROM MV_APLICACION A INNER JOIN V_MV_CPTE C ON C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = "
        "A.IDCOMPROBANTE_ORIGEN WHERE A.TC = 'VJ' AND A.IDCOMPROBANTE = V.IDCOMPROBANTE AND EXISTS (SELECT 1 FROM "
        "MA_CUENTASADIC M WHERE M.Codigo = C.CUENTA)";
    return "SELECT ISNULL(V.Total_kilos, 0), ISNULL(V.Total_bultos, 0), ISNULL(V.Total_m3, 0), "
           "ISNULL((SELECT SUM(C.KG)" + vinculados + "), 0), "
           "CASE WHEN EXISTS (SELECT 1 FROM TA_CONFIGURACION WHERE Clave = 'UNIDADDEMEDIDA_BL' AND "
           "LTRIM(RTRIM(ISNULL(Valor, ''))) = '') THEN 0 ELSE ISNULL((SELECT SUM(C.BL)" + vinculados + "), 0) END, "
           "ISNULL((SELECT SUM(C.M3)" + vinculados + "), 0) FROM MV_VIAJES V WHERE V.TC = 'VJ' AND V.IDCOMPROBANTE = '" +
           viaje + "'";
}

// "" when the row of sqlTotalesDelViaje shows totals equal to the sums;
// otherwise what differs ("no run row" when it is missing).
inline std::string desfaseTotales(const std::vector<std::vector<std::string>>& filas) {
    if (filas.size() != 1 || filas[0].size() != 6) return "no run row";
    const char* nombres[] = {"kilos", "bultos", "m3"};
    const double margen[] = {0.0005, 0.0005, 0.00005};
    std::string r;
    for (int i = 0; i < 3; ++i) {
        const double total = numero(filas[0][i]), suma = numero(filas[0][i + 3]);
        if (std::fabs(total - suma) > margen[i])
            r += std::string(r.empty() ? "" : ", ") + nombres[i] + " " + filas[0][i] + " on the run, " +
                 filas[0][i + 3] + " linked";
    }
    return r;
}

}  // namespace testsupport
