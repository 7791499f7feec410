#pragma once
// frmReparto: the main window, where the dispatcher assembles a delivery run.
//
// One class, two folders. The controls, the form's events, its lists, totals,
// list columns and printing are the form's own (src/runform/frmReparto_*.cpp);
// the run itself - header checks, showing a saved run, adding and removing
// vouchers, marking the lists, moves, saving - lives with the run's data and
// persistence (src/runs/frmReparto_*.cpp).
//
// The form's state is its flags (mAlta, mModif, mBaja...): there is no mode
// variable. Ready for a new run = mAlta with the header switched off
// (DetalleOn(false)); a new run being entered = mAlta with it on; a saved run
// shown = mModif.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/recordset.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/process.h"
#include "platform/ui/buttonbar.h"
#include "platform/ui/grid.h"
#include "platform/ui/ui.h"

class ClsCmnCptes;

// ModGlobal::MenuExes, reached without the start-up headers.
void LanzaMenuExes(const std::string& Programa, const std::string& Parametro, int32_t& IdProceso);

class frmReparto : public ui::Form {
public:
    frmReparto();
    ~frmReparto() override;

    // ---- containers: tab control, frames, the save's progress picture
    ui::SSTab SSTab1{this, "SSTab1"};
    // The frame array the designer named "frmReparto" (element 1: "Reparto");
    // a member cannot take the class's own name.
    ui::ControlArray<ui::Frame> frmRepartoFrame{this, "frmReparto"};
    ui::ControlArray<ui::Frame> Frame2{this, "Frame2"};                // element 2: "Parametros de Busqueda"
    ui::ControlArray<ui::Frame> Frame1{this, "Frame1"};                // element 0: inside FrmEnc
    ui::Frame frmVendedores{this, "frmVendedores"};
    ui::Frame Frame3{this, "Frame3"};
    ui::Frame FrmCR{this, "FrmCR"};
    ui::Frame FrmEnc{this, "FrmEnc"};
    ui::Frame FrmHelp{this, "FrmHelp"};
    ui::PictureBox PicMsg{this, "PicMsg"};

    // ---- button bar and status bar
    ui::UtilVel UtilVel1{this, "UtilVel1"};
    ui::StatusBar sbStatusBar{this, "sbStatusBar"};

    // ---- lists
    ui::ListView ListView1{this, "ListView1"};            // the run's vouchers (tab 0)
    ui::ListView ListView2{this, "ListView2"};            // delivered vouchers (tab 1)
    ui::ListView LstZonaPendiente{this, "LstZonaPendiente"};
    ui::ListBox lstVendedores{this, "lstVendedores"};
    ui::ListBox LstCpte{this, "LstCpte"};
    ui::ComboBox cboTCs{this, "cboTCs"};

    // ---- header text boxes (indexes 0-36, found by data field) and tab 2's report texts
    ui::ControlArray<ui::TextBox> txtFields{this, "txtFields"};
    ui::TextBox TxtTitulo{this, "TxtTitulo"};
    ui::ControlArray<ui::OptionButton> OptOrden{this, "OptOrden"};

    // ---- command buttons
    ui::CommandButton CmdCargarCptes{this, "CmdCargarCptes"};
    ui::CommandButton CmTodos{this, "CmTodos"};
    ui::CommandButton CmdBorrar{this, "CmdBorrar"};
    ui::CommandButton cmdFinalizar{this, "cmdFinalizar"};
    ui::CommandButton CmdVer{this, "CmdVer"};
    ui::CommandButton CmdBuscar{this, "CmdBuscar"};
    ui::CommandButton CmdMover{this, "CmdMover"};
    ui::CommandButton CmdMoverZona{this, "CmdMoverZona"};
    ui::CommandButton CmdPendiente{this, "CmdPendiente"};
    ui::CommandButton CmdQuitar{this, "CmdQuitar"};
    ui::CommandButton CmdCtaCTe{this, "CmdCtaCTe"};

