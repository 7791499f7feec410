// The link dispatcher of the viewers (see despacho.h).
#include "viewers/despacho.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "platform/components/archivo_ini.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/form.h"
#include "startup/ModGlobal.h"
#include "viewers/visores_vinculados.h"

namespace viewers {

namespace {

// Nada means the link opens no viewer.
enum class Destino { Nada, Stock, CbteVenta, CbteCompra, Recibo, Asiento };

// Matching is exact and case-sensitive, which is why destino uppercases the type first.
bool en(const std::string& tc, std::initializer_list<const char*> lista) {
    return std::any_of(lista.begin(), lista.end(), [&](const char* t) { return tc == t; });
}

// The viewer a voucher type opens from a viewer of the given kind.
Destino destino(Visor origen, const std::string& tipo) {
    const std::string tc = vbrt::ucase(tipo);
    const bool detalle = origen == Visor::Detalle;
    // "IR" opens the stock viewer only from the detail viewer or the account-voucher viewer.
    if (tc == "IR") return (detalle || origen == Visor::CbteCuentas) ? Destino::Stock : Destino::Nada;
    // "OT" counts as a sales voucher only from the detail viewer: "ot" from Detalle becomes "OT"
    // and gives CbteVenta, while from any other kind it falls through to Nada.
    if (en(tc, {"FC", "NC", "DBC", "ND", "NCFP", "FP", "TK", "TKFC", "RM", "NP"}) || (detalle && tc == "OT"))
        return Destino::CbteVenta;
    if (en(tc, {"FCC", "FPC", "NCC", "NDC", "NCCP", "OC", "RMC"})) return Destino::CbteCompra;
    if (en(tc, {"CBFP", "CB", "CBCT", "PG", "OPG", "PGFP"})) return Destino::Recibo;
    // "NCPE" opens the entry viewer from any kind except a receipt or entry viewer.
    if (tc == "NCPE" && origen != Visor::Recibo && origen != Visor::Asiento) return Destino::Asiento;
    return Destino::Nada;
}

// This static list owns every linked window that nueva creates; callers only get references.
std::vector<std::unique_ptr<VisorVinculado>>& ventanas() {
    static std::vector<std::unique_ptr<VisorVinculado>> lista;
    return lista;
}

// Lets closed windows go; never the one whose event is running (it is open).
void depura() {
    auto& l = ventanas();
    // A window is dropped only when it is both closed and unloaded, so a window whose event is
    // still running stays alive.
    l.erase(std::remove_if(l.begin(), l.end(), [](const auto& v) { return v->Cerrada() && !v->Loaded(); }), l.end());
}

// The windows go with the application, never after it.
void guardaHastaElFin() {
    ui::releaseHolderAtApplicationEnd(&ventanas(), [] { ventanas().clear(); });
}

// Each call prunes the list, registers its release at application end, and creates a new window,
// so several windows of the same kind can be open at once.
template <class F>
F& nueva() {
    depura();
    guardaHastaElFin();
    auto f = std::make_unique<F>();
    F& ref = *f;
    ventanas().push_back(std::move(f));
    return ref;
}

template <class F, class Llamada>
void abre(F* f, Llamada mostrar) {
    if (!f) return;
    // A null f means the creation step failed, and nothing happens. Show still runs after mostrar
    // fails, because ignoreAll goes on to the next step.
    vbrt::runSteps({[&] { mostrar(*f); }, [&] { f->Show(); }}, vbrt::ignoreAll());
}

void abreComprobante(Visor origen, const Enlace& e) {
    // The account is passed on only when the link comes from the account-voucher viewer.
    const std::string cuenta = origen == Visor::CbteCuentas ? e.cuenta : std::string();
    switch (destino(origen, e.tc)) {
        case Destino::Stock: {
            FrmPelquinTCSTOCK* f = nullptr;
            vbrt::runSteps({[&] { f = &nueva<FrmPelquinTCSTOCK>(); }}, vbrt::ignoreAll());
            abre(f, [&](auto& v) { v.Mostrar(e.tc, e.sucursal, e.numero, e.letra, true); });
            break;
        }
        case Destino::CbteVenta:
        case Destino::CbteCompra: {
            // destino is called again to tell sales from purchase; CbteCompra gives false.
            const bool venta = destino(origen, e.tc) == Destino::CbteVenta;
            FrmPelquinCBTEDetalle* f = nullptr;
            vbrt::runSteps({[&] { f = &nueva<FrmPelquinCBTEDetalle>(); }}, vbrt::ignoreAll());
            abre(f, [&](auto& v) { v.Mostrar(e.tc, e.sucursal, e.numero, e.letra, venta, cuenta); });
            break;
        }
        case Destino::Recibo: {
            FrmPelquinRECIBODetalle* f = nullptr;
            vbrt::runSteps({[&] { f = &nueva<FrmPelquinRECIBODetalle>(); }}, vbrt::ignoreAll());
            abre(f, [&](auto& v) { v.Mostrar(e.tc, e.sucursal, e.numero, e.letra, true); });
            break;
        }
        case Destino::Asiento: {
            FrmPelquinCBTECTABLE* f = nullptr;
            // Entries reuse the shared FrmPelquinCBTECTABLEForm instance instead of nueva, so one
            // entry window is refilled rather than a new one opened.
            vbrt::runSteps({[&] { f = &FrmPelquinCBTECTABLEForm(); }}, vbrt::ignoreAll());
            abre(f, [&](auto& v) { v.Mostrar(e.tc, e.sucursal, e.numero, e.letra); });
            break;
        }
        case Destino::Nada:
            break;
    }
}

void abreAsiento(Visor origen, const Enlace& e) {
    FrmPelquinCBTECTABLE* f = nullptr;
    vbrt::runSteps({[&] { f = &FrmPelquinCBTECTABLEForm(); }}, vbrt::ignoreAll());
    const std::string cuenta = origen == Visor::CbteCuentas ? e.cuenta : std::string();
    abre(f, [&](auto& v) { v.Mostrar(e.tc, e.sucursal, e.numero, e.letra, cuenta); });
}

void abreArticulo(const std::string& codigo) {
    const std::string programa = vbrt::trim(ProgramaArticulos());
    // With no program configured, the operator gets a message and nothing is started.
    if (programa.empty()) {
        ui::MsgBox("Opcion no Implementada!\r\nComuniquese con su proveedor de sistemas", ui::vbCritical,
                   "Atención");
        return;
    }
    // A configured program that cannot be found is passed over silently.
    if (!ProgramaPresente(programa)) return;
    int32_t proceso = 0;
    // The article code is fitted to 25 characters before it goes on the command line.
    ModGlobal::MenuExes("shell:" + programa + " @idarticulo=" + Zentrax2::gUtil().FormateaCodigo(codigo, 25), "",
                        proceso);
}

}  // namespace

std::string ProgramaArticulos() {
    // "articulos" is the value used when the key is missing; a list such as "art1, art2" yields
    // "art1".
    const std::string valor = Zentrax2::gIni().LeeValor(ModGlobal::kArchivoIni, "Suite", "ProgramaArticulos", "articulos");
    // Several names may be listed; the first is the one started.
    const auto coma = valor.find(',');
    return vbrt::trim(coma == std::string::npos ? valor : valor.substr(0, coma));
}

bool ProgramaPresente(const std::string& nombre) { return !ModGlobal::ArchivoPrograma(nombre).empty(); }

void DespachaEnlace(Visor origen, const std::string& URL, const std::string& carpeta, bool& Cancel) {
    // Unrecognized links (Ninguno) are the only ones the browser may follow; every other link is
    // cancelled, even when it is invalid or the viewer it opens fails.
    const Enlace e = LeeEnlace(origen, ParteEnlace(URL, carpeta));
    if (e.tipo == TipoEnlace::Ninguno) {
        Cancel = false;
        return;
    }
    // From here on the address never navigates, whatever opens.
    if (EnlaceValido(e)) {
        vbrt::runSteps(
            {[&] {
                if (e.tipo == TipoEnlace::Comprobante)
                    abreComprobante(origen, e);
                else if (e.tipo == TipoEnlace::Asiento)
                    abreAsiento(origen, e);
                else
                    abreArticulo(e.articulo);
            }},
            vbrt::ignoreAll());
    }
    Cancel = true;
}

// Only windows that are not closed are returned; the pointers are owned by the list and stay valid
// only until the next prune or clear.
std::vector<VisorVinculado*> VentanasVinculadas() {
    depura();
    std::vector<VisorVinculado*> out;
    for (auto& v : ventanas())
        if (!v->Cerrada()) out.push_back(v.get());
    return out;
}

void LiberaVentanasVinculadas() {
    for (auto& v : ventanas())
        if (v->Loaded()) vbrt::runSteps({[&] { ui::Unload(*v); }}, vbrt::ignoreAll());
    ventanas().clear();
}

}  // namespace viewers
