// The stored-voucher loader: reads a voucher's header and lines from the
// sales ("V_") or purchase ("C_") tables and fills the task, article and
// other-concept grids laid out by InicializaGrids. This file holds the frame:
// the values worked out before any grid is filled, the queries, the order of
// the three passes, the error report and the field helpers the passes share.
// Most vouchers have neither tasks nor other concepts: one statement counts
// both, and a table found empty is not read.
//
// Voucher types are compared unpadded in the voucher tables, as they are
// stored there: a type given as the type catalogues store it ("  RM") loads
// as the unpadded one. The load tells its caller whether it succeeded: a voucher
// that is not stored, a step that failed (even when the operator chose to go
// on), a read that failed anywhere inside the load (reported by the data layer,
// not retried) or a load the operator left gives false, so the caller never
// posts stock from grids it cannot trust.
#include <algorithm>
#include <cstdint>

#include "data/DB_Dll.h"
#include "data/lecturas_fallidas.h"
#include "data/memo_lecturas.h"
#include "data/consultas.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "vouchergrids/ClsCmnCptes.h"
#include "vouchergrids/loader_detail.h"

namespace carga {

namespace {

const char* const kOrden = " ORDER BY ID ";

std::string q(const std::string& s) { return vbrt::replace(s, "'", "''"); }

using consultas::abrir;
using consultas::cierra;

bool esCfg(const char* clave, const char* valor) { return vbrt::equalsText(ModGlobal::Cfg(clave), valor); }

// Whether the caller's header row is the sales voucher's row the loader's own
// read would give: its type, voucher and complement compared as the
// statement compares them (trimmed, case ignored, the complement by value).
bool esLaCabecera(const ado::RecordsetPtr& rs, const std::string& tc, const std::string& id,
                  const std::string& complemento) {
    if (!hayFila(rs)) return false;
    try {
        const vbrt::Variant& comp = rs->Fields("IdComplemento").Value();
        return vbrt::equalsText(vbrt::trim(texto(rs, "TC")), tc) &&
               vbrt::equalsText(vbrt::trim(texto(rs, "IdComprobante")), vbrt::trim(id)) && !comp.isNull() &&
               vbrt::isNumeric(comp.textOrEmpty()) &&
               vbrt::val(comp.textOrEmpty()) == double(int64_t(vbrt::val(complemento)));
    } catch (const vbrt::Error&) {
        return false;  // not a header row: the loader reads its own
    }
}

// A whole number of 32 bits from an amount, halves to the even neighbour.
int32_t entero(double v) { return vbrt::clng(vbrt::roundHalfEven(v)); }

// The columns of the count of the voucher's tasks and other concepts.
const char* const kCuentaTareas = "CARGA_CUENTA_TAREAS";
const char* const kCuentaObs = "CARGA_CUENTA_OBSERV";

// A statement on the business database without the data layer's error
// report: nothing when it does not open (the caller then reads as usual, and
// that read reports). It names only voucher tables, for which no restricted
// view stands, so it goes to the engine as written.
ado::RecordsetPtr abreSinInforme(const std::string& sql) {
    auto& db = gDB();
    try {
        if (vbrt::inStr(db.gCnn->ConnectionString, "ORACLE", vbrt::Compare::Text) >= 2) return nullptr;
        ado::RecordsetPtr rs = ado::Recordset::create();
        rs->Open(sql, db.gCnn.ptr(), 0, 1, -1);
        if (rs->State() == ado::adStateOpen) return rs;
    } catch (const vbrt::Error&) {
    }
    return nullptr;
}

// Which of the voucher's other tables are to be read.
struct Anexos {
    bool tareas = true;          // the tasks are to be read
    bool observaciones = true;   // the other concepts are to be read
};

// Whether the voucher has tasks (when `conTareas`: the caller adds no
// condition of its own to them) and other concepts, asked in one statement;
// a table that cannot be counted is read.
Anexos cuentaAnexos(Carga& c, bool conTareas) {
    Anexos a;
    std::string sql = "SELECT * FROM ";
    if (conTareas)
        sql += "(SELECT COUNT(*) AS " + std::string(kCuentaTareas) + " FROM " + c.prefijo + "MV_CPTETAREAS  " +
               c.condicion + ") AS CARGA_TAREAS CROSS JOIN ";
    sql += "(SELECT COUNT(*) AS " + std::string(kCuentaObs) + " FROM " + c.prefijo + "MV_CPTE_Observ  " + c.condicion +
           " AND TIPO_OBS ='OC' ) AS CARGA_OBSERV";
    ado::RecordsetPtr rs = abreSinInforme(sql);
    if (!hayFila(rs)) return a;
    try {
        const bool observaciones = vbrt::cdbl(rs->Fields(kCuentaObs).Value()) > 0;
        const bool tareas = !conTareas || vbrt::cdbl(rs->Fields(kCuentaTareas).Value()) > 0;
        a.observaciones = observaciones;
        a.tareas = tareas;
    } catch (const vbrt::Error&) {
    }
    rs->Close();
    return a;
}

}  // namespace

void reporta(Carga& c, const vbrt::Error& e, bool& repetir) {
    const int16_t r = Zentrax2::gUtil().DialogoError(e, 18, std::string(kRutina));
    repetir = r == 4;
    if (r == 4) return;
    if (r == 5) {
        c.fallo = true;
        return;
    }
    throw Abandono{};
}

ado::RecordsetPtr abre(Carga& c, const std::string& sql) {
    auto rs = abrir(sql);
    if (!rs || rs->State() != ado::adStateOpen) c.fallo = true;
    return rs;
}

std::string claveDeLinea(std::optional<std::string>& guardada, const char* clave) {
    if (guardada) return *guardada;
    std::string v = ModGlobal::Cfg(clave);
    // Kept only when the operation's reads keep it, that is when it was read whole.
    if (data::memo::busca(std::string("Cfg|") + clave)) guardada = v;
    return v;
}

bool hayFila(const ado::RecordsetPtr& rs) { return rs && rs->State() == ado::adStateOpen && !rs->Eof(); }

void agregaFila(ui::MSFlexGrid& g) { g.setRows(g.Rows() + 1); }

int32_t ultima(const ui::MSFlexGrid& g) { return g.Rows() - 1; }

namespace {
std::size_t ranura(const char* campo, std::size_t mascara) {
    return std::size_t((reinterpret_cast<std::uintptr_t>(campo) >> 3) * 0x9E3779B97F4A7C15ull >> 40) & mascara;
}
}  // namespace

ado::Field* Fila::busca(const char* campo) const {
    if (campos_.empty()) return nullptr;
    const std::size_t mascara = campos_.size() - 1;
    for (std::size_t i = ranura(campo, mascara);; i = (i + 1) & mascara) {
        if (campos_[i].first == campo) return campos_[i].second;
        if (!campos_[i].first) return nullptr;
    }
}

const vbrt::Variant& Fila::valor(const char* campo) const {
    if (ado::Field* f = busca(campo)) return f->Value();
    ado::Field* f = &rs_->Fields(campo);  // raises before anything is kept
    if ((usados_ + 1) * 2 > campos_.size()) {
        std::vector<std::pair<const char*, ado::Field*>> antes(std::max<std::size_t>(64, campos_.size() * 2));
        antes.swap(campos_);
        const std::size_t mascara = campos_.size() - 1;
        for (const auto& [nombre, campoDe] : antes)
            if (nombre) {
                std::size_t i = ranura(nombre, mascara);
                while (campos_[i].first) i = (i + 1) & mascara;
                campos_[i] = {nombre, campoDe};
            }
    }
    const std::size_t mascara = campos_.size() - 1;
    std::size_t i = ranura(campo, mascara);
    while (campos_[i].first) i = (i + 1) & mascara;
    campos_[i] = {campo, f};
    ++usados_;
    return f->Value();
}

vbrt::Variant valor(const ado::RecordsetPtr& rs, const char* campo) { return rs->Fields(campo).Value(); }

std::string texto(const ado::RecordsetPtr& rs, const char* campo) { return valor(rs, campo).textOrEmpty(); }

const vbrt::Variant& valor(const Fila& rs, const char* campo) { return rs.valor(campo); }

std::string textoDe(const vbrt::Variant& v) {
    return v.type() == vbrt::Variant::Type::String ? v.asString() : v.textOrEmpty();
}

std::string recortadoDe(const vbrt::Variant& v) {
    return v.type() == vbrt::Variant::Type::String ? vbrt::trim(v.asString()) : vbrt::trim(v.textOrEmpty());
}

std::string texto(const Fila& rs, const char* campo) { return textoDe(valor(rs, campo)); }

std::string recortado(const Fila& rs, const char* campo) { return recortadoDe(valor(rs, campo)); }

vbrt::Variant monto(const Fila& rs, const char* campo) {
    const vbrt::Variant& v = valor(rs, campo);
    if (v.isNull() || v.isEmpty()) return vbrt::Currency();
    if (v.isNumber()) return v;
    return Zentrax2::gUtil().TextoAMoneda(textoDe(v));
}

double numero(const Fila& rs, const char* campo) {
    const vbrt::Variant& v = valor(rs, campo);
    if (v.isNull() || v.isEmpty()) return 0;
    if (v.isNumber()) return vbrt::cdbl(v);
    return vbrt::cdbl(Zentrax2::gUtil().TextoAMoneda(textoDe(v)));
}

bool verdadero(const vbrt::Variant& v) {
    if (v.isNull() || v.isEmpty()) return false;
    if (v.isNumber()) return vbrt::cdbl(v) != 0;
    const std::string t = vbrt::trim(v.textOrEmpty());
    if (vbrt::equalsText(t, "True") || vbrt::equalsText(t, "Verdadero")) return true;
    return vbrt::val(t) != 0;
}

vbrt::Variant cotizacion(const Carga& c) {
    const vbrt::Variant& v = valor(c.cab, "Cotizacion");
    if (v.isNull() || recortadoDe(v).empty()) return vbrt::Currency::fromWhole(1);
    return v;
}

vbrt::Variant convertido(const Carga& c, const Fila& rs, const char* campo) {
    return vbrt::mul(monto(rs, campo), cotizacion(c));
}

std::string textoNumero(const vbrt::Variant& v) { return vbrt::trim(vbrt::cstr(v)); }

}  // namespace carga

