#pragma once
// The forms behind ClsDialogo: a file chooser and a printer chooser.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/listbox.h"
#include "platform/ui/textbox.h"

namespace Zentrax2 {

struct SelectorArchivoState {
    std::string archivo;
    std::vector<std::string> filtros;
};

// A file chooser laid into a form: folder view, file name and type filters,
// with its own accept and cancel buttons.
class SelectorArchivo : public ui::ControlWith<SelectorArchivo, SelectorArchivoState> {
public:
    SelectorArchivo(ui::Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "FileChooser"; }

    std::string Archivo() const;
    void setArchivo(std::string path);
    void setFiltros(std::vector<std::string> filtros);

    std::function<void()> Aceptar;   // the operator accepted a file
    std::function<void()> Cancelar;  // the operator gave up

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
};

class FrmAbrirArchivo : public ui::Form {
public:
    FrmAbrirArchivo();
    SelectorArchivo Selector{this, "Selector"};
    bool Aceptado = false;

protected:
    void design() override;
};

class FrmImpresora : public ui::Form {
public:
    FrmImpresora();
    ui::Label LblImpresora{this, "LblImpresora"};
    ui::ListBox LstImpresoras{this, "LstImpresoras"};
    ui::Label LblArchivo{this, "LblArchivo"};
    ui::TextBox TxtArchivoPDF{this, "TxtArchivoPDF"};
    ui::CommandButton CmdAceptar{this, "CmdAceptar"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};
    bool Aceptado = false;

    // Fills the list (the system's printers and the PDF entry) and selects
    // the proposed printer, or the first entry.
    void Proponer(const std::string& impresora, const std::string& archivoPDF);
    std::string ImpresoraElegida();
    std::string ArchivoPDFElegido();

protected:
    void design() override;

private:
    void habilitaArchivo();
};

}  // namespace Zentrax2
