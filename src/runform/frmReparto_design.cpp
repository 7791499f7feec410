// frmReparto: the design of the window - captions, positions (twips), tab
// pages, the header text boxes with their data fields, lookup tags, lengths and
// focus order, and the hidden grids. Positions inside a frame or tab page are
// relative to it. The resize event keeps the vertical stack (frmReparto_form.cpp).
#include <algorithm>
#include <vector>

#include "runform/frmReparto.h"

namespace {

// Where a header field sits.
enum class Lugar { Cabecera, Filtros, Tab3, Tab2, Oculto, Busqueda };

struct DefCampo {
    int indice;
    const char* dataField;
    const char* tag;
    int largo;
    Lugar lugar;
    int orden;  // focus order: smaller first
    int left, top, width;
};

// The elements of txtFields. The hidden voucher header is filled by a save
// for the voucher engine; its frame is disabled and never takes the focus.
const DefCampo kCampos[] = {
    {0, "NUMERO", "NUMERO_DOC", 8, Lugar::Cabecera, 6, 1520, 240, 1000},
    {1, "Fecha_desde", "fecha", 10, Lugar::Filtros, 1, 1920, 540, 950},
    {2, "Fecha_Hasta", "fecha", 10, Lugar::Filtros, 2, 3480, 540, 950},
    {3, "FechaEntrega", "fecha", 10, Lugar::Tab3, 67, 1560, 2280, 1100},
    {4, "Lugar2", "", 100, Lugar::Tab3, 69, 6360, 2280, 2400},
    {5, "Lugar1", "", 100, Lugar::Tab3, 68, 3840, 2280, 2400},
    {6, "CHOFER", "MA_choferes", 10, Lugar::Cabecera, 9, 5900, 240, 600},
    {7, "VEHICULO", "MA_VEHICULOS", 10, Lugar::Cabecera, 12, 900, 600, 1100},
    {8, "Encabezado", "", 100, Lugar::Tab2, 31, 4200, 720, 7000},
    {9, "PiePagina", "", 100, Lugar::Tab2, 33, 4200, 1560, 7000},
    {10, "IDPROVINCIA", "TA_ESTADOS", 8, Lugar::Oculto, 43, 120, 120, 900},
    {11, "DOCUMENTOTIPO", "TA_TIPODOCUMENTO", 15, Lugar::Oculto, 44, 1080, 120, 900},
    {12, "DOCUMENTONUMERO", "", 15, Lugar::Oculto, 45, 2040, 120, 900},
    {13, "Comprobante", "", 50, Lugar::Oculto, 66, 3000, 120, 900},
    {14, "Fecha", "fecha", 10, Lugar::Cabecera, 8, 4100, 240, 1100},
    {15, "PRECINTO", "", 250, Lugar::Cabecera, 11, 9560, 240, 1700},
    {16, "CONDICIONIVA", "TA_CONDIVA", 15, Lugar::Oculto, 46, 3960, 120, 900},
    {17, "Fecha", "fecha", 10, Lugar::Oculto, 55, 4920, 120, 900},
    {18, "Nombre", "", 8, Lugar::Oculto, 54, 5880, 120, 900},
    {19, "CUENTA", "VT_CLIENTES", 15, Lugar::Oculto, 56, 6840, 120, 900},
    {20, "IDDEPOSITO", "V_TA_DEPOSITO", 10, Lugar::Oculto, 57, 120, 480, 900},
    {21, "SucursalCuenta", "MA_CUENTASSUC", 1, Lugar::Oculto, 41, 1080, 480, 900},
    {22, "DOMICILIO", "", 8, Lugar::Oculto, 58, 2040, 480, 900},
    {23, "LOCALIDAD", "", 8, Lugar::Oculto, 59, 3000, 480, 900},
    {24, "TELEFONO", "", 8, Lugar::Oculto, 60, 3960, 480, 900},
    {25, "CODIGOPOSTAL", "", 15, Lugar::Oculto, 61, 4920, 480, 900},
    {26, "NOMBRE_CHOFER", "", 100, Lugar::Cabecera, 10, 6520, 240, 2200},
    {27, "OBSERVACIONES", "", 250, Lugar::Cabecera, 13, 4160, 600, 5000},
    {28, "SUCURSAL", "", 4, Lugar::Cabecera, 5, 900, 240, 600},
    {29, "LETRA", "", 1, Lugar::Cabecera, 7, 2540, 240, 300},
    {30, "CHOFER_Desde", "MA_choferes", 10, Lugar::Filtros, 0, 1920, 240, 700},
    {31, "Zona_Desde", "ZONA", 15, Lugar::Filtros, 3, 1920, 840, 1500},
    {32, "UNegocio", "v_ta_Unegocio", 4, Lugar::Filtros, 85, 4060, 840, 600},
    {33, "BSUCURSAL", "", 17, Lugar::Busqueda, 104, 3480, 120, 640},
    {34, "BNUMERO", "", 17, Lugar::Busqueda, 105, 4140, 120, 1100},
    {35, "BLETRA", "", 17, Lugar::Busqueda, 106, 5260, 120, 300},
    {36, "BTC", "VT_TA_CPTE", 17, Lugar::Busqueda, 102, 1200, 120, 1200},
};

}  // namespace

