#pragma once
// The forms behind ClsDialogo: a file chooser and a printer chooser.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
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

struct ListaSimpleState {
    std::vector<std::string> items;
    int listIndex = -1;
};

// A plain single-choice list.
class ListaSimple : public ui::ControlWith<ListaSimple, ListaSimpleState> {
public:
    ListaSimple(ui::Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "ListBox"; }

    void AddItem(std::string item);
    void Clear();
    int ListCount() const;
    std::string List(int i) const;  // error 381 out of range
    int ListIndex() const;
    void setListIndex(int i);       // -1 = none; raises Click; error 380 out of range
    std::string Text() const;       // the chosen entry, "" when none

    std::function<void()> Click;
    std::function<void()> DblClick;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;

private:
    bool syncing_ = false;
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
    ListaSimple LstImpresoras{this, "LstImpresoras"};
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
