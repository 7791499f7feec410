// frmReparto: the header text boxes - their length limits, their captions,
// focus colours, the key filter, Enter moving on after the field's check, the
// lookup of the field in focus, and the warning about a driver still on an
// unfinished run.
#include <algorithm>
#include <climits>

#include "data/DB_Dll.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/format.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"

namespace {

constexpr uint32_t kColorFoco = 0xFFFF00u;   // cyan
constexpr uint32_t kColorNormal = 0xFFFFFFu; // white

std::string texto(const vbrt::Variant& v) { return vbrt::cstr(Zentrax2::gUtil().ValorCampo(v)); }

}  // namespace

// Each box of the run header takes at most what the run row's column of the
// same name holds, as the database's schema says, so a text typed, pasted or
// dropped there is never refused by the save for its length; a box whose own
// limit is smaller keeps it. Boxes with no text column of their name keep
// theirs. The lengths are kept for the save's own check of the header.
void frmReparto::LargosDeCabecera() {
    mLargosCabecera = gDB().LargosCamposDB("MV_VIAJES");
    for (const auto& [t, columna] : ColumnasDeCabecera())
        if (t->MaxLength() == 0 || t->MaxLength() > columna) t->setMaxLength(columna);
}

std::vector<std::pair<ui::TextBox*, int>> frmReparto::ColumnasDeCabecera() {
    std::vector<std::pair<ui::TextBox*, int>> columnas;
    const ui::Control* cabecera = &frmRepartoFrame(1);
    txtFields.forEach([&](ui::TextBox& t) {
        if (t.Container() != cabecera) return;
        const auto it = mLargosCabecera.find(vbrt::ucase(vbrt::trim(t.DataField())));
        if (it == mLargosCabecera.end()) return;
        columnas.emplace_back(&t, static_cast<int>(std::min<long>(it->second, INT_MAX)));
    });
    return columnas;
}

// The caption before the box on its row (the nearest label to its left in
// the same frame), without the dots and colon that lead to the box, one blank
// between its words: "Numero" for the point of sale, the number and the
// letter, "Chofer" for the driver's code and name, "Fecha Comprometida" for
// the first filter date. The box's data field where no label stands before it.
std::string frmReparto::RotuloDe(ui::TextBox& t) {
    const ui::Label* rotulo = nullptr;
    Label1.forEach([&](ui::Label& l) {
        // On its row: the label's middle within the box's height (rows lie
        // closer than a box is tall).
        const int medio = l.Top() + l.Height() / 2;
        const bool enSuFila = l.Container() == t.Container() && medio >= t.Top() && medio < t.Top() + t.Height();
        if (!enSuFila || l.Left() + l.Width() > t.Left() || vbrt::trim(l.Caption()).empty()) return;
        if (!rotulo || l.Left() > rotulo->Left()) rotulo = &l;
    });
    std::string texto;
    for (char c : rotulo ? vbrt::trim(rotulo->Caption()) : t.DataField())
        if (c != ' ' || (!texto.empty() && texto.back() != ' ')) texto += c;
    while (!texto.empty() && (texto.back() == ':' || texto.back() == '.' || texto.back() == ' ')) texto.pop_back();
    return texto;
}

void frmReparto::txtFields_GotFocus(int Index) {
    auto& t = txtFields(Index);
    t.setBackColor(kColorFoco);
    t.setSelStart(0);
    t.setSelLength(static_cast<int>(vbrt::len(vbrt::trim(t.Text()))));
    mCampoActual = Index;
    UtilVel1.setBotonHabilitado5(!vbrt::trim(t.Tag()).empty());
}

void frmReparto::txtFields_LostFocus(int Index) { txtFields(Index).setBackColor(kColorNormal); }

void frmReparto::txtFields_KeyDown(int Index, int& KeyCode, int /*Shift*/) {
    auto& t = txtFields(Index);
    auto& controles = Zentrax2::gControles();
    if (controles.EsTeclaDeAvance(KeyCode)) {
        CampoValida(t);
        if (!mError) controles.AvanzaFoco(KeyCode, this);
    }
    // The lookup button follows the field now in focus: the key may have
    // moved it on (Enter, the bar's keys that reset the form, a lookup's
    // choice), and that field's focus event has already set the button.
    UtilVel1.setBotonHabilitado5(!vbrt::trim(txtFields(mCampoActual).Tag()).empty());
}