void frmReparto::design() {
    setCaption("Rive ro Zudov");
    // Client area 12615 x 7455 as designed; the window adds its borders.
    Move(0, 0, kClienteAncho + FrameWidth, kClienteAlto + FrameHeight);
    // Smaller, the list, the buttons and the totals would be cut.
    setMinimumSize(kClienteAncho + FrameWidth, kClienteAlto + FrameHeight);
    setKeyPreview(true);
    disenoContenedores();
    disenoCabecera();
    disenoListas();
    disenoBotones();
}

void frmReparto::disenoContenedores() {
    UtilVel1.Move(120, 0, 5655, 615);

    // The filters' frame reaches into the sellers' so that the voucher kinds'
    // list of the order-note variant shows its longest entry whole.
    auto& filtros = Frame2.add(2);
    filtros.setCaption("Parametros de Busqueda");
    filtros.Move(0, 600, 6700, 1410);

    frmVendedores.setCaption("Vendedores");
    frmVendedores.Move(6685, 0, 2180, 2010);

    auto& reparto = frmRepartoFrame.add(1);
    reparto.setCaption("Reparto");
    reparto.Move(0, 1995, 11400, 1275);

    SSTab1.setTabs(5);
    SSTab1.Move(0, 3270, 12525, 3060);
    const char* pestanas[] = {"Comprobantes Pendientes", "Comprobantes Entregados", "Configuración",
                              "Detalle de Articulos", "SinUSO"};
    for (int i = 0; i < 5; ++i) SSTab1.setTabCaption(i, pestanas[i]);

    PicMsg.Move(60, 3000, 11280, 225);
    PicMsg.setVisible(false);

    // As wide as the tab control: every total and capacity figure shows whole,
    // sign included, up to 99,999,999.99 either way.
    Frame3.setCaption("");
    Frame3.Move(0, 6345, 12525, 780);

    FrmCR.setCaption("");
    FrmCR.setContainer(&SSTab1, 0);
    FrmCR.Move(60, 360, 12400, 500);

    FrmEnc.setCaption("");
    FrmEnc.setContainer(&SSTab1, 3);
    FrmEnc.Move(60, 360, 12000, 1800);
    auto& enc = Frame1.add(0);
    enc.setCaption("");
    enc.setContainer(&FrmEnc);
    enc.Move(60, 900, 11800, 840);

    // Colour legend of the voucher list (order-note variant only).
    FrmHelp.setCaption("");
    FrmHelp.setContainer(&reparto);
    FrmHelp.Move(120, 930, 6600, 300);
    FrmHelp.setVisible(false);

    sbStatusBar.Move(0, 7200, 12615, 255);
    auto& p = sbStatusBar.Panels();
    p.Add(-1, "VERSION", "").setWidth(1400);
    p.Add(-1, "SERVER", "").setWidth(2400);
    p.Add(-1, "BASEDEDATOS", "").setWidth(2400);
    p.Add(-1, "USUARIO", "").setWidth(2000);
    p.Add(-1, "CAJA", "").setWidth(2400);
    p.Add(-1, "", "", ui::sbrDate).setWidth(1200);
    p.Add(-1, "MENSAJE", "").setWidth(4200);
}

