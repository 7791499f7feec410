// frmReparto: the check of one header field on Enter (CampoValida). It finds
// the vehicle and its capacities, the drivers, the point of sale's book, the
// letter, and - on the run number - whether the number names a new run, a
// saved run or a finished one, switching the form to the matching mode.
//
// A refused field leaves mError true, its message shown and the focus in the
// field. An error inside a check refuses the field too: a lookup that failed
// proves nothing about the value. Typed values reach every statement quoted,
// their embedded quotes doubled.
//
// The operator may reach a field with the mouse or Tab and leave it without
// Enter, so a save of a new run runs the same checks again on the whole
// header first (CabeceraParaGrabar), as a save under way: the number is not
// looked up again and the proposed number is not overwritten. That check
// also refuses a text longer than its column of the run row holds (one the
// program set: the operator's input stops at the box's limit), telling the
// field by its caption, so the database never refuses the run's row for a
// length without naming the field.
#include <utility>

#include "data/DB_Dll.h"
#include "numbering/ast_numbering.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "runs/reparto_cambios.h"
#include "startup/ModGlobal.h"

namespace {

constexpr uint32_t kCian = 0xFFFF00u;    // full blue and green, no red
constexpr uint32_t kBlanco = 0xFFFFFFu;

std::string texto(const vbrt::Variant& v) { return vbrt::cstr(Zentrax2::gUtil().ValorCampo(v)); }

// The field was refused: the message is what the operator is told.
struct Rechazo {
    std::string mensaje;
};

std::string quoted(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v)); }

bool es(const std::string& campo, const char* nombre) { return ui::equalsNoCase(campo, nombre); }

// Digits only, at most eight of them once the leading zeros are left aside, not all zeros.
bool numeroDeOchoDigitos(const std::string& valor) {
    if (valor.empty() || valor.find_first_not_of("0123456789") != std::string::npos) return false;
    const size_t primero = valor.find_first_not_of('0');
    return primero != std::string::npos && valor.size() - primero <= 8;
}

}  // namespace

std::string frmReparto::fueraDelTalonario() {
    const std::string id = IdReparto();
    std::string letra = id.substr(12), mensaje;
    // A letter other than X is the letter's own check to refuse.
    if (!ui::equalsNoCase(vbrt::trim(letra), "X")) return {};
    if (ast::ValidaNumeracion(ast::TCNumeracion("VJ"), id.substr(0, 4), id.substr(4, 8), letra, mensaje)) return {};
    // The book's explanation, without the line breaks it starts with.
    const size_t inicio = mensaje.find_first_not_of("\r\n");
    return inicio == std::string::npos ? std::string() : mensaje.substr(inicio);
}

bool frmReparto::numeroDeTalonario() {
    const std::string id = IdReparto();
    std::string numero;
    // The point of sale first: a number is only checked against the books of
    // its own point of sale.
    if (ast::ObtieneProximoNumero("VJ", id.substr(0, 4), id.substr(12), numero, 0, "") == 0) return false;
    return fueraDelTalonario().empty();
}

std::string frmReparto::IdReparto() {
    auto fija = [](const std::string& relleno, const std::string& t) {
        const std::string s = relleno + t;
        return s.substr(s.size() - relleno.size());
    };
    return fija("0000", Campo("SUCURSAL").Text()) + fija("00000000", Campo("NUMERO").Text()) + Campo("LETRA").Text();
}

