// frmReparto: printing the run - the print options dialog and what it asks
// for, one report of the run to the screen, a printer (or a PDF file) or a
// spreadsheet file, and the form's report control.
#include <cctype>
#include <functional>

#include "data/DB_Dll.h"
#include "platform/components/dialogo.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/reports/DLL_Print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/button.h"
#include "runform/FrmImpresion.h"
#include "runform/frmReparto.h"
#include "runform/reports/reportes_reparto.h"
#include "startup/ModGlobal.h"

namespace {

// The run in the header as its 13-character identity.
std::string identidad(frmReparto& f) {
    // Each part is padded on the left with zeros and cut to its last characters. For example,
    // branch "12", number "345" and letter "X" give "0012" + "00000345" + "X" = "001200000345X". A
    // branch longer than four digits keeps only its last four.
    return vbrt::right("0000" + f.Campo("sucursal").Text(), 4) + vbrt::right("00000000" + f.Campo("numero").Text(), 8) +
           f.Campo("letra").Text();
}

// A file name part made only of what a file name may safely hold.
std::string paraArchivo(const std::string& s) {
    // The result has the same length as the input, one character for each input character. For
    // example, "Ab c/1" becomes "Ab_c_1". The cast to unsigned char keeps isalnum defined for
    // bytes above 127.
    std::string out;
    for (char c : s)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return out;
}

// A written report file goes to the desktop's program for its kind; when no
// program takes it (none installed, or the desktop has no opener) the operator
// is told where it was written, so it can be found all the same.
void abreArchivo(const std::string& ruta) {
    if (ModGlobal::AbreDocumento(ruta, 1)) return;
    ui::MsgBox("El archivo se ha guardado en:\r\n" + ruta + "\r\n\r\nNo hay en este equipo un programa para abrirlo.",
               ui::vbOKOnly + ui::vbInformation, "Atención");
}

}  // namespace

// The dialog asks which of three reports to print: the detail, the consolidated sheet and the
// customer-account sheet. For each one ticked, this sets mNombreReporte and calls ImprimirReparto
// once for each chosen destination. The dialog form is released at the end whether or not the
// operator accepted.
void frmReparto::OpcionesImpresion(bool sinCuentaCorriente) {
    FrmImpresion& dlg = FrmImpresionForm();
    if (sinCuentaCorriente) {
        // A reprint does not send the customer-account sheet unless asked for
        // it this time: the saved settings are restored by the load, then the
        // box is unticked.
        ui::Load(dlg);
        dlg.ChkTipo(2).setValue(ui::vbUnchecked);
    }
    dlg.Show(ui::vbModal);
    if (dlg.Aceptar) {
        DLL_Print& rep = gReportes();
        // The array is indexed like the dialog's destination options: 0 is the screen, 1 the
        // printer and 2 a file.
        const int16_t destinos[] = {rep.DestinoPantalla(), rep.DestinoImpresora(), rep.DestinoArchivo()};
        // The alternative formats are an administrator's choice, whatever a
        // saved setting says.
        const bool alternativo = dlg.ChkFormato.Value() == ui::vbChecked && gDB().gEsAdmin;
        if (dlg.ChkTipo(0).Value() == ui::vbChecked) {
            mNombreReporte = alternativo ? "V_MV_Viaje_Mod1" : "V_MV_Viaje";
            // Each ticked destination option prints the report once, so ticking more than one
            // option sends the same report to more than one place.
            for (int i = 0; i < 3; ++i)
                if (dlg.OptDestino(i).Value()) {
                    std::string tipo;
                    int16_t d = destinos[i];
                    ImprimirReparto(tipo, d);
                }
        }
        if (dlg.ChkTipo(1).Value() == ui::vbChecked) {
            // A fuel-transport installation always uses the NP consolidated definition, whatever
            // the format box says.
            if (mTransporteCombustibles)
                mNombreReporte = "V_MV_Viaje_consolidadoNP";
            else
                mNombreReporte = alternativo ? "V_MV_Viaje_consolidado_Mod1" : "V_MV_Viaje_consolidado";
            for (int i = 0; i < 3; ++i)
                if (dlg.OptDestinoCons(i).Value()) {
                    std::string tipo = "Consolidado";
                    int16_t d = destinos[i];
                    ImprimirReparto(tipo, d);
                }
        }
        // The account sheet skips the destination options and always goes through the printer
        // dialog. ImprimirReparto still picks its definition and selection by the "CtaCTe" kind.
        if (dlg.ChkTipo(2).Value() == ui::vbChecked) {
            mNombreReporte = "CtaCTe";
            std::string tipo = "CtaCTe";
            int16_t d = rep.DestinoImpresora();
            ImprimirReparto(tipo, d);
        }
    }
    LiberaFrmImpresion();
}

