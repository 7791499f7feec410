// The voucher picker's window: its controls, the column layout per type, the
// icon lookup, sorting, the search boxes, acceptance and cancel. The query
// that fills the list is in FrmConsComprobantes_consulta.cpp.
#include "lots/FrmConsComprobantes.h"

#include "data/DB_Dll.h"
#include "lots/consulta_comprobantes.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/form.h"

namespace {

// Equality under the runtime's text comparison; every type-code test in this file goes through it.
bool es(const std::string& a, const char* b) { return vbrt::strComp(a, b, vbrt::Compare::Text) == 0; }

// True when tc equals any of the given codes; an empty list gives false.
bool esUno(const std::string& tc, std::initializer_list<const char*> codigos) {
    for (const char* c : codigos)
        if (es(tc, c)) return true;
    return false;
}

// The pictures of the list, by tag, in their fixed order.
constexpr const char* kImagenes[] = {"PR", "Anulado", "Aprobado", "FC", "NC", "ND",
                                     "OT", "Generico", "T3", "OC", "OCG"};

}  // namespace

// Binds each control event to its handler, so the handlers below run only through these bindings.
FrmConsComprobantes::FrmConsComprobantes() : Form("FrmConsComprobantes") {
    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    CmdAceptar.Click = [this] { CmdAceptar_Click(); };
    CmdCancelar.Click = [this] { CmdCancelar_Click(); };
    CmdBuscar.Click = [this] { CmdBuscar_Click(); };
    ListView1.ColumnClick = [this](ui::ColumnHeader& c) { ListView1_ColumnClick(c); };
    ListView1.DblClick = [this] { ListView1_DblClick(); };
    ListView1.KeyDown = [this](int& k, int s) { ListView1_KeyDown(k, s); };
    ListView1.BeforeLabelEdit = [this](bool& c) { ListView1_BeforeLabelEdit(c); };
    ListView1.AfterLabelEdit = [this](bool& c, std::string& s) { ListView1_AfterLabelEdit(c, s); };
    TxtNombre.GotFocus = [this] { TxtNombre_GotFocus(); };
    TxtNumero.GotFocus = [this] { TxtNumero_GotFocus(); };
    TxtNombre.KeyPress = [this](int& k) { TxtNombre_KeyPress(k); };
    TxtNumero.KeyPress = [this](int& k) { TxtNumero_KeyPress(k); };
}

void FrmConsComprobantes::design() {
    setCaption("Consulta de Comprobantes");
    // The client area is 9090 by 4995 twips; the frame adds its borders.
    setWidth(9090 + 120);
    setHeight(4995 + 420);
    TxtNombre.setText(consultacptes::kPromptNombre);
    TxtNombre.setToolTipText("Ingrese parte del nombre buscado");
    TxtNombre.Move(120, 120, 3615, 285);
    TxtNumero.setText(consultacptes::kPromptNumero);
    TxtNumero.setToolTipText("Ingrese parte del numero buscado");
    TxtNumero.Move(3840, 120, 3495, 285);
    CmdBuscar.setCaption("&Buscar");
    CmdBuscar.Move(7440, 120, 1575, 255);
    ListView1.setView(ui::lvwReport);
    ListView1.Move(0, 480, 9015, 4095);
    CmdAceptar.setCaption("&Aceptar");
    CmdAceptar.Move(2198, 4680, 2055, 255);
    CmdCancelar.setCaption("&Cancelar");
    CmdCancelar.Move(4838, 4680, 2055, 255);
    // The pictures are added in kImagenes order, so the 1-based index ObtieneIndiceImagen returns
    // follows that array: "PR" is 1, "FC" is 4 and "Generico" is 8.
    for (const char* tag : kImagenes) ImageList1.ListImages().Add().setTag(tag);
    // The tab order starts at the list, then the two buttons, then the search boxes and their
    // button.
    ListView1.setTabIndex(0);
    CmdAceptar.setTabIndex(1);
    CmdCancelar.setTabIndex(2);
    TxtNombre.setTabIndex(3);
    TxtNumero.setTabIndex(4);
    CmdBuscar.setTabIndex(5);
}

// Loading runs the first query; ConsultaCptes resolves the mode from TC on this run.
void FrmConsComprobantes::Form_Load() { ConsultaCptes(); }

void FrmConsComprobantes::CmdBuscar_Click() { ConsultaCptes(); }

