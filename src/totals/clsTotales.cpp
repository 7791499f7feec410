// The calculator's creation (its settings), Inicializa and the small amount
// helpers. Products and quotients with rates are computed in double precision
// on the amount as a double, then rounded to the amount's four decimals
// (halves to even); sums of amounts are exact.
#include "totals/clsTotales.h"

#include <sstream>

#include "platform/components/archivo_ini.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/textbox.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "startup/ModGlobal_startup.h"
#include "totals/FrmMvVentasTotales.h"

using vbrt::Currency;

namespace {

// A setting counts as on only when its text equals "SI" as vbrt::equalsText compares it; any other
// text, the empty one included, leaves the flag off.
bool esSI(const std::string& clave) { return vbrt::equalsText(ModGlobal::Cfg(clave), "SI"); }

// Trims the name and drops a trailing ".exe" only when something precedes it, so " Caja.exe "
// gives "Caja" while ".exe" alone stays as it is.
std::string sinExe(std::string nombre) {
    nombre = vbrt::trim(nombre);
    if (nombre.size() > 4 && vbrt::equalsText(nombre.substr(nombre.size() - 4), ".exe"))
        nombre.resize(nombre.size() - 4);
    return nombre;
}

}  // namespace

bool EsProgramaDelRol(const std::string& rol) {
    const std::string lista =
        Zentrax2::gIni().LeeValor(ModGlobal::kArchivoIni, "Suite", "Programa" + rol, "");
    const std::string propio = sinExe(vbrt::appExeName());
    std::stringstream ss(lista);
    std::string nombre;
    // Splits the list at each comma and cleans each piece the same way as the running program's
    // name; empty pieces are skipped, so an empty list matches nothing.
    while (std::getline(ss, nombre, ',')) {
        nombre = sinExe(nombre);
        if (!nombre.empty() && vbrt::equalsText(nombre, propio)) return true;
    }
    return false;
}

clsTotales::clsTotales() {
    auto& util = Zentrax2::gUtil();
    mClasePrecioOferta = vbrt::cint(vbrt::val(ModGlobal::Cfg("ClasePrecioOferta")));
    // The rate goes through TextoAMoneda before becoming a double, so it keeps at most an amount's
    // four decimals.
    gAlicIVA = util.TextoAMoneda(ModGlobal::Cfg("PIVA")).toDouble();
    gAlicIvaRec = util.TextoAMoneda(ModGlobal::Cfg("PIVARec")).toDouble();
    // Companies in these conditions charge no VAT at all.
    const double condiva = vbrt::val(ModGlobal::Cfg("condiva"));
    if (condiva == 5.0 || condiva == 7.0) {
        gAlicIVA = 0;
        gAlicIvaRec = 0;
    }
    mUsaMultiplesDescuentosCompras = esSI("UsaMultiplesDescuentosCompras");
    mClase2ConIVA = esSI("Clase2ConIVA");
    mMaestroArticuloConIVA = esSI("MaestroArticuloConIVA");
    mCompraSoloLoDeLista = esSI("CompraSoloLoDeLista");
    // Purchases never work with final prices; the point of sale always does.
    mPreciosFinales = esSI("PreciosFinales");
    // The point-of-sale check comes last, so a program named in both roles works with final
    // prices.
    if (EsProgramaDelRol("Compras")) mPreciosFinales = false;
    if (EsProgramaDelRol("PuntoDeVenta")) mPreciosFinales = true;
    mCompraImporteListaBruto = esSI("CompraImporteListaBruto");
    MpNombreEfectivo.clear();
    MpNombreTarjeta.clear();
}

clsTotales::~clsTotales() = default;

// Made on first use; when entregaAlFormulario resets frm_, the next call builds a fresh dialog.
FrmMvVentasTotales& clsTotales::FrmMvVTotales() {
    if (!frm_) frm_ = std::make_unique<FrmMvVentasTotales>();
    return *frm_;
}

// mTotalCobrarComanda and the payment totals read back from the dialog are not in this list, so
// they survive into the next voucher.
void clsTotales::Inicializa() {
    mDescuento = mDescuento1 = mDescuento2 = mDescuento3 = 0;
    for (Currency* c : {&mImporteFCAnticipo, &mImporteDescuento, &mImporteDescuento1, &mImporteDescuento2,
                        &mImporteDescuento3, &mSubtotal, &mImporteIVA, &mImporteIVARec, &mImporteIVA2,
                        &mImporteIVA3, &mImporteIVAInsumos, &mPercepcionIVA, &mPercepcionIBrutos,
                        &mRetencionGanancias, &mImpuestoInterno, &mImpuestoITC, &mNetoGravado, &mNetoNoGravado,
                        &mTotal, &mServiciosSinIVA, &mRepuestosSinIVA, &mOtrosSinIVA, &mTotalM3, &mTotalBL,
                        &mTotalKG})
        *c = Currency();
}

