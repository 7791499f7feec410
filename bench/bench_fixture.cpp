// The full-size fixture of the benchmarks (see bench_fixture.h).
//
// Each added row is a copy of a demo row of the same table, read once with
// every column as the program stored it, then inserted through one prepared
// statement with a few columns replaced. The identity column is left to the
// engine.
#include "bench_fixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"

namespace benchsupport {
namespace {

constexpr int kZonas = 60;
constexpr int kLineas = 10;
constexpr int kVehiculos = 20;
constexpr int kChoferes = 30;
constexpr int kComprobantesPorCliente = 20;

// SQLITE_DONE and SQLITE_ROW pass as well as SQLITE_OK, so both prepare and step results can go
// through here; any other code throws with the engine's message.
void comprueba(int rc, sqlite3* db, const char* que) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(que) + ": " + sqlite3_errmsg(db));
}

// One value of a template row, owned.
struct Valor {
    // Only the field matching tipo is meaningful; texto holds both text and blob bytes, and the
    // default SQLITE_NULL makes Prepara bind a null.
    int tipo = SQLITE_NULL;
    sqlite3_int64 entero = 0;
    double real = 0;
    std::string texto;
};

// A table's template rows and the insert that copies them.
class Copiador {
public:
    // The table name and `donde` are pasted into the SQL as given, so `donde` may be a WHERE, an
    // ORDER BY or a LIMIT clause.
    Copiador(sqlite3* db, const std::string& tabla, const std::string& donde) : db_(db) {
        sqlite3_stmt* st = nullptr;
        comprueba(sqlite3_prepare_v2(db, ("PRAGMA table_info(" + tabla + ")").c_str(), -1, &st, nullptr), db,
                  "table_info");
        std::string lista, marcas;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // table_info gives the column name in column 1, the declared type in column 2 and the
            // primary-key position in column 5.
            const std::string nombre = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const char* tipo = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            // The identity: the engine numbers it.
            if (sqlite3_column_int(st, 5) == 1 && tipo && std::string(tipo) == "INTEGER") continue;
            columnas_.push_back(nombre);
            // Columns A and B give lista "\"A\", \"B\"" and marcas "?, ?", in columnas_ order, so
            // insert parameter k is column k-1.
            lista += (lista.empty() ? "" : ", ") + std::string("\"") + nombre + "\"";
            marcas += marcas.empty() ? "?" : ", ?";
        }
        sqlite3_finalize(st);
        std::string sel;
        // The select lists the same columns in the same order, so template value i lines up with
        // insert parameter i+1.
        for (const auto& c : columnas_) sel += (sel.empty() ? "" : ", ") + std::string("\"") + c + "\"";
        comprueba(sqlite3_prepare_v2(db, ("SELECT " + sel + " FROM " + tabla + " " + donde).c_str(), -1, &st,
                                     nullptr),
                  db, "template rows");
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<Valor> fila(columnas_.size());
            for (size_t i = 0; i < columnas_.size(); ++i) {
                Valor& v = fila[i];
                v.tipo = sqlite3_column_type(st, int(i));
                if (v.tipo == SQLITE_INTEGER) v.entero = sqlite3_column_int64(st, int(i));
                if (v.tipo == SQLITE_FLOAT) v.real = sqlite3_column_double(st, int(i));
                // sqlite3_column_text is called before sqlite3_column_bytes so the byte count
                // matches the returned buffer, and the length is passed explicitly so embedded NUL
                // bytes are kept.
                if (v.tipo == SQLITE_TEXT || v.tipo == SQLITE_BLOB)
                    v.texto.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, int(i))),
                                   size_t(sqlite3_column_bytes(st, int(i))));
            }
            filas_.push_back(std::move(fila));
        }
        sqlite3_finalize(st);
        // A table the demo leaves empty gets rows of nulls but for the given columns.
        if (filas_.empty()) filas_.emplace_back(columnas_.size());
        comprueba(sqlite3_prepare_v2(db, ("INSERT INTO " + tabla + " (" + lista + ") VALUES (" + marcas + ")").c_str(),
                                     -1, &ins_, nullptr),
                  db, "insert");
    }
    // Copying is deleted so that no two objects finalize the same statement.
    ~Copiador() { sqlite3_finalize(ins_); }
    Copiador(const Copiador&) = delete;
    Copiador& operator=(const Copiador&) = delete;

    // Columna takes a 1-based parameter and cycles templates like Prepara: with 3 templates,
    // plantilla 7 reads row 1. The modulo relies on filas_ never being empty, which the
    // constructor ensures.
    size_t Plantillas() const { return filas_.size(); }
    const Valor& Columna(size_t plantilla, int parametro) const {
        return filas_[plantilla % filas_.size()][size_t(parametro - 1)];
    }

    // The 1-based parameter of a column of the insert.
    int Parametro(const std::string& nombre) const { return int(indice(nombre)) + 1; }

    // A copy of template row `plantilla` (cycled): Prepara binds its values,
    // Texto and Numero replace some, Inserta writes the row.
    void Prepara(size_t plantilla) {
        // Reset lets the statement run again after the previous step; old bindings are not cleared
        // by reset, but every parameter is rebound below.
        const auto& fila = filas_[plantilla % filas_.size()];
        sqlite3_reset(ins_);
        for (size_t i = 0; i < columnas_.size(); ++i) {
            const int k = int(i) + 1;
            const Valor& v = fila[i];
            switch (v.tipo) {
            case SQLITE_INTEGER: sqlite3_bind_int64(ins_, k, v.entero); break;
            case SQLITE_FLOAT: sqlite3_bind_double(ins_, k, v.real); break;
            // SQLITE_STATIC is enough here because filas_ is only filled in the constructor and
            // outlives the statement.
            case SQLITE_TEXT: sqlite3_bind_text(ins_, k, v.texto.c_str(), int(v.texto.size()), SQLITE_STATIC); break;
            case SQLITE_BLOB: sqlite3_bind_blob(ins_, k, v.texto.data(), int(v.texto.size()), SQLITE_STATIC); break;
            default: sqlite3_bind_null(ins_, k); break;
            }
        }
    }
    void Texto(int parametro, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text, since callers pass temporaries such as
        // "CLIENTE " + number.
        sqlite3_bind_text(ins_, parametro, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
    }
    void Numero(int parametro, double v) { sqlite3_bind_double(ins_, parametro, v); }
    void Inserta() { comprueba(sqlite3_step(ins_), db_, "copy"); }

private:
    // Matching ignores case, so "Codigo" finds a column stored as "CODIGO"; a name not in the
    // table throws and aborts the whole build.
    size_t indice(const std::string& nombre) const {
        for (size_t i = 0; i < columnas_.size(); ++i)
            if (sqlite3_stricmp(columnas_[i].c_str(), nombre.c_str()) == 0) return i;
        throw std::runtime_error("no column " + nombre);
    }
    sqlite3* db_;
    sqlite3_stmt* ins_ = nullptr;
    std::vector<std::string> columnas_;
    std::vector<std::vector<Valor>> filas_;
};