    // ---- value labels (totals, capacity, marks) and the fixed captions
    ui::Label LblCpteSeleccionados{this, "LblCpteSeleccionados"};
    ui::Label LblKilosSeleccionados{this, "LblKilosSeleccionados"};
    ui::Label LblBultosSeleccionados{this, "LblBultosSeleccionados"};
    ui::Label LblM3Seleccionados{this, "LblM3Seleccionados"};
    ui::Label lbltotalimporte{this, "lbltotalimporte"};
    ui::Label lblCapKG{this, "lblCapKG"};
    ui::Label lblCapM3{this, "lblCapM3"};
    ui::Label lblDifKg{this, "lblDifKg"};
    ui::Label lblDifM3{this, "lblDifM3"};
    ui::Label LblAnulado{this, "LblAnulado"};
    ui::Label LblDescVehiculo{this, "LblDescVehiculo"};
    ui::Label lblDescChofer{this, "lblDescChofer"};
    ui::ControlArray<ui::Label> Label1{this, "Label1"};

    // ---- the hidden detail grids and their editor boxes (a save loads a voucher into them)
    ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
    ui::MSFlexGrid MSFlexGrid2{this, "MSFlexGrid2"};
    ui::MSFlexGrid MSFlexGrid3{this, "MSFlexGrid3"};
    ui::TextBox TxtEdit{this, "TxtEdit"};
    ui::TextBox txtEdit2{this, "txtEdit2"};
    ui::TextBox txtEdit3{this, "txtEdit3"};

    // ---- popup menu of the sellers list
    ui::Menu men{this, "men"};
    ui::Menu SelectALL{this, "SelectALL"};
    ui::Menu UnSelectAll{this, "UnSelectAll"};

    // ---- the form's state
    bool mAlta = false;          // a new run is being built
    bool mBaja = false;          // the run shown is being annulled
    bool mModif = false;         // a saved run is shown
    bool mGrabando = false;      // a save from the button bar is running
    bool mError = false;         // the last header check (or save) failed
    bool mDuplicado = false;     // the last save failed on a duplicate key
    std::string mNroAsignado;    // run number finally used after a save retry
    bool mTransporteCombustibles = false;  // the order-note variant
    ado::RecordsetPtr mRs;       // the form's own recordset, reopened by several operations
    std::string mTablaActiva;    // table AbrirRecordset opens
    std::map<std::string, long> mLargosCabecera;  // the run row's text columns' lengths, read as the form loads
    int mCampoActual = 0;        // txtFields index that last had the focus
    ui::ListItem* mItem = nullptr;  // the row last added to a voucher list
    std::string mNombreReporte;  // report chosen for printing
    ui::TextBox* mTxtActual = nullptr;  // the grid editor box in use
    bool mEdicionBloqueada = false;     // the grid editor ignores keys

    // How the unload ends the program once the shared objects are released:
    // the runtime's exit; tests put an observer in its place.
    std::function<void(int)> FinPrograma = [](int codigo) { vbrt::endProgram(codigo); };

    // ---- whole form: reset, header switch, own recordset, header check
    void Inicializa();
    void InicializaDetalle();
    void DetalleOn(bool Off);
    void AbrirRecordset(const std::string& TablaActiva);
    bool DatosValidos();

    // ---- lists filled at start-up and the proposed run number
    void CargarZonasPendientes();
    void CargarTiposReparto();
    void CargarVendedores();
    std::string FComprobantes(bool ParaCrystal = false);
    void AsignarNumeroComprobante();

    // ---- header fields
    void ConsultarCampo();
    void ValidaChoferEnViaje();
    // The one door to the list lookups of the header: a statement with the
    // column to return, or (empty statement) the lookup rules of a table.
    // Returns the chosen value, "" when nothing was chosen.
    std::string ConsultaLista(const std::string& Tabla, const std::string& SQL, const std::string& CampoDevuelto);
    // The element of txtFields whose data field matches (the lowest index).
    ui::TextBox& Campo(const std::string& DataField);
    // Reads the run row's columns, and the run header's boxes take no longer
    // a text than they hold.
    void LargosDeCabecera();
    // Each box of the run header with a text column of its name in the run
    // row, and that column's length.
    std::vector<std::pair<ui::TextBox*, int>> ColumnasDeCabecera();
    // The caption the operator reads before a box of the header or the
    // search frame ("Observaciones", "Fecha Comprometida").
    std::string RotuloDe(ui::TextBox& t);