// The shared report object is set to the requested destination. A printer destination opens the
// printer dialog, where cancelling falls back to the screen. A file destination writes a
// spreadsheet in the data folder. The report then runs with the company data, a selection on the
// run's identity and formula 1. Any file written is handed to the desktop to open.
void frmReparto::ImprimirReparto(std::string& Tipo, int16_t& Destino) {
    reportesreparto::Registra();
    const std::string carpeta = Zentrax2::gUtil().NormalizaCarpeta(vbrt::dataDir());
    const std::string id = identidad(*this);
    DLL_Print& rep = gReportes();
    // gReportes is shared by every print, and one accepted dialog can print several reports in a
    // row. It is therefore initialised before each one.
    rep.Inicializa(0);
    rep.setDestino(Destino);
    rep.Usuario = ModGlobal::gUsuarioLogeado;
    std::string archivo;
    if (Destino == rep.DestinoImpresora()) {
        Zentrax2::ClsDialogo dlg;
        // The PDF entry proposes a file named like the spreadsheet one.
        dlg.ArchivoPDF = carpeta + paraArchivo(Tipo) + "_" + paraArchivo(id) + ".pdf";
        dlg.MuestraImpresora();
        // A cancelled printer dialog still shows the report, on the screen.
        if (!dlg.Aceptado) {
            rep.setDestino(rep.DestinoPantalla());
        } else {
            rep.setDestino(rep.DestinoImpresora());
            rep.setImpresora(dlg.Impresora);
            if (dlg.Impresora == Zentrax2::ClsDialogo::kImpresoraPDF) rep.OpcionExportacion("PDFFileName", dlg.ArchivoPDF);
        }
    } else if (Destino == rep.DestinoArchivo()) {
        rep.setDestino(rep.DestinoArchivo());
        // Only the characters a file name may hold: the header's number and
        // letter are typed text.
        archivo = carpeta + paraArchivo(Tipo) + "_" + paraArchivo(id) + ".xls";
        rep.OpcionExportacion("PrintFileName", archivo);
        rep.OpcionExportacion("PrintFileType", "25");
    }
    // The company's name, its address (street, number and floor joined by blanks), its locality
    // and its phone come from the configuration. Each reaches the report as a formula text of the
    // form Name = 'value'.
    const std::string nombre = "NombreEmpresa = '" + ModGlobal::Cfg("NOMBRE") + "'";
    const std::string direccion =
        "Direccion = '" + ModGlobal::Cfg("CALLE") + " " + ModGlobal::Cfg("NUMERO") + " " + ModGlobal::Cfg("PISO") + "'";
    const std::string localidad = "Localidad = '" + ModGlobal::Cfg("LOCALIDAD") + "'";
    const std::string telefono = "Telefono = '" + ModGlobal::Cfg("Telefono") + "'";
    std::string seleccion;
    std::vector<std::string> formulas(6);  // 1 to 5
    // The account sheet uses its own definition and selects on the run number as quoted text. The
    // other reports select on the voucher id as the database's SQL literal and set formula 1 to
    // the kind followed by the annulled label's caption.
    if (vbrt::ucase(Tipo) == "CTACTE") {
        mNombreReporte = "V_MV_VIAJE_MODCTACTE";
        seleccion = "{VT_VIAJESCTA.NRO_VIAJE} = '" + id + "'";
    } else {
        seleccion = "{mv_viajes.Idcomprobante} =" + vbrt::cstr(gDB().SQLValue(id));
        formulas[1] = "parametros= '" + Tipo + " " + LblAnulado.Caption() + "'";
    }
    rep.Formulas(formulas, 5);
    rep.ImprimeReporte(mNombreReporte, {std::string()}, seleccion, ModGlobal::gDsnReportes, nombre, direccion,
                       localidad, telefono, vbrt::Variant(), "", "", "");
    // The destination is read back from the report object, not taken from the argument, because a
    // cancelled printer dialog switched it to the screen.
    if (rep.Destino() == rep.DestinoArchivo()) abreArchivo(rep.Opcion("PrintFileName"));
    else if (rep.Destino() == rep.DestinoImpresora() && rep.Impresora() == DLL_Print::kImpresoraPDF)
        abreArchivo(rep.Opcion("PDFFileName"));
}