// conCeros(7, 6) gives "000007"; a number wider than ancho is written in full.
std::string conCeros(int n, int ancho) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*d", ancho, n);
    return b;
}

std::string zona(int z) { return "ZONA " + conCeros(z + 1, 2); }

void escribeFilas(sqlite3* db, int comprobantes, BaseGrande& base) {
    const char* pendientes =
        "WHERE IDREPARTO = -1 AND ANULADA = 0 AND TC IN ('RM','FC','ND','FP','TK','TKFC','NC','NCFP') "
        "AND IDPALM <> '' ORDER BY TC, IDCOMPROBANTE";
    // The copies keep the template's IDREPARTO, ANULADA and TC, because none of those columns is
    // rebound below.
    Copiador cpte(db, "V_MV_CPTE", pendientes);
    Copiador lineas(db, "V_MV_CPTEINSUMOS", "ORDER BY TC, IDCOMPROBANTE, SECUENCIA");
    // With LIMIT 0 the only template is the constructor's row of nulls, so every reservation holds
    // only the columns bound below.
    Copiador reservas(db, "V_MV_RESERVAS", "LIMIT 0");  // none in the demo: the columns only
    Copiador clientes(db, "MA_CLIENTES", "ORDER BY 1");
    Copiador adicionales(db, "MA_CUENTASADIC", "ORDER BY Codigo");
    Copiador vehiculos(db, "MA_VEHICULOS", "ORDER BY PATENTE");
    Copiador choferes(db, "MA_CHOFERES", "ORDER BY CODIGO");

    // At least kZonas customers, so each zone gets one: 200000 vouchers give 10000 customers, and
    // 600 vouchers give 60 rather than 30.
    base.Clientes = std::max(kZonas, comprobantes / kComprobantesPorCliente);
    {
        const int codigo = clientes.Parametro("Codigo"), razon = clientes.Parametro("Razon_Social");
        const int cuentaAdic = adicionales.Parametro("Codigo"), zonaAdic = adicionales.Parametro("Zona");
        for (int c = 0; c < base.Clientes; ++c) {
            // The account "G000042" for c = 42 is shared by the customer, its additional row and
            // every voucher assigned to it.
            const std::string cuenta = "G" + conCeros(c, 6);
            clientes.Prepara(size_t(c));
            clientes.Texto(codigo, cuenta);
            clientes.Texto(razon, "CLIENTE " + conCeros(c, 6));
            clientes.Inserta();
            adicionales.Prepara(size_t(c));
            adicionales.Texto(cuentaAdic, cuenta);
            adicionales.Texto(zonaAdic, zona(c % kZonas));
            adicionales.Inserta();
        }
    }
    // Plates run BG000XX to BG019XX; drivers below take vehicle c % kVehiculos, so driver 20
    // drives BG000XX again.
    for (int v = 0; v < kVehiculos; ++v) {
        vehiculos.Prepara(size_t(v));
        vehiculos.Texto(vehiculos.Parametro("PATENTE"), "BG" + conCeros(v, 3) + "XX");
        vehiculos.Numero(vehiculos.Parametro("cap_kilos"), 1.0e9);
        vehiculos.Numero(vehiculos.Parametro("cap_m3"), 1.0e6);
        vehiculos.Inserta();
    }
    for (int c = 0; c < kChoferes; ++c) {
        choferes.Prepara(size_t(c));
        choferes.Texto(choferes.Parametro("CODIGO"), conCeros(101 + c, 4));
        choferes.Texto(choferes.Parametro("APELLIDO"), "CHOFER " + conCeros(c, 3));
        choferes.Texto(choferes.Parametro("VEHICULO"), "BG" + conCeros(c % kVehiculos, 3) + "XX");
        choferes.Inserta();
    }
    // These are the first vehicle and driver written above.
    base.Vehiculo = "BG000XX";
    base.Chofer = conCeros(101, 4);
    base.Zonas = kZonas;
    base.PrimeraZona = zona(0);

    const int cId = cpte.Parametro("IDCOMPROBANTE"), cSucursal = cpte.Parametro("SUCURSAL"),
              cNumero = cpte.Parametro("NUMERO"), cCuenta = cpte.Parametro("CUENTA"),
              cNombre = cpte.Parametro("NOMBRE"), cZona = cpte.Parametro("IDPALM");
    const int lTc = lineas.Parametro("TC"), lId = lineas.Parametro("IDCOMPROBANTE"),
              lComplemento = lineas.Parametro("IDCOMPLEMENTO"), lCuenta = lineas.Parametro("CUENTA"),
              lSecuencia = lineas.Parametro("SECUENCIA");
    const int rTc = reservas.Parametro("TC"), rId = reservas.Parametro("IdComprobante"),
              rComplemento = reservas.Parametro("IdComplemento"), rArticulo = reservas.Parametro("IdArticulo"),
              rDeposito = reservas.Parametro("IdDeposito"), rCantidad = reservas.Parametro("Cantidad");
    const int cLetra = cpte.Parametro("LETRA"), cTc = cpte.Parametro("TC");
    const int lCantidad = lineas.Parametro("CANTIDAD"), lArticulo = lineas.Parametro("IDARTICULO"),
              lDeposito = lineas.Parametro("IDDEPOSITO");
    std::vector<std::string> zonas;
    for (int z = 0; z < kZonas; ++z) zonas.push_back(zona(z));
    size_t linea = 0;
    for (int i = 0; i < comprobantes; ++i) {
        const size_t p = size_t(i);
        const Valor& letra = cpte.Columna(p, cLetra);
        const std::string numero = conCeros(i + 1, 8);
        // For i = 0 with template letter "A" the key is "090000000001A"; an empty letter becomes
        // "X".
        const std::string id = "0900" + numero + (letra.texto.empty() ? "X" : letra.texto);
        // The reference stays valid across the loop because template rows never change after
        // construction.
        const std::string& tc = cpte.Columna(p, cTc).texto;
        // Vouchers go round-robin over customers, and the zone is taken from the customer index,
        // so a voucher's zone always matches its customer's additional row.
        const int c = i % base.Clientes;
        const std::string cuenta = "G" + conCeros(c, 6);
        cpte.Prepara(p);
        cpte.Texto(cId, id);
        cpte.Texto(cSucursal, "0900");
        cpte.Texto(cNumero, numero);
        cpte.Texto(cCuenta, cuenta);
        cpte.Texto(cNombre, "CLIENTE " + conCeros(c, 6));
        cpte.Texto(cZona, zonas[size_t(c % kZonas)]);
        cpte.Inserta();
        // linea counts across all vouchers, so line templates cycle independently of the voucher
        // template.
        for (int l = 0; l < kLineas; ++l, ++linea) {
            lineas.Prepara(linea);
            lineas.Texto(lTc, tc);
            lineas.Texto(lId, id);
            lineas.Numero(lComplemento, 0);
            lineas.Texto(lCuenta, cuenta);
            lineas.Numero(lSecuencia, l + 1);
            lineas.Inserta();
            // Each reservation copies article, deposit and quantity from the line template just
            // used; a quantity that is neither integer nor float gives 0, the default of entero.
            const Valor& cantidad = lineas.Columna(linea, lCantidad);
            reservas.Prepara(0);
            reservas.Texto(rTc, tc);
            reservas.Texto(rId, id);
            reservas.Numero(rComplemento, 0);
            reservas.Texto(rArticulo, lineas.Columna(linea, lArticulo).texto);
            reservas.Texto(rDeposito, lineas.Columna(linea, lDeposito).texto);
            reservas.Numero(rCantidad, cantidad.tipo == SQLITE_FLOAT ? cantidad.real : double(cantidad.entero));
            reservas.Inserta();
        }
    }
    base.Comprobantes = comprobantes;
}