double clsTotales::ImporteIVA(Currency Importe, double TasaIVA) {
    // Because 0 selects gAlicIVA, a 0 % rate cannot be asked for here; with gAlicIVA 21, an amount
    // of 200 gives 42.
    const double tasa = TasaIVA == 0 ? gAlicIVA : TasaIVA;
    return Importe.toDouble() * tasa / 100;
}

Currency clsTotales::ImporteIVAREC(Currency Importe, Currency AlicuotaIREC) {
    // Reading the customer's condition goes through FrmMvVTotales, so this call creates the dialog
    // if the instance has none yet.
    const std::string& condicion = FrmMvVTotales().pCondicionIVA;
    if (condicion != "2" && condicion != "6") return Currency();
    // A positive surcharge rate multiplies the two amounts before dividing by 100: 1000 at 10.5
    // gives 105. A zero or negative rate falls back to gAlicIvaRec.
    if (AlicuotaIREC > Currency()) return Currency::fromDouble((Importe * AlicuotaIREC).toDouble() / 100);
    return Currency::fromDouble(Importe.toDouble() * gAlicIvaRec / 100);
}

Currency clsTotales::ImporteProporcionalPercep(ui::MSFlexGrid* MSFlexGrid1, ui::MSFlexGrid* MSFlexGrid2,
                                               ui::MSFlexGrid* MSFlexGrid3) {
    const Currency suma = mPercepcionIVA + mPercepcionIBrutos + mRetencionGanancias;
    if (suma == Currency()) return Currency();
    // The lines are counted in a whole number (the same result up to 2^24 lines as a float counter).
    int64_t lineas = 0;
    // Counts the rows from 1 whose amount in the given column is above 0; a nullptr grid adds
    // nothing.
    auto cuenta = [&](ui::MSFlexGrid* g, int32_t columna) {
        if (!g) return;
        for (int32_t r = 1; r < g->Rows(); ++r)
            if (Zentrax2::gUtil().TextoAMoneda(g->TextMatrix(r, columna)) > Currency()) ++lineas;
    };
    cuenta(MSFlexGrid1, 4);
    cuenta(MSFlexGrid2, 15);
    cuenta(MSFlexGrid3, 2);
    if (lineas <= 0) return Currency();
    // Perceptions of 30 over 4 counted lines give 7.5 per line.
    return Currency::fromDouble(suma.toDouble() / double(lineas));
}

Currency clsTotales::ImporteConIva(Currency Importe, double Alic) {
    // Only the VAT part is rounded before the exact sum: 100 at 21 gives 100 + 21 = 121.
    return Importe + Currency::fromDouble(Importe.toDouble() * Alic / 100);
}

Currency clsTotales::ImporteSinAlicIva(Currency Importe, double Alic) {
    // Takes the VAT back out of a gross amount: 121 at 21 is 121 / 1.21 = 100.
    return Currency::fromDouble(vbrt::divide(Importe.toDouble(), Alic / 100 + 1));
}

Currency clsTotales::ImportePorcentajeDto(Currency Importe, double PorcDto) {
    // A zero percentage or amount returns 0 at once; otherwise 250 at 10 gives 25.
    if (PorcDto == 0 || Importe == Currency()) return Currency();
    return Currency::fromDouble(Importe.toDouble() * PorcDto / 100);
}

Currency clsTotales::ImporteMenosPorcDto(Currency Importe, double PorcDto) {
    if (PorcDto == 0 || Importe == Currency()) return Importe;
    // The rounded discount is taken off exactly: 250 at 10 gives 225, and a zero percentage or
    // amount returns the amount unchanged.
    return Importe - Currency::fromDouble(Importe.toDouble() * PorcDto / 100);
}

void clsTotales::MuestraImporte(const std::string& Importe, ui::StatusBar* StatB, ui::Label* LblBlack) {
    const std::string formateado = ModGlobal::FmtMoneda(Importe, -1);
    if (StatB) {
        auto& paneles = StatB->Panels();
        const int n = paneles.Count();
        // Panels are numbered from 1, so panel n is the last one.
        if (n > 0) paneles(n).setText(formateado);
        for (int i = 1; i <= n; ++i) {
            auto& panel = paneles(i);
            // Panels keyed "M3", "BL" or "KG" show the matching unit total, formatted like an
            // amount.
            if (vbrt::equalsText(panel.Key(), "M3"))
                panel.setText("M3: " + ModGlobal::FmtMoneda(vbrt::cstr(mTotalM3), -1));
            else if (vbrt::equalsText(panel.Key(), "BL"))
                panel.setText("BL: " + ModGlobal::FmtMoneda(vbrt::cstr(mTotalBL), -1));
            else if (vbrt::equalsText(panel.Key(), "KG"))
                panel.setText("KG: " + ModGlobal::FmtMoneda(vbrt::cstr(mTotalKG), -1));
        }
        // The amount wins over a unit total on the last panel.
        if (n > 0) paneles(n).setText(formateado);
    }
    // The label gets the same formatted text as the status bar's last panel.
    if (LblBlack) LblBlack->setCaption(formateado);
}
