// The voucher-with-accounts page of a voucher with 200 lines and 20
// applications: writing it (up to the closed file) against running the same
// statements through the data-access layer and writing their values, each
// through the same vbrt::cstr, to a file without markup. Both run in every
// iteration; the ratio is page time / plain time (aim: at most 1.5).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/DB_Dll.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/files.h"
#include "platform/runtime/process.h"
#include "viewers/clsConsCptesVtas.h"
#include "viewers/marco_pagina.h"
#include "viewers/paginas_vinculadas.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kBase = "RIVEBENCHLINKED";

std::string num(int n, int ancho) {
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(std::max(0, ancho - static_cast<int>(s.size()))), '0') + s;
}

void preparaBase() {
    ado::buildEmbeddedDatabase(kBase, ado::schemaFolder());
    auto cn = ado::Connection::create();
    cn->Open(ado::embeddedConnectionText(kBase));
    std::string b = "BEGIN TRANSACTION ";
    b += "\rINSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', 1)";
    b += "\rINSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('NOMBRE', 'Distribuidora Demo & Cia')";
    b += "\rINSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION) VALUES ('  FC', 1, 'Factura')";
    b += "\rINSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Descripcion) VALUES ('   1', 'Casa Central')";
    b += "\rINSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, DOMICILIO, UNEGOCIO, "
         "IMPORTE, IMPORTE_S_IVA, ALICIVA, IMPORTEIVA, IMPORTEIMPUESTOSINTERNOS, ANULADA) VALUES ('FC', "
         "'000100000004A', 0, '05/03/2026', '000108', 'Lopez <Hnos> & Cia', 'Rivadavia 760', '   1', 24200, 20000, "
         "21, 4200, 0, 0)";
    for (int i = 1; i <= 200; ++i)
        b += "\rINSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, "
             "CANTIDAD, IMPORTE, TOTAL, IMPORTEDTO) VALUES ('FC', '000100000004A', 0, 'ART" +
             num(i, 4) + "', 'Articulo numero " + std::to_string(i) + " x 6', 'UN', " + std::to_string(i % 7 + 1) +
             ", 100.5, " + std::to_string(100 * (i % 7 + 1)) + ".5, 0)";
    for (int i = 1; i <= 20; ++i)
        b += "\rINSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
             "LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) VALUES ('FC', '0001', '00000004', 'A', "
             "'NP', '0001', '" +
             num(i, 8) + "', 'X', " + std::to_string(i * 10) + ", '000100000004A', '0001" + num(i, 8) + "X')";
    cn->Execute(b);
    cn->Execute("COMMIT TRANSACTION");
    cn->Close();
    LiberaGDB();
    gDB().gServidor = "(embedded)";
    gDB().gDBName = kBase;
    gDB().gUsuario = "ana";
    gDB().gUserPassWord = "clave";
    gDB().OpenServerADODB(false, 3, "", true, true);
}

