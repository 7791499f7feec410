/*
 * Builds the forms behind ClsDialogo. SelectorArchivo embeds a QFileDialog as a plain child
 * widget. It keeps the chosen path and the filters in its own state and passes them on whenever
 * the widget exists. Its Aceptar and Cancelar callbacks let FrmAbrirArchivo record the outcome and
 * hide. FrmImpresora lists the system printers plus the PDF entry, enables the PDF file box only
 * for that entry, and checks the choice before it accepts.
 */
#include "platform/components/dialogo_formularios.h"

#include <QFileDialog>
#include <QLabel>
#include <QStringList>

#include "platform/components/dialogo.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"

namespace Zentrax2 {

// ---------------------------------------------------------------- file chooser

SelectorArchivo::SelectorArchivo(ui::Form* form, std::string name, int index)
    : ControlWith(form, std::move(name), index) {}

std::string SelectorArchivo::Archivo() const {
    touch();
    return s_.archivo;
}

void SelectorArchivo::setArchivo(std::string path) {
    touch();
    s_.archivo = std::move(path);
    // Only a widget that already exists is updated here; before that, the values wait in s_.
    if (existingWidget()) syncWidget();
}

void SelectorArchivo::setFiltros(std::vector<std::string> filtros) {
    touch();
    s_.filtros = std::move(filtros);
    if (existingWidget()) syncWidget();
}

QWidget* SelectorArchivo::createWidget(QWidget* parent) {
    auto* dlg = new QFileDialog(parent);
    // Qt::Widget makes the dialog an ordinary child that fills the form instead of opening a
    // window of its own.
    dlg->setWindowFlags(Qt::Widget);
    // The Qt-drawn dialog is needed for the label texts set below and for the label lookup by
    // object name.
    dlg->setOption(QFileDialog::DontUseNativeDialog);
    dlg->setFileMode(QFileDialog::ExistingFile);
    dlg->setAcceptMode(QFileDialog::AcceptOpen);
    dlg->setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    // The labels' column is as wide as its widest caption in this face: some
    // room keeps it whole in a face a little wider.
    if (auto* buscar = dlg->findChild<QLabel*>(QStringLiteral("lookInLabel")))
        buscar->setMinimumWidth(buscar->fontMetrics().horizontalAdvance(buscar->text()) * 11 / 10 + 1);
    dlg->setLabelText(QFileDialog::FileName, QStringLiteral("&Nombre:"));
    dlg->setLabelText(QFileDialog::FileType, QStringLiteral("&Tipo:"));
    dlg->setLabelText(QFileDialog::Accept, QStringLiteral("&Abrir"));
    dlg->setLabelText(QFileDialog::Reject, QStringLiteral("&Cancelar"));
    QObject::connect(dlg, &QFileDialog::accepted, dlg, [this, dlg] {
        const QStringList files = dlg->selectedFiles();
        // The path is stored before Aceptar runs, so the form's Archivo() call already sees the
        // new file.
        if (!files.isEmpty()) s_.archivo = files.front().toStdString();
        if (Aceptar) Aceptar();
    });
    QObject::connect(dlg, &QFileDialog::rejected, dlg, [this] {
        if (Cancelar) Cancelar();
    });
    return dlg;
}

void SelectorArchivo::syncWidget() {
    Control::syncWidget();
    auto* dlg = qobject_cast<QFileDialog*>(existingWidget());
    if (!dlg) return;
    QStringList filters;
    for (const auto& f : s_.filtros) filters << QString::fromStdString(f);
    // An empty filter list leaves the dialog's own filters in place.
    if (!filters.isEmpty()) dlg->setNameFilters(filters);
    if (!s_.archivo.empty()) dlg->selectFile(QString::fromStdString(vbrt::resolvePath(s_.archivo)));
}

// ---------------------------------------------------------------- file-open form

FrmAbrirArchivo::FrmAbrirArchivo() : Form("FrmAbrirArchivo") {
    Selector.Aceptar = [this] {
        // Accepting with no file chosen counts as not accepted.
        Aceptado = !Selector.Archivo().empty();
        Hide();
    };
    Selector.Cancelar = [this] {
        Aceptado = false;
        Hide();
    };
}

void FrmAbrirArchivo::design() {
    setWidth(9000);
    setHeight(6000);
    // The selector takes the form width less FrameWidth, so it fills the client area.
    Selector.Move(0, 0, 9000 - FrameWidth, 5500);  // the whole client width
}

// ---------------------------------------------------------------- printer form

FrmImpresora::FrmImpresora() : Form("FrmImpresora") {
    LstImpresoras.Click = [this] { habilitaArchivo(); };
    LstImpresoras.DblClick = [this] { CmdAceptar.setValue(true); };
    CmdAceptar.Click = [this] {
        // ListIndex is below zero when no entry is selected.
        if (LstImpresoras.ListIndex() < 0) {
            ui::MsgBox("Seleccione una impresora", ui::vbExclamation, "Imprimir");
            return;
        }
        // The PDF entry needs a file name that is not blank; blanks alone count as none.
        if (LstImpresoras.Text() == ClsDialogo::kImpresoraPDF && vbrt::trim(TxtArchivoPDF.Text()).empty()) {
            ui::MsgBox("Indique el archivo PDF", ui::vbExclamation, "Imprimir");
            return;
        }
        Aceptado = true;
        Hide();
    };
    CmdCancelar.Click = [this] {
        Aceptado = false;
        Hide();
    };
}

void FrmImpresora::design() {
    setCaption("Imprimir");
    setWidth(5400);
    setHeight(4200);
    LblImpresora.setCaption("Impresora:");
    LblImpresora.Move(120, 120, 5000, 255);
    LstImpresoras.Move(120, 400, 5040, 2000);
    LblArchivo.setCaption("Archivo PDF:");
    LblArchivo.Move(120, 2520, 5000, 255);
    TxtArchivoPDF.Move(120, 2800, 5040, 315);
    CmdAceptar.setCaption("&Aceptar");
    CmdAceptar.Move(2580, 3300, 1215, 375);
    CmdAceptar.setDefault(true);
    CmdCancelar.setCaption("&Cancelar");
    CmdCancelar.Move(3945, 3300, 1215, 375);
    CmdCancelar.setCancel(true);
}

void FrmImpresora::Proponer(const std::string& impresora, const std::string& archivoPDF) {
    LstImpresoras.Clear();
    for (const auto& p : ClsDialogo::ImpresorasDelSistema()) LstImpresoras.AddItem(p);
    LstImpresoras.AddItem(ClsDialogo::kImpresoraPDF);
    // With no proposed file, a "Reporte.pdf" in the data folder is offered.
    TxtArchivoPDF.setText(archivoPDF.empty() ? vbrt::dataFile("Reporte.pdf") : archivoPDF);
    int chosen = 0;
    // The last entry that vbrt::equalsText matches with the proposed printer wins. With no match
    // the first entry stays chosen, which is the default printer when the system has one.
    for (int i = 0; i < LstImpresoras.ListCount(); ++i)
        if (vbrt::equalsText(LstImpresoras.List(i), impresora)) chosen = i;
    LstImpresoras.setListIndex(chosen);
}

std::string FrmImpresora::ImpresoraElegida() { return LstImpresoras.Text(); }

std::string FrmImpresora::ArchivoPDFElegido() { return vbrt::trim(TxtArchivoPDF.Text()); }

void FrmImpresora::habilitaArchivo() {
    // The entry text must equal kImpresoraPDF exactly; no other entry enables the file box.
    const bool pdf = LstImpresoras.Text() == ClsDialogo::kImpresoraPDF;
    TxtArchivoPDF.setEnabled(pdf);
    LblArchivo.setEnabled(pdf);
}

}  // namespace Zentrax2
