// Voucher relations, real charges and the action log of a voucher: members of
// ClsCmnCptes that work only on their arguments and the shared objects.
//
// The voucher tables hold type codes unpadded ('FC'), but the suite's voucher
// programs write the origin type TCORIGEN fitted to 4 ('  FC'); the origin
// is compared trimmed so that rows in either form are found. The action log
// holds the type fitted to 4.
#include <cctype>

#include "data/DB_Dll.h"
#include "data/dialect.h"
#include "platform/components/shared.h"
#include "platform/components/sistema.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/format.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "startup/ModGlobal_format.h"
#include "startup/ModGlobal_script.h"
#include "startup/ModGlobal_startup.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

// A complement goes into the statement as a number: anything else is refused.
std::string complementoNumerico(const std::string& IdComplemento) {
    const std::string t = vbrt::trim(IdComplemento);
    size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    bool digitos = i < t.size();
    for (; i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) digitos = false;
    if (!digitos) vbrt::raise(vbrt::err::TypeMismatch, "El complemento del comprobante no es un número: " + t);
    return t;
}

std::string dobla(const std::string& s) { return vbrt::replace(s, "'", "''"); }

// The rows of V_MV_CPTE made from a voucher (type trimmed, number trimmed).
std::string derivados(const std::string& TC, const std::string& SucNroLetra) {
    return "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE LTRIM(RTRIM(TCORIGEN)) = '" + dobla(vbrt::trim(TC)) +
           "' AND COMPROBANTEORIGEN = '" + dobla(vbrt::trim(SucNroLetra)) + "'";
}

}  // namespace

void ClsCmnCptes::ActualizaBuchon(const std::string& TC, const std::string& SucNroLetra,
                                  const std::string& IdComplemento, bool lEsAlta, bool lEsModificacion,
                                  bool GeneraSentencia, std::string* SentenciaSQL, const std::string& NroAsiento) {
    using ModGlobal::gCampos;
    std::string sentencia = " INSERT INTO V_MV_CPTEACCIONES ";
    // A step that fails stops the action: a log row with blank values would
    // be worse than none, and the operator is told.
    const auto fin = vbrt::runSteps(
        {
            [&] { gCampos.redim(0, 8); },
            [&] {
                const auto& util = Zentrax2::gUtil();
                gCampos[0] = {"TC", data::literalTexto(util.FormateaCodigo(vbrt::trim(TC), 4))};
                gCampos[1] = {"IdComprobante", data::literalTexto(SucNroLetra)};
                gCampos[2] = {"IdComplemento", complementoNumerico(IdComplemento)};
                gCampos[3] = {"Tipo_accion", lEsAlta ? "'A'" : lEsModificacion ? "'M'" : "'B'"};
                gCampos[4] = {"FECHAHORA",
                              data::literalTexto(vbrt::format(vbrt::now(), ModGlobal::FormatoFechaHora()))};
                gCampos[5] = {"Usuario", data::literalTexto(ModGlobal::gUsuarioLogeado)};
                gCampos[6] = {"PC", data::literalTexto(Zentrax2::gSistema().NombreEquipo())};
                gCampos[7] = {"SYSTEMUSER", data::literalTexto(vbrt::appExeName())};
                // The entry number as an amount, with "." for decimals whatever the region.
                gCampos[8] = {"NUMEROASIENTO",
                              vbrt::cstr(gDB().SQLValue(util.TextoAMoneda(NroAsiento), "@"))};
            },
            [&] { ModGlobal::GeneraInsert(sentencia, gCampos, true); },
        },
        [](const vbrt::Error& e) {
            gDB().TratamientoErrores(e, ui::vbCritical, std::string("ActualizaBuchon"));
            return vbrt::Answer::None;
        });
    if (fin == vbrt::StepsEnd::Left) {
        gCampos.erase();
        if (GeneraSentencia && SentenciaSQL) SentenciaSQL->clear();
        return;
    }
    if (GeneraSentencia) {
        if (SentenciaSQL) *SentenciaSQL = sentencia;
        return;
    }
    auto& errores = gDB().gCnn->Errors();
    errores.Clear();
    gDB().EjecutaConsultaSQL(sentencia);
    // The execution shows most failures itself; the ones it passes over
    // silently are reported here, so a lost log row never goes unnoticed.
    if (errores.Count() > 0) {
        const ado::Error& e = errores[0];
        const bool silenciado = e.Number == ado::err::Fail || e.Number == ado::err::IntegrityViolation ||
                                e.Number == ado::err::NoTable || e.Number == ado::err::ErrorsInCommand;
        if (silenciado)
            gDB().TratamientoErrores(vbrt::Error(e.Number, e.Description), ui::vbCritical,
                                     std::string("ActualizaBuchon"));
    }
}

vbrt::Currency ClsCmnCptes::ImporteCargosReales(const std::string& Cuenta) {
    vbrt::Currency resultado;
    ado::RecordsetPtr rs;
    std::string sql;
    vbrt::runSteps(
        {
            [&] {
                sql = "SELECT SUM (SALDO) AS IMPORTE FROM V_MV_CargosAplicados WHERE CUENTA = '" +
                      dobla(vbrt::trim(Cuenta)) + "'";
            },
            [&] { gDB().AbrirRecordset(sql, rs); },
            [&] {
                const auto& util = Zentrax2::gUtil();
                resultado = util.TextoAMoneda(vbrt::cstr(util.ValorCampo(rs->Fields("IMPORTE").Value())));
            },
        },
        [](const vbrt::Error& e) {
            return vbrt::Answer(gDB().TratamientoErrores(e, 18, std::string("ImporteCargosReales@")));
        });
    return resultado;
}

void ClsCmnCptes::ControlDeCargosReales(FormularioCargosReales& FrmCtrlCargosReales, const std::string& Cliente,
                                        const std::string& Matricula) {
    // A form that lacks a member fails as a late-bound call would.
    auto falta = [](const char* miembro) {
        vbrt::raise(438, std::string("El objeto no admite esta propiedad o método: ") + miembro);
    };
    if (!FrmCtrlCargosReales.setCliente) falta("Cliente");
    FrmCtrlCargosReales.setCliente(Cliente);
    if (!FrmCtrlCargosReales.setMatricula) falta("Matricula");
    FrmCtrlCargosReales.setMatricula(Matricula);
    if (!FrmCtrlCargosReales.Show) falta("Show");
    FrmCtrlCargosReales.Show(1);
}

bool ClsCmnCptes::EstaRelacionadoAOtroComprobante(const std::string& TC, const std::string& SucNroLetra,
                                                  const std::string& Complemento, bool TenerEnCuentaAnulados) {
    std::string sql = derivados(TC, SucNroLetra) + " AND COMPLEMENTOORIGEN = '" + dobla(Complemento) + "' ";
    if (!TenerEnCuentaAnulados) sql += " AND ANULADA = 0";
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(sql, rs);
    return !rs->Bof();
}

vbrt::Currency ClsCmnCptes::ObtieneImporteCptesAsociados(const std::string& TC, const std::string& SucNroLetra) {
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(derivados(TC, SucNroLetra) + " AND ANULADA = 0", rs);
    vbrt::Currency total;
    const auto& util = Zentrax2::gUtil();
    if (!(rs->Bof() && rs->Eof())) {
        while (!rs->Eof()) {
            // A voucher without an amount counts as 0.
            const vbrt::Variant importe = rs->Fields("Importe").Value();
            if (!importe.isNull()) total = total + vbrt::ccur(util.ValorCampo(importe));
            rs->MoveNext();
        }
    }
    return total;
}