// Walks the images in order and returns the first whose trimmed tag matches the trimmed TC. It
// notes the first "Generico" on the way as the fallback. For example, " FC " returns 4, while "RM"
// matches no tag and returns 8.
int16_t FrmConsComprobantes::ObtieneIndiceImagen(const std::string& TC) {
    int16_t generico = 0;
    auto& imagenes = ImageList1.ListImages();
    for (int i = 1; i <= imagenes.Count(); ++i) {
        const std::string tag = vbrt::trim(imagenes(i).Tag());
        if (vbrt::strComp(tag, vbrt::trim(TC), vbrt::Compare::Text) == 0) return int16_t(i);
        if (generico == 0 && es(tag, "Generico")) generico = int16_t(i);
    }
    return generico;
}

// Picks one fixed six-column layout by TC. Each width is the TextWidth of a run of 'X' as long as
// the column's letter count, so "FECHA" gets the width of 13 X's.
void FrmConsComprobantes::Encolumnar() {
    struct Columna {
        const char* titulo;
        int letras;
    };
    using Disposicion = std::initializer_list<Columna>;
    static const Disposicion ventas = {{"FECHA", 13}, {"COMPROBANTE", 15}, {"ID", 8},
                                       {"NOMBRE", 21}, {"Referencia", 21}, {"IMPORTE", 10}};
    static const Disposicion compras = {{"FECHA", 13}, {"COMPROBANTE", 15}, {"PROVEEDOR", 15},
                                        {"NOMBRE", 21}, {"CONCEPTO", 21}, {"IMPORTE", 10}};
    static const Disposicion presupuestos = {{"FECHA", 13}, {"COMPROBANTE", 15}, {"NOMBRE", 21},
                                             {"ID", 5}, {"Referencia", 21}, {"IMPORTE", 10}};
    static const Disposicion terceros = {{"Nº Int.", 7}, {"FECHA", 13}, {"COMPROBANTE", 15},
                                         {"ID", 4}, {"FH Envio", 10}, {"FH Recep", 10}};
    static const Disposicion ordenes = {{"FECHA", 13}, {"PROVEEDOR", 13}, {"COMPROBANTE", 17},
                                        {"IMPORTE", 9}, {"COMENTARIOS", 15}, {"Inf. Recepción", 15}};
    static const Disposicion otros = {{"FECHA", 13}, {"COMPROBANTE", 15}, {"CUENTA", 15},
                                      {"NOMBRE", 21}, {"CONCEPTO", 21}, {"IMPORTE", 10}};

    // Any TC not named below, including the resolved code of an unknown mode, gets the general
    // layout.
    const Disposicion* d = &otros;
    if (esUno(TC, {"OT", "FC", "RM", "ND", "NC", "NCFP", "OP", "NP", "FP", "GF"}))
        d = &ventas;
    else if (esUno(TC, {"FCC", "NCC", "NCCP", "NDC", "RMC", "NCPE", "NDPR"}))
        d = &compras;
    else if (es(TC, "PR"))
        d = &presupuestos;
    else if (es(TC, "T3"))
        d = &terceros;
    else if (es(TC, "OC"))
        d = &ordenes;

    // Clearing and each header add are separate steps, so an error in one goes to
    // TratamientoErrores (code 18) and its answer decides whether that step is retried, skipped or
    // the run ends.
    std::vector<std::function<void()>> pasos;
    pasos.push_back([this] { ListView1.ColumnHeaders().Clear(); });
    for (const Columna& c : *d)
        pasos.push_back([this, c] {
            ListView1.ColumnHeaders().Add(c.titulo, TextWidth(std::string(size_t(c.letras), 'X')));
        });
    vbrt::runSteps(pasos, [](const vbrt::Error& e) {
        return vbrt::Answer(gDB().TratamientoErrores(e, 18, std::string("Encolumnar")));
    });
}