void frmReparto::CampoValida(ui::TextBox& Texto) {
    mError = false;
    auto& util = Zentrax2::gUtil();
    const std::string valor = vbrt::trim(Texto.Text());
    const std::string campo = Texto.DataField();
    std::string mensaje;
    try {
        if (es(campo, "BTC") || es(campo, "BSUCURSAL") || es(campo, "BNUMERO") || es(campo, "BLETRA")) {
            if (vbrt::len(valor) != 15) return;
            // A scanned voucher code: type 2, point of sale 4, number 8, letter 1.
            Campo("BTC").setText(valor.substr(0, 2));
            Campo("BSUCURSAL").setText(valor.substr(2, 4));
            Campo("BNUMERO").setText(valor.substr(6, 8));
            Campo("BLETRA").setText(valor.substr(14, 1));
            CmdBuscar_Click();
        } else if (es(campo, "VEHICULO")) {
            lblCapKG.setCaption("0.00");
            lblCapM3.setCaption("0.00");
            if (valor.empty()) return;
            auto rs = ado::Recordset::create();
            if (!gDB().ExisteEnTabla("MA_VEHICULOS", "", "Codigo", rs, int32_t(8),
                                     " WHERE lTRIM(rTRIM(PATENTE)) = " + quoted(valor))) {
                LblDescVehiculo.setCaption("...");
                throw Rechazo{"La Patente Informada no Existe"};
            }
            LblDescVehiculo.setCaption(texto(rs->Fields("PATENTE").Value()));
            lblCapKG.setCaption(ModGlobal::FmtMoneda(texto(rs->Fields("cap_kilos").Value()), 2));
            lblCapM3.setCaption(ModGlobal::FmtMoneda(texto(rs->Fields("cap_m3").Value()), 2));
            gDB().CierraRecordset(rs);
            // The differences follow the new capacities at once (a saved run
            // shown recomputes its own totals after this check).
            if (!mModif) ObtenerSeleccionados(ListView1);
        } else if (es(campo, "CHOFER_Desde") || es(campo, "CHOFER")) {
            if (valor.empty()) return;
            const bool filtro = es(campo, "CHOFER_Desde");
            auto rs = ado::Recordset::create();
            if (!gDB().ExisteEnTabla("MA_CHOFERES", "", "Codigo", rs, int32_t(8),
                                     " WHERE lTRIM(rTRIM(CODIGO)) = " + quoted(valor))) {
                if (filtro)
                    lblDescChofer.setCaption("...");
                else
                    Campo("NOMBRE_CHOFER").setText("");
                throw Rechazo{"El Chofer Informado no Existe"};
            }
            const std::string apellido = texto(rs->Fields("APELLIDO").Value());
            gDB().CierraRecordset(rs);
            if (mModif) return;
            if (filtro) {
                lblDescChofer.setCaption(apellido);
            } else {
                Campo("NOMBRE_CHOFER").setText(apellido);
                // The warning is for the driver being chosen, not for the run being saved.
                if (!mGrabando) ValidaChoferEnViaje();
            }
        } else if (es(campo, "NUMERO")) {
            if (valor.empty()) throw Rechazo{" Debe informar el Numero!"};
            // A run's number has eight digits: what does not fit them, or is no
            // positive number, would be saved as another number.
            if (!numeroDeOchoDigitos(valor))
                throw Rechazo{"El Numero Informado es Incorrecto, debe ser un numero entre 1 y 99999999"};
            if (mGrabando) {
                // The save writes a new run: its number must be one the book gives.
                const std::string fuera = fueraDelTalonario();
                if (!fuera.empty()) throw Rechazo{fuera};
                return;
            }
            Texto.setText(valor);
            const std::string fuera = validaNumeroReparto();
            if (!fuera.empty()) throw Rechazo{fuera};
            Texto.setText(vbrt::format(util.TextoAEntero(valor), "00000000"));
        } else if (es(campo, "SUCURSAL")) {
            if (valor.empty()) return;
            Texto.setText(vbrt::format(util.TextoAEntero(valor), "0000"));
            std::string numero;
            if (ast::ObtieneProximoNumero("VJ", valor, Campo("LETRA").Text(), numero, -1, "") == 0)
                throw Rechazo{"El punto de venta informado no corresponde con la configuración del comprobante "
                              "ingresado.\r\nVerifique las Tablas de Comprobantes"};
            if (!mGrabando) Campo("NUMERO").setText(numero);
        } else if (es(campo, "LETRA")) {
            if (valor.empty()) throw Rechazo{"Debe Informar la letra del Comprobante"};
            // A run's letter is X; a lower-case x passes and stays as typed.
            if (!ui::equalsNoCase(valor, "X")) throw Rechazo{"La Letra Informada es Incorrecta, debe ser X"};
        }
        return;
    } catch (const Rechazo& r) {
        mensaje = r.mensaje;
    } catch (const vbrt::Error& e) {
        mensaje = e.description;
    }
    mError = true;
    ui::MsgBox(mensaje, ui::vbInformation, "Aviso al operador...");
    vbrt::runSteps({[&] { Texto.SetFocus(); }}, vbrt::ignoreAll());
}