    // ---- voucher lists, tabs and list events
    void CargarList1(const ado::RecordsetPtr& Rs, bool Marcar = false);
    void CargarList2(const ado::RecordsetPtr& Rs);
    void VerComprobanteSeleccionado();

    // ---- load totals against the vehicle's capacity
    void ObtenerSeleccionados(ui::ListView& LstControl);
    void ObtenerTodos(ui::ListView& LstControl);
    // Each listed voucher's figures, read once: from the voucher query's row as
    // the list is filled (GuardaCifras), or read for the rows listed otherwise
    // the first time they are ticked. Emptied by the form's reset.
    struct CifrasCpte {
        bool Hallado = false;  // the voucher and its account's delivery data exist
        vbrt::Currency Kilos, Bultos, M3, Importe;
        uint32_t Vuelta = 0;   // the last count that took it (a voucher listed twice counts once)
    };
    std::unordered_map<std::string, CifrasCpte> mCifras;  // by ClaveCifras
    uint32_t mVueltaCifras = 0;
    long mCamposCifras[6] = {-1, -1, -1, -1, -1, -1};    // where GuardaCifras last found its fields
    static std::string ClaveCifras(const std::string& TC, const std::string& IdComprobante);
    void GuardaCifras(const ado::RecordsetPtr& Rs);

    // ---- list columns, package count and seller export files
    void Encolumnar(ui::ListView& lv);
    int32_t TotalBultos(const std::string& TC, const std::string& IdComprobante);
    std::string NombreArchivo(const std::string& Vendedor);
    std::string NombreArchivoDet(const std::string& Vendedor);
    void GeneraDetalle(const std::string& TC, const std::string& IdComprobante, const std::string& Vdor);

    // ---- marking the lists (run data)
    void CmTodos_Click();
    void CmdBorrar_Click();
    void MarcarTodos();
    void DesmarcarTodos();

    // ---- run data and persistence: the header check, the run shown, order
    // notes, the save, the voucher query, moves, removal and finishing, the bar
    void CampoValida(ui::TextBox& Texto);
    // The header of a new run checked again before a save writes anything:
    // point of sale, number, letter, date, driver and vehicle, each as Enter
    // checks it, driver and vehicle required, and every text no longer than
    // its column of the run row. False once the operator was told, with the
    // focus in the refused field.
    bool CabeceraParaGrabar();
    void MostrarReparto();
    void InsertarNP();
    void QuitarNP();
    void GrabarReparto();
    // Lists the vouchers the search frame's filters select; false when a
    // filter was refused (the operator told, the focus in its box).
    bool CargarCPTE();
    void CmdCargarCptes_Click();
    void CmdVer_Click();
    void CmdBuscar_Click();
    void CmdMover_Click();
    void CmdMoverZona_Click();
    void CmdPendiente_Click();
    void CmdQuitar_Click();
    void cmdFinalizar_Click();
    void CmdCtaCTe_Click();
    void LstZonaPendiente_DblClick();
    void UtilVel1_ButtonClick(std::string& Key);

