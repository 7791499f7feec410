#include "platform/components/dialogo_formularios.h"

#include <QFileDialog>
#include <QListWidget>
#include <QSignalBlocker>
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
    if (existingWidget()) syncWidget();
}

void SelectorArchivo::setFiltros(std::vector<std::string> filtros) {
    touch();
    s_.filtros = std::move(filtros);
    if (existingWidget()) syncWidget();
}

QWidget* SelectorArchivo::createWidget(QWidget* parent) {
    auto* dlg = new QFileDialog(parent);
    dlg->setWindowFlags(Qt::Widget);
    dlg->setOption(QFileDialog::DontUseNativeDialog);
    dlg->setFileMode(QFileDialog::ExistingFile);
    dlg->setAcceptMode(QFileDialog::AcceptOpen);
    dlg->setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dlg->setLabelText(QFileDialog::FileName, QStringLiteral("&Nombre:"));
    dlg->setLabelText(QFileDialog::FileType, QStringLiteral("&Tipo:"));
    dlg->setLabelText(QFileDialog::Accept, QStringLiteral("&Abrir"));
    dlg->setLabelText(QFileDialog::Reject, QStringLiteral("&Cancelar"));
    QObject::connect(dlg, &QFileDialog::accepted, dlg, [this, dlg] {
        const QStringList files = dlg->selectedFiles();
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
    if (!filters.isEmpty()) dlg->setNameFilters(filters);
    if (!s_.archivo.empty()) dlg->selectFile(QString::fromStdString(vbrt::resolvePath(s_.archivo)));
}

// ---------------------------------------------------------------- simple list

ListaSimple::ListaSimple(ui::Form* form, std::string name, int index)
    : ControlWith(form, std::move(name), index) {}

void ListaSimple::AddItem(std::string item) {
    touch();
    s_.items.push_back(std::move(item));
    if (existingWidget()) syncWidget();
}

void ListaSimple::Clear() {
    touch();
    s_.items.clear();
    s_.listIndex = -1;
    if (existingWidget()) syncWidget();
}

int ListaSimple::ListCount() const {
    touch();
    return static_cast<int>(s_.items.size());
}

std::string ListaSimple::List(int i) const {
    touch();
    if (i < 0 || i >= static_cast<int>(s_.items.size())) vbrt::raise(381);
    return s_.items[static_cast<std::size_t>(i)];
}

int ListaSimple::ListIndex() const {
    touch();
    return s_.listIndex;
}

void ListaSimple::setListIndex(int i) {
    touch();
    if (i < -1 || i >= static_cast<int>(s_.items.size())) vbrt::raise(380);
    s_.listIndex = i;
    if (existingWidget()) syncWidget();
    if (Click) Click();
}

std::string ListaSimple::Text() const {
    touch();
    return s_.listIndex < 0 ? std::string() : s_.items[static_cast<std::size_t>(s_.listIndex)];
}

QWidget* ListaSimple::createWidget(QWidget* parent) {
    auto* list = new QListWidget(parent);
    QObject::connect(list, &QListWidget::currentRowChanged, list, [this](int row) {
        if (syncing_) return;
        s_.listIndex = row;
        if (Click) Click();
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this] {
        if (DblClick) DblClick();
    });
    return list;
}

void ListaSimple::syncWidget() {
    Control::syncWidget();
    auto* list = qobject_cast<QListWidget*>(existingWidget());
    if (!list) return;
    syncing_ = true;
    list->clear();
    for (const auto& item : s_.items) list->addItem(QString::fromStdString(item));
    list->setCurrentRow(s_.listIndex);
    syncing_ = false;
}

// ---------------------------------------------------------------- file-open form

FrmAbrirArchivo::FrmAbrirArchivo() : Form("FrmAbrirArchivo") {
    Selector.Aceptar = [this] {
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
    Selector.Move(0, 0, 8900, 5500);
}

// ---------------------------------------------------------------- printer form

FrmImpresora::FrmImpresora() : Form("FrmImpresora") {
    LstImpresoras.Click = [this] { habilitaArchivo(); };
    LstImpresoras.DblClick = [this] { CmdAceptar.setValue(true); };
    CmdAceptar.Click = [this] {
        if (LstImpresoras.ListIndex() < 0) {
            ui::MsgBox("Seleccione una impresora", ui::vbExclamation, "Imprimir");
            return;
        }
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
    TxtArchivoPDF.setText(archivoPDF.empty() ? vbrt::dataFile("Reporte.pdf") : archivoPDF);
    int chosen = 0;
    for (int i = 0; i < LstImpresoras.ListCount(); ++i)
        if (vbrt::equalsText(LstImpresoras.List(i), impresora)) chosen = i;
    LstImpresoras.setListIndex(chosen);
}

std::string FrmImpresora::ImpresoraElegida() { return LstImpresoras.Text(); }

std::string FrmImpresora::ArchivoPDFElegido() { return vbrt::trim(TxtArchivoPDF.Text()); }

void FrmImpresora::habilitaArchivo() {
    const bool pdf = LstImpresoras.Text() == ClsDialogo::kImpresoraPDF;
    TxtArchivoPDF.setEnabled(pdf);
    LblArchivo.setEnabled(pdf);
}

}  // namespace Zentrax2
