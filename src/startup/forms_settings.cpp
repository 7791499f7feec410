// Per-user form settings: the values of a form's controls kept in
// TA_CONFIG_FORM, one row per control and property.
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "data/transaccion.h"
#include "platform/components/zentrax2.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listview.h"
#include "platform/ui/textbox.h"
#include "startup/ModGlobal_format.h"
#include "startup/ModGlobal_forms.h"
#include "startup/ModGlobal_startup.h"

namespace ModGlobal {

namespace {

// One row of TA_CONFIG_FORM as written; the dataField slot holds the control's data field, its
// index within a control array, or a column header's text, depending on the kind of control.
struct Fila {
    std::string tipo, nombre, propiedad, dataField, valor;
};

// Ninguna covers every control type not listed: such controls are neither saved nor restored.
enum class Clase { Ninguna, Texto, Casilla, Opcion, Combo, Lista };

// TypeName is compared without regard to case, so "TextBox" and "TEXTBOX" both give Texto.
Clase claseDe(const ui::Control& c) {
    const std::string t = c.TypeName();
    if (vbrt::equalsText(t, "TEXTBOX")) return Clase::Texto;
    if (vbrt::equalsText(t, "CHECKBOX")) return Clase::Casilla;
    if (vbrt::equalsText(t, "OPTIONBUTTON")) return Clase::Opcion;
    if (vbrt::equalsText(t, "COMBOBOX")) return Clase::Combo;
    if (vbrt::equalsText(t, "LISTVIEW")) return Clase::Lista;
    return Clase::Ninguna;
}

struct Clave {
    std::string formulario, usuario;
};

// The rows are keyed by the form's name plus the suffix. A suffix containing '@' leaves the user
// empty, so every user shares those rows. For example, form "FrmArt" with suffix "@G" gives
// ("FrmArt@G", ""), while suffix "X" gives ("FrmArtX", gUsuarioLogeado).
Clave claveDe(const ui::Form& form, const std::string& sufijo) {
    return {form.Name() + sufijo, sufijo.find('@') != std::string::npos ? "" : gUsuarioLogeado};
}

// Each key value is cut to its column's width (100 for the form, 50 for the rest) before quoting;
// VALOR is written uncut.
std::string corta(const std::string& t, int n) { return Zentrax2::gUtil().CortaTexto(t, n); }
std::string sql(const std::string& t) { return gDB().SQLValue(t).textOrEmpty(); }

// The header fields' codes are the record being edited, not a preference.
bool esCampoDeCodigo(const ui::Control& c) {
    // Only element 0 of the Txtfields array is considered. Its data field must be Codigo or Cuenta
    // or begin with "ID": for example "IDCliente" gives "ID" and is skipped.
    if (!vbrt::equalsText(c.Name(), "Txtfields") || c.Index() != 0) return false;
    const std::string df = c.DataField();
    return Zentrax2::gUtil().EstaEnLista(df, {"Codigo", "Cuenta"}) ||
           Zentrax2::gUtil().EstaEnLista(vbrt::left(df, 2), {"ID"});
}

// Members of a control array are told apart by their index; a single control uses the given
// fallback text instead.
std::string indiceOElse(const ui::Control& c, const std::string& otro) {
    return Zentrax2::gUtil().EsArregloDeControles(c) ? std::to_string(c.Index()) : otro;
}

// The rows of one control, in the order they are written.
void filasDe(ui::Control& c, std::vector<Fila>& filas) {
    const std::string tipo = c.TypeName(), nombre = c.Name();
    switch (claseDe(c)) {
    case Clase::Texto:
        if (esCampoDeCodigo(c)) return;
        // A text box stores its Text under its data field, so two boxes bound to the same field
        // share one key.
        filas.push_back({tipo, nombre, "Text", c.DataField(), dynamic_cast<ui::TextBox&>(c).Text()});
        break;
    case Clase::Casilla:
        // A check box in an array is keyed by its index, e.g. chk(2) gives "2"; its value is
        // stored as the number Value returns.
        filas.push_back({tipo, nombre, "Value", indiceOElse(c, c.DataField()),
                         std::to_string(dynamic_cast<ui::CheckBox&>(c).Value())});
        break;
    case Clase::Opcion:
        filas.push_back({tipo, nombre, "Value", indiceOElse(c, nombre),
                         dynamic_cast<ui::OptionButton&>(c).Value() ? "True" : "False"});
        break;
    case Clase::Combo:
        filas.push_back({tipo, nombre, "ListIndex", c.DataField(),
                         std::to_string(dynamic_cast<ui::ComboBox&>(c).ListIndex())});
        break;
    // All widths are emitted first, then all positions; the headers are 1-based, and each is keyed
    // by its text.
    case Clase::Lista: {
        auto& cabeceras = dynamic_cast<ui::ListView&>(c).ColumnHeaders();
        std::vector<Fila> propias;
        for (int i = 1; i <= cabeceras.Count(); ++i)
            propias.push_back({tipo, nombre, "ColWidth", cabeceras(i).Text(), std::to_string(cabeceras(i).Width())});
        for (int i = 1; i <= cabeceras.Count(); ++i)
            propias.push_back(
                {tipo, nombre, "ColPosition", cabeceras(i).Text(), std::to_string(cabeceras(i).Position())});
        filas.insert(filas.end(), propias.begin(), propias.end());
        break;
    }
    case Clase::Ninguna:
        break;
    }
}

// The stored values of one control property, in ID order.
std::vector<std::string> valoresGuardados(const Clave& k, const ui::Control& c, const std::string& dataField,
                                          const std::string& propiedad) {
    DB_Dll& db = gDB();
    // The read uses with(nolock) and the same cut key values that GuardaConfigForm writes, so
    // lookups match the stored rows.
    const std::string consulta =
        "SELECT * FROM TA_CONFIG_FORM  with(nolock)  WHERE FORMULARIO = " + sql(corta(k.formulario, 100)) +
        " AND USUARIO = " + sql(corta(k.usuario, 50)) + " AND TIPOOBJETO = " + sql(corta(c.TypeName(), 50)) +
        " AND NOMBRE=" + sql(corta(c.Name(), 50)) + " AND DATAFIELD=" + sql(corta(dataField, 50)) +
        " AND PROPIEDAD=" + sql(corta(propiedad, 50)) + " order by id";
    ado::RecordsetPtr rs;
    std::vector<std::string> valores;
    db.AbrirRecordset(consulta, rs);
    // A recordset that did not open (State 0) gives an empty list; CierraRecordset runs either
    // way.
    if (rs && rs->State() != 0) {
        for (; !rs->Eof(); rs->MoveNext()) valores.push_back(rs->Fields("VALOR").Value().textOrEmpty());
    }
    db.CierraRecordset(rs);
    return valores;
}

void restaura(const Clave& k, ui::Control& c) {
    // Only the first stored value, the lowest ID, is applied; any duplicates are ignored.
    auto primero = [&](const std::string& df, const std::string& prop) -> std::optional<std::string> {
        auto v = valoresGuardados(k, c, df, prop);
        if (v.empty()) return std::nullopt;
        return v.front();
    };
    switch (claseDe(c)) {
    case Clase::Texto:
        if (auto v = primero(c.DataField(), "Text")) dynamic_cast<ui::TextBox&>(c).setText(vbrt::trim(*v));
        break;
    case Clase::Casilla:
        if (auto v = primero(indiceOElse(c, c.DataField()), "Value"))
            dynamic_cast<ui::CheckBox&>(c).setValue(static_cast<int>(vbrt::val(*v)));
        break;
    case Clase::Opcion:
        if (auto v = primero(indiceOElse(c, c.Name()), "Value"))
            dynamic_cast<ui::OptionButton&>(c).setValue(ValorLogico(vbrt::trim(*v), false));
        break;
    case Clase::Combo:
        if (vbrt::equalsText(c.Name(), "CboPlantilla")) break;  // saved, but never put back
        if (auto v = primero(c.DataField(), "ListIndex"))
            dynamic_cast<ui::ComboBox&>(c).setListIndex(static_cast<int>(vbrt::val(*v)));
        break;
    // Only ColWidth is read back; the ColPosition rows are saved but never applied.
    case Clase::Lista: {
        // Rows are matched to headers by the header's text.
        auto& cabeceras = dynamic_cast<ui::ListView&>(c).ColumnHeaders();
        for (int i = 1; i <= cabeceras.Count(); ++i) {
            auto v = valoresGuardados(k, c, cabeceras(i).Text(), "ColWidth");
            if (v.empty()) continue;
            // doEvents runs once per header that has a stored width.
            vbrt::doEvents();
            const std::string ancho = vbrt::trim(v.front());
            // A width that is not numeric raises error 13; CargaConfigForm counts that as this
            // control's failure, and the widths already set stay.
            if (!vbrt::isNumeric(ancho)) vbrt::raise(13);
            cabeceras(i).setWidth(static_cast<int>(vbrt::cdbl(ancho)));
        }
        break;
    }
    case Clase::Ninguna:
        break;
    }
}

// An empty control name selects every control on the form.
bool esElPedido(const ui::Control& c, const std::string& control) {
    return control.empty() || vbrt::equalsText(c.Name(), control);
}

}  // namespace

void ProcedimientoVacio(ui::Form&, const std::string&) {}

// All rows are gathered before the connection is checked. A closed connection writes nothing and
// shows no message.
void GuardaConfigForm(ui::Form& form, const std::string& sufijo, const std::string& control) {
    const Clave k = claveDe(form, sufijo);
    std::vector<Fila> filas;
    for (ui::Control* c : form.Controls()) {
        if (!esElPedido(*c, control)) continue;
        // A control whose value cannot be read is left out, rather than
        // written with another's value.
        std::vector<Fila> propias;
        try {
            filasDe(*c, propias);
        } catch (const vbrt::Error&) {
            continue;
        }
        filas.insert(filas.end(), propias.begin(), propias.end());
    }

    DB_Dll& db = gDB();
    if (!db.gOpenFlag) return;
    // The delete covers the whole form for this key, or only the named control's rows when one is
    // given.
    std::string borrado = "DELETE TA_CONFIG_FORM WHERE FORMULARIO = " + sql(k.formulario) +
                          " AND USUARIO= " + sql(k.usuario);
    if (!control.empty()) borrado += " and Nombre = " + sql(control);

    // The old rows give way to the new ones in one transaction: a failed
    // insert, or a COMMIT the database refuses, keeps the settings the user
    // had, and the operator is told so once.
    auto& cnn = *db.gCnn;
    bool bien = true;
    std::string error;
    auto falla = [&](const std::string& descripcion) {
        bien = false;
        error = descripcion;
    };
    try {
        cnn.BeginTrans();
    } catch (const vbrt::Error& e) {
        falla(e.description);
    }
    // The errors collection is cleared before each statement so that an earlier error is not
    // blamed on it. After the first failure, the remaining statements are skipped.
    auto ejecuta = [&](const std::string& s) {
        if (!bien) return;
        cnn.Errors().Clear();
        std::string texto = s;
        db.EjecutaConsultaSQL(texto);
        if (cnn.Errors().Count() > 0) falla(cnn.Errors()[0].Description);
    };
    ejecuta(borrado);
    for (const Fila& f : filas)
        ejecuta("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES (" +
                sql(corta(k.formulario, 100)) + "," + sql(corta(k.usuario, 50)) + "," + sql(corta(f.tipo, 50)) + "," +
                sql(corta(f.nombre, 50)) + "," + sql(corta(f.propiedad, 50)) + "," + sql(corta(f.dataField, 50)) +
                "," + sql(f.valor) + ")");
    if (bien) {
        // An empty result means the commit took; otherwise the refusal's description becomes the
        // reported error.
        const auto rechazo = data::terminaTransaccion(data::FinTransaccion::Confirma);
        if (!rechazo) return;
        falla(rechazo->Description);
    }
    // Reached on any failure, including a BeginTrans that threw, so the old rows stay.
    data::terminaTransaccion(data::FinTransaccion::Deshace);
    // The window as the operator knows it: its title, not the class name the rows are kept under.
    ui::MsgBox(error + "\r\rLa configuración de la ventana " + form.Caption() + " no se modificó.", ui::vbOKOnly);
}

void CargaConfigForm(ui::Form& form, const std::string& sufijo, const std::string& control) {
    // Called first on every load; it does nothing with the form.
    ProcedimientoVacio(form, sufijo);
    const Clave k = claveDe(form, sufijo);
    bool huboError = false;
    for (ui::Control* c : form.Controls()) {
        // Controls of an unhandled kind are skipped before any database read.
        if (!esElPedido(*c, control) || claseDe(*c) == Clase::Ninguna) continue;
        // Each control queries the table separately; a list view runs one query per column header.
        try {
            restaura(k, *c);
        } catch (const vbrt::Error&) {
            // One control that cannot take its value is left as it is; a
            // second failure in the same call ends the restore.
            if (huboError) throw;
            huboError = true;
        }
    }
}

}  // namespace ModGlobal
