// The parts of ClsUtilidades that deal with forms and the operator.
#include <QApplication>
#include <QGuiApplication>

#include "platform/components/error_report.h"
#include "platform/components/fecha_dialogo.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/files.h"
#include "platform/ui/answerer.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"

namespace Zentrax2 {

bool ClsUtilidades::EsArregloDeControles(const ui::Control& control) const { return control.Index() >= 0; }

void ClsUtilidades::PreparaFormulario(ui::Form& /*form*/, int /*opcion*/) const {
    // The forms of this program lay themselves out and colour their own
    // fields; the suite's common set-up has nothing to add to them.
}

void ClsUtilidades::EstadoEspera(int modo) const {
    if (!qApp) return;
    if (modo != 0) {
        if (!QGuiApplication::overrideCursor()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
}

int16_t ClsUtilidades::DialogoError(const vbrt::Error& error, int botones,
                                    std::optional<std::string> rutina) const {
    if (error.number == 0) return 0;
    const std::string texto = textoError(error);
    const int respuesta = ui::MsgBox(texto, botones, tituloError(error, rutina));
    // A log that cannot be written loses the line; the answer still counts.
    agregaLineaLog(vbrt::dataFile("VLERR.LOG"), lineaLogError(vbrt::now(), rutina, texto, respuesta));
    // Last: an "Anular" may end the program here, and the line is written by then.
    anotaRespuesta(respuesta);
    return static_cast<int16_t>(respuesta);
}

bool ClsUtilidades::SeleccionaFecha(std::string& fecha) const {
    FrmFecha picker;
    return picker.Elegir(fecha);
}

}  // namespace Zentrax2