    // ---- grid cell editor of the hidden detail grids (frmReparto_editor*.cpp)
    std::unique_ptr<ClsCmnCptes> mCmnCptes;  // the voucher-engine object; see CmnCptes()
    ClsCmnCptes& CmnCptes();                 // mCmnCptes, created on first use
    // Opens the grid's edit box over the current cell when it may be edited;
    // KeyAscii (32 for a double-click) comes back as the editor's key filter left it.
    void MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int16_t& KeyAscii);
    // Enter, Esc, Up and Down typed in the edit box.
    void EditKeyCode(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int16_t KeyCode, int16_t Shift);
    // Delete and End typed in the grid.
    void MsflexKey(ui::MSFlexGrid& MsFlexGrid, int16_t KeyCode);

    // ---- the run shown and its vouchers, adding by code, the voucher query
    void CargarComprobantesReparto();
    // Lists the voucher (type Btc, id bIdCpte; empty: the search fields) and
    // links it to the run Cpte (empty: the run of the header). Always "".
    std::string BuscarCpte(const std::string& bIdCpte = "", const std::string& Btc = "", const std::string& Cpte = "");
    // The run's 13-character identity from the header's point of sale, number and letter.
    std::string IdReparto();
    // The statement of the voucher query by the filters; "" with Mensaje set
    // when a filter cannot be read.
    std::string SentenciaComprobantes(std::string& Mensaje);
    // The typed filters the voucher query and the order notes share, after the
    // dates: kinds, driver, zone (* as a wildcard), business unit, each joined
    // to Cond with " AND "; and the sellers' condition ("1=1" with none chosen).
    void AgregaFiltrosTipeados(std::string& Cond);
    std::string CondicionVendedores();
    // A date as the literal the statements carry ('yyyymmdd').
    static std::string LiteralFecha(int32_t Anio, int32_t Mes, int32_t Dia);

    // ---- printing the run (frmReparto_impresion.cpp)
    // The print options dialog, then every report ticked in it, in order.
    // `sinCuentaCorriente` (a reprint from the button bar): the dialog opens
    // with its saved settings but the customer-account sheet unticked.
    void OpcionesImpresion(bool sinCuentaCorriente = false);
    // Prints or exports one report of the run in the header: Tipo "" (load
    // guide), "Consolidado" or "CtaCTe"; Destino one of gReportes()'s codes.
    void ImprimirReparto(std::string& Tipo, int16_t& Destino);
    // The form's report control: one report request as the form sets it up
    // (file, selection, formulas, sort fields, sub-reports, the logon cut of
    // the connection text); PrintReport hands it to the report component.
    struct ControlReporte {
        std::string ReportFileName, SelectionFormula, Connect, DataSource, UserName, Password;
        std::string Formulas[5];
        std::vector<std::string> SortFields;
        std::string SubreportToChange;
        std::map<std::string, std::string> SeleccionSubreporte;  // sub-report -> its selection
        bool WindowShowPrintSetupBtn = false;
        int WindowState = 0, Destination = 0;
        int Reportes = 0;  // reports run (for those who check it)
        void PrintReport();
    };
    ControlReporte CrystalReport1;
    // Prints one report through the report control; titles left Empty are
    // missing and leave their formula alone.
    void Reporte(vbrt::Variant& NombreRep, std::vector<std::string>& Orden, vbrt::Variant& Formula,
                 vbrt::Variant& gConnString, vbrt::Variant& TituloParametro, vbrt::Variant& TituloParametro1,
                 vbrt::Variant& TituloParametro2, vbrt::Variant& TituloParametro3, vbrt::Variant& TituloParametro4,
                 vbrt::Variant& SR1, vbrt::Variant& SR2, vbrt::Variant& SR3, vbrt::Variant& SR4);

    // ---- saving a run (src/runs/frmReparto_grabar*.cpp)
    // Copies the voucher row's header into the hidden voucher header fields.
    void AsignaDatosEncabezadoCpte(const ado::RecordsetPtr& LrcsTemp);
    bool mRepartoGrabado = false;          // the last save committed the run's row
    std::vector<std::string> mNoGrabados;  // "TC id" of the ticked vouchers the last save did not save

    // ---- changing a saved run: removing, finishing, annulling (frmReparto_quitar.cpp, _anular.cpp)
    // Takes the voucher out of the run of the header: its link, its pending
    // state and what the run's save issued for it, in one transaction guarded
    // on the run still open and on the link; true when it was taken out (not
    // declined, not refused, the run open and its link to it still there).
    bool Quitar(const std::string& Cpte, const std::string& TC, bool sinaviso = false);
    // Annuls the run of the header: one guarded batch per link, then the run
    // row. A refused batch, a run that does not exist or is no longer open, or
    // one that gained a voucher meanwhile stops it and sets mError. True when
    // the run was annulled; the header then proposes the next run number.
    bool AnularReparto();

    // ---- moving vouchers out of the run on show (frmReparto_mover.cpp)
    // The run of the header as its three fields read, joined (the move records' origin).
    std::string RepartoDeCabecera();

    // ---- order notes on a saved run (frmReparto_notas.cpp)
    // The filter of the order notes offered to attach, from " WHERE ".
    std::string CondicionNotasPedido();

    // ---- the voucher list's right-button menu (frmReparto_menu.cpp)
    // Starts a program of the suite: launch text ("shell:" + program) and the
    // extra parameter; tests put an observer in its place.
    std::function<void(const std::string&, const std::string&)> Lanzador =
        [](const std::string& programa, const std::string& parametro) {
            int32_t proceso = 0;
            LanzaMenuExes(programa, parametro, proceso);
        };
    // The program of the suite's role (INI [Suite] "Programa" + Rol) started with Parametro.
    void LanzaProgramaDelRol(const std::string& Rol, const std::string& PorDefecto, const std::string& Parametro);
    void ListView1_MouseUp(int Button, int Shift, int X, int Y);