// With ten rows per voucher, i = 25 gives voucher "080000000003P", sequence 6, and origin RM
// "080000000003R", since voucher index 2 is even.
void escribeHistoria(sqlite3* db, int filas) {
    Copiador stock(db, "V_MV_STOCK", "ORDER BY ID LIMIT 20");
    const int tc = stock.Parametro("TC"), id = stock.Parametro("IdComprobante"),
              complemento = stock.Parametro("IdComplemento"), secuencia = stock.Parametro("Secuencia"),
              cantidad = stock.Parametro("Cantidad"), tcOrigen = stock.Parametro("Tc_Origen"),
              idOrigen = stock.Parametro("IdComprobante_Origen"), anulado = stock.Parametro("ANULADO");
    constexpr int kPorComprobante = 10;
    for (int i = 0; i < filas; ++i) {
        const int comprobante = i / kPorComprobante;
        stock.Prepara(size_t(i));
        stock.Texto(tc, "PE");
        stock.Texto(id, "0800" + conCeros(comprobante + 1, 8) + "P");
        stock.Numero(complemento, 0);
        stock.Numero(secuencia, i % kPorComprobante + 1);
        stock.Numero(cantidad, -1);
        stock.Texto(tcOrigen, comprobante % 2 ? "FC" : "RM");
        stock.Texto(idOrigen, "0800" + conCeros(comprobante + 1, 8) + (comprobante % 2 ? "A" : "R"));
        stock.Numero(anulado, 0);
        stock.Inserta();
    }
}

}  // namespace

