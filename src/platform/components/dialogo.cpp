/*
 * Runs the library's two modal dialogs and supplies the printer and filter lists they show.
 * MuestraAbrir and MuestraImpresora each fill a form from the public settings, show it modally and
 * copy the result back. The file name or the printer choice is copied only when the operator
 * accepted, and then the form is unloaded.
 */
#include "platform/components/dialogo.h"

#include <QPrinterInfo>
#include <QString>
#include <QStringList>

#include "platform/components/dialogo_formularios.h"
#include "platform/runtime/text.h"

namespace Zentrax2 {

std::vector<std::string> ClsDialogo::ImpresorasDelSistema() {
    std::vector<std::string> names;
    const QString def = QPrinterInfo::defaultPrinterName();
    if (!def.isEmpty()) names.push_back(def.toStdString());
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        if (n != def) names.push_back(n.toStdString());
    return names;
}

std::vector<std::string> ClsDialogo::FiltrosDeNombre(const std::string& filtro) {
    std::vector<std::string> out;
    const QStringList parts = QString::fromStdString(filtro).split(u'|');
    // Parts come in pairs, description then pattern; a description with no pattern after it gets
    // "*". Example: "Textos|*.txt;*.csv" gives "Textos (*.txt *.TXT *.csv *.CSV)".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        const QString given = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*");
        for (const QString& p : given.split(u';', Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (t.isEmpty()) continue;
            // File names differ in case here: offer both spellings of a pattern.
            for (const QString& v : {t, t.toLower(), t.toUpper()})
                if (!patterns.contains(v)) patterns << v;
        }
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        const QString label = description.isEmpty() ? patterns.join(u' ')
                                                    : description + " (" + patterns.join(u' ') + ")";
        out.push_back(label.toStdString());
    }
    return out;
}

void ClsDialogo::MuestraAbrir() {
    FrmAbrirArchivo form;
    form.setCaption(Titulo.empty() ? std::string("Abrir") : Titulo);
    form.Selector.setFiltros(FiltrosDeNombre(Filtro));
    form.Selector.setArchivo(NombreArchivo);
    form.Show(ui::vbModal);
    // Cancelado is set on every run, while NombreArchivo keeps its old value when the operator
    // cancels.
    Cancelado = !form.Aceptado;
    if (form.Aceptado) NombreArchivo = form.Selector.Archivo();
    ui::Unload(form);
}

void ClsDialogo::MuestraImpresora() {
    FrmImpresora form;
    form.Proponer(Impresora, ArchivoPDF);
    form.Show(ui::vbModal);
    Aceptado = form.Aceptado;
    if (form.Aceptado) {
        Impresora = form.ImpresoraElegida();
        // A PDF path is kept only when the PDF entry was chosen; choosing a real printer clears
        // it.
        ArchivoPDF = Impresora == kImpresoraPDF ? form.ArchivoPDFElegido() : std::string();
    }
    ui::Unload(form);
}

}  // namespace Zentrax2
