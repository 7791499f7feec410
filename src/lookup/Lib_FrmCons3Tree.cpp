// The tree lookup form: its two builders, typing to find a node, F5 to narrow
// the statement, ticking a branch, and returning the chosen or ticked codes.
//
// F5 adds a condition on Descripcion before the statement's ORDER BY (or at
// its end when it has none); the typed text goes in as a LIKE pattern with its
// quotes doubled and [ % _ taken literally. "Nueva Busqueda" goes back to the
// caller's statement and builds the tree as the load does.
#include "lookup/Lib_FrmCons3Tree.h"

#include <deque>

#include "data/DB_Dll.h"
#include "lookup/lookup_detail.h"
#include "platform/runtime/text.h"

using lookup_detail::contiene;
using lookup_detail::intenta;

namespace {

// Null and Empty variants become "" rather than going through cstr, so a row with a null code or
// description still becomes a node; a null description gives a node text such as "0102 - ".
std::string textoDe(const vbrt::Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : vbrt::cstr(v); }

// Levels below a ticked node that follow its tick.
constexpr int kNivelesMarcados = 6;

}  // namespace

// Unload only clears the tree, and an error there is shown rather than passed on.
Lib_FrmCons3Tree::Lib_FrmCons3Tree() : Form("Lib_FrmCons3Tree") {
    Load = [this] { Form_Load(); };
    Unload = [this](int&) {
        try {
            TreeV.Nodes().Clear();
        } catch (const vbrt::Error& e) {
            ui::MsgBox(e.description, ui::vbCritical, "Aviso al Operador");
        }
    };
    // Each box added to the array captures its own index, so Change and Click both run the same
    // incremental search for that box.
    CmbSearch.Created = [this](ui::ComboBox& c) {
        const int i = c.Index();
        c.Change = [this, i] { CmbSearch_Change(i); };
        c.Click = [this, i] { CmbSearch_Change(i); };
        c.KeyDown = [this, i](int& k, int s) { CmbSearch_KeyDown(i, k, s); };
    };
    CmdAceptar.Click = [this] { CmdAceptar_Click(); };
    CmdCancelar.Click = [this] { CmdCancelar_Click(); };
    CmdNueva.Click = [this] { CmdNueva_Click(); };
    TreeV.DblClick = [this] { CmdAceptar_Click(); };
    TreeV.NodeCheck = [this](ui::Node& n) { TreeV_NodeCheck(n); };
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

// The three buttons sit in a row inside Frame1 at x = 120, 2400 and 4680, each 1800 wide.
void Lib_FrmCons3Tree::design() {
    setCaption("Consulta...");
    Move(0, 0, 7200, 6600);
    Picture1.Move(60, 60, 6960, 5280);
    auto& caja = CmbSearch.add(0);
    caja.setContainer(&Picture1);
    caja.Move(0, 0, 6900);
    caja.setToolTipText("F5 realiza nueva busqueda");
    caja.setTabIndex(0);
    TreeV.setContainer(&Picture1);
    TreeV.Move(0, 360, 6900, 4860);
    TreeV.setTabIndex(1);
    Frame1.Move(60, 5400, 6960, 600);
    int x = 120;
    for (ui::CommandButton* b : {&CmdAceptar, &CmdCancelar, &CmdNueva}) {
        b->setContainer(&Frame1);
        b->Move(x, 150, 1800, 375);
        x += 2280;
    }
    CmdAceptar.setCaption("&Aceptar");
    CmdAceptar.setDefault(true);
    CmdCancelar.setCaption("&Cancelar");
    CmdCancelar.setCancel(true);
    CmdNueva.setCaption("&Nueva Busqueda");
}

// The steps run in order under one error report: Valores empties, the tree empties and takes the
// CheckBoxes setting, and mSQLCaller is copied from SQL only while it is still empty. Later F5
// reloads therefore keep the caller's first statement for "Nueva Busqueda". A statement naming
// v_ta_familias is replaced by the families statement; any other is built by code prefixes.
void Lib_FrmCons3Tree::Form_Load() {
    vbrt::runSteps(
        {
            [&] { Valores.clear(); },
            [&] {
                TreeV.Nodes().Clear();
                TreeV.setCheckboxes(CheckBoxes);
            },
            [&] {
                if (mSQLCaller.empty()) mSQLCaller = SQL;
            },
            [&] {
                if (contiene(SQL, "v_ta_familias")) ArmarTreeVFamilias();
                else ArmarTreeVAutomatico();
            },
        },
        lookup_detail::reporta("FORM_LOAD"));
}

// On return the tree holds only the root "A" if a step failed or the statement gave no rows. A
// failing Add, such as a repeated key or an unknown parent key, reports and ends the building;
// rows already added stay.
void Lib_FrmCons3Tree::arma(
    const std::string& rutina,
    const std::function<std::string(const std::vector<vbrt::Variant>& fila, const std::string& clave)>& padre) {
    auto& nodos = TreeV.Nodes();
    ado::RecordsetPtr rs;
    std::vector<std::vector<vbrt::Variant>> filas;  // [field][row]
    const auto inicio = vbrt::runSteps(
        {
            [&] {
                nodos.Clear();
                TreeV.setLineStyle(1);
                TreeV.setStyle(7);
            },
            [&] { nodos.Add("", ui::tvwLast, "A", "Consulta...").setExpanded(true); },
            [&] { gDB().AbrirRecordset(SQL, rs); },
            [&] {
                // GetRows is called only on an open recordset with rows (Bof and Eof together mean
                // none); the recordset is closed either way.
                if (rs && rs->State() == ado::adStateOpen && !(rs->Bof() && rs->Eof())) filas = rs->GetRows();
                gDB().CierraRecordset(rs);
            },
        },
        lookup_detail::reporta(rutina));
    if (inicio == vbrt::StepsEnd::Left || filas.empty()) return;
    // The array is field-major, so the row count is the length of the first field's column.
    const size_t n = filas[0].size();
    for (size_t r = 0; r < n; ++r) {
        std::vector<vbrt::Variant> fila;
        for (auto& campo : filas) fila.push_back(campo[r]);
        const std::string codigo = textoDe(fila[0]);
        const std::string descripcion = fila.size() > 1 ? textoDe(fila[1]) : std::string();
        // A row with code "0102" and description "Tornillos" gets key "A0102" and text "0102 -
        // Tornillos".
        const std::string clave = "A" + codigo;
        const auto paso = vbrt::runSteps({[&] { nodos.Add(padre(fila, clave), ui::tvwChild, clave, codigo + " - " + descripcion); }},
                                         lookup_detail::reporta(rutina));
        if (paso == vbrt::StepsEnd::Left) return;
    }
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias() {
    // The third column, relative, is the greatest IdFamilia that is both smaller and shorter once
    // trimmed. With 01, 02 and 0201, the relative of 0201 is 02. The ORDER BY IdFamilia places
    // each parent before its children, which Add needs.
    SQL = std::string("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ") +
          "(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  " +
          " Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia)))) " +
          " ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b ORDER BY IdFamilia";
    arma("ArmarTreeVFamilias", [](const std::vector<vbrt::Variant>& fila, const std::string&) {
        // A family with no shorter predecessor hangs from the root.
        if (fila.size() < 3 || fila[2].isNull() || fila[2].isEmpty()) return std::string("A");
        return "A" + textoDe(fila[2]);
    });
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico() {
    // The parent is the longest key already in the tree that begins the new key, falling back to
    // the root "A". With A, A01 and A0102 present, key A010203 gets A0102. Only earlier rows
    // count, so the statement's order decides the nesting.
    arma("ArmarTreeVAutomatico", [this](const std::vector<vbrt::Variant>&, const std::string& clave) {
        auto& nodos = TreeV.Nodes();
        std::string elegido = "A";
        const long largo = vbrt::len(clave);
        for (int i = 1; i <= nodos.Count(); ++i) {
            const std::string& k = nodos(i).Key();
            const long lk = vbrt::len(k);
            if (lk > largo || lk <= vbrt::len(elegido)) continue;
            if (vbrt::equalsText(vbrt::left(clave, lk), k)) elegido = k;
        }
        return elegido;
    });
}

// Each node's text is split at its first "-", the code before it and the description after. A node
// matches when either part starts with the typed text. The first match in collection order is
// selected and scrolled into view. The root text has no dash, so all of it is the description; an
// empty box matches the first node.
void Lib_FrmCons3Tree::CmbSearch_Change(int Index) {
    intenta([&] {
        const std::string buscado = CmbSearch(Index).Text();
        const long largo = vbrt::len(buscado);
        auto& nodos = TreeV.Nodes();
        for (int i = 1; i <= nodos.Count(); ++i) {
            ui::Node& nodo = nodos(i);
            const std::string& texto = nodo.Text();
            const long guion = vbrt::inStr(texto, "-");
            const std::string codigo = guion > 0 ? vbrt::trim(vbrt::left(texto, guion - 1)) : std::string();
            const std::string descripcion = guion > 0 ? vbrt::trim(vbrt::mid(texto, guion + 1)) : texto;
            if ((guion > 0 && vbrt::equalsText(vbrt::left(codigo, largo), buscado)) ||
                vbrt::equalsText(vbrt::left(descripcion, largo), buscado)) {
                TreeV.setSelectedItem(&nodo);
                nodo.EnsureVisible();
                return;
            }
        }
    });
}

void Lib_FrmCons3Tree::CmbSearch_KeyDown(int Index, int& KeyCode, int) {
    // The arrow and page keys hand focus to the tree so the operator can move through it.
    if (KeyCode == ui::vk::Down || KeyCode == ui::vk::Up || KeyCode == ui::vk::Next || KeyCode == ui::vk::Prior) {
        intenta([&] { TreeV.SetFocus(); });
        return;
    }
    if (KeyCode != ui::vk::F5) return;
    std::string texto;
    intenta([&] { texto = CmbSearch(Index).Text(); });
    // The head is the statement before its ORDER BY, or the whole statement when it has none.
    mCola.clear();
    mCabeza = SQL;
    // The match ignores case. For "SELECT ... FROM T ORDER BY Codigo" the head is "SELECT ... FROM
    // T " and the tail is "ORDER BY Codigo", because inStr counts from 1.
    const long p = vbrt::inStr(SQL, "order by", vbrt::Compare::Text);
    if (p > 0) {
        mCabeza = vbrt::left(SQL, p - 1);
        mCola = vbrt::mid(SQL, p);
    }
    // The check looks at the whole statement, so a statement that already filters gets " and ". A
    // search for "tor" gives "... FROM T where Descripcion like '%tor%' ORDER BY Codigo".
    const std::string enlace = contiene(SQL, "where") ? " and " : " where ";
    SQL = mCabeza + enlace + "Descripcion" + " like '%" + lookup_detail::textoLike(texto) + "%' " + mCola;
    intenta([&] { CmbSearch(Index).setText(""); });
    // From here mCabeza holds the whole narrowed statement, tail included. Form_Load rebuilds the
    // tree from it without touching mSQLCaller.
    mCabeza = SQL;
    Form_Load();
}

// SQL is restored only when a caller's statement was kept; otherwise the current SQL is built
// again.
void Lib_FrmCons3Tree::CmdNueva_Click() {
    if (!mSQLCaller.empty()) SQL = mSQLCaller;
    intenta([&] { CmbSearch(0).setText(""); });
    Form_Load();
}

// A breadth-first walk over Child and Next gives every descendant the ticked node's state. Nodes
// reached at level 6 are set but not walked further, so exactly six levels below follow the tick.
void Lib_FrmCons3Tree::TreeV_NodeCheck(ui::Node& Node) {
    intenta([&] {
        const bool marca = Node.Checked();
        std::deque<std::pair<ui::Node*, int>> cola{{&Node, 0}};
        while (!cola.empty()) {
            auto [nodo, nivel] = cola.front();
            cola.pop_front();
            if (nivel >= kNivelesMarcados) continue;
            for (ui::Node* hijo = nodo->Child(); hijo; hijo = hijo->Next()) {
                hijo->setChecked(marca);
                cola.emplace_back(hijo, nivel + 1);
            }
        }
    });
}

// Codes are node keys without their leading "A". With ticks, families and accounts return the
// trimmed code. Positions return CampoDevuelto's field only when MA_POSICIONES holds the code. Any
// other CampoDevuelto returns nothing.
void Lib_FrmCons3Tree::CmdAceptar_Click() {
    DB_Dll& db = gDB();
    auto valorDe = [&](const std::string& tabla, const std::string& columna, const std::string& codigo,
                       bool& hallado) {
        // The recordset is closed whether or not the code was found; when not found the value is
        // "".
        ado::RecordsetPtr rs = ado::Recordset::create();
        hallado = db.ExisteEnTabla(tabla, codigo, columna, rs);
        std::string v = hallado ? textoDe(rs->Fields(CampoDevuelto).Value()) : std::string();
        db.CierraRecordset(rs);
        return v;
    };
    const bool familia = vbrt::equalsText(CampoDevuelto, "IDFAMILIA");
    const bool posicion = vbrt::equalsText(CampoDevuelto, "IDPOSICION");
    const bool cuenta = vbrt::equalsText(CampoDevuelto, "CODIGO");
    std::vector<std::function<void()>> pasos;
    if (CheckBoxes) {
        pasos.push_back([&] {
            auto& nodos = TreeV.Nodes();
            for (int i = 1; i <= nodos.Count(); ++i) {
                ui::Node& nodo = nodos(i);
                if (!nodo.Checked()) continue;
                const std::string codigo = nodo.Key().substr(1);
                if (familia || cuenta) {
                    Valores.emplace_back(vbrt::trim(codigo));
                } else if (posicion) {
                    bool hallado = false;
                    const std::string v = valorDe("MA_POSICIONES", "IDPOSICION", codigo, hallado);
                    if (hallado) Valores.emplace_back(v);
                }
            }
        });
    } else {
        // The first step stores the selected code and the second reads it. With no selection,
        // error 91 is reported and the form stays open.
        auto codigo = std::make_shared<std::string>();
        pasos.push_back([&, codigo] {
            ui::Node* nodo = TreeV.SelectedItem();
            if (!nodo) vbrt::raise(91, "No hay un elemento seleccionado");
            *codigo = nodo->Key().substr(1);
        });
        pasos.push_back([&, codigo] {
            bool hallado = false;
            if (familia) ValorDevuelto = valorDe("@admin_V_TA_FAMILIAS", "IDFAMILIA", *codigo, hallado);
            else if (posicion) ValorDevuelto = valorDe("MA_POSICIONES", "IDPOSICION", *codigo, hallado);
            else if (cuenta) {
                // An account code is looked for in TA_CCOSTO first and then in MA_CUENTAS; if both
                // miss, ValorDevuelto is "".
                std::string v = valorDe("TA_CCOSTO", "CODIGO", *codigo, hallado);
                if (!hallado) v = valorDe("MA_CUENTAS", "CODIGO", *codigo, hallado);
                ValorDevuelto = v;
            }
        });
    }
    const auto fin =
        vbrt::runSteps(std::span<const std::function<void()>>(pasos), lookup_detail::reporta("CmdAceptar_Click"));
    // The form hides only when every step completed, so a failed lookup leaves the operator on the
    // tree.
    if (fin == vbrt::StepsEnd::Completed) Hide();
}

// Cancelar empties every return value and hides the form; it does not unload it.
void Lib_FrmCons3Tree::CmdCancelar_Click() {
    intenta([&] { ValorDevuelto = std::string(); });
    CmpsDevueltos.clear();
    Valores.clear();
    intenta([&] { Hide(); });
}