int HistoriaPorDefecto() { return size(1000000, 20000); }

double AgregaHistoriaStock(const std::string& nombre, int filas) {
    const auto t0 = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    // The handle from sqlite3_open is used for error messages even when opening fails.
    comprueba(sqlite3_open(ado::embeddedDatabasePath(nombre).c_str(), &db), db, "open");
    comprueba(ado::tsql::installFunctions(db, false), db, "functions");
    try {
        // If writing throws, the catch closes the connection with the transaction still open, and
        // SQLite rolls it back. The Copiador locals have already finalized their statements during
        // unwinding.
        comprueba(sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db, "begin");
        escribeHistoria(db, filas);
        comprueba(sqlite3_exec(db, "COMMIT; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), db, "commit");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    // The time includes opening the file and installing the functions, not only the inserts.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int ComprobantesPorDefecto() { return size(200000, 20000); }

BaseGrande ArmaBaseGrande(const std::string& nombre, int comprobantes) {
    const auto esquema = ado::schemaFolder();
    // Both databases are rebuilt from the schema and demo folders before t0 is taken, so Segundos
    // counts only the added rows.
    ado::buildEmbeddedDatabase(nombre, esquema, esquema / "demo");
    ado::buildEmbeddedDatabase(ado::kStatsDatabase, esquema / "stats", esquema / "demo" / "stats");

    BaseGrande base;
    const auto t0 = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    comprueba(sqlite3_open(ado::embeddedDatabasePath(nombre).c_str(), &db), db, "open");
    // The schema's texts compare with the engine's collation.
    comprueba(ado::tsql::installFunctions(db, false), db, "functions");
    try {
        comprueba(sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db, "begin");
        escribeFilas(db, comprobantes, base);
        comprueba(sqlite3_exec(db, "COMMIT; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), db,
                  "commit");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    // Like AgregaHistoriaStock, this measures from opening the file to closing it after the
    // commit.
    base.Segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return base;
}

}  // namespace benchsupport
