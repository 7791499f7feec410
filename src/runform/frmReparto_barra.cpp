// frmReparto: the button bar's dispatcher. The bar raises one key text per
// button (or per key the form forwards to it); the key picks a command.
//
// GRABAR checks a new run's header again when a new run is to be written
// (vouchers ticked on a new run: the operator may have left a field without
// Enter; a refused field takes the focus and nothing is written, the delivery
// dates included), records the delivery dates (a new run's vouchers get
// theirs from the save, each with the voucher), requires a ticked voucher and
// saves, retrying under the next proposed number while the save reports that its
// first batch met a duplicate run number (six attempts in all). A retry runs
// only under a number a book of runs gives: when the books are used up the
// save stops there, nothing of it written, with the numbering's own message
// (a run is never saved under a number outside the books). A save that
// stopped at a later voucher leaves the run saved: the form then shows it.
//
// BORRAR annuls the run on show after its question. Annulled, the form is
// reset for a new run as after a save (header and list emptied, the next
// number proposed); refused, it stays as it was, in the mode it was in.
//
// A save lets window events run, so the bar can raise a key during it: NUEVO
// and CANCELAR wait until the save has ended (they would empty the list under
// the save); every other key (a second GRABAR, BORRAR, REPORTE, a lookup that
// would open its list in the middle of the save) is ignored then. A close of
// the window asked meanwhile is answered once the save has ended, whatever its
// outcome, after a waiting key. Before any box or form the save puts up, the
// window events waiting are let run: the box would block the window, and a
// close that reached the window blocked would be lost.
//
// The number a retry saved the run under is told once the save is over, and
// only when that save wrote the run: a retry that saved no voucher wrote no
// run, whatever number it was tried under.
#include <functional>

#include "data/memo_lecturas.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "runform/frmReparto.h"

namespace {

vbrt::ErrorPolicy politicaBarra() {
    return [](const vbrt::Error& e) { return static_cast<vbrt::Answer>(Zentrax2::gUtil().DialogoError(e)); };
}

}  // namespace

void frmReparto::UtilVel1_ButtonClick(std::string& Key) {
    Key = vbrt::ucase(Key);
    if (mGrabando) {
        if (Key == "NUEVO" || Key == "CANCELAR") {
            mTeclaDiferida = Key;
            return;
        }
        return;
    }
    ejecutaTecla(Key);
}

void frmReparto::ejecutaTecla(const std::string& Key) {
    auto primerCampo = [this](bool seleccionar) {
        return [this, seleccionar] {
            auto& t = txtFields(0);
            t.SetFocus();
            if (!seleccionar) return;
            t.setSelStart(0);
            t.setSelLength(static_cast<int>(t.Text().size()));
        };
    };
    if (Key == "NUEVO") {
        vbrt::runSteps({[this] { Inicializa(); }, [this] { AsignarNumeroComprobante(); },
                        [this] {
                            if (!mGrabando) InicializaDetalle();
                        },
                        [this] {
                            mAlta = true;
                            mBaja = false;
                            mModif = false;
                        },
                        [this] { DetalleOn(true); }, primerCampo(true)},
                       politicaBarra());
    } else if (Key == "BORRAR") {
        if (ui::MsgBox("Confirma la baja de este Viaje?", ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2,
                       "Atención!") != ui::vbYes)
            return;
        // A refused annulment leaves the form as it was: the run on show, its mode.
        const bool alta = mAlta, baja = mBaja, modif = mModif;
        mAlta = false;
        mBaja = true;
        mModif = false;
        vbrt::runSteps({[this] { PicMsg.setVisible(true); },
             [this] {
                 // Loading each voucher asks the configuration and the article master the
                 // same things line after line; within one save they are read once.
                 data::MemoLecturas lecturas;
                 GrabarReparto();
             },
                        [this] { PicMsg.setVisible(false); },
                        [&, this] {
                            if (!mError) return;
                            mAlta = alta;
                            mBaja = baja;
                            mModif = modif;
                        },
                        // Annulled: ready for a new run, nothing of the annulled one left in
                        // the header or the list beside the number proposed next.
                        [this] {
                            if (!mError) Inicializa();
                        },
                        [this] {
                            if (!mError) InicializaDetalle();
                        },
                        [this, primerCampo] {
                            if (!mError) primerCampo(true)();
                        }},
                       politicaBarra());
    } else if (Key == "GRABAR") {
        grabarDesdeBarra();
    } else if (Key == "PLANILLA") {
        // recognised, nothing to do
    } else if (Key == "CONSULTAR") {
        vbrt::runSteps({[this] { ConsultarCampo(); }}, politicaBarra());
    } else if (Key == "REPORTE") {
        if (SSTab1.Tab() == 0) vbrt::runSteps({[this] { OpcionesImpresion(true); }}, politicaBarra());
    } else if (Key == "CERRAR") {
        int cancel = 0;
        Form_Unload(cancel);
    } else if (Key == "CANCELAR") {
        if (vbrt::runSteps({[this] { Inicializa(); }, [this] { InicializaDetalle(); },
                            [this] { AsignarNumeroComprobante(); }, [this] { mGrabando = false; },
                            [this] { DetalleOn(false); }},
                           politicaBarra()) == vbrt::StepsEnd::Left)
            return;
        // The header closes under the field the operator was in: the focus
        // goes to the first field, as after the other keys that reset the
        // form, not to whatever control the window would hand it on to. A
        // form not shown (or one closing) has no focus to give.
        vbrt::runSteps({primerCampo(true)}, vbrt::ignoreAll());
    }
}