// Destination 0 goes straight to setDestino. The printer dialog or the file name is set up only if
// 0 equals one of those destinations.
void frmReparto::CmdCtaCTe_Click() {
    std::string tipo = "CtaCTe";
    int16_t destino = 0;
    ImprimirReparto(tipo, destino);
}

// ---- the form's report control

void frmReparto::ControlReporte::PrintReport() {
    // The control always prints to the screen. Its formulas 0 to 4 become the report's formulas 1
    // to 5, and Reportes counts the prints that returned.
    reportesreparto::Registra();
    // The definition is the file's name without its folder and extension.
    std::string nombre = ReportFileName;
    const size_t barra = nombre.find_last_of("\\/");
    if (barra != std::string::npos) nombre = nombre.substr(barra + 1);
    // The extension is matched without regard to case. For example, "C:\rep\V_MV_Viaje.RPT"
    // becomes "V_MV_Viaje".
    if (vbrt::ucase(vbrt::right(nombre, 4)) == ".RPT") nombre = nombre.substr(0, nombre.size() - 4);
    DLL_Print& rep = gReportes();
    rep.Inicializa(0);
    rep.setDestino(rep.DestinoPantalla());
    std::vector<std::string> formulas(6);
    for (int i = 0; i < 5; ++i) formulas[static_cast<size_t>(i + 1)] = Formulas[i];
    rep.Formulas(formulas, 5);
    rep.ImprimeReporte(nombre, SortFields, SelectionFormula, Connect, "", "", "", "", vbrt::Variant(), "", "", "");
    ++Reportes;
}