void frmReparto::disenoCabecera() {
    auto& filtros = Frame2(2);
    auto& reparto = frmRepartoFrame(1);

    // Captions beside the fields.
    struct Rotulo {
        const char* texto;
        ui::Control* contenedor;
        int pagina;
        int left, top, width;
    };
    const Rotulo rotulos[] = {
        {"Chofer.........................:", &filtros, -1, 120, 270, 1780},
        {"Fecha  Comprometida : ", &filtros, -1, 120, 570, 1800},
        {"Hasta:", &filtros, -1, 2900, 570, 560},
        {"Zona...........................:", &filtros, -1, 120, 870, 1780},
        {"U.Neg:", &filtros, -1, 3460, 870, 560},
        {"Numero:", &reparto, -1, 120, 270, 750},
        {"Fecha Reparto:", &reparto, -1, 2900, 270, 1190},
        {"Chofer:", &reparto, -1, 5300, 270, 600},
        {"Precinto:", &reparto, -1, 8800, 270, 750},
        {"Vehiculo:", &reparto, -1, 120, 630, 750},
        {"Observaciones:", &reparto, -1, 2945, 630, 1205},
        {"Comprobante:", &FrmCR, -1, 60, 150, 1120},
        {"Numero", &FrmCR, -1, 2760, 150, 700},
        {"Comprobantes Incluidos", &SSTab1, 2, 120, 420, 2800},
        {"Fecha de Entrega", &SSTab1, 3, 120, 2310, 1400},
        {"Lugar", &SSTab1, 3, 2760, 2310, 1000},
        {"Pendientes", &reparto, -1, 10500, 630, 880},
    };
    int n = 0;
    for (const auto& r : rotulos) {
        auto& l = Label1.add(n++);
        l.setCaption(r.texto);
        l.setContainer(r.contenedor, r.pagina);
        l.Move(r.left, r.top, r.width > 0 ? r.width : 560, 255);
    }
    // The cyan square of the pending vouchers, beside its label.
    auto& cuadro = Label1.add(n++);
    cuadro.setContainer(&reparto);
    cuadro.setBackColor(0xFFFF00u);
    cuadro.Move(10260, 660, 200, 200);

    for (const auto& d : kCampos) {
        auto& t = txtFields.add(d.indice);
        t.setDataField(d.dataField);
        t.setTag(d.tag);
        t.setMaxLength(d.largo);
        t.Move(d.left, d.top, d.width, 285);
        switch (d.lugar) {
        case Lugar::Cabecera: t.setContainer(&reparto); break;
        case Lugar::Filtros: t.setContainer(&filtros); break;
        case Lugar::Tab3: t.setContainer(&SSTab1, 3); break;
        case Lugar::Tab2:
            t.setContainer(&SSTab1, 2);
            t.setMultiLine(true);
            t.setHeight(600);
            break;
        case Lugar::Oculto: t.setContainer(&FrmEnc); break;
        case Lugar::Busqueda: t.setContainer(&FrmCR); break;
        }
    }
    lblDescChofer.setContainer(&filtros);
    lblDescChofer.Move(2700, 270, 1560, 255);
    lblDescChofer.setCaption("...");
    LblDescVehiculo.setContainer(&reparto);
    LblDescVehiculo.Move(2040, 630, 900, 255);
    LblDescVehiculo.setCaption("...");
    LblAnulado.setContainer(&reparto);
    LblAnulado.Move(9300, 630, 900, 255);
    LblAnulado.setForeColor(0x0000FFu);
    LblAnulado.setFontBold(true);

    // Legend: black, green and blue rows of the voucher list.
    const std::pair<const char*, uint32_t> leyenda[] = {
        {"Cptes sin Aplicación", 0x000000u}, {"Cptes con Aplicación", 0x008000u}, {"Cptes de Compras", 0xFF0000u}};
    int left = 60;
    for (const auto& [texto, color] : leyenda) {
        auto& l = Label1.add(n++);
        l.setContainer(&FrmHelp);
        l.setCaption(texto);
        l.setForeColor(color);
        l.Move(left, 60, 2100, 200);
        left += 2160;
    }

    // Tab 2: report texts that no operation reads.
    TxtTitulo.setContainer(&SSTab1, 2);
    TxtTitulo.Move(4200, 420, 3000, 285);
    TxtTitulo.setText("Entrega");
    const char* ordenes[] = {"Fecha + Comprobante", "Comprobante + Fecha", "Nombre de Cliente", "Localidad"};
    for (int i = 0; i < 4; ++i) {
        auto& o = OptOrden.add(i);
        o.setCaption(ordenes[i]);
        o.setContainer(&SSTab1, 2);
        o.Move(4200 + 2040 * i, 2280, 2000, 255);
    }
    OptOrden(0).setValue(true);
}