// The page's statements, their values written plain.
void escribePlano(const std::string& ruta) {
    const std::string id = "000100000004A";
    const std::string sql[] = {
        "SELECT DESCRIPCION FROM V_TA_CPTE  with(nolock) WHERE CODIGO='  FC'",
        "SELECT NOMBRE, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
        "v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, FECHAESTINICIO,FECHAESTFIN, "
        "ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, importe, "
        "V_MV_Cpte.importe_s_iva, V_MV_Cpte.porcdescuento1, V_MV_Cpte.impdescuento1 , V_MV_Cpte.porcdescuento2, "
        "V_MV_Cpte.impdescuento2 , V_MV_Cpte.porcdescuento3, V_MV_Cpte.impdescuento3, V_MV_Cpte.porcdescuento4, "
        "V_MV_Cpte.impdescuento4, V_MV_Cpte.ImporteImpuestosInternos,     V_MV_Cpte.AlicIva,V_MV_Cpte.AlicIva2,"
        "V_MV_Cpte.AlicIva3,V_MV_Cpte.AlicIva4, V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, V_MV_Cpte.ImporteIvaRec,"
        "V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4 FROM V_MV_Cpte  with(nolock) LEFT OUTER JOIN "
        "MA_CUENTASADIC ON V_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON "
        "V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE TC='FC' and idcomprobante='" + id + "'",
        "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO from V_MV_CPTEInsumos  with(nolock) "
        "WHERE TC='FC' and idcomprobante='" + id + "' and idcomplemento=0",
        "SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from V_MV_CPTETareas  with(nolock) WHERE TC='FC' and "
        "idcomprobante='" + id + "' and idcomplemento=0",
        "SELECT TIPO_OBS,OBSERVACION,IMPORTE from V_MV_CPTE_Observ  with(nolock) WHERE TC='FC' and idcomprobante='" +
            id + "' and idcomplemento=0",
        "SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE from "
        "MV_APLICACION  with(nolock) WHERE TC='FC' and SUCURSAL='0001' and NUMERO='00000004' and LETRA='A'",
        "SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE from MV_Aplicacion  with(nolock) WHERE "
        "TCo_origen='FC' and idcomprobante_origen='" + id + "'",
        "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) WHERE TC='  FC' "
        "and IDCOMPROBANTE='" + id + "' AND IDCOMPLEMENTO='0'",
    };
    auto f = vbrt::TextFile::openOutput(ruta);
    for (const auto& s : sql) {
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset(s, rs);
        while (!rs->Eof()) {
            for (auto& campo : rs->Fields()) {
                const vbrt::Variant& v = campo.Value();
                f.print(v.isNull() ? std::string() : vbrt::cstr(v));
            }
            rs->MoveNext();
        }
    }
    f.close();
}

void BM_LinkedPage(benchmark::State& state) {
    preparaBase();
    const std::string carpeta = vbrt::dataDir() + "/paginas_bench/";
    fs::create_directories(carpeta);
    const std::string pagina = carpeta + "FrmPelquinCBTEDetalle.htm";
    const std::string plano = carpeta + "plano.txt";
    viewers::clsPelq_HTM kit;
    kit.writeStyleCSS(carpeta);
    viewers::Documento d;
    d.tc = "FC", d.sucursal = "0001", d.numero = "00000004", d.letra = "A", d.esVenta = true;
    using clock = std::chrono::steady_clock;
    double tPagina = 0, tPlano = 0;
    long n = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        {
            viewers::MarcoPagina marco(pagina);
            viewers::EscribePaginaCbteCuentas(marco, d, kit);
        }
        const auto t1 = clock::now();
        escribePlano(plano);
        const auto t2 = clock::now();
        tPagina += std::chrono::duration<double>(t1 - t0).count();
        tPlano += std::chrono::duration<double>(t2 - t1).count();
        ++n;
    }
    if (n > 0 && tPlano > 0) {
        state.counters["page_ms"] = tPagina * 1000 / static_cast<double>(n);
        state.counters["plain_ms"] = tPlano * 1000 / static_cast<double>(n);
        std::printf("voucher-with-accounts page of 200 lines, 20 applications: %.2f ms; plain: %.2f ms\n",
                    tPagina * 1000 / static_cast<double>(n), tPlano * 1000 / static_cast<double>(n));
        std::printf("RATIO linked_page_vs_plain %.2f\n", tPagina / tPlano);
    }
    LiberaGDB();
    ado::removeEmbeddedDatabase(kBase);
}
BENCHMARK(BM_LinkedPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Only temporary data folders: one of our own when none is given.
    std::string propia;
    if (vbrt::environVar("RIVE_DATA_DIR").empty()) {
        char plantilla[] = "/tmp/rive-bench-XXXXXX";
        if (const char* d = mkdtemp(plantilla)) {
            propia = d;
            setenv("RIVE_DATA_DIR", d, 1);
        }
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!propia.empty()) fs::remove_all(propia);
    return 0;
}
