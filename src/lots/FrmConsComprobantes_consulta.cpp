// The voucher picker's query: the mode of the run, the statement, and one
// list row per record with its icon. The statements are built in
// consulta_comprobantes.cpp.
#include <vector>

#include "data/DB_Dll.h"
#include "lots/FrmConsComprobantes.h"
#include "lots/consulta_comprobantes.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_forms.h"

namespace {

bool es(const std::string& a, const char* b) { return vbrt::strComp(a, b, vbrt::Compare::Text) == 0; }

bool esUno(const std::string& tc, std::initializer_list<const char*> codigos) {
    for (const char* c : codigos)
        if (es(tc, c)) return true;
    return false;
}

bool esSi(const char* clave) { return es(ModGlobal::Cfg(clave), "SI"); }

// Error 380 is passed over; any other goes to the error report without a routine name.
vbrt::Answer politicaConsulta(const vbrt::Error& e) {
    if (e.number == 380) return vbrt::Answer::Ignore;
    return vbrt::Answer(gDB().TratamientoErrores(e));
}

}  // namespace

std::string FrmConsComprobantes::campo(const char* nombre) {
    return vbrt::cstr(Zentrax2::gUtil().ValorCampo(RsComprobantes->Fields(nombre).Value()));
}

bool FrmConsComprobantes::campoVerdadero(const char* nombre) {
    const vbrt::Variant v = RsComprobantes->Fields(nombre).Value();
    return !v.isNull() && vbrt::cbool(v);
}

void FrmConsComprobantes::ConsultaCptes() {
    // A search pressed while the list fills starts nothing.
    if (!CmdBuscar.Enabled()) return;
    CmdBuscar.setEnabled(false);
    // Touching a control of an unloaded form would load it again (and run
    // a new query): after the operator closed the form nothing is touched.
    struct Reactiva {
        FrmConsComprobantes& form;
        ~Reactiva() {
            if (form.Loaded()) form.CmdBuscar.setEnabled(true);
        }
    } reactiva{*this};

    std::string busqueda, sql;
    bool fin = false;
    // Events run during a run: once the operator closed the form, the steps
    // left touch nothing.
    auto paso = [this](std::function<void()> f) -> std::function<void()> {
        return [this, f = std::move(f)] {
            if (Loaded()) f();
        };
    };
    std::vector<std::function<void()>> pasos = {
        [&] {
            ListView1.ListItems().Clear();
            ListView1.setMultiSelect(false);
            ListView1.setCheckboxes(false);
        },
        [&] {
            Pendientes = false;
            consultacptes::Modo modo = consultacptes::resuelveModo(TC);
            // A later run finds the base code in TC: it keeps the mode of the first.
            if (modoResuelto_ && es(TC, tcResuelto_.c_str())) modo.pendientes = pendientesModo_;
            TC = modo.tc;
            Pendientes = modo.pendientes;
            modoResuelto_ = true;
            tcResuelto_ = TC;
            pendientesModo_ = Pendientes;
        },
        [&] {
            if (es(TC, "OC")) ListView1.setCheckboxes(true);
        },
        [&] { Encolumnar(); },
        [&] {
            Zentrax2::gUtil().PreparaFormulario(*this, 0);
            ModGlobal::DecoraForm(*this);
        },
        [&] { busqueda = consultacptes::condicionBusqueda(TxtNombre.Text(), TxtNumero.Text()); },
        [&] {
            if (esUno(TC, {"OC", "FP"})) Filtro = consultacptes::quitaWhere(Filtro);
            consultacptes::Ajustes ajustes;
            ajustes.usaRemitoContado = esSi("UsaRemitoContado");
            ajustes.entregaParcialRemito = esSi("EntregaParcialRemito");
            sql = consultacptes::sentencia(TC, Pendientes, Filtro, busqueda, ajustes);
        },
        [&] { gDB().AbrirRecordset(sql, RsComprobantes); },
        [&] {
            if (RsComprobantes->Bof() && RsComprobantes->Eof()) return;
            while (!fin && Loaded() && !RsComprobantes->Eof()) {
                // One record is one step: a retry fills it again, an ignore moves on.
                const std::vector<std::function<void()>> registro = {
                    [&] { llenaFila(); },
                    [&] { RsComprobantes->MoveNext(); },
                    [&] { vbrt::doEvents(); },
                };
                vbrt::Error error;
                if (vbrt::runSteps(registro, politicaConsulta, &error) == vbrt::StepsEnd::Left) fin = true;
            }
        },
        [&] {
            if (!fin) gDB().CierraRecordset(RsComprobantes);
        },
    };
    for (auto& p : pasos) p = paso(std::move(p));
    vbrt::runSteps(pasos, [&](const vbrt::Error& e) {
        const vbrt::Answer a = politicaConsulta(e);
        if (a != vbrt::Answer::Retry && a != vbrt::Answer::Ignore) fin = true;
        return a;
    });
}