void frmReparto::disenoListas() {
    auto& lista1 = ListView1;
    lista1.setContainer(&SSTab1, 0);
    lista1.Move(60, 900, 12425, 2100);
    // The moves take every voucher selected with Shift or Ctrl and the mouse.
    lista1.setMultiSelect(true);
    ListView2.setContainer(&SSTab1, 1);
    ListView2.Move(60, 420, 12425, 2580);
    for (ui::ListView* lv : {&ListView1, &ListView2}) {
        lv->setView(ui::lvwReport);
        lv->setCheckboxes(true);
        lv->setFullRowSelect(true);
        lv->setGridLines(true);
        lv->setLabelEdit(1);
    }

    // Its bottom ends above the run header's frame, which starts at 1995.
    LstZonaPendiente.Move(9000, 120, 2415, 1860);
    LstZonaPendiente.setView(ui::lvwReport);
    LstZonaPendiente.setFullRowSelect(true);
    LstZonaPendiente.ColumnHeaders().Add("Zonas Pendientes", 2300);

    lstVendedores.setContainer(&frmVendedores);
    lstVendedores.setMultiSelect(ui::vbMultiSelectExtended);
    lstVendedores.Move(60, 240, 2060, 1700);

    LstCpte.setContainer(&SSTab1, 2);
    LstCpte.setMultiSelect(ui::vbMultiSelectExtended);
    LstCpte.Move(120, 720, 3900, 2200);

    cboTCs.setStyle(ui::vbComboDropdownList);
    cboTCs.setContainer(&Frame2(2));
    cboTCs.Move(4700, 840, 1920, 285);

    // The grids a save loads a voucher into, with their editor boxes.
    MSFlexGrid1.setContainer(&SSTab1, 4);
    MSFlexGrid1.Move(60, 420, 6000, 2500);
    TxtEdit.setContainer(&SSTab1, 4);
    TxtEdit.setVisible(false);
    MSFlexGrid3.setContainer(&SSTab1, 4);
    MSFlexGrid3.Move(6180, 420, 6000, 2500);
    txtEdit3.setContainer(&SSTab1, 4);
    txtEdit3.setVisible(false);
    MSFlexGrid2.setContainer(&SSTab1, 3);
    MSFlexGrid2.Move(60, 2640, 12300, 300);
    txtEdit2.setContainer(&SSTab1, 3);
    txtEdit2.setVisible(false);
    // Every column can be a cell the editor opens on: none is fixed.
    for (ui::MSFlexGrid* g : {&MSFlexGrid1, &MSFlexGrid2, &MSFlexGrid3}) g->setFixedCols(0);

    SelectALL.setCaption("Seleccionar Todos");
    SelectALL.setContainer(&men);
    UnSelectAll.setCaption("Borrar Seleccion");
    UnSelectAll.setContainer(&men);
    men.setCaption("men");
    men.setVisible(false);
}