bool ClsCmnCptes::AsignarDatosComprobante(const std::string& TC, const std::string& SucNroLetra,
                                          const std::string& IdComplemento, ui::MSFlexGrid& MSFlexGrid1,
                                          ui::MSFlexGrid& MSFlexGrid2, ui::MSFlexGrid& MSFlexGrid3,
                                          ArgumentosCarga& Opcionales) {
    using namespace carga;
    auto& op = Opcionales;
    // The masters a load reads do not change under it: each is read once
    // (whole for the voucher's articles, see loader_lecturas.cpp).
    data::MemoLecturas memo;
    const std::string tc = vbrt::trim(TC);
    Carga c{*this, tc, SucNroLetra, MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, op};
    c.piva = PIVA;
    const long fallidasAntes = data::lecturasFallidas();
    try {
        paso(c, [&] {
            c.stockPorRemito = esCfg("DescargaStockRemitos", "SI");
            c.negar = op.IdRepartoRM == -98;
        });
        // Lines per printed sheet: only a destination voucher limits the lines,
        // so a load for posting stock never leaves a line out.
        if (!op.CpteDestino.empty()) {
            c.limite = 9999;
            paso(c, [&] {
                auto rs = abre(c, "SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC='" + q(op.CpteDestino) +
                                "' AND LETRA='" + q(op.LetraDestino) + "' ORDER BY ID");
                if (hayFila(rs))
                    c.limite = entero(Zentrax2::gUtil().TextoAMoneda(texto(rs, "CantLineas")).toDouble());
                cierra(rs);
            });
        }
        paso(c, [&] { c.entregaParcial = ModGlobal::ValorLogico(ModGlobal::Cfg("EntregaParcialRemito"), true); });
        c.prefijo = op.Compras ? "C_" : "V_";
        // The complement is a number: only its numeric value goes into the text.
        c.condicion = " WHERE TC = '" + q(tc) + "' AND IDCOMPROBANTE = '" + q(vbrt::trim(SucNroLetra)) +
                      "'" +
                      (op.Compras ? " AND CUENTA = '" + q(op.Proveedor) + "'"
                                  : " AND IdComplemento = " + std::to_string(int64_t(vbrt::val(IdComplemento))));
        paso(c, [&] {
            // A save loads voucher after voucher of one type: its system is kept for the save.
            c.ladoCompras = vbrt::equalsText(data::recuerda<std::string>("carga V_TA_CPTE.SISTEMA|" + tc, [&] {
                                                 return vbrt::cstr(gDB().DatosTabla("V_TA_CPTE", tc, "SISTEMA", "Codigo",
                                                                                    int32_t(8), "", true, false));
                                             }),
                                             "COMPRAS");
        });
        paso(c, [&] {
            if (!op.Compras && esLaCabecera(op.CabeceraLeida, tc, SucNroLetra, IdComplemento))
                c.cab = op.CabeceraLeida;
            else
                c.cab = abre(c, "SELECT * FROM " + c.prefijo + "MV_CPTE  " + c.condicion);
        });
        if (!hayFila(c.cab)) {
            cierra(c.cab.ptr());
            return false;  // not stored: the grids stay as they were laid out
        }
        std::string sqlInsumos;
        paso(c, [&] {
            const bool preparadas = esCfg("FacturaNPPreparadas", "SI");
            const bool porCodigo = esCfg("OrdenaPorCodigo", "SI");
            const bool esNP = vbrt::equalsText(tc, "NP");
            const std::string sel = "SELECT * FROM " + c.prefijo + "MV_CPTEINSUMOS  " + c.condicion;
            std::string sql;
            if (vbrt::equalsText(op.CpteDestino, "FC") || (vbrt::equalsText(op.CpteDestino, "FP") && esNP)) {
                if (op.LetraDestino.empty()) op.LetraDestino = "A";
                if (preparadas)
                    sql = sel + (esNP ? " AND ((Cantidad >= Cantidadpreparada AND CANTIDADAFACTURAR  > 0 )) "
                                        "ORDER BY PALLETS "
                                      : kOrden);
                else if (porCodigo)
                    sql = sel + " ORDER BY IDARTICULO";
                else
                    sql = sel + (esNP ? " ORDER BY ID" : kOrden);
            } else if (preparadas) {
                sql = sel + (esNP ? " ORDER BY  PALLETS " : kOrden);
            } else if (porCodigo) {
                sql = sel + " ORDER BY IDARTICULO ";
            } else {
                sql = sel + kOrden;
            }
            sqlInsumos = sql;
        });
        const std::string sqlTareas =
            "SELECT * FROM " + c.prefijo + "MV_CPTETAREAS  " + c.condicion + op.WhrTareas + kOrden;
        const std::string sqlObs =
            "SELECT * FROM " + c.prefijo + "MV_CPTE_Observ  " + c.condicion + " AND TIPO_OBS ='OC' " + kOrden;
        const Anexos anexos = cuentaAnexos(c, op.WhrTareas.empty());
        if (anexos.tareas) paso(c, [&] { c.rsTareas = abre(c, sqlTareas); });
        if (!sqlInsumos.empty())
            paso(c, [&] {
                c.selectInsumos = sqlInsumos;
                c.rsInsumos = abre(c, sqlInsumos);
            });
        if (anexos.observaciones) paso(c, [&] { c.rsObs = abre(c, sqlObs); });
        if (!c.ladoCompras)
            paso(c, [&] { op.IdRepartoRM = vbrt::cint(vbrt::roundHalfEven(vbrt::val(texto(c.cab, "IdReparto")))); });
        pasadaTareas(c);
        pasadaArticulos(c);
        pasadaOtrosConceptos(c);
        if (op.LrcsCpte) op.LrcsCpte = c.cab;
        cierra(c.rsTareas.ptr());
        cierra(c.rsInsumos.ptr());
        cierra(c.rsObs.ptr());
    } catch (const Abandono&) {
        return false;
    } catch (const vbrt::Error& e) {
        // A failure outside any step (moving through a recordset) ends the load.
        Zentrax2::gUtil().DialogoError(e, 18, std::string(kRutina));
        return false;
    }
    return !c.fallo && data::lecturasFallidas() == fallidasAntes;
}

bool ClsCmnCptes::AsignarDatosComprobante(const std::string& TC, const std::string& SucNroLetra,
                                          const std::string& IdComplemento, ui::MSFlexGrid& MSFlexGrid1,
                                          ui::MSFlexGrid& MSFlexGrid2, ui::MSFlexGrid& MSFlexGrid3) {
    ArgumentosCarga porDefecto;
    return AsignarDatosComprobante(TC, SucNroLetra, IdComplemento, MSFlexGrid1, MSFlexGrid2, MSFlexGrid3,
                                   porDefecto);
}