bool FrmConsComprobantes::llenaFila() {
    const std::string base = TC;
    int icono = 0;
    if (es(base, "T3")) {
        icono = 0;
    } else if (esUno(base, {"FCC", "NCC", "NCCP", "NDC", "RMC", "PR"})) {
        icono = ObtieneIndiceImagen(campoVerdadero("Anulada") ? "Anulado" : base);
    } else if (esUno(base, {"NCPE", "NDPR"})) {
        icono = ObtieneIndiceImagen(base);
    } else if (es(base, "OC")) {
        const char* estado = campoVerdadero("Anulada") ? "Anulado" : campoVerdadero("Garantia") ? "OCG" : nullptr;
        icono = ObtieneIndiceImagen(estado ? estado : base);
    } else {
        const char* estado = campoVerdadero("Anulada")    ? "Anulado"
                             : campoVerdadero("APROBADO") ? "Aprobado"
                                                          : nullptr;
        icono = ObtieneIndiceImagen(estado ? estado : base);
        // A pending order note is listed only once it has a preparation date.
        if (es(base, "NP") && Pendientes && es(campo("TC"), "NP")) {
            if (RsComprobantes->Fields("FechaPreparacion").Value().isNull()) return false;
            icono = ObtieneIndiceImagen("Aprobado");
        }
    }

    ItemActual = es(base, "T3") ? &ListView1.ListItems().Add(-1, {}, {}, 0, 0)
                                : &ListView1.ListItems().Add(-1, {}, {}, icono, icono);
    std::vector<std::string> c;  // the row's text, then sub-items 1 to 5
    if (es(base, "T3")) {
        c = {campo("ID"), campo("Fecha"), campo("IdComprobante"), campo("IdComplemento"), campo("FECHAENVIADO"),
             campo("FECHARECIBIDO")};
    } else if (esUno(base, {"FCC", "NCC", "NCCP", "NDC", "RMC"})) {
        // The amount under "IMPORTE", as the other layouts have it.
        c = {campo("Fecha"), campo("IdComprobante"), campo("Cuenta"), campo("Nombre"), "", campo("Importe")};
    } else if (esUno(base, {"NCPE", "NDPR"})) {
        const std::string razon = vbrt::cstr(gDB().DatosTabla("VT_PROVEEDORES", campo("Cuenta"), "RAZON_SOCIAL",
                                                              "Codigo", int32_t(8), "", true, false));
        c = {campo("Fecha"), campo("Sucursal") + campo("Numero") + campo("Letra"), campo("Cuenta"), razon,
             campo("Detalle"), campo("Importe")};
    } else if (es(base, "PR")) {
        c = {campo("Fecha"), campo("IdComprobante"), campo("Nombre"), "", campo("COMENTARIOS"), campo("Importe")};
    } else if (es(base, "OC")) {
        const std::string recepcion = vbrt::cstr(gDB().DatosTabla(
            "v_mv_stock", "OC", "idcomprobante", "TC_origen", int32_t(8),
            " TC = 'IR' AND TC_ORIGEN = 'OC' AND IDCOMPROBANTE_ORIGEN ='" +
                vbrt::replace(campo("IdComprobante"), "'", "''") + "'",
            true, false));
        c = {campo("Fecha"), campo("Cuenta") + " " + campo("Nombre"), campo("IdComprobante"), campo("Importe"),
             campo("COMENTARIOS"), recepcion};
    } else {
        std::string segundo;
        if (esUno(base, {"OT", "FC"}))
            segundo = campo("IdComplemento");
        else if (es(base, "NP"))
            segundo = campo("IdPalm");
        if (esUno(base, {"RM", "NP"}))
            c = {campo("Fecha"), campo("IdComprobante"), segundo, campo("Nombre"), campo("Observaciones"),
                 campo("Importe")};
        else
            c = {campo("Fecha"), campo("IdComprobante"), segundo, campo("Nombre"), "", campo("Importe")};
    }
    ItemActual->setText(c[0]);
    for (int k = 1; k < int(c.size()); ++k) ItemActual->setSubItems(k, c[k]);
    return true;
}
