#pragma once
// Lib_FrmCons3: the modal list lookup ("Consulta..."). The lookup object sets
// its public members, shows it modally and reads the choice back once it is
// hidden; the option pickers show it with an empty statement and fill the
// list themselves.
//
// One column and one search box per field of the statement: search box i
// stands over column i + 1 and carries field i's name. Sizes are twips. The
// member functions are split by concern:
//   Lib_FrmCons3.cpp         loading, columns, rows, stock colours, sizing, layout
//   Lib_FrmCons3_search.cpp  incremental search, server search (F5), new search, sorting
//   Lib_FrmCons3_choose.cpp  accepting, cancelling, keys of the list, quantities, F12
//   Lib_FrmCons3_widths.cpp  the column-widths file CONSULTASLEN.vlm
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/runtime/variant.h"
#include "platform/ui/ui.h"

class Lib_FrmCons3 : public ui::Form {
public:
    Lib_FrmCons3();
    ~Lib_FrmCons3() override;

    // ---- public members (set by the lookup object before the load; results after)
    vbrt::Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;  // stock colours of article rows
    std::string MuestraStock;                  // "SI": stock colouring on
    std::string SQL;                           // the statement listed
    std::string CampoDevuelto;                 // column returned; decides pre-ticking
    std::vector<std::string> CmpsDevueltos;    // further columns returned on single choice
    bool CheckBoxes = false;                   // multiple choice
    std::string gConnString;                   // not used by the form
    vbrt::Variant ValorDevuelto;               // result: the chosen value
    std::string FiltroInicial;                 // put into search box 0 after loading
    std::string CampoBusqueda;                 // not used by the form
    bool OrdenarPorLwv = false;                // the list sorts its rows itself
    std::vector<vbrt::Variant> Valores;        // result: returned values
    std::vector<vbrt::Variant> Cantidades;     // made empty at every load
    bool UsaCantidades = false;                // quantity keys of the list
    std::string ValoresDefault;                // rows whose value occurs in it are ticked; "@10" widens
    bool CfgUsaConsultaLIKE = false;           // the server search looks anywhere in the field
    bool GrabarCfg = false;                    // unloading rewrites the widths file
    bool UsarUDBC = false;                     // run the statement on gDBConsultas()

    // ---- the form's own state (read by tests)
    bool mEsArticulos = false;   // the statement mentions "articulos"
    std::string mTabla;          // the name after the first "from": the widths file's key
    std::string mSQLInicial;     // the statement of the first load
    std::string mSQLBase, mSQLCola;  // the statement split for the server search
    int mCajaActiva = 0;         // search box that last had the focus

    // ---- controls
    ui::PictureBox picFields{this, "picFields"};
    ui::ListView ListView1{this, "ListView1"};
    ui::ControlArray<ui::ComboBox> CmbSearch{this, "CmbSearch"};
    ui::HScrollBar HScroll1{this, "HScroll1"};
    ui::Frame Frame1{this, "Frame1"};
    ui::CommandButton CmdAceptar{this, "CmdAceptar"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};
    ui::CommandButton CmdNueva{this, "CmdNueva"};

    // ---- operations
    // Places the search boxes over their columns and sizes the list and the form.
    void CalcularAncho();
    // Reads every record of the open recordset into the list (the arguments are not used).
    void Leer(long Cdesde, int Cuantas = 0);
    // Builds the columns and the search boxes from the recordset's fields.
    void Encolumnar();
    // Position (from 1) of the first row whose cell of column Clave + 1 begins with QueValor; 0 when none.
    long Busqueda(long Clave, const std::string& QueValor);
    // Position (from 1) of the column headed Columna (case-blind, trimmed); 0 when none.
    int IndiceColumna(const std::string& Columna);

    // ---- events (wired in the constructor; public so the option pickers and tests reach them)
    void Form_Load();
    void Form_Resize();
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& KeyCode, int Shift);
    void HScroll1_Change();
    void CmbSearch_GotFocus(int Index);
    void CmbSearch_LostFocus(int Index);
    void CmbSearch_Change(int Index);
    void CmbSearch_KeyDown(int Index, int& KeyCode, int Shift);
    void CmdNueva_Click();
    void ListView1_ColumnClick(ui::ColumnHeader& ColumnHeader);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void ListView1_DblClick();
    void ListView1_KeyDown(int& KeyCode, int Shift);

protected:
    void design() override;

private:
    DB_Dll& baseDatos();
    void colorDeStock(std::string& color);
    std::string celda(ui::ListItem& fila, const std::string& columna, const std::string& previo);
    void cambiaCantidad(ui::ListItem& fila, int KeyCode, int Shift);
    void informaFaltante();
    void LeerAnchos();
    void GrabarAnchos();
    // The client width the three buttons need side by side, twips.
    int anchoBotones();

    ado::RecordsetPtr mRecordset;
    int mAnchoColumnas = 0;  // the columns' widths added up when last sized
};
