// The payment routines of the numbering lookups: cheques, cheque books, banks
// of accounts, the payment accounts list and the cash-or-withholding check.
// Every value written into a statement has its quotes doubled, so a typed
// quote can never change what the statement does.
#include "payments/ast_mediospago.h"

#include "data/DB_Dll.h"
#include "numbering/ast_lookups.h"
#include "numbering/ast_numbering.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "startup/ModGlobal_config.h"

namespace {

std::string sq(const std::string& s) { return vbrt::replace(s, "'", "''"); }
// Field text as ValorCampo gives it, untrimmed.
std::string texto(const vbrt::Variant& v) { return vbrt::cstr(Zentrax2::gUtil().ValorCampo(v)); }
// A bank code trimmed, formatted to four places by FormateaCodigo and quote-doubled, as IdBanco is
// compared.
std::string banco4(const std::string& b) { return sq(Zentrax2::gUtil().FormateaCodigo(vbrt::trim(b), 4)); }

ado::RecordsetPtr abre(const std::string& sql) {
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(sql, rs);
    return rs;
}

// A row is there only when the recordset exists, is open and is not at its end.
bool hayFila(const ado::RecordsetPtr& rs) { return rs && rs->State() != 0 && !rs->Eof(); }

void cierra(const ado::RecordsetPtr& rs) { gDB().CierraRecordset(rs); }

}  // namespace

