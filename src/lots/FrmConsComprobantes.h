#pragma once
// FrmConsComprobantes: the voucher picker. Lists the vouchers of one type or
// one pending mode ("RM/PENDIENTES" …), lets the operator narrow the list by
// name or number and sort it, and hands back the picked voucher (for "OC",
// the ticked ones joined by commas) in its public variables. Opened by
// ClsCmnCptes::ConsultaComprobante, which reads the results after the form
// unloaded itself and then releases the instance.
//
// The form's load and "&Buscar" run ConsultaCptes. A run keeps the mode it
// was opened in for the form's life: a search in a pending mode lists pending
// vouchers too. "&Buscar" is disabled while a run fills the list.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/db/recordset.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/listview.h"
#include "platform/ui/textbox.h"

class FrmConsComprobantes : public ui::Form {
public:
    FrmConsComprobantes();

    // ---- controls
    ui::TextBox TxtNombre{this, "TxtNombre"};
    ui::TextBox TxtNumero{this, "TxtNumero"};
    ui::CommandButton CmdBuscar{this, "CmdBuscar"};
    ui::ListView ListView1{this, "ListView1"};
    ui::CommandButton CmdAceptar{this, "CmdAceptar"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};
    ui::ImageList ImageList1{this, "ImageList1"};

    // ---- public variables (set by the launcher; results of the acceptance)
    std::string Filtro;          // the caller's extra condition, without a leading AND
    std::string TC;              // type code or mode name; the base code after a run
    std::string NroComprobante;  // the picked number ("OC": a comma list); "" when none
    std::string IdComplemento;   // the picked complement, for the types that have one
    std::string Proveedor;       // the picked supplier, for purchase types

    // ---- the query (clears and fills the list)
    void ConsultaCptes();
    // The 1-based picture of a type code or state word ("Anulado", "Aprobado");
    // the "Generico" picture when none is tagged so, 0 when that is missing too.
    int16_t ObtieneIndiceImagen(const std::string& TC);
    // The column headers of the list for the current TC.
    void Encolumnar();

    // ---- event handlers
    void Form_Load();
    void Form_Unload(int& Cancel);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdBuscar_Click();
    void ListView1_ColumnClick(ui::ColumnHeader& ColumnHeader);
    void ListView1_DblClick();
    void ListView1_KeyDown(int& KeyCode, int Shift);
    void ListView1_BeforeLabelEdit(bool& Cancel);
    void ListView1_AfterLabelEdit(bool& Cancel, std::string& NewString);
    void TxtNombre_GotFocus();
    void TxtNumero_GotFocus();
    void TxtNombre_KeyPress(int& KeyAscii);
    void TxtNumero_KeyPress(int& KeyAscii);

protected:
    void design() override;

private:
    // One row from the current record; false when the record gets no row.
    bool llenaFila();
    // The record's field as text (Null as "").
    std::string campo(const char* nombre);
    bool campoVerdadero(const char* nombre);

    ui::ListItem* ItemActual = nullptr;
    ado::RecordsetPtr RsComprobantes;
    bool Pendientes = false;
    // The mode of the first run, kept for the searches that follow.
    bool modoResuelto_ = false;
    bool pendientesModo_ = false;
    std::string tcResuelto_;
};

// The form's shared instance, made on first use; released by the launcher.
FrmConsComprobantes& FrmConsComprobantesForm();
void LiberaFrmConsComprobantes();