void frmReparto::grabarDesdeBarra() {
    // Every exit clears the save mark; a NUEVO or CANCELAR pressed meanwhile
    // runs then, and then a close asked meanwhile, whatever the save's outcome.
    struct FinGrabacion {
        frmReparto& f;
        const bool nuevo;  // a new run was to be written
        std::function<void()> antesDeCaja;
        ~FinGrabacion() {
            ui::setBeforePrompt(std::move(antesDeCaja));
            f.mGrabando = false;
            const bool sinGrabar = nuevo && !f.mRepartoGrabado;
            std::string tecla;
            tecla.swap(f.mTeclaDiferida);
            if (!tecla.empty()) f.ejecutaTecla(tecla);
            f.cierraTrasGrabar(sinGrabar);
        }
    } fin{*this, mAlta, ui::setBeforePrompt([this] {
              if (mGrabando) vbrt::doEvents();
          })};
    mRepartoGrabado = false;
    // Marked from the header check on, so the check neither reloads nor renumbers the run.
    mGrabando = true;
    int marcados = 0;
    auto& filas = ListView1.ListItems();
    for (int i = 1; i <= filas.Count(); ++i)
        if (filas(i).Checked()) ++marcados;
    // Only a new run about to be written has a header to check: an empty new
    // run, or the delivered vouchers' dates, need no driver or vehicle. Vouchers
    // loaded while the header was closed open it, so the field asked for takes input.
    if (mAlta && marcados > 0) {
        if (!Campo("CHOFER").Enabled()) DetalleOn(true);
        if (!CabeceraParaGrabar()) return;
    }

    // Retry records the dates again from the first row; ignore goes on with the save.
    if (vbrt::runSteps({[this] { ActualizarFechaEntrega(); }}, politicaBarra()) == vbrt::StepsEnd::Left) return;

    if (marcados <= 0) {
        ui::MsgBox("Debe seleccionar al menos un Comprobante!", ui::vbInformation);
        mGrabando = false;
        vbrt::runSteps({[this] { txtFields(0).SetFocus(); }}, vbrt::ignoreAll());
        return;
    }

    mNroAsignado.clear();
    int16_t intentos = 0;
    bool salir = false;
    while (!salir) {
        ++intentos;
        if (intentos > 6) {
            ui::MsgBox("Comprobante ya cargado", ui::vbInformation, "Atencion");
            return;
        }
        const auto paso = vbrt::runSteps(
            {[this] { PicMsg.setVisible(true); },
             [this] {
                 // Loading each voucher asks the configuration and the article master the
                 // same things line after line; within one save they are read once.
                 data::MemoLecturas lecturas;
                 GrabarReparto();
             }, [this] { PicMsg.setVisible(false); },
             [&] {
                 if (!mError) {
                     CargarZonasPendientes();
                     Inicializa();
                     InicializaDetalle();
                     AsignarNumeroComprobante();
                     salir = true;
                 } else if (mDuplicado) {
                     // Another workstation saved a run under this number
                     // meanwhile; nothing of this one was written. It is tried
                     // again under the next number a book gives; when no book
                     // gives one (the numbering has said so), the save stops.
                     AsignarNumeroComprobante();
                     mDuplicado = false;
                     if (!numeroDeTalonario()) {
                         mNroAsignado.clear();
                         salir = true;
                         return;
                     }
                     mError = false;
                     mNroAsignado = Campo("SUCURSAL").Text() + " " + Campo("NUMERO").Text() + Campo("LETRA").Text();
                 } else {
                     // Stopped at a later voucher: the run exists with the vouchers before it.
                     if (mRepartoGrabado) {
                         CargarZonasPendientes();
                         validaNumeroReparto();
                     }
                     salir = true;
                 }
             }},
            politicaBarra());
        if (paso == vbrt::StepsEnd::Left) return;
    }
    if (!mNroAsignado.empty() && mRepartoGrabado)
        ui::MsgBox("El numero asignado es: " + mNroAsignado, ui::vbInformation, "Aviso al Operador");
    mNroAsignado.clear();
    mGrabando = false;
    vbrt::runSteps({[this] { txtFields(0).SetFocus(); }}, vbrt::ignoreAll());
}