bool frmReparto::CabeceraParaGrabar() {
    auto rechaza = [this](ui::TextBox& t, const std::string& mensaje, const std::string& titulo) {
        mError = true;
        ui::MsgBox(mensaje, ui::vbInformation, titulo);
        vbrt::runSteps({[&] { t.SetFocus(); }}, vbrt::ignoreAll());
        return false;
    };
    // In the order the header takes the focus.
    for (const char* campo : {"SUCURSAL", "NUMERO", "LETRA"}) {
        CampoValida(Campo(campo));
        if (mError) return false;
    }
    auto& fecha = Campo("Fecha");
    if (!reparto::FechaValida(fecha.Text()))
        return rechaza(fecha, "Debe informar una Fecha de Reparto Valida", "Aviso al Operador");
    const std::pair<const char*, const char*> requeridos[] = {{"CHOFER", "Debe informar el Chofer!"},
                                                              {"VEHICULO", "Debe informar el Vehiculo!"}};
    for (const auto& [campo, falta] : requeridos) {
        auto& t = Campo(campo);
        if (vbrt::trim(t.Text()).empty()) return rechaza(t, falta, "Aviso al operador...");
        CampoValida(t);
        if (mError) return false;
    }
    // Measured as the column measures it: characters, trailing blanks aside.
    for (const auto& [t, columna] : ColumnasDeCabecera())
        if (vbrt::len(vbrt::rtrim(t->Text())) > columna)
            return rechaza(*t,
                           "El campo " + RotuloDe(*t) + " es demasiado largo, debe tener hasta " +
                               std::to_string(columna) + " caracteres",
                           "Aviso al operador...");
    return true;
}

std::string frmReparto::validaNumeroReparto() {
    const std::string id = IdReparto();
    auto rs = ado::Recordset::create();
    const bool guardado = gDB().ExisteEnTabla("MV_VIAJES", "", "Codigo", rs, int32_t(8),
                                              " WHERE REPLACE(IDCOMPROBANTE,' ','') = " + quoted(id));
    if (!guardado) {
        // A new run under a number its book cannot give is not started.
        const std::string fuera = fueraDelTalonario();
        if (!fuera.empty()) return fuera;
    }
    if (guardado) {
        mRs = rs;
        mAlta = false;
        mModif = true;
        const bool finalizado = !texto(rs->Fields("FECHA_FINALIZACION").Value()).empty();
        if (finalizado) {
            ui::MsgBox("El reparto informado se encuentra finalizado, no podrá realizar modificaciones sobre él.",
                       ui::vbInformation, "Aviso al Usuario");
            for (ui::CommandButton* b : {&CmTodos, &CmdBorrar, &cmdFinalizar}) b->setEnabled(false);
        } else {
            for (ui::CommandButton* b : {&CmTodos, &CmdBorrar, &cmdFinalizar}) b->setEnabled(true);
            UtilVel1.setBotonHabilitado7(false);
            for (ui::CommandButton* b : {&CmdBorrar, &CmdBuscar, &CmdMover, &CmdPendiente}) b->setEnabled(true);
        }
        MostrarReparto();
        DetalleOn(false);
        ListView1.setCheckboxes(false);
        CmdCargarCptes.setEnabled(false);
        UtilVel1.setBotonHabilitado1(true);
        // A saved run can always be printed: the list's load turns REPORTE on
        // only when it shows rows, and an annulled run has none (its guide
        // carries the annulled stamp).
        UtilVel1.setBotonHabilitado6(true);
        SSTab1.setTabCaption(0, "Comprobantes Aplicados");
        if (finalizado) {
            UtilVel1.setBotonHabilitado7(false);
            for (ui::CommandButton* b : {&CmdBorrar, &CmdBuscar, &CmdMover, &CmdPendiente}) b->setEnabled(false);
        }
        vbrt::runSteps({[this] { Campo("NUMERO").SetFocus(); }}, vbrt::ignoreAll());
        ListView1.setBackColor(kBlanco);
        return {};
    }
    // A number no run has starts a new run as F3 does: the form is reset
    // first, so nothing of the run shown before stays (its vehicle's
    // capacities and differences with their colours, the order-note
    // captions of the list buttons, its totals, its report button). The
    // number typed stays; the pending vouchers are loaded by the filters.
    Inicializa();
    ListView1.setBackColor(kCian);
    botonesDeViajeNuevo();
    ListView1.setCheckboxes(true);
    mAlta = true;
    mModif = false;
    InicializaDetalle();
    CmdCargarCptes_Click();
    DetalleOn(true);
    CmdCargarCptes.setEnabled(true);
    SSTab1.setTabCaption(0, "Comprobantes Pendientes");
    LblAnulado.setCaption("");
    LblAnulado.setVisible(false);
    return {};
}