namespace ast {

int DigitosBanco(const std::string& Capitulo) {
    CargaDigitosPlanCuentas();
    CargaPosicionesPlanCuentas();
    const auto n = static_cast<int16_t>(Capitulo.size());
    // The chapter's length picks the digits of the level after it: a length equal to gPosCapitulo
    // gives the subchapter digits, one equal to gPosSubCapitulo the rubro digits, and so on. Any
    // other length shows the configuration error and gives 0.
    if (n == gPosCapitulo) return gDigitosSubCapitulo;
    if (n == gPosSubCapitulo) return gDigitosRubro;
    if (n == gPosRubro) return gDigitosSubRubro;
    if (n == gPosSubRubro) return gDigitosCuenta;
    if (n == gPosCuenta) return gDigitosSubCuenta;
    ui::MsgBox("Incoherencia en la configuracion del Total de Digitos del Plan de Cuentas!, detectado al intentar "
               "asignar la cuenta Banco",
               ui::vbCritical + ui::vbOKOnly, "Atención");
    return 0;
}

bool ExisteChequeEnCartera(const std::string& Banco, const vbrt::Variant& NroCheque, ado::RecordsetPtr& Lrcs) {
    const std::string sql = "SELECT * FROM V_ChequesEnCartera Where IdBanco = '" + banco4(Banco) +
                            "' and NroComprobanteBancario = '" + sq(vbrt::trim(vbrt::cstr(NroCheque))) + "'";
    // Lrcs is left open whether or not a row is found; the caller reads and closes it.
    gDB().AbrirRecordset(sql, Lrcs);
    return hayFila(Lrcs);
}

std::string ObtieneBancoDeCuenta(const vbrt::Variant& Cuenta, const vbrt::Variant&, const vbrt::Variant&) {
    const std::string cuenta = vbrt::cstr(Cuenta);
    const int digitos = DigitosBanco(ModGlobal::Cfg("TituloBancos"));
    // A code shorter than the digit count of the bank level is returned unchanged. Otherwise the
    // result is the IdBanco of a cheque book that uses the code as its normal or deferred account,
    // or the code itself when none does.
    if (static_cast<int>(vbrt::trim(cuenta).size()) < digitos) return cuenta;
    auto rs = abre("Select * from V_TA_CTRL_CHEQUERAS Where CuentaBanco = '" + sq(cuenta) +
                   "' or CuentaBancoDiferido =  '" + sq(cuenta) + "'");
    std::string r = cuenta;
    if (hayFila(rs)) r = vbrt::cstr(rs->Fields("IdBanco").Value());
    cierra(rs);
    return r;
}

std::string ObtieneCuentaDeBanco(const std::string& Codigo, bool Diferido, bool EsCuenta) {
    std::string capitulo = ModGlobal::Cfg("TituloBancos");
    // A code longer than the bank chapter, or one flagged as an account, is taken as an account:
    // it comes back only when some cheque book uses it, and empty otherwise.
    if (vbrt::trim(Codigo).size() > vbrt::trim(capitulo).size() || EsCuenta) {
        auto rs = abre("Select * from V_TA_CTRL_CHEQUERAS  with(nolock)  Where CuentaBanco  = '" + sq(Codigo) +
                       "' or CuentaBancoDiferido  = '" + sq(Codigo) + "' ");
        const bool hay = hayFila(rs);
        cierra(rs);
        return hay ? Codigo : std::string();
    }
    if (Diferido) capitulo = ModGlobal::Cfg("TITULOBANCOSDIFERIDO");
    // From here the code is a bank code; the padding follows the deferred chapter when Diferido is
    // set.
    const int digitos = DigitosBanco(capitulo);
    std::string relleno;
    // Pads to the level's digits: with 3 digits, "7" becomes "007" and "A1" becomes "0A1". A
    // letter code longer than that keeps only its rightmost characters, so "ABCD" gives "BCD".
    if (Zentrax2::gUtil().EsCodigoConLetras(Codigo)) {
        const std::string s = std::string(static_cast<size_t>(digitos), '0') + vbrt::trim(Codigo);
        relleno = s.substr(s.size() - static_cast<size_t>(digitos));
    } else {
        relleno = vbrt::format(vbrt::val(Codigo), std::string(static_cast<size_t>(digitos), '0'));
    }
    auto rs = abre("Select * from V_TA_CTRL_CHEQUERAS  with(nolock)  Where IdBanco  = '" + banco4(Codigo) + "'");
    std::string r;
    // A bank with no cheque book gets an account built as chapter plus padded code. A known bank
    // gets the normal or deferred account of its first cheque book row.
    if (!hayFila(rs))
        r = capitulo + relleno;
    else
        r = texto(rs->Fields(Diferido ? "CuentaBancoDiferido" : "CuentaBanco").Value());
    cierra(rs);
    return r;
}

bool ExisteChequeFirmado(const std::string& Cuenta, const vbrt::Variant& NroCheque) {
    auto rs = abre("SELECT * FROM V_ChequesFirmados  with(nolock)  Where CUENTA = '" + sq(vbrt::trim(Cuenta)) +
                   "' and NroComprobanteBancario = '" + sq(vbrt::trim(vbrt::cstr(NroCheque))) + "'");
    const bool hay = hayFila(rs);
    cierra(rs);
    return hay;
}

bool ValidaNroCheque(const std::string& Banco, const std::string& Serie, double Numero, bool Mensaje) {
    const std::string banco = banco4(Banco);
    auto rs = abre("SELECT * FROM V_TA_CTRL_CHEQUERAS  with(nolock)  Where IDBANCO = '" + banco + "' and SERIE = '" +
                   sq(vbrt::trim(Serie)) + "'");
    if (hayFila(rs)) {
        std::string desde, hasta;
        // Ranges are inclusive at both ends: with rows 1-50 and 51-100, number 75 passes on the
        // second row. On no match, the message shows only the last row's range.
        for (; !rs->Eof(); rs->MoveNext()) {
            const double d = vbrt::cdbl(rs->Fields("Numero_Desde").Value());
            const double h = vbrt::cdbl(rs->Fields("Numero_Hasta").Value());
            if (d <= Numero && Numero <= h) {
                cierra(rs);
                return true;
            }
            desde = vbrt::cstr(rs->Fields("Numero_Desde").Value());
            hasta = vbrt::cstr(rs->Fields("Numero_Hasta").Value());
        }
        cierra(rs);
        if (Mensaje)
            ui::MsgBox("Rangos Habilitados: \r\nSerie: " + Serie + " Desde: " + desde + " Hasta: " + hasta,
                       ui::vbInformation + ui::vbOKOnly, "Atención!");
        return false;
    }
    cierra(rs);
    rs = abre("SELECT * FROM V_TA_CTRL_CHEQUERAS  with(nolock)  Where IDBANCO = '" + banco + "'");
    // The series has no cheque book of that bank. This branch shows its message whatever Mensaje
    // says and always returns false. Each row is put in front of the list, so the last row read
    // appears first.
    if (!hayFila(rs)) {
        ui::MsgBox("No hay Chequeras Habilitadas ", ui::vbInformation + ui::vbOKOnly, "Atención!");
    } else {
        std::string lista;
        for (; !rs->Eof(); rs->MoveNext())
            lista = "Serie: " + vbrt::cstr(rs->Fields("Serie").Value()) + " Desde: " +
                    vbrt::cstr(rs->Fields("Numero_Desde").Value()) + " Hasta: " +
                    vbrt::cstr(rs->Fields("Numero_Hasta").Value()) + "\r\n" + lista;
        ui::MsgBox("Chequeras Habilitadas:\r\n" + lista, ui::vbInformation + ui::vbOKOnly, "Atención!");
    }
    cierra(rs);
    return false;
}

std::string ListaCuentasMedioPago(std::string& Lista, std::string& Codigos) {
    Lista.clear();
    Codigos.clear();
    std::string r;
    auto rs = abre("Select Codigo,CodigoOpcional,Descripcion from ma_cuentas where (MedioDePago is not null AND "
                   "MEDIODEPAGO <> '') order by CodigoOpcional");
    // Rows with a blank short code are skipped. The return value and Codigos are parallel lists
    // with each item prefixed by " , ", so short codes EF and CH give " , EF , CH".
    for (; hayFila(rs); rs->MoveNext()) {
        const std::string corto = texto(rs->Fields("CodigoOpcional").Value());
        if (vbrt::trim(corto).empty()) continue;
        Lista += corto + ": " + texto(rs->Fields("Descripcion").Value()) + "\r\n";
        r += " , " + corto;
        Codigos += " , " + texto(rs->Fields("Codigo").Value());
    }
    cierra(rs);
    return r;
}

bool ValidaCuentaEfectivo(const std::string& CodigoOpcional, std::string& Descripcion, const std::string& Cuenta) {
    // Cleared first, so a failed check hands back an empty description.
    Descripcion.clear();
    ado::RecordsetPtr rs = ado::Recordset::create();
    bool hallada = false;
    // The account code wins over the short code; both blank gives false.
    if (!vbrt::trim(Cuenta).empty()) {
        hallada = gDB().ExisteEnTabla("ma_cuentas", vbrt::trim(Cuenta), "Codigo", rs, int32_t(8), "", true);
    } else if (!vbrt::trim(CodigoOpcional).empty()) {
        std::string copia = vbrt::trim(CodigoOpcional);
        bool porOpcional = true;
        hallada = BuscaCuenta(copia, rs, true, porOpcional);
    }
    if (!hallada || !hayFila(rs)) return false;
    Descripcion = vbrt::trim(texto(rs->Fields("Descripcion").Value()));
    const std::string clase = vbrt::trim(texto(rs->Fields("MedioDePago").Value()));
    cierra(rs);
    // Only the four classes listed pass; the compare runs on the trimmed class text.
    for (const char* c : {"EF", "RI", "RG", "RB"})
        if (vbrt::equalsText(clase, c)) return true;
    return false;
}

}  // namespace ast
