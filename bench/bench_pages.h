#pragma once
// What the page benchmarks share: the voucher they write (200 lines and 20
// applications, with as many history rows as asked), the plain side they are
// measured against (the page's statements run through the data-access layer,
// each value written through vbrt::cstr to a file without markup), the folder
// both write their files to, and the loop that times both sides in every round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "data/DB_Dll.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/files.h"
#include "platform/runtime/process.h"

namespace benchpages {

// The voucher every page benchmark writes: FC 0001-00000004 A.
inline const std::string kId = "000100000004A";

inline std::string num(int n, int ancho) {
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(std::max(0, ancho - static_cast<int>(s.size()))), '0') + s;
}

// How the page being measured needs the voucher's database.
struct Voucher {
    // The types catalogue the page reads its title from ("V_TA_CPTE" or
    // "TA_COMPROBANTES"), with "Factura" for "  FC".
    std::string catalogo;
    // Seller, sale condition and currency "1" on the voucher and in their tables.
    bool vendedorYMoneda = false;
    // The applications carry the receipt they were printed on.
    bool recibos = false;
    int historial = 0;  // rows of the action history
};

// Builds the database and opens gDB on it.
inline void preparaBase(const char* base, const Voucher& v) {
    ado::buildEmbeddedDatabase(base, ado::schemaFolder());
    auto cn = ado::Connection::create();
    cn->Open(ado::embeddedConnectionText(base));
    std::string b = "BEGIN TRANSACTION ";
    b += "\rINSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', 1)";
    b += "\rINSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('NOMBRE', 'Distribuidora Demo & Cia')";
    if (v.catalogo == "TA_COMPROBANTES")
        b += "\rINSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, DESCRIPCION) VALUES ('  FC', 'VENTAS', 1, "
             "'Factura')";
    else
        b += "\rINSERT INTO " + v.catalogo + " (CODIGO, TALONARIO, DESCRIPCION) VALUES ('  FC', 1, 'Factura')";
    if (v.vendedorYMoneda) {
        b += "\rINSERT INTO V_TA_VENDEDORES (IdVendedor, Nombre) VALUES ('   1', 'Lucia Ferreyra')";
        b += "\rINSERT INTO V_TA_CPRA_VTA (IDCOND_CPRA_VTA, DESCRIPCION) VALUES ('   1', 'Contado')";
        b += "\rINSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('1', 'Pesos')";
    }
    b += "\rINSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Descripcion) VALUES ('   1', 'Casa Central')";
    b += std::string("\rINSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, DOMICILIO, ") +
         (v.vendedorYMoneda ? "IDVENDEDOR, IDCOND_CPRA_VTA, MONEDA, RETIVA_IMPORTE, RETGAN_IMPORTE, RETIBR_IMPORTE, "
                            : "") +
         "UNEGOCIO, IMPORTE, IMPORTE_S_IVA, ALICIVA, IMPORTEIVA, IMPORTEIMPUESTOSINTERNOS, ANULADA) VALUES ('FC', '" +
         kId + "', 0, '05/03/2026', '000108', 'Lopez <Hnos> & Cia', 'Rivadavia 760', " +
         (v.vendedorYMoneda ? "'   1', '   1', '1', 0, 0, 0, " : "") + "'   1', 24200, 20000, 21, 4200, 0, 0)";
    for (int i = 1; i <= 200; ++i)
        b += "\rINSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, "
             "CANTIDAD, IMPORTE, TOTAL, IMPORTEDTO) VALUES ('FC', '" +
             kId + "', 0, 'ART" + num(i, 4) + "', 'Articulo numero " + std::to_string(i) + " x 6', 'UN', " +
             std::to_string(i % 7 + 1) + ", 100.5, " + std::to_string(100 * (i % 7 + 1)) + ".5, 0)";
    for (int i = 1; i <= 20; ++i)
        b += std::string("\rINSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, "
                         "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN") +
             (v.recibos ? ", TC_PRINT, IDCOMPROBANTE_PRINT" : "") + ") VALUES ('FC', '0001', '00000004', 'A', 'NP', '0001', '" +
             num(i, 8) + "', 'X', " + std::to_string(i * 10) + ", '" + kId + "', '0001" + num(i, 8) + "X'" +
             (v.recibos ? ", 'FC', '" + kId + "'" : "") + ")";
    for (int i = 1; i <= v.historial; ++i)
        b += "\rINSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, "
             "SYSTEMUSER) VALUES ('  FC', '" +
             kId + "', 0, 'M', '05/03/2026 10:30:00', 'ana', 'PC1', 'Cambio " + std::to_string(i) + "')";
    cn->Execute(b);
    cn->Execute("COMMIT TRANSACTION");
    cn->Close();
    LiberaGDB();
    gDB().gServidor = "(embedded)";
    gDB().gDBName = base;
    gDB().gUsuario = "ana";
    gDB().gUserPassWord = "clave";
    gDB().OpenServerADODB(false, 3, "", true, true);
}

