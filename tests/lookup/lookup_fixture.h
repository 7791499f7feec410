#pragma once
// The lookup tests' database, opened on gDB() as start-up opens it, a fresh
// lookup object, the operator's answers scripted, and helpers that act as the
// operator in the modal lookup forms.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/runtime/text.h"
#include "platform/ui/scripted_answerer.h"
#include "support/db_fixture.h"

namespace lookuptest {

class BaseConsultas {
public:
    using Contents = testsupport::EmbeddedDb::Contents;
    explicit BaseConsultas(std::string_view filas = {}, Contents contenido = Contents::Schema)
        : db(contenido, filas) {
        LiberaGDB();
        LiberaGConsulta();
        DB_Dll& o = gDB();
        o.gServidor = "(embedded)";
        o.gDBName = testsupport::EmbeddedDb::kName;
        o.gUsuario = "ana";
        o.gUserPassWord = "clave";
        o.OpenServerADODB(false, 3, "", true, true);
    }
    ~BaseConsultas() {
        LiberaGConsulta();
        LiberaGDB();
    }

    testsupport::EmbeddedDb db;
    ui::ScriptedAnswerer op;
};

// The next modal list lookup: the operator's action on the list form.
inline void enLista(ui::ScriptedAnswerer& op, std::function<void(Lib_FrmCons3&)> accion) {
    op.modal([accion](ui::Form& f) { accion(dynamic_cast<Lib_FrmCons3&>(f)); });
}

// The texts of a column of the list (1 = the row's text), in the list's order.
inline std::vector<std::string> columna(Lib_FrmCons3& f, int k = 1) {
    std::vector<std::string> r;
    auto& filas = f.ListView1.ListItems();
    for (int i = 1; i <= filas.Count(); ++i) r.push_back(k == 1 ? filas(i).Text() : filas(i).SubItems(k - 1));
    return r;
}

// The column headers of the list.
inline std::vector<std::string> titulos(Lib_FrmCons3& f) {
    std::vector<std::string> r;
    auto& c = f.ListView1.ColumnHeaders();
    for (int k = 1; k <= c.Count(); ++k) r.push_back(c(k).Text());
    return r;
}

// Selects the row whose text (trimmed) is `texto`.
inline void selecciona(Lib_FrmCons3& f, const std::string& texto) {
    auto& filas = f.ListView1.ListItems();
    for (int i = 1; i <= filas.Count(); ++i)
        if (vbrt::trim(filas(i).Text()) == texto) {
            f.ListView1.setSelectedItem(&filas(i));
            return;
        }
    throw std::runtime_error("no row " + texto);
}

// A key pressed in the list, as its handler receives it.
inline void teclaEnLista(Lib_FrmCons3& f, int tecla, int shift = 0) {
    int k = tecla;
    f.ListView1_KeyDown(k, shift);
}

// A code right-aligned to its width, as codes are stored.
inline std::string ancho(const std::string& codigo, size_t n) {
    return codigo.size() >= n ? codigo : std::string(n - codigo.size(), ' ') + codigo;
}

}  // namespace lookuptest
