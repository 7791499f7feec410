// The list lookup form: its design, loading (statement, columns, rows, stock
// colours, pre-ticks), sizing to its columns, layout and horizontal scrolling.
// Rows are added to the list model in one pass; the view is rebuilt once
// afterwards, so a large statement raises no per-row events.
#include "lookup/Lib_FrmCons3.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "lookup/lookup_detail.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"

using lookup_detail::contiene;
using lookup_detail::intenta;

namespace {

constexpr long kMoneda = 6, kNumerico = 131;  // field types sized as 12 letters
constexpr int kLetrasVisibles = 4;   // letters every search box shows at least
constexpr int kMargenCaja = 50;      // a search box is this much narrower than its column
constexpr int kSeparacion = 120;     // between two buttons

std::string textoDe(const vbrt::Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : vbrt::cstr(v); }

// A field's text, read in place when its value is a text (no value nor copy
// is made); otherwise made in `hecho`.
std::string_view textoEn(const ado::Field& campo, std::string& hecho) {
    std::string_view texto;
    if (campo.textInPlace(texto)) return texto;
    hecho = textoDe(campo.Value());
    return hecho;
}

}  // namespace

Lib_FrmCons3::Lib_FrmCons3() : Form("Lib_FrmCons3") {
    Load = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    KeyDown = [this](int& k, int s) { Form_KeyDown(k, s); };
    HScroll1.Change = [this] { HScroll1_Change(); };
    CmbSearch.Created = [this](ui::ComboBox& c) {
        const int i = c.Index();
        c.GotFocus = [this, i] { CmbSearch_GotFocus(i); };
        c.LostFocus = [this, i] { CmbSearch_LostFocus(i); };
        c.Change = [this, i] { CmbSearch_Change(i); };
        c.Click = [this, i] { CmbSearch_Change(i); };
        c.KeyDown = [this, i](int& k, int s) { CmbSearch_KeyDown(i, k, s); };
    };
    CmdNueva.Click = [this] { CmdNueva_Click(); };
    CmdAceptar.Click = [this] { CmdAceptar_Click(); };
    CmdCancelar.Click = [this] { CmdCancelar_Click(); };
    ListView1.ColumnClick = [this](ui::ColumnHeader& c) { ListView1_ColumnClick(c); };
    ListView1.DblClick = [this] { ListView1_DblClick(); };
    ListView1.KeyDown = [this](int& k, int s) { ListView1_KeyDown(k, s); };
    ListView1.BeforeLabelEdit = [](bool& cancel) { cancel = true; };
    ListView1.AfterLabelEdit = [](bool& cancel, std::string&) { cancel = true; };
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

void Lib_FrmCons3::design() {
    setCaption("Consulta...");
    setKeyPreview(true);
    Move(0, 0, 9000, 6300);
    picFields.Move(60, 60, 8760, 4800);
    auto& caja = CmbSearch.add(0);
    caja.setContainer(&picFields);
    caja.Move(0, 0, 1200);
    caja.setToolTipText("F5 realiza nueva busqueda");
    caja.setTabIndex(0);
    ListView1.setContainer(&picFields);
    ListView1.Move(0, 360, 8700, 4000);
    ListView1.setView(ui::lvwReport);
    ListView1.setFullRowSelect(true);
    ListView1.setLabelEdit(1);
    ListView1.setTabIndex(1);
    HScroll1.Move(60, 4900, 8760, 255);
    Frame1.Move(0, 5220, 9000, 600);
    for (ui::CommandButton* b : {&CmdAceptar, &CmdCancelar, &CmdNueva}) {
        b->setContainer(&Frame1);
        b->Move(0, 150, 1600, 375);
    }
    CmdAceptar.setCaption("&Aceptar");
    CmdAceptar.setDefault(true);
    CmdCancelar.setCaption("&Cancelar");
    CmdCancelar.setCancel(true);
    CmdNueva.setCaption("&Nueva Busqueda");
}

DB_Dll& Lib_FrmCons3::baseDatos() { return UsarUDBC ? gDBConsultas() : gDB(); }

void Lib_FrmCons3::Form_Load() {
    bool termina = false;
    mAnchoColumnas = 0;  // until the columns are built and sized again
    const std::initializer_list<std::function<void()>> pasos = {
        [&] { mEsArticulos = contiene(SQL, "articulos"); },
        [&] {
            Valores.clear();
            Cantidades.clear();
        },
        [&] {
            ListView1.ListItems().Clear();
            ListView1.setFontBold(true);
            ListView1.setFontSize(10);
        },
        [&] {
            if (vbrt::trim(SQL).empty()) {
                Zentrax2::gUtil().PreparaFormulario(*this, 0);
                termina = true;
            }
        },
    };
    if (vbrt::runSteps(pasos, lookup_detail::reporta("FORM_LOAD")) == vbrt::StepsEnd::Left || termina) return;
    const std::initializer_list<std::function<void()>> carga = {
        [&] { SQL += " "; },
        [&] {
            // The table after the first "from"; blanks after the keyword are
            // skipped, so "FROM  tabla" still names its table.
            mTabla.clear();
            const long p = vbrt::inStr(SQL, "from", vbrt::Compare::Text);
            if (p == 0) return;
            const std::string resto = vbrt::ltrim(vbrt::mid(SQL, p + 4));
            const long b = vbrt::inStr(resto, " ");
            mTabla = vbrt::trim(b > 0 ? vbrt::left(resto, b - 1) : resto);
        },
        [&] {
            if (mSQLInicial.empty()) mSQLInicial = SQL;
            mSQLBase = SQL;
        },
        [&] {
            // A copy: the statement kept for the server search keeps its "@Admin_" markers.
            std::string texto = SQL;
            baseDatos().AbrirRecordset(texto, mRecordset, nullptr, 0, 1, -1, true);
        },
        [&] { ListView1.setCheckboxes(CheckBoxes); },
        [&] { Encolumnar(); },
        [&] { Leer(1, 0); },
        [&] {
            if (OrdenarPorLwv) ListView1.setSorted(true);
        },
        [&] {
            if (!vbrt::trim(FiltroInicial).empty()) CmbSearch(0).setText(FiltroInicial);
        },
        [&] {
            baseDatos().CierraRecordset(mRecordset);
            mRecordset.reset();
        },
        [&] { LeerAnchos(); },
        [&] { CalcularAncho(); },
        [&] { Zentrax2::gUtil().PreparaFormulario(*this, 0); },
    };
    vbrt::runSteps(carga, lookup_detail::reporta("FORM_LOAD"));
    if (mRecordset) {
        intenta([&] { baseDatos().CierraRecordset(mRecordset); });
        mRecordset.reset();
    }
}

void Lib_FrmCons3::Encolumnar() {
    try {
        ListView1.ColumnHeaders().Clear();
        if (!mRecordset || mRecordset->State() != ado::adStateOpen) return;
        int tab = CmbSearch(0).TabIndex();
        // The lookup object sends article statements to VT_MA_ARTICULOS: that view counts too.
        const bool articulos = contiene(SQL, "V_MA_ARTICULOS") || contiene(SQL, "STK_MA_ARTICULOS") ||
                               contiene(SQL, "VT_MA_ARTICULOS");
        const bool mas10 = vbrt::equalsText(ValoresDefault, "@10");
        auto& campos = mRecordset->Fields();
        for (long i = 0; i < campos.Count(); ++i) {
            ado::Field& f = campos.Item(i);
            long n = f.DefinedSize();
            if (f.Type() == kMoneda || f.Type() == kNumerico) n = 12;
            if (i != 0) {
                if (!CmbSearch.exists(int(i))) CmbSearch.Load(int(i));
                CmbSearch(int(i)).setTabIndex(tab + 1);
                ++tab;
            }
            CmbSearch(int(i)).setTag(f.Name());
            CmbSearch(int(i)).setVisible(true);
            if (n >= 60) n = 60;
            if (n < 0) n = 0;
            std::string titulo = f.Name();
            if (articulos) {
                const std::string nombre = vbrt::ucase(f.Name());
                if (nombre.size() == 7 && nombre.compare(0, 6, "PRECIO") == 0 && nombre[6] >= '1' && nombre[6] <= '8') {
                    titulo = lookup_detail::claveConfiguracion(std::string("NOM_PCLASE") + nombre[6]);
                    if (titulo.empty()) titulo = " ";
                }
            } else if (mas10) {
                n += 10;
            }
            ListView1.ColumnHeaders().Add(titulo, TextWidth(std::string(size_t(n), 'X')));
        }
        // Boxes left from an earlier load with more fields are hidden.
        for (int i : CmbSearch.indexes())
            if (i >= campos.Count() && i > 0) CmbSearch(i).setVisible(false);
    } catch (const vbrt::Error& e) {
        ui::MsgBox(e.description, ui::vbOKOnly);
    }
}

void Lib_FrmCons3::Leer(long, int) {
    if (!mRecordset || mRecordset->State() != ado::adStateOpen || (mRecordset->Bof() && mRecordset->Eof())) return;
    auto& campos = mRecordset->Fields();
    const long nCampos = campos.Count();
    // Fields looked up once for the whole reading.
    long iPunto = -1, iStock = -1, iDevuelto = -1;
    for (long i = 0; i < nCampos; ++i) {
        const std::string& n = campos.Item(i).Name();
        if (iPunto < 0 && vbrt::equalsText(n, "PUNTOPEDIDO")) iPunto = i;
        if (iStock < 0 && vbrt::equalsText(n, "Stock")) iStock = i;
        if (iDevuelto < 0 && vbrt::equalsText(n, CampoDevuelto)) iDevuelto = i;
    }
    auto& util = Zentrax2::gUtil();
    const bool colorea = vbrt::equalsText(vbrt::trim(MuestraStock), "SI") && mEsArticulos;
    const std::string defecto = vbrt::lcase(ValoresDefault);
    auto& filas = ListView1.ListItems();
    // The steps of a row and their error policy, made once for every row;
    // a row's sub-items are set together.
    const vbrt::ErrorPolicy politica = lookup_detail::reporta("FORM_LOAD");
    std::vector<std::string> subItems(static_cast<size_t>(std::max(nCampos - 1, 0L)));
    std::string hecho;
    const std::function<void()> pasos[] = {
            [&] {
                std::string color;
                if (mEsArticulos && iPunto >= 0 && iStock >= 0) {
                    const double p = util.TextoAMoneda(textoDe(campos.Item(iPunto).Value())).toDouble();
                    const double s = util.TextoAMoneda(textoDe(campos.Item(iStock).Value())).toDouble();
                    const vbrt::Variant* c = &StkNivel4;
                    if (p == 0 && s > 0) c = &StkNivel1;
                    else if (p > 0 && s > p) c = &StkNivel2;
                    else if (p > 0 && s < p) c = &StkNivel3;
                    color = textoDe(*c);
                }
                ui::ListItem& fila = filas.Add(-1, {}, vbrt::trim(textoEn(campos.Item(0L), hecho)));
                if (CheckBoxes && !defecto.empty()) {
                    const std::string v =
                        iDevuelto >= 0 ? vbrt::lcase(vbrt::trim(textoDe(campos.Item(iDevuelto).Value()))) : "";
                    if (v.empty() || defecto.find(v) != std::string::npos) fila.setChecked(true);
                }
                for (long k = 1; k < nCampos; ++k)
                    subItems[size_t(k - 1)] = util.FormateaCodigo(textoEn(campos.Item(k), hecho));
                fila.setSubItems(1, subItems);
                if (colorea && !vbrt::trim(color).empty()) {
                    intenta([&] {
                        if (!vbrt::isNumeric(vbrt::trim(color))) return;
                        const auto rgb = uint32_t(int64_t(vbrt::val(vbrt::trim(color))) & 0xFFFFFF);
                        fila.setForeColor(rgb);
                        fila.setBold(true);
                        for (long k = 1; k < nCampos; ++k) {
                            fila.setSubItemForeColor(int(k), rgb);
                            fila.setSubItemBold(int(k), true);
                        }
                    });
                }
            },
            [&] { mRecordset->MoveNext(); }};
    while (!mRecordset->Eof())
        if (vbrt::runSteps(pasos, politica) == vbrt::StepsEnd::Left) return;
}

void Lib_FrmCons3::CalcularAncho() {
    auto& columnas = ListView1.ColumnHeaders();
    // A column narrower than its search box can show a few letters in is
    // widened to that; wider ones keep their width, and one of no width stays
    // hidden.
    const int minima = CmbSearch(0).WidthToShow(std::string(kLetrasVisibles, 'X')) + kMargenCaja;
    long w = 0;
    for (int k = 1; k <= columnas.Count(); ++k) {
        ui::ColumnHeader& c = columnas(k);
        if (c.Width() > 0 && c.Width() < minima) c.setWidth(minima);
        // As shown: a header wider than its column widens it on screen.
        w += c.ShownWidth();
        if (CmbSearch.exists(k - 1)) {
            CmbSearch(k - 1).setLeft(c.Left());
            CmbSearch(k - 1).setWidth(std::max(0, c.ShownWidth() - kMargenCaja));
        }
    }
    mAnchoColumnas = int(w);
    ListView1.setWidth(int(w + 360));
    picFields.setWidth(int(w + 360));
    HScroll1.setWidth(int(w));
    const int panel = picFields.Width();
    HScroll1.setMax(panel <= 32700 ? int(vbrt::roundHalfEven((panel + 480) * 0.6)) : 32700);
    const int pantalla = ui::ScreenWidth();
    const int ancho = ListView1.Width() + 360 >= pantalla ? pantalla - 480 : ListView1.Width() + 280;
    // Never narrower than the buttons and the caption need.
    setWidth(std::min(pantalla, std::max({ancho, anchoBotones() + FrameWidth, CaptionWidth()})));
}

int Lib_FrmCons3::anchoBotones() {
    if (!CmdNueva.Visible()) return 100 + CmdAceptar.Width() + kSeparacion + CmdCancelar.Width() + 150;
    // Cancelar stands in the middle, Aceptar and Nueva Busqueda at either side.
    const int lado = std::max(100 + CmdAceptar.Width(), CmdNueva.Width() + 150);
    return 2 * (lado + kSeparacion) + CmdCancelar.Width();
}

void Lib_FrmCons3::Form_Resize() {
    auto positivo = [](int v) { return std::max(0, v); };
    // Everything is laid inside the window's client area: the buttons along
    // its bottom, the scroll bar right above them and the panel above it, the
    // list filling the panel down to the scroll bar. The panel is as wide as
    // the columns when they do not fit, and the scroll bar moves it.
    intenta([&] {
        Frame1.setTop(positivo(Height() - Frame1.Height() - 420));
        HScroll1.setTop(positivo(Frame1.Top() - HScroll1.Height() - 60));
        HScroll1.setWidth(positivo(ScaleWidth() - 120));
    });
    intenta([&] {
        picFields.setHeight(positivo(HScroll1.Top() - picFields.Top()));
        ListView1.setHeight(positivo(picFields.Height() - ListView1.Top()));
    });
    intenta([&] {
        picFields.setWidth(std::max(positivo(ScaleWidth() - 120), mAnchoColumnas + 360));
        ListView1.setWidth(positivo(picFields.Width() - 20));
    });
    intenta([&] {
        Frame1.setLeft(0);
        Frame1.setWidth(ScaleWidth());
    });
    intenta([&] {
        CmdAceptar.setLeft(Frame1.Left() + 100);
        CmdCancelar.setLeft((Frame1.Width() - CmdCancelar.Width()) / 2);
        CmdNueva.setLeft(Frame1.Width() - (CmdCancelar.Width() + 150));
    });
    intenta([&] {
        if (CmdNueva.Visible()) return;
        if (CmdAceptar.Width() + CmdCancelar.Width() + 400 > Frame1.Width()) {
            CmdAceptar.setWidth(CmdAceptar.Width() / 2);
            CmdCancelar.setWidth(CmdAceptar.Width());
            CmdAceptar.setLeft(Frame1.Left() + 100);
            CmdCancelar.setLeft(Frame1.Width() - (CmdCancelar.Width() + 150));
            CmdNueva.setLeft(CmdCancelar.Left());
        } else {
            CmdCancelar.setLeft(CmdNueva.Left());
        }
    });
}

void Lib_FrmCons3::HScroll1_Change() {
    intenta([&] { picFields.setLeft(-HScroll1.Value()); });
}