inline void cierraBase(const char* base) {
    LiberaGDB();
    ado::removeEmbeddedDatabase(base);
}

// The plain side: the page's statements, every value of every row written
// through vbrt::cstr, one line each; then the single values the page looks up.
inline void escribePlano(const std::string& ruta, const std::vector<std::string>& sentencias,
                         const std::function<void(vbrt::TextFile&)>& busquedas = {}) {
    auto f = vbrt::TextFile::openOutput(ruta);
    for (const auto& s : sentencias) {
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset(s, rs);
        while (!rs->Eof()) {
            for (auto& campo : rs->Fields()) {
                const vbrt::Variant& valor = campo.Value();
                f.print(valor.isNull() ? std::string() : vbrt::cstr(valor));
            }
            rs->MoveNext();
        }
    }
    if (busquedas) busquedas(f);
    f.close();
}

// The folder both sides write their files to: a temporary one on the memory
// file system where there is one, else one in the data folder. On a disk, the
// file system writes a rewritten file back when it is closed, which takes a
// time of its own that varies from round to round and has nothing to do with
// either writer.
struct Carpeta {
    std::string ruta;  // ends in "/"
    bool propia = false;
    Carpeta() {
        std::error_code ec;
        char plantilla[] = "/dev/shm/rive-bench-pages-XXXXXX";
        if (std::filesystem::is_directory("/dev/shm", ec) && ::mkdtemp(plantilla)) {
            ruta = std::string(plantilla) + "/";
            propia = true;
        } else {
            ruta = vbrt::dataDir() + "/paginas_bench/";
            std::filesystem::create_directories(ruta, ec);
        }
    }
    ~Carpeta() {
        std::error_code ec;
        if (propia) std::filesystem::remove_all(ruta, ec);
    }
    Carpeta(const Carpeta&) = delete;
    Carpeta& operator=(const Carpeta&) = delete;
};

// Each side's time of every round, and the figures taken from them.
struct Tiempos {
    std::vector<double> pagina, plano;  // seconds

    long vueltas() const { return static_cast<long>(pagina.size()); }
    static double total(const std::vector<double>& v) {
        double t = 0;
        for (double x : v) t += x;
        return t;
    }
    // A side's time added up over its rounds, less the slowest fifth of them.
    // The machine is shared: a burst of other work slows some rounds of either
    // side by half or more, and added in, those bursts would move the figure
    // from run to run by more than the writers differ.
    static double sinRafagas(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        v.resize(v.size() - v.size() / 5);
        return total(v);
    }
    // Page time / plain time.
    double razon() const { return sinRafagas(pagina) / sinRafagas(plano); }
    // Milliseconds of one round, over every round.
    double msPagina() const { return total(pagina) * 1000 / static_cast<double>(vueltas()); }
    double msPlano() const { return total(plano) * 1000 / static_cast<double>(vueltas()); }
};

// Runs both sides in every round, each timed on its own; the order swaps
// every round, so neither side always finds the caches as the other left them.
// One untimed round of each first: the embedded engine keeps the statement
// shapes it has prepared, and both sides run the same ones, so whichever ran
// first would otherwise pay the preparing for the other.
inline void mide(benchmark::State& state, Tiempos& t, const std::function<void()>& pagina,
                 const std::function<void()>& plano) {
    using Reloj = std::chrono::steady_clock;
    auto cronometra = [](const std::function<void()>& lado, std::vector<double>& tiempos) {
        const auto t0 = Reloj::now();
        lado();
        tiempos.push_back(std::chrono::duration<double>(Reloj::now() - t0).count());
    };
    pagina();
    plano();
    for (auto _ : state) {
        if (t.vueltas() % 2 == 0) {
            cronometra(pagina, t.pagina);
            cronometra(plano, t.plano);
        } else {
            cronometra(plano, t.plano);
            cronometra(pagina, t.pagina);
        }
    }
    if (t.vueltas() > 0) {
        state.counters["page_ms"] = t.msPagina();
        state.counters["plain_ms"] = t.msPlano();
    }
}

// Rounds per run (a round takes a few milliseconds): enough for a figure that
// holds from run to run; two in brief mode.
inline int vueltasPorCorrida() { return benchsupport::size(600, 2); }

}  // namespace benchpages