void frmReparto::disenoBotones() {
    auto& filtros = Frame2(2);
    CmdCargarCptes.setCaption("&Cargar Comprobantes   >>>");
    CmdCargarCptes.setContainer(&filtros);
    CmdCargarCptes.Move(4470, 180, 1260, 620);

    struct DefBoton {
        ui::CommandButton* boton;
        const char* caption;
        const char* tip;
        int left, width;
    };
    const DefBoton enLista[] = {
        {&CmdBuscar, "&Buscar", "", 5640, 800},
        {&CmdVer, "&Ver", "", 6480, 600},
        {&CmdMover, "&Mover", "Mover a otra Guia", 7120, 800},
        {&CmdMoverZona, "Mover a &Zona", "Mover a pendientes cambiando la zona", 7960, 1300},
        {&CmdPendiente, "Mover a &Pendiente", "Mover los comprobantes seleccionados a pendientes", 9300, 1600},
        {&CmdQuitar, "Quitar del reparto", "", 10940, 1440},
    };
    for (const auto& b : enLista) {
        b.boton->setCaption(b.caption);
        b.boton->setToolTipText(b.tip);
        b.boton->setContainer(&FrmCR);
        b.boton->Move(b.left, 60, b.width, 375);
    }

    // Totals and capacity, with the tick-all buttons.
    CmTodos.setCaption("Marcar");
    CmTodos.setContainer(&Frame3);
    CmTodos.Move(120, 180, 1000, 375);
    CmdBorrar.setCaption("Desmarcar");
    CmdBorrar.setContainer(&Frame3);
    CmdBorrar.Move(1200, 180, 1000, 375);
    cmdFinalizar.setCaption("Finalizar Viaje");
    cmdFinalizar.setContainer(&Frame3);
    cmdFinalizar.Move(2280, 180, 1300, 375);
    CmdCtaCTe.setCaption("Imprimir Cta.Cte. TERMINAR");
    CmdCtaCTe.setContainer(&Frame3);
    CmdCtaCTe.Move(2280, 180, 1300, 375);
    CmdCtaCTe.setVisible(false);

    const struct {
        const char* rotulo;
        ui::Label* valor;
        int left, width;
    } totales[] = {
        {"Cptes:", &LblCpteSeleccionados, 3660, 880}, {"Kilos:", &LblKilosSeleccionados, 4600, 1120},
        {"Bultos:", &LblBultosSeleccionados, 5780, 1120}, {"M3:", &LblM3Seleccionados, 6960, 1120},
        {"Importe:", &lbltotalimporte, 8140, 1250},
    };
    int n = Label1.UBound() + 1;
    for (const auto& t : totales) {
        auto& l = Label1.add(n++);
        l.setCaption(t.rotulo);
        l.setContainer(&Frame3);
        l.Move(t.left, 120, t.width, 255);
        t.valor->setContainer(&Frame3);
        t.valor->Move(t.left, 390, t.width, 255);
        t.valor->setBorderStyle(1);
    }
    // The vehicle's capacity and what is left of it: a column each, a row for
    // kilos and one for cubic metres, each row with its unit. A difference
    // shows a load over the capacity with its minus sign.
    auto rotulo = [&](const char* texto, int left, int top, int width) {
        auto& l = Label1.add(n++);
        l.setCaption(texto);
        l.setContainer(&Frame3);
        l.Move(left, top, width, 200);
    };
    rotulo("Capacidad", 9780, 40, 1100);
    rotulo("Diferencia", 10920, 40, 1100);
    rotulo("Kg", 9440, 260, 300);
    rotulo("M3", 9440, 510, 300);
    const struct {
        ui::Label* valor;
        int left, top, width;
    } capacidad[] = {{&lblCapKG, 9780, 250, 1100}, {&lblDifKg, 10920, 250, 1100},
                     {&lblCapM3, 9780, 500, 1100}, {&lblDifM3, 10920, 500, 1100}};
    for (const auto& c : capacidad) {
        c.valor->setContainer(&Frame3);
        c.valor->Move(c.left, c.top, c.width, 230);
    }
    // Differences: green digits on black; the background turns red below 0.
    for (ui::Label* l : {&lblDifKg, &lblDifM3}) {
        l->setForeColor(0x00FF00u);
        l->setBackColor(0x000000u);
        l->setAlignment(ui::vbRightJustify);
    }
    for (ui::Label* l : {&lblCapKG, &lblCapM3}) l->setAlignment(ui::vbRightJustify);

    // Focus order: the filters, the load button, then the run header, as the
    // dispatcher works down the window.
    std::vector<std::pair<int, ui::Control*>> orden;
    for (const auto& d : kCampos) orden.emplace_back(d.orden, &txtFields(d.indice));
    orden.emplace_back(4, &CmdCargarCptes);
    std::stable_sort(orden.begin(), orden.end(), [](auto& a, auto& b) { return a.first < b.first; });
    int i = 0;
    for (auto& [o, c] : orden) c->setTabIndex(i++);
}