protected:
    void design() override;

private:
    // ---- saving a run and the button bar (src/runs/frmReparto_grabar*.cpp, frmReparto_barra.cpp)
    void ActualizarFechaEntrega();
    void grabaNuevoReparto();
    // One voucher built as the save puts it on a run: read with the highest
    // complement of its stock rows, and, when it is in the state expected and
    // has no stock rows yet, loaded into the hidden grids and its stock posted
    // for the run as statements (frmReparto_grabar_cpte.cpp).
    struct CpteAlViaje {
        bool encontrado = false;  // the voucher exists
        bool tomado = false;      // not in the state expected: nothing loaded
        bool fallo = false;       // it failed to load or post, or a read failed meanwhile
        std::string stock;        // its stock statements, when it issues stock now
    };
    // Raises when a step fails; the caller decides to retry, pass over or stop.
    // Estado is the delivery state the voucher must be in (-1 pending, -2 on a
    // run); Carga the loader's header, reused voucher after voucher.
    void armaCpteAlViaje(const std::string& TC, const std::string& Id, const std::string& IdViaje,
                         const std::string& Fecha, int Estado, const ado::RecordsetPtr& Carga, CpteAlViaje& Cpte);
    void grabarDesdeBarra();
    void ejecutaTecla(const std::string& Key);
    std::string mTeclaDiferida;  // NUEVO or CANCELAR pressed while a save ran
    bool mCierrePedido = false;  // the window's close asked while a save ran
    // The close asked while a save ran, taken now that it has ended; asked
    // first when the save left a new run unsaved.
    void cierraTrasGrabar(bool viajeSinGrabar);
    // The question a close of an unsaved run asks; true on "Sí".
    bool confirmaCierreSinGrabar();

    // layout of the controls (frmReparto_design.cpp); the client area as designed, twips
    static constexpr int kClienteAncho = 12615, kClienteAlto = 7455;
    void disenoContenedores();
    void disenoCabecera();
    void disenoListas();
    void disenoBotones();
    void conectaEventos();

    // the run number's check: a saved run shown, or a new one started; a
    // number no saved run has and its book cannot give starts nothing and
    // comes back as the message that says why
    std::string validaNumeroReparto();
    // why the book of runs cannot give the header's number ("" when it can)
    std::string fueraDelTalonario();
    // whether a book of runs gives the header's number: its point of sale is a
    // book's and the number lies within that book; nothing is told
    bool numeroDeTalonario();
    // The buttons of a new run as the program starts with them, whatever a
    // run shown before (a finished one greys some) left.
    void botonesDeViajeNuevo();

    // guarded changes of single vouchers (src/runs: _buscar.cpp, _quitar.cpp, _mover.cpp)
    // What became of one voucher's change: done; declined (or nothing to
    // write); found changed by another dispatcher (Motivo says how); refused
    // (the operator has been told); or the run the voucher was to leave is
    // gone or no longer open (annulled or finished meanwhile), so nothing was
    // written and no other voucher can leave it either.
    enum class Cambio { Hecho, Declinado, Cambiado, Rechazado, Cerrado };
    // BuscarCpte; a move out of a saved run names the run left (Origen), whose
    // link goes in the same transaction as the new one, with the Extra
    // statements of the caller (its action-log row).
    Cambio buscaComprobante(const std::string& bIdCpte, const std::string& Btc, const std::string& Cpte,
                            const std::string& Origen, std::string& Motivo,
                            const std::vector<std::string>& Extra = {});
    Cambio enlazaComprobante(const ado::RecordsetPtr& rs, const std::string& Cpte, const std::string& Origen,
                             std::string& Motivo, const std::vector<std::string>& Extra);
    // Quitar's message for an empty code and its question; false when it ends there.
    bool confirmaQuitar(const std::string& Cpte, bool sinaviso);
    // Quitar, with Extra statements in the same transaction (the zone move's).
    Cambio quitaComprobante(const std::string& Cpte, const std::string& TC, bool sinaviso,
                            const std::vector<std::string>& Extra, std::string& Motivo);
    // The rows (from 1) of the first list that are selected, or ticked
    // (Marcadas), last first; an emptied row or none at all gets Quitar's message.
    std::vector<int> filasAMover(bool Marcadas);
    // The run of the header shown again from its row as the database holds it.
    void muestraComoEsta();

    // the order notes' work, run by InsertarNP and QuitarNP under the error dialog
    void insertaNotaPedido();
    void quitaNotaPedido();

    // form events
    void Form_Load();
    void Form_QueryUnload(int& cancel, int UnloadMode);
    void Form_Unload(int& cancel);
    void Form_Resize();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);

    // header field events
    void txtFields_GotFocus(int Index);
    void txtFields_LostFocus(int Index);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFields_KeyPress(int Index, int& KeyAscii);

    // list and tab events
    void ListView_ColumnClick(ui::ListView& lv, ui::ColumnHeader& ColumnHeader);
    void ListView1_ItemCheck(ui::ListItem& Item);
    void SSTab1_Click(int PreviousTab);
    void lstVendedores_KeyPress(int& KeyAscii);
    void lstVendedores_MouseDown(int Button, int Shift, int X, int Y);
    void SelectALL_Click();
    void UnSelectAll_Click();

    // grid editor events, one set for the three grid and box pairs (frmReparto_editor_eventos.cpp)
    void conectaEditor();
    void desconectaEditor();
    ui::MSFlexGrid& GrillaDe(const ui::TextBox& Edt);
    void Grilla_Click(ui::MSFlexGrid& Grilla, ui::TextBox& Edt);
    void Grilla_EnterCell(ui::MSFlexGrid& Grilla, ui::TextBox& Edt);
    void Grilla_KeyDown(ui::MSFlexGrid& Grilla, ui::TextBox& Edt, int& KeyCode, int Shift);
    void Grilla_LeaveCell(ui::MSFlexGrid& Grilla, ui::TextBox& Edt);
    void Grilla_GotFocus(ui::MSFlexGrid& Grilla, ui::TextBox& Edt);
    void Grilla_DblClick(ui::MSFlexGrid& Grilla, ui::TextBox& Edt);
    void Grilla_KeyPress(ui::MSFlexGrid& Grilla, ui::TextBox& Edt, int& KeyAscii);
    void CajaEdicion_GotFocus(ui::TextBox& Edt);
    void CajaEdicion_KeyDown(ui::TextBox& Edt, int& KeyCode, int Shift);
    void CajaEdicion_KeyPress(ui::TextBox& Edt, int& KeyAscii);
    void txtEdit3_LostFocus();
};

// The shared instance of the main window.
frmReparto& FrmReparto();
void LiberaFrmReparto();