// Each setting is one step so that an error can be handled step by step. Retry runs the same step
// again, Ignore moves on to the next, and any other answer returns without printing.
void frmReparto::Reporte(vbrt::Variant& NombreRep, std::vector<std::string>& Orden, vbrt::Variant& Formula,
                         vbrt::Variant& gConnString, vbrt::Variant& TituloParametro, vbrt::Variant& TituloParametro1,
                         vbrt::Variant& TituloParametro2, vbrt::Variant& TituloParametro3,
                         vbrt::Variant& TituloParametro4, vbrt::Variant& SR1, vbrt::Variant& SR2, vbrt::Variant& SR3,
                         vbrt::Variant& SR4) {
    ControlReporte& cr = CrystalReport1;
    const std::string conexion = vbrt::cstr(gConnString);
    // The logon cut of the connection text (searched without regard to case).
    auto logon = [&cr, &conexion] {
        cr.Connect = conexion;
        const std::string l = vbrt::lcase(conexion);
        const long pc = static_cast<long>(l.find(';'));
        // The data source starts at the fifth character, after a four-character prefix such as
        // "DSN=", and runs up to the first semicolon. For "DSN=abc; UID=u; PWD=p", the first ';'
        // is found at index 7 (counting from 0), which gives mid(conexion, 5, 3) = "abc".
        cr.DataSource = vbrt::mid(conexion, 5, (pc == -1 ? 0 : pc + 1) - 5);
        const auto pos = [&l](const char* s) { const auto p = l.find(s); return p == std::string::npos ? 0L : long(p) + 1; };
        // Positions are 1-based, as mid uses them. In the example, "; uid=" is found at 8, so the
        // user name starts at 14. Its length is pos("pwd") 17 - pos("uid") 10 - 6 = 1, which gives
        // "u". The password starts at 15 + 6 = 21 and is "p".
        cr.UserName = vbrt::mid(conexion, pos("; uid=") + 6, pos("pwd") - pos("uid") - 6);
        cr.Password = vbrt::mid(conexion, pos("; pwd=") + 6);
    };
    std::string carpeta = gReportes().pPathSistema();
    // A blank system path stops here, before anything is set on the control.
    if (vbrt::trim(carpeta).empty()) {
        ui::MsgBox("Se debe informar la Variable pPathSistema$ del Control DLL_Print", ui::vbCritical, "Aviso al operador");
        return;
    }
    // A name given without a backslash is joined to this folder, so the folder must end in a
    // separator.
    if (vbrt::right(carpeta, 1) != "\\" && vbrt::right(carpeta, 1) != "/") carpeta += "\\";
    vbrt::Variant* titulos[] = {&TituloParametro, &TituloParametro1, &TituloParametro2, &TituloParametro3,
                                &TituloParametro4};
    std::vector<std::function<void()>> pasos;
    pasos.push_back([&] {
        if (!vbrt::trim(conexion).empty()) logon();
    });
    pasos.push_back([&] {
        const std::string n = vbrt::cstr(NombreRep);
        // A name holding a backslash is taken as a full path. Any other name gets the folder
        // prefixed and ".rpt" added.
        cr.ReportFileName = n.find('\\') == std::string::npos ? carpeta + n + ".rpt" : n;
    });
    pasos.push_back([&] { cr.SelectionFormula = vbrt::cstr(Formula); });
    for (int i = 0; i < 5; ++i)
        pasos.push_back([&cr, &titulos, i] {
            // An Empty title leaves the control's formula as it was, not cleared.
            if (titulos[i]->type() != vbrt::Variant::Type::Empty) cr.Formulas[i] = vbrt::cstr(*titulos[i]);
        });
    pasos.push_back([&] {
        cr.SortFields.assign(Orden.begin(), Orden.end());
    });
    // Each non-blank SR1 to SR3 names a subreport, and the logon is repeated after it is named.
    for (vbrt::Variant* sr : {&SR1, &SR2, &SR3})
        pasos.push_back([&cr, &logon, &conexion, sr] {
            if (vbrt::trim(vbrt::cstr(*sr)).empty()) return;
            cr.SubreportToChange = vbrt::cstr(*sr);
            if (!vbrt::trim(conexion).empty()) logon();
        });
    // SR4 may read "name|selection". For example, "Detalle|{x}=1" names the subreport "Detalle"
    // and stores "{x}=1" as its selection in SeleccionSubreporte.
    pasos.push_back([&] {
        const std::string s4 = vbrt::cstr(SR4);
        if (vbrt::trim(s4).empty()) return;
        const size_t barra = s4.find('|');
        if (barra != std::string::npos) {
            cr.SubreportToChange = s4.substr(0, barra);
            cr.SeleccionSubreporte[cr.SubreportToChange] = s4.substr(barra + 1);
        } else {
            cr.SubreportToChange = s4;
        }
        if (!vbrt::trim(conexion).empty()) logon();
    });
    // The subreport name is cleared before printing, so no subreport stays named on the control.
    pasos.push_back([&] { cr.SubreportToChange.clear(); });
    pasos.push_back([&] {
        cr.WindowShowPrintSetupBtn = true;
        cr.WindowState = 2;  // maximized
        cr.Destination = 1;  // the screen
        cr.PrintReport();
    });
    for (size_t i = 0; i < pasos.size(); ++i) {
        for (;;) {
            try {
                pasos[i]();
                break;
            } catch (const vbrt::Error& e) {
                const int r = ui::MsgBox("Ha ocurrido el siguiente error: " + std::to_string(e.number) + " " +
                                             e.description + " ContErr% = 0",
                                         ui::vbAbortRetryIgnore + ui::vbCritical, "Aviso al operador");
                if (r == ui::vbRetry) continue;
                if (r == ui::vbIgnore) break;
                return;
            }
        }
    }
}