void frmReparto::txtFields_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii == 27) return;
    auto& t = txtFields(Index);
    Zentrax2::gControles().FiltraNumeros(t, KeyAscii);
    // Point of sale and number take digits only; remarks, plates and the
    // scanned voucher code in the search fields hold letters.
    const bool soloDigitos = ui::equalsNoCase(t.DataField(), "SUCURSAL") || ui::equalsNoCase(t.DataField(), "NUMERO");
    if (soloDigitos && KeyAscii >= 32 && (KeyAscii < '0' || KeyAscii > '9')) KeyAscii = 0;
}

void frmReparto::ConsultarCampo() {
    auto& t = txtFields(mCampoActual);
    const std::string tag = vbrt::trim(t.Tag());
    if (tag.empty()) return;
    auto& consulta = gConsulta();
    consulta.gUsarMascarasConsultas = true;
    consulta.gRutaMascaraConsultas = ModGlobal::RutaMascarasConsultas();

    std::string valor;
    if (ui::equalsNoCase(tag, "FECHA")) {
        valor = t.Text();
        Zentrax2::gUtil().SeleccionaFecha(valor);
    } else if (ui::equalsNoCase(tag, "NUMERO_DOC")) {
        const std::string id = ConsultaLista(
            tag, "select IDCOMPROBANTE from MV_VIAJES where anulado=0 and fecha_finalizacion is null", "IDCOMPROBANTE");
        if (id.empty()) return;  // nothing chosen: the field and the focus stay
        valor = vbrt::midClamped(id, 5, 8);
    } else if (ui::equalsNoCase(tag, "zona")) {
        valor = ConsultaLista(tag, "select zona from ma_cuentasadic group by zona", "zona");
    } else if (ui::equalsNoCase(tag, "MA_CHOFERES")) {
        valor = ConsultaLista(tag, "SELECT CODIGO, APELLIDO,NOMBRES, VEHICULO FROM MA_CHOFERES ORDER BY APELLIDO, NOMBRES",
                              "CODIGO");
    } else if (ui::equalsNoCase(tag, "MA_VEHICULOS")) {
        valor = ConsultaLista(tag, "SELECT PATENTE, TIPO_VEHICULO, MARCA_VEHICULO, MODELO FROM MA_VEHICULOS ORDER BY PATENTE",
                              "PATENTE");
    } else {
        valor = ConsultaLista(tag, "", "");
    }
    t.setText(ui::equalsNoCase(tag, "Fecha") ? valor : vbrt::trim(valor));
    int tecla = ui::vk::Return;
    txtFields_KeyDown(mCampoActual, tecla, 0);
}

std::string frmReparto::ConsultaLista(const std::string& Tabla, const std::string& SQL,
                                      const std::string& CampoDevuelto) {
    auto& consulta = gConsulta();
    if (!SQL.empty()) {
        consulta.CampoDevuelto = CampoDevuelto;
        consulta.ConsultaSearch(SQL);
        return texto(consulta.ValorDevuelto);
    }
    // The lookup rules of the table. No rule names the columns of the voucher
    // types and business units, so their description and code are given here.
    std::string descripcion, clave, extra;
    if (ui::equalsNoCase(Tabla, "VT_TA_CPTE") || ui::equalsNoCase(Tabla, "v_ta_Unegocio")) {
        descripcion = "DESCRIPCION";
        clave = "CODIGO";
    }
    Def_QConsulta::DefineConsulta(Tabla, descripcion, clave, extra, true, "");
    return clave;
}

void frmReparto::ValidaChoferEnViaje() {
    if (!mTransporteCombustibles) return;
    auto& util = Zentrax2::gUtil();
    auto& db = gDB();
    const std::string chofer = util.FormateaCodigo(Campo("chofer").Text());
    const std::string idViaje = vbrt::format(util.TextoAEntero(Campo("sucursal").Text()), "0000") +
                                vbrt::format(util.TextoAEntero(Campo("numero").Text()), "00000000") +
                                Campo("letra").Text();
    // Typed values reach the statement quoted, embedded quotes doubled.
    const std::string sql = "SELECT * from MV_VIAJES WHERE CHOFER=" + vbrt::cstr(db.SQLValue(chofer)) +
                            " AND TC='VJ' AND IDCOMPROBANTE<>" + vbrt::cstr(db.SQLValue(idViaje)) +
                            " AND FECHA_FINALIZACION IS NULL order by id desc";
    ado::RecordsetPtr rs;
    db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    if (rs && rs->State() == ado::adStateOpen && !rs->Eof())
        ui::MsgBox("El chofer informado se encuentra en el reparto Nro " + texto(rs->Fields("IdComprobante").Value()) +
                       " que no se encuentra finalizado!!!",
                   ui::vbInformation + ui::vbOKOnly, "Aviso al Usuario");
    db.CierraRecordset(rs);
}
