#pragma once
// Lib_FrmCons3Tree: the modal tree lookup ("Consulta..."). The rows of a
// code-and-description statement become nodes, each code hanging under the
// longest code already in the tree that begins it (the product families hang
// by their own fixed statement). The operator finds a node by typing the start
// of its code or description, narrows the statement with F5, and picks one
// node or ticks several. Aceptar and Cancelar hide the form; it never unloads itself.
//
// Node keys are "A" + the code as the statement returns it; the root is "A".
#include <string>
#include <vector>

#include "platform/runtime/variant.h"
#include "platform/ui/ui.h"

class Lib_FrmCons3Tree : public ui::Form {
public:
    Lib_FrmCons3Tree();
    ~Lib_FrmCons3Tree() override;

    // ---- public members
    std::string SQL;             // first column the code, second the description; F5 extends it
    std::string CampoDevuelto;   // "IDFAMILIA", "IDPOSICION" or "CODIGO": how chosen codes are returned
    bool CheckBoxes = false;     // ticks: Aceptar returns the ticked codes in Valores
    vbrt::Variant ValorDevuelto; // single choice: the returned code; "" after Cancelar
    std::vector<vbrt::Variant> Valores;  // ticked codes; emptied at every load and by Cancelar
    std::vector<std::string> CmpsDevueltos;  // emptied by Cancelar
    // Declared for the lookup object's interface; the form does not use them.
    std::string gConnString, FiltroInicial, CampoBusqueda;
    bool OrdenarPorLwv = false, UsaCantidades = false;
    std::vector<vbrt::Variant> Cantidades;

    // The statement head and tail kept from one F5 to the next.
    std::string mCabeza, mCola;

    // ---- controls
    ui::PictureBox Picture1{this, "Picture1"};
    ui::TreeView TreeV{this, "TreeV"};
    ui::ControlArray<ui::ComboBox> CmbSearch{this, "CmbSearch"};
    ui::Frame Frame1{this, "Frame1"};
    ui::CommandButton CmdAceptar{this, "CmdAceptar"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};
    ui::CommandButton CmdNueva{this, "CmdNueva"};

    // ---- operations and events
    void ArmarTreeVFamilias();
    void Form_Load();
    void CmbSearch_Change(int Index);
    void CmbSearch_KeyDown(int Index, int& KeyCode, int Shift);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void TreeV_NodeCheck(ui::Node& Node);

protected:
    void design() override;

private:
    void ArmarTreeVAutomatico();
    // Common steps of both builders; parent(row) gives the key of the row's parent.
    void arma(const std::string& rutina,
              const std::function<std::string(const std::vector<vbrt::Variant>& fila, const std::string& clave)>& padre);
    std::string mSQLCaller;  // the caller's statement, for "Nueva Busqueda"
};
