// The totals dialog's design: captions, positions in twips, the 38 totals
// boxes with their data fields and tab order, and the payment tab's controls.
// What the boxes show and how they react is the dialog's behaviour, not here.
#include "totals/FrmMvVentasTotales.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/runtime/numbers.h"

namespace {

constexpr uint32_t kAmarillo = 0x0000FFFFu;    // (255, 255, 0)
constexpr uint32_t kCelesteClaro = 0x00FFFF80u;  // (128, 255, 255)
constexpr int kAlto = 255;                     // height of a box
constexpr int kPaso = 270;                     // distance between two rows

// Columns of the totals frame.
constexpr int kColEtiqueta = 120, kColPorcentaje = 2880, kColMedio = 3540, kColDerecha = 4500;
constexpr int kAnchoPorcentaje = 615, kAnchoMedio = 900, kAnchoDerecha = 1215;

// Where a totals box sits: its row and column, whether it is locked at design.
struct Lugar {
    int indice;
    int fila;
    int columna;  // 0 percentage, 1 middle, 2 right
    bool bloqueado;
};

// The rows, top to bottom, of the totals frame.
constexpr Lugar kLugares[] = {
    {14, 0, 2, true},  {29, 0, 0, false}, {32, 0, 1, true},   // Servicios
    {15, 1, 2, true},  {30, 1, 0, false}, {33, 1, 1, true},   // Artículos
    {16, 2, 2, true},  {31, 2, 0, false}, {34, 2, 1, true},   // Otros Conceptos
    {0, 3, 2, true},                                           // Parcial
    {1, 4, 0, false},  {2, 4, 1, false},  {13, 4, 2, true},   // Descuento %
    {10, 5, 2, true},                                          // Neto Gravado
    {11, 6, 2, true},                                          // Neto No Gravado
    {3, 7, 0, false},  {4, 7, 2, true},                        // Alicuota IVA %
    {5, 8, 0, false},  {6, 8, 2, true},                        // Recargo
    {27, 9, 0, false}, {28, 9, 2, true},                       // Adicional (2)
    {35, 10, 0, false}, {36, 10, 2, true},                     // Adicional (3)
    {37, 11, 1, true}, {9, 11, 2, true},                       // Impuestos Internos, ITC
    {7, 12, 2, true},                                          // Percepción IVA
    {8, 13, 2, true},                                          // Percepción Ingresos Brutos
    {12, 14, 2, true},                                         // TOTAL
};

// The captions of lblTotales and the row each stands on (-1: in Frame1).
struct Etiqueta {
    int indice;
    const char* caption;
    int fila;
};
constexpr Etiqueta kEtiquetas[] = {
    {0, "Parcial", 3},
    {1, "Descuento %", 4},
    {8, "Neto Gravado", 5},
    {9, "Neto No Gravado", 6},
    {3, "Alicuota IVA %", 7},
    {4, "Alicuota IVA Recargo (R.No Insc.)  % ", 8},
    {21, "Alicuota IVA Adicional%", 9},
    {2, "Alicuota IVA Adicional%", 10},
    {7, "Impuestos Internos", 11},
    {5, "Percepción IVA", 12},
    {6, "Percepción Ingresos Brutos", 13},
    {10, "TOTAL", 14},
};

int topFila(int fila) { return 200 + fila * kPaso; }

}  // namespace

const std::array<FrmMvVentasTotales::CampoTotales, 38>& FrmMvVentasTotales::CamposTotales() {
    static const std::array<CampoTotales, 38> campos = {{
        {0, "Parcial", 51},
        {1, "PorcentDescuento", 57},
        {2, "ImpDescuento", 58},
        {3, "AlicIva", 63},
        {4, "ImporteIVA", 65},
        {5, "AlicIVARec", 67},
        {6, "ImpIVARec", 52},
        {7, "PercepIVA", 77},
        {8, "PercepIb", 79},
        {9, "ImpuestoInt", 75},
        {10, "NetoGravado", 60},
        {11, "NetoNoGravado", 61},
        {12, "TOTAL", 53},
        {13, "SubTOTAL", 59},
        {14, "SubServicios", 54},
        {15, "SubArticulos", 55},
        {16, "SubOtrosConceptos", 56},
        {17, "ImpMDescuento1", 25},
        {18, "ImpMDescuento2", 26},
        {19, "ImpMDescuento3", 27},
        {20, "ImpMDescuento4", 28},
        {21, "ImpMDescuento5", 29},
        {22, "PorcMDescuento1", 30},
        {23, "PorcMDescuento2", 31},
        {24, "PorcMDescuento3", 32},
        {25, "PorcMDescuento4", 33},
        {26, "PorcMDescuento5", 34},
        {27, "AlicIVA2", 68},
        {28, "ImpIVA2", 70},
        {29, "PorcentDescuento1", 50},
        {30, "PorcentDescuento2", 49},
        {31, "PorcentDescuento3", 48},
        {32, "ImpDescuento1", 23},
        {33, "ImpDescuento2", 22},
        {34, "ImpDescuento3", 21},
        {35, "AlicIVA3", 72},
        {36, "ImpIVA3", 73},
        {37, "ITC", 98},
    }};
    return campos;
}

