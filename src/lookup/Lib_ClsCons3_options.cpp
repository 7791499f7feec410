// The option pickers of the lookup object: a list that does not come from the
// database, shown in the list lookup form with one column headed by the title.
// CheckOpciones ticks any number of options (an option's first character "1"
// ticks it), MenuOpciones picks one, ConsultaDesdeArchivo picks a line of a
// text file. The form is as wide as the longest text, 120 twips a character.
#include <algorithm>
#include <memory>

#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/lookup_detail.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

using lookup_detail::intenta;

namespace {

enum class Picker { Marcas, Menu, Archivo };

// Shows the form over `filas` (text, ticked) and leaves it hidden for the caller to read.
void muestra(Lib_FrmCons3& f, const std::string& Titulo, Picker tipo,
             const std::vector<std::pair<std::string, bool>>& filas, long largo) {
    const bool marcas = tipo == Picker::Marcas;
    intenta([&] { ui::Load(f); });
    intenta([&] {
        f.setCaption(Titulo);
        f.CmdNueva.setVisible(false);
        f.OrdenarPorLwv = true;
        f.SQL.clear();
        f.gConnString.clear();
        f.CampoDevuelto = Titulo;
        f.CheckBoxes = marcas;
        f.ListView1.setCheckboxes(marcas);
    });
    intenta([&] {
        f.CmbSearch(0).setWidth(f.ListView1.Width());
        f.ListView1.ColumnHeaders().Clear();
        f.ListView1.ColumnHeaders().Add(Titulo, f.ListView1.Width());
    });
    intenta([&] {
        auto& lista = f.ListView1.ListItems();
        for (const auto& [texto, marcada] : filas) {
            ui::ListItem& item = lista.Add(-1, {}, texto);
            if (marcada) item.setChecked(true);
        }
    });
    intenta([&] {
        const int ancho = int(largo * 120);
        f.setWidth(ancho < ui::ScreenWidth() ? ancho : ui::ScreenWidth());
        f.Refresh();
    });
    intenta([&] { f.Show(ui::vbModal); });
}

}  // namespace

std::string Lib_ClsCons3::CheckOpciones(const std::string& Titulo, const std::vector<std::string>&,
                                        const std::vector<std::string>& Opc) {
    std::vector<std::pair<std::string, bool>> filas;
    long largo = vbrt::len(Titulo);
    for (const std::string& o : Opc) {
        largo = std::max(largo, vbrt::len(o));
        filas.emplace_back(o.empty() ? std::string() : vbrt::mid(o, 2), !o.empty() && o[0] == '1');
    }
    auto forma = std::make_unique<Lib_FrmCons3>();
    muestra(*forma, Titulo, Picker::Marcas, filas, largo);
    Valores = forma->Valores;
    intenta([&] { ui::Unload(*forma); });
    return {};
}

std::string Lib_ClsCons3::MenuOpciones(const std::string& Titulo, const std::vector<std::string>& Opc) {
    std::vector<std::pair<std::string, bool>> filas;
    long largo = vbrt::len(Titulo);
    for (const std::string& o : Opc) {
        largo = std::max(largo, vbrt::len(o));
        filas.emplace_back(o, false);
    }
    auto forma = std::make_unique<Lib_FrmCons3>();
    muestra(*forma, Titulo, Picker::Menu, filas, largo);
    const std::string elegida = forma->ValorDevuelto.isEmpty() ? "" : vbrt::cstr(forma->ValorDevuelto);
    intenta([&] { ui::Unload(*forma); });
    return elegida;
}

std::string Lib_ClsCons3::ConsultaDesdeArchivo(const std::string& Titulo, const std::string& QueArchivo,
                                               const std::string&) {
    std::vector<std::pair<std::string, bool>> filas;
    long largo = vbrt::len(Titulo);
    bool leido = false;
    if (vbrt::canOpenForInput(QueArchivo)) {
        intenta([&] {
            vbrt::TextFile archivo = vbrt::TextFile::openInput(QueArchivo);
            while (!archivo.eof()) {
                std::string linea = archivo.lineInput();
                largo = std::max(largo, vbrt::len(linea));
                filas.emplace_back(std::move(linea), false);
            }
            archivo.close();
            leido = true;
        });
    }
    if (!leido) {
        ui::MsgBox("No existe el archivo " + QueArchivo + " que desea consultar consulta ", ui::vbOKOnly);
        return {};
    }
    auto forma = std::make_unique<Lib_FrmCons3>();
    muestra(*forma, Titulo, Picker::Archivo, filas, largo);
    const std::string elegida = forma->ValorDevuelto.isEmpty() ? "" : vbrt::cstr(forma->ValorDevuelto);
    intenta([&] { ui::Unload(*forma); });
    return elegida;
}
