// The payment routines of the global module: which class of payment account a
// short code names, the payment-account lookup of the operator's group and the
// accounts a group may use. The login name and every typed code go into the
// statements with their quotes doubled.
#include "payments/ModGlobal_mediospago.h"

#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"

namespace {

// Doubles each single quote, so a value stays one string literal inside the statement.
std::string sq(const std::string& s) { return vbrt::replace(s, "'", "''"); }
// A field value read through ValorCampo, as trimmed text.
std::string texto(const vbrt::Variant& v) { return vbrt::trim(vbrt::cstr(Zentrax2::gUtil().ValorCampo(v))); }

// Looks the account up by the first code when not empty, else by the second;
// true with the row in rs when found.
bool busca(const std::string& primero, const char* campo1, const std::string& segundo, const char* campo2,
           ado::RecordsetPtr& rs) {
    // Each call replaces rs with a new recordset.
    rs = ado::Recordset::create();
    // A non-blank first code decides alone: when it is not found, the second code is not tried.
    // Both blank gives false with rs unopened.
    if (!vbrt::trim(primero).empty())
        return gDB().ExisteEnTabla("ma_cuentas", vbrt::trim(primero), campo1, rs, int32_t(8), "", true) &&
               !rs->Eof();
    if (!vbrt::trim(segundo).empty())
        return gDB().ExisteEnTabla("ma_cuentas", vbrt::trim(segundo), campo2, rs, int32_t(8), "", true) &&
               !rs->Eof();
    return false;
}

bool deClase(const std::string& CodigoOpcional, std::string* Descripcion, const std::string& Cuenta,
             const char* clase) {
    ado::RecordsetPtr rs;
    // Looks up by account code first and short code second, the reverse of ValidaCuentaBanco. The
    // description is filled even when the class does not match.
    if (!busca(Cuenta, "Codigo", CodigoOpcional, "CodigoOpcional", rs)) return false;
    if (Descripcion) *Descripcion = texto(rs->Fields("Descripcion").Value());
    const bool r = vbrt::equalsText(texto(rs->Fields("MedioDePago").Value()), clase);
    gDB().CierraRecordset(rs);
    return r;
}

}  // namespace

namespace ModGlobal {

// Cuenta is rewritten with the found account's code even when the account is not a bank one. The
// result is true only when TipoVista is "BC" and MedioDePago is "CH".
bool ValidaCuentaBanco(const std::string& CodigoOpcional, std::string& Cuenta, const std::string&,
                       std::string* Descripcion) {
    ado::RecordsetPtr rs;
    if (!busca(CodigoOpcional, "CodigoOpcional", Cuenta, "Codigo", rs)) return false;
    if (Descripcion) *Descripcion = texto(rs->Fields("Descripcion").Value());
    Cuenta = texto(rs->Fields("Codigo").Value());
    const bool r = vbrt::equalsText(texto(rs->Fields("TipoVista").Value()), "BC") &&
                   vbrt::equalsText(texto(rs->Fields("MedioDePago").Value()), "CH");
    gDB().CierraRecordset(rs);
    return r;
}

bool ValidaCuentaCheque(const std::string& CodigoOpcional, std::string* Descripcion, const std::string& Cuenta) {
    // Any account of class "CH" passes here, whatever its TipoVista.
    return deClase(CodigoOpcional, Descripcion, Cuenta, "CH");
}

bool ValidaCuentaTarjeta(const std::string& CodigoOpcional, std::string* Descripcion, const std::string& Cuenta) {
    return deClase(CodigoOpcional, Descripcion, Cuenta, "TJ");
}

std::string SeleccionaCuentaMedioPago() {
    const std::string usuario = sq(gDB().gUsuario);
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("select * from ma_cuentas_usuarios where grupouser = '" + usuario + "'", rs);
    // A group listed in ma_cuentas_usuarios is restricted to its own accounts. A group with no
    // rows there sees every account that has a payment class.
    const bool restringido = rs && rs->State() != 0 && !rs->Eof();
    gDB().CierraRecordset(rs);
    auto& consulta = gConsulta();
    // The chosen row's short code is what ValorDevuelto hands back.
    consulta.CampoDevuelto = "CodigoOpcional";
    const std::string sql =
        !restringido
            ? "Select Descripcion ,CodigoOpcional, Codigo from ma_cuentas where (MedioDePago is not null AND "
              "mediodepago <> '')  order by Descripcion, CodigoOpcional "
            : "SELECT dbo.MA_CUENTAS.DESCRIPCION, dbo.MA_CUENTAS.CodigoOpcional,dbo.MA_CUENTAS_USUARIOS.Cuenta, "
              "dbo.MA_CUENTAS_USUARIOS.GrupoUser, dbo.MA_CUENTAS.MedioDePago  FROM dbo.MA_CUENTAS_USUARIOS LEFT "
              "OUTER JOIN dbo.MA_CUENTAS ON dbo.MA_CUENTAS_USUARIOS.Cuenta = dbo.MA_CUENTAS.CODIGO WHERE  "
              "(dbo.MA_CUENTAS.MedioDePago <> N'' OR NOT (dbo.MA_CUENTAS.MedioDePago IS NULL)) AND     "
              "(dbo.MA_CUENTAS_USUARIOS.GrupoUser = '" +
                  usuario + "')";
    consulta.ConsultaSearch(sql, consulta.CmpsDevueltos, "", "", "", "", false, "");
    return vbrt::cstr(consulta.ValorDevuelto);
}

bool CuentaHabilitadaUsuario(std::string& Cuenta) {
    Cuenta = vbrt::trim(Cuenta);
    if (Cuenta.empty()) return false;
    // The short code is turned into the account code through the CODIGOOPCIONAL field before the
    // checks.
    Cuenta = vbrt::cstr(gDB().DatosTabla("MA_CUENTAS", Cuenta, "Codigo", "CODIGOOPCIONAL", int32_t(8), "", true));
    const std::string usuario = sq(gDB().gUsuario);
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(
        "select * from ma_cuentas_usuarios where grupouser='" + usuario + "' and cuenta='" + sq(Cuenta) + "'", rs);
    bool r = rs && rs->State() != 0 && !rs->Eof();
    gDB().CierraRecordset(rs);
    // An account listed for the group is allowed. Otherwise the account is allowed only when the
    // group has no rows at all: a group listing A and B that asks for C gets false, and an
    // unlisted group gets true.
    if (r) return true;
    gDB().AbrirRecordset("select * from ma_cuentas_usuarios where grupouser='" + usuario + "'", rs);
    r = !(rs && rs->State() != 0 && !rs->Eof());
    gDB().CierraRecordset(rs);
    return r;
}

}  // namespace ModGlobal