FrmMvVentasTotales::FrmMvVentasTotales() : Form("FrmMvVentasTotales") { conectaEventos(); }

void FrmMvVentasTotales::design() {
    setCaption("Totales");
    setKeyPreview(true);  // the dialog sees every key before its controls
    // The buttons stand below the tab control rather than over its foot, and
    // the dialog is tall and wide enough to show the whole of both: the tab
    // control starts at the client area's top and is as wide as it.
    Move(0, 0, 9495 + FrameWidth, 6720);

    FrmBtn.Move(120, 5955, 3735, 255);
    CmdAceptar.setContainer(&FrmBtn);
    CmdAceptar.setCaption("[F2]  Aceptar");
    CmdAceptar.Move(0, 0, 1815, 255);
    CmdCancelar.setContainer(&FrmBtn);
    CmdCancelar.setCaption("[ESC] Cancelar");
    CmdCancelar.Move(1920, 0, 1815, 255);
    CmdCancelar.setCancel(true);

    SSTab1.setTabs(2);
    SSTab1.Move(0, 0, 9495, 5895);
    SSTab1.setTabCaption(0, "&Totales");
    SSTab1.setTabCaption(1, "Carga de &Medios de pago");

    disenaTotales();
    disenaMediosDePago();

    // Tab order: the buttons first, then the totals boxes as designed; the
    // form keeps the order unique, so setting them in ascending order keeps it.
    CmdAceptar.setTabIndex(0);
    std::vector<std::pair<int, ui::Control*>> orden;
    for (const auto& c : CamposTotales()) orden.emplace_back(c.tabIndex, &txtFields(c.indice));
    std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [tab, control] : orden) control->setTabIndex(tab);

    SSTab1.setTab(0);
    conectaCampos();
}

void FrmMvVentasTotales::disenaTotales() {
    FrameTot.setContainer(&SSTab1, 0);
    FrameTot.Move(60, 360, 9255, 5055);

    for (const auto& c : CamposTotales()) {
        auto& t = txtFields.add(c.indice);
        t.setDataField(c.campo);
        t.setAlignment(1);  // right
        t.setText("0.00");
    }
    for (const Lugar& l : kLugares) {
        auto& t = txtFields(l.indice);
        t.setContainer(&FrameTot);
        t.setLocked(l.bloqueado);
        const int left = l.columna == 0 ? kColPorcentaje : l.columna == 1 ? kColMedio : kColDerecha;
        const int width = l.columna == 0 ? kAnchoPorcentaje : l.columna == 1 ? kAnchoMedio : kAnchoDerecha;
        t.Move(left, topFila(l.fila), width, kAlto);
    }
    for (int i : {14, 15, 16, 12}) {
        txtFields(i).setFontBold(true);
        txtFields(i).setBackColor(kAmarillo);
    }

    // The per-kind rows: captions replaced at load, a "% Dto" label each.
    ui::Label* porKind[] = {&lbldescServicios, &lbldescArticulos, &LblOtrosConceptos};
    const char* captions[] = {"Servicios", "Artículos", "Otros Conceptos"};
    for (int i = 0; i < 3; ++i) {
        porKind[i]->setContainer(&FrameTot);
        porKind[i]->setCaption(captions[i]);
        porKind[i]->Move(kColEtiqueta, topFila(i) + 30, 1800, kAlto);
        auto& p = lblPorcDto.add(i);
        p.setContainer(&FrameTot);
        p.setCaption("% Dto");
        p.Move(2280, topFila(i) + 30, 570, kAlto);
    }
    for (const Etiqueta& e : kEtiquetas) {
        auto& l = lblTotales.add(e.indice);
        l.setContainer(&FrameTot);
        l.setCaption(e.caption);
        l.Move(kColEtiqueta, topFila(e.fila) + 30, e.fila >= 7 && e.fila <= 10 ? 2760 : 2160, kAlto);
    }
    lblTotales(21).setDataField("AlicIva2");
    lblTotales(2).setDataField("AlicIva3");
    lblTotales(10).setFontBold(true);

    ChkDtoParcial.setContainer(&FrameTot);
    ChkDtoParcial.Move(2580, topFila(4) + 15, 255, 255);
    ChkDtoParcial.setToolTipText(
        "Descuento sobre el Neto (Tilde aqui para aplicar el importe de descuento sobre el neto, caso "
        "contrario el importe se calculara sobre el total) ");

    // The cascaded discounts: beyond the frame once it is narrowed at load.
    Frame1.setContainer(&FrameTot);
    Frame1.Move(5740, 480, 3435, 3135);  // clear of the totals column on its left
    Label1.setContainer(&FrameTot);
    Label1.setCaption("Descuentos Múltiples");
    Label1.setFontBold(true);
    Label1.Move(5740, 200, 3435, 255);
    for (int i = 0; i < 5; ++i) {
        const int top = 240 + i * kPaso;
        auto& dto = lblTotales.add(11 + i);
        dto.setContainer(&Frame1);
        dto.setCaption("% Dto " + std::to_string(i + 1));
        dto.Move(120, top + 30, 700, kAlto);
        auto& porc = txtFields(22 + i);
        porc.setContainer(&Frame1);
        porc.setLocked(false);
        porc.Move(840, top, 615, kAlto);
        auto& sub = lblTotales.add(16 + i);
        sub.setContainer(&Frame1);
        sub.setCaption("Subtotal");
        sub.Move(1560, top + 30, 720, kAlto);
        auto& imp = txtFields(17 + i);
        imp.setContainer(&Frame1);
        imp.setLocked(true);
        imp.Move(2280, top, 1095, kAlto);
    }
    Label3.setContainer(&Frame1);
    Label3.setCaption("DESCUENTO OBTENIDO");
    Label3.Move(120, 1920, 1935, kAlto);
    lblTotalDescontado.setContainer(&Frame1);
    lblTotalDescontado.setBackColor(kAmarillo);
    lblTotalDescontado.Move(2100, 1920, 1275, kAlto);
    lblLineaDtos.setContainer(&Frame1);
    lblLineaDtos.setCaption("...");
    lblLineaDtos.Move(120, 2400, 3255, kAlto);

    ChkNoPasarACosto.setContainer(&SSTab1, 0);
    ChkNoPasarACosto.setCaption("No trasladar el Dto Total a Costos");
    ChkNoPasarACosto.setToolTipText("No trasladar el descuento total a los costos");
    ChkNoPasarACosto.Move(5880, 5460, 3375, 255);
    ChkNoPasarACosto.setVisible(false);
}