// Copies the selected row into the results by TC, using the sub-item positions of the layouts in
// Encolumnar: sub-item 1 is COMPROBANTE and sub-item 2 is ID or PROVEEDOR. With no selection only
// NroComprobante is cleared; IdComplemento and Proveedor keep their earlier values.
void FrmConsComprobantes::CmdAceptar_Click() {
    ui::ListItem* fila = ListView1.SelectedItem();
    if (!fila) {
        NroComprobante.clear();
    } else if (esUno(TC, {"OT", "NP", "FC", "RM", "ND", "NC", "NCFP", "OP", "FP", "GF"})) {
        NroComprobante = fila->SubItems(1);
        IdComplemento = fila->SubItems(2);
    } else if (esUno(TC, {"FCC", "NCC", "NCPE", "NDPR", "NCCP", "NDC", "RMC"})) {
        NroComprobante = fila->SubItems(1);
        Proveedor = fila->SubItems(2);
    } else if (es(TC, "PR")) {
        NroComprobante = fila->SubItems(1);
        IdComplemento = "0";
    } else if (es(TC, "T3")) {
        // In the third-party layout the number is the row text, the "Nº Int." column.
        NroComprobante = fila->Text();
        IdComplemento = "0";
    } else if (es(TC, "OC")) {
        // For "OC", every ticked row's COMPROBANTE (sub-item 2) is joined with commas, so rows
        // "A1" and "B2" give "A1,B2". With none ticked, the selected row's number is used.
        std::string lista;
        auto& filas = ListView1.ListItems();
        for (int i = 1; i <= filas.Count(); ++i) {
            if (!filas(i).Checked()) continue;
            if (!lista.empty()) lista += ",";
            lista += filas(i).SubItems(2);
        }
        NroComprobante = lista.empty() ? fila->SubItems(2) : lista;
        IdComplemento = "0";
    } else {
        NroComprobante = fila->SubItems(1);
    }
    // The results are set before unloading, so the launcher finds them once the form is gone.
    ui::Unload(*this);
}

void FrmConsComprobantes::CmdCancelar_Click() { ui::Unload(*this); }

// Only empties the list and hides the form. The instance and its kept mode live on until
// LiberaFrmConsComprobantes.
void FrmConsComprobantes::Form_Unload(int&) {
    ListView1.ListItems().Clear();
    Hide();
}

// The key is the clicked column's 0-based position. Each click flips the order, whichever column
// was clicked before.
void FrmConsComprobantes::ListView1_ColumnClick(ui::ColumnHeader& ColumnHeader) {
    ListView1.setSorted(true);
    ListView1.setSortKey(ColumnHeader.Position() - 1);
    ListView1.setSortOrder(ListView1.SortOrder() == ui::lvwAscending ? ui::lvwDescending : ui::lvwAscending);
}

void FrmConsComprobantes::ListView1_DblClick() { CmdAceptar_Click(); }

void FrmConsComprobantes::ListView1_KeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vk::Return) CmdAceptar_Click();
}

// Row labels cannot be edited: both edit events cancel.
void FrmConsComprobantes::ListView1_BeforeLabelEdit(bool& Cancel) { Cancel = true; }

void FrmConsComprobantes::ListView1_AfterLabelEdit(bool& Cancel, std::string&) { Cancel = true; }

// Selects only the trimmed length, so trailing spaces stay unselected while typing replaces the
// visible text.
void FrmConsComprobantes::TxtNombre_GotFocus() {
    TxtNombre.setSelStart(0);
    TxtNombre.setSelLength(int(vbrt::len(vbrt::trim(TxtNombre.Text()))));
}

void FrmConsComprobantes::TxtNumero_GotFocus() {
    TxtNumero.setSelStart(0);
    TxtNumero.setSelLength(int(vbrt::len(vbrt::trim(TxtNumero.Text()))));
}

// Enter moves from the name box to the number box, and from there to "&Buscar".
void FrmConsComprobantes::TxtNombre_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) TxtNumero.SetFocus();
}

void FrmConsComprobantes::TxtNumero_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) CmdBuscar.SetFocus();
}

namespace {
// The one instance lives in this static pointer; FrmConsComprobantesForm hands it to ui::heldForm.
std::unique_ptr<FrmConsComprobantes>& instancia() {
    static std::unique_ptr<FrmConsComprobantes> form;
    return form;
}
}  // namespace

FrmConsComprobantes& FrmConsComprobantesForm() {
    auto& form = instancia();
    return ui::heldForm(form);
}

// A loaded form is unloaded first, so Form_Unload clears and hides it before destruction. After
// the reset, the next FrmConsComprobantesForm call gets a new instance with no kept mode.
void LiberaFrmConsComprobantes() {
    auto& form = instancia();
    if (form && form->Loaded()) ui::Unload(*form);
    form.reset();
}
