/*
 * Implements the shared helpers: yes/no parsing, amount and hour formatting, the "hh:mm" key
 * handler, list-box, grid and totalizer helpers, and the server's date. It also defines
 * gTotalizador. FmtMoneda, FechaServidor and FormateaHoras read the configuration
 * (gCantidadDecimales, gUtilizarFechaDia, Cfg), so their results follow whatever
 * CargaConfiguracion last loaded. Routines that touch a file or the database catch their own
 * errors and fall back to a plain answer.
 */
#include "startup/ModGlobal_format.h"

#include "startup/ModGlobal_config.h"

#include <cmath>

#include "data/DB_Dll.h"
#include "platform/components/zentrax2.h"
#include "platform/runtime/files.h"
#include "platform/runtime/format.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "platform/ui/listbox.h"
#include "platform/ui/textbox.h"

namespace ModGlobal {

namespace {

bool enLista(const std::string& texto, std::initializer_list<std::string_view> lista) {
    for (auto v : lista)
        if (vbrt::equalsText(texto, v)) return true;
    return false;
}

}  // namespace

bool ValorLogico(const std::string& texto, bool porDefecto) {
    // A text in neither list gives the default: "X" reads true with default true and false with
    // default false.
    if (porDefecto) return !enLista(texto, {"FALSE", "FALSO", "0", "NO", "N"});
    return enLista(texto, {"TRUE", "VERDADERO", "1", "SI", "S"});
}

std::string FormatoFechaHora() { return "dd/mm/yy hh:mm"; }
std::string FormatoFecha() { return "dd/mm/yy"; }
std::string FormatoHora() { return "hh:mm"; }

std::string FmtMoneda(std::string importe, int16_t decimales) {
    if (decimales == -3) return importe;
    // A code of -1 takes the stored setting: "2" gives 2, while "0" or a blank value gives 0 and
    // so the locale's digits.
    int n = decimales == -1 ? static_cast<int>(vbrt::val(gCantidadDecimales)) : decimales;
    if (n == 0) n = vbrt::currentLocale().currencyDigits;
    // Tested after the zero case, so "none" is not replaced by the locale's digits.
    if (n == -2) n = 0;
    if (n < 0) vbrt::raise(5);  // no pattern has a negative number of decimals
    vbrt::Currency monto = Zentrax2::gUtil().TextoAMoneda(importe);
    // Ties go to the even digit, on the amount's exact four decimals.
    if (n < 4) monto = monto.round(n);
    std::string texto = vbrt::format(monto, "############0." + std::string(static_cast<size_t>(n), '0'));
    // With no decimals the pattern leaves its separator at the end ("12."), and either locale
    // separator is dropped here, giving "12".
    if (n == 0 && !texto.empty() && (texto.back() == '.' || texto.back() == ',')) texto.pop_back();
    return texto;
}

namespace {
// "1:30" gives 60 + 30 = 90, "1.5" gives 90 and "2" gives 120; the part after the colon counts as
// minutes.
double minutosDeDuracion(const std::string& texto) {
    auto p = texto.find(':');
    if (p == std::string::npos) return vbrt::val(texto) * 60;
    return vbrt::val(texto.substr(0, p)) * 60 + vbrt::val(texto.substr(p + 1));
}
}  // namespace

double CalculaHoras(const std::string& duracion, const std::string& horas, const std::string& minutos,
                    bool esDuracion) {
    if (esDuracion) return minutosDeDuracion(duracion);
    // A time of day such as "08:15" gives 8 * 60 + 15 = 495.
    if (auto d = vbrt::parseDate(duracion)) return vbrt::hour(*d) * 60.0 + vbrt::minute(*d);
    if (vbrt::trim(duracion).empty()) {
        double h = vbrt::val(horas), m = vbrt::val(minutos);
        // The default texts "hhhh" and "mm" read as 0, so an all-blank call gives 0.
        if (h <= 0 && m <= 0) return 0;
        return h * 60 + m;
    }
    // A non-blank text that is not a date is read as a duration.
    return minutosDeDuracion(duracion);
}

std::string FormateaHoras(double minutos, int32_t& horas, int32_t& resto) {
    std::string sep = vbrt::trim(Cfg("SeparadorHora"));
    if (sep.empty()) sep = ":";
    if (sep == ".") {
        // 90 minutes gives "1.50"; the replace turns a comma decimal separator into a dot.
        std::string t = vbrt::format(minutos / 60.0, "#####.00");
        return Zentrax2::gUtil().Reemplaza(t, ",", ".");
    }
    // The minutes are rounded to whole ones first: 90.4 gives 90, so 1 hour, 30 left, "01:30".
    int32_t total = vbrt::clng(minutos);
    horas = total / 60;
    resto = total % 60;
    return vbrt::format(horas, "#####00") + sep + vbrt::format(resto, "#####00");
}

void ValidaTextoHora(ui::TextBox& caja, int16_t& keyAscii) {
    if (keyAscii != 32) return;
    // The space is consumed, so it never reaches the box.
    keyAscii = 0;
    std::string s = vbrt::trim(caja.Text());
    auto dosPuntos = s.find(':');
    if (!s.empty() && dosPuntos != std::string::npos) {
        // Minutes above 60 are reset: "5:75" becomes "5:00" with the "00" selected for retyping;
        // exactly 60 is kept.
        if (vbrt::val(s.substr(dosPuntos + 1)) > 60) {
            s = s.substr(0, dosPuntos) + ":00";
            caja.setText(s);
            caja.setSelStart(static_cast<int>(vbrt::len(s)) - 2);
            caja.setSelLength(2);
        }
        return;
    }
    if (s.empty()) caja.setMaxLength(0);
    // A bare number becomes hours: "7" gives "07:00", and an empty box gives "00:00". The length
    // limit then allows two more characters.
    s = vbrt::trim(vbrt::format(vbrt::val(s), "##########00")) + ":00";
    caja.setText(s);
    caja.setSelStart(static_cast<int>(vbrt::len(s)) - 2);
    caja.setSelLength(2);
    caja.setMaxLength(static_cast<int>(vbrt::len(s)) + 2);
}

void LimpiaFilaGrilla(ui::MSFlexGrid& grilla, int32_t fila, int32_t columnaInicial) {
    const int32_t columnas = grilla.Cols();
    for (int32_t c = columnaInicial; c < columnas; ++c) grilla.setTextMatrix(fila, c, "");
}

std::string LimpiaTexto(const vbrt::Variant& valor) {
    std::string t = vbrt::cstr(valor);
    return vbrt::trim(vbrt::removeChars(t, std::u32string{U'\0', U'\u00FF', U'\n'}));
}

ArregloCampos gTotalizador;

int32_t BuscaClaveTotalizador(const std::string& Clave) {
    // An erased array has no bounds to loop over.
    if (!gTotalizador.isDimensioned()) return -1;
    const std::string buscada = vbrt::trim(Clave);
    for (long i = gTotalizador.lbound(); i <= gTotalizador.ubound(); ++i) {
        const std::string codigo =
            vbrt::trim(vbrt::removeChars(gTotalizador[i].Campo, std::u32string{U'\0', vbrt::kChr255}));
        if (vbrt::equalsText(codigo, buscada)) return static_cast<int32_t>(i);
    }
    return -1;
}

bool ExisteArchivo(const std::string& ruta) {
    try {
        return vbrt::canOpenForInput(ruta);
    } catch (const vbrt::Error&) {
        return false;
    }
}

int16_t ListaSeleccionados(ui::ListBox& lista, std::vector<std::string>& items, int16_t caracteres,
                           bool recortar) {
    // Collected apart, so the caller's array is replaced only when something is selected.
    std::vector<std::string> elegidos;
    for (int i = 0; i < lista.ListCount(); ++i) {
        if (!lista.Selected(i)) continue;
        std::string t = lista.List(i);
        if (caracteres == -1)
            t = vbrt::trim(t);
        else {
            // An item "Pinos 0012" with 4 characters gives "0012".
            t = vbrt::right(t, caracteres);
            if (recortar) t = vbrt::trim(t);
        }
        elegidos.push_back(std::move(t));
    }
    if (elegidos.empty()) return 0;
    items = std::move(elegidos);
    return vbrt::checkedInt16(static_cast<int64_t>(items.size()));
}

void SeleccionaItemLista(ui::ListBox& lista, bool seleccionado, int16_t indice) {
    // Kept so that an index of -1 puts the same item back as current.
    const int actual = lista.ListIndex();
    for (int i = 0; i < lista.ListCount(); ++i) lista.setSelected(i, seleccionado);
    lista.setListIndex(indice == -1 ? actual : indice);
}

vbrt::DateTime FechaServidor() {
    DB_Dll& db = gDB();
    ado::RecordsetPtr rs;
    std::optional<vbrt::DateTime> resultado;
    bool consultada = false;
    try {
        db.AbrirRecordset("select getDate() as fecha", rs);
        // Tells a failed query (no recordset, or a closed one) from one that returned no row: the
        // first falls back to the date and time now, the second to a date.
        consultada = rs && rs->State() != 0;
        if (consultada && !rs->Eof()) {
            // Whole seconds only, as the date's text form carries them.
            vbrt::Variant v = rs->Fields("Fecha").Value();
            // Formatting to whole seconds and parsing back drops any fraction of a second.
            resultado = vbrt::cdate(vbrt::format(v, "dd/mm/yyyy hh:nn:ss"));
        }
    } catch (const vbrt::Error&) {
    }
    try {
        // Closed in its own guard, so a failed close neither loses a date already read nor stops
        // the fallbacks.
        db.CierraRecordset(rs);
    } catch (const vbrt::Error&) {
    }
    if (resultado) return *resultado;
    if (!consultada) return vbrt::now();
    if (gUtilizarFechaDia) {
        std::string operativa = Cfg("FECHAOPERHASTA");
        // An operating date that does not parse falls through to the computer's date.
        if (auto d = vbrt::parseDate(vbrt::trim(operativa))) return *d;
    }
    return vbrt::today();
}

bool AbreDocumento(std::string ruta, int32_t flag) {
    // "C:\Mis docs\a.pdf" goes in double quotes; a path already holding a quote is left as it is.
    if (ruta.find(' ') != std::string::npos && ruta.find('"') == std::string::npos) ruta = "\"" + ruta + "\"";
    const int modo = flag != 0 ? 6 : 0;
    // A nonzero flag passes mode 6, else 0; only a result of 33 counts as opened.
    return Zentrax2::gSistema().AbreArchivo(0, "", ruta, "", "", modo) == 33;
}

}  // namespace ModGlobal