void FrmMvVentasTotales::disenaMediosDePago() {
    Label2.setContainer(&SSTab1, 1);
    Label2.setCaption("Medios de Pago");
    Label2.setBackColor(kCelesteClaro);
    Label2.setFontBold(true);
    Label2.Move(120, 360, 9255, 255);

    MSFlexGrid2.setContainer(&SSTab1, 1);
    MSFlexGrid2.Move(120, 615, 9255, 3375);
    txtEdit2.setContainer(&SSTab1, 1);
    txtEdit2.Move(120, 615, 855, 285);
    txtEdit2.setVisible(false);

    FrmTotales.setContainer(&SSTab1, 1);
    FrmTotales.setCaption("TOTALES");
    FrmTotales.Move(120, 4020, 7335, 1395);
    struct Caja {
        ui::TextBox* caja;
        const char* caption;
        bool bloqueada;
    };
    Caja cajas[] = {
        {&TxtTot_Debitos, "Comprobantes       ", true},
        {&TxtTot_Cobrado, "Total Medios de Pago  ", true},
        {&TxtTot_Creditos, "Anticipos/N.Creditos Aplicados", true},
        {&TxtTot_Descuentos, "Importe Descuentos Otorgados", false},
        {&TxtAnticipo, "Anticipo a Generar", true},
        {&TxtImporteRecargo, "Importe Recargo ", true},
    };
    for (int i = 0; i < 6; ++i) {
        const int left = i < 3 ? 120 : 3660;
        const int top = 240 + (i % 3) * kPaso;
        auto& l = lblTot.add(i);
        l.setContainer(&FrmTotales);
        l.setCaption(cajas[i].caption);
        l.Move(left, top + 30, 2600, kAlto);
        auto& t = *cajas[i].caja;
        t.setContainer(&FrmTotales);
        t.setAlignment(1);
        t.setMaxLength(10);
        t.setLocked(cajas[i].bloqueada);
        t.Move(left + 2600, top, 900, kAlto);
    }
    TxtImporteRecargo.setEnabled(false);

    ChkImprimeCobranza.setContainer(&SSTab1, 1);
    ChkImprimeCobranza.setCaption("&Imprimir Recibo");
    ChkImprimeCobranza.Move(7560, 4140, 1815, 255);
    CmdConsulta.setContainer(&SSTab1, 1);
    CmdConsulta.setCaption("[F5] Consultar");
    CmdConsulta.Move(7560, 4500, 1815, 375);

    Frame2.setContainer(&SSTab1, 1);
    Frame2.setCaption("FRAME OCULTO");
    Frame2.Move(120, 5460, 7335, 1095);
    Frame2.setVisible(false);
    ui::TextBox* ret[] = {&TxtTot_RetGan2, &TxtTot_RetIB2, &TxtTot_RetIVA2};
    const char* captions[] = {"Retención de Ganancias", "Retención de Ing.Brutos", "Retencion de IVA"};
    for (int i = 0; i < 3; ++i) {
        auto& l = lblRet.add(i);
        l.setContainer(&Frame2);
        l.setCaption(captions[i]);
        l.Move(120, 240 + i * kPaso + 30, 2340, kAlto);
        ret[i]->setContainer(&Frame2);
        ret[i]->Move(2520, 240 + i * kPaso, 1095, kAlto);
    }
}
