// The lookup object: its configuration, the statement a lookup lists (a
// caller's statement, a mask of the masks file, or a table's own fields) and
// the hand-over to the list or tree form, shown modally.
//
// Every step of a lookup runs with its errors passed over, as the suite's
// lookups do; the data-access layer shows its own errors.
#include "lookup/Lib_ClsCons3.h"

#include <memory>

#include "data/DB_Dll.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup/RegistroMascaraConsulta.h"
#include "lookup/lookup_detail.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"

using lookup_detail::claveConfiguracion;
using lookup_detail::contiene;
using lookup_detail::intenta;

namespace {

// A setting with no value becomes the integer 0; any other value is kept as text, unconverted.
vbrt::Variant nivel(const std::string& clave) {
    std::string v = claveConfiguracion(clave);
    if (v.empty()) return int32_t(0);
    return v;
}

// Holds the one object behind gConsulta; it starts empty and is filled on the first gConsulta
// call.
std::unique_ptr<Lib_ClsCons3>& compartido() {
    static std::unique_ptr<Lib_ClsCons3> objeto;
    return objeto;
}

// A field of a masks record without its NUL and 255 characters, trimmed.
std::string campoLimpio(const std::string& registro, std::size_t desde, std::size_t ancho) {
    // Offsets count from zero within the fixed-length record; the calls below read the table name
    // at 100, the columns at 200 and the condition at 700.
    std::string bytes = registro.substr(desde, ancho);
    std::string limpio;
    // NUL and 255 bytes are padding, so a field made only of them comes out empty.
    for (char c : bytes)
        if (c != '\0' && c != '\xFF') limpio += c;
    return vbrt::trim(vbrt::fromAnsi(limpio));
}

// The row limit of built statements: the number the "TopConsArt" value begins with; 1000 for none.
int limiteFilas() {
    // The leading number is read and rounded half to even: "250 filas" gives 250, "12.5" gives 12,
    // and a blank or zero value gives 1000.
    const double v = vbrt::roundHalfEven(vbrt::val(claveConfiguracion("TopConsArt")));
    return v == 0 ? 1000 : int(v);
}

}  // namespace

// Settings are read once, here; since gConsulta keeps one object, a changed setting is seen only
// after LiberaGConsulta.
Lib_ClsCons3::Lib_ClsCons3() {
    MuestraStock = claveConfiguracion("MostrarStockenConsultas");
    StkNivel1 = nivel("Stk_Nivel1");
    StkNivel2 = nivel("Stk_Nivel2");
    StkNivel3 = nivel("Stk_Nivel3");
    StkNivel4 = nivel("Stk_Nivel4");
    UsaConsultaLike = vbrt::equalsText(claveConfiguracion("UsaConsultaLike"), "SI");
}

Lib_ClsCons3::~Lib_ClsCons3() = default;

// CampoBusqueda and Where reach the caller changed: Where may come back in parentheses and
// CampoBusqueda set to the column the list searches.
void Lib_ClsCons3::ConsultaSearch(const std::string& SQL, std::vector<std::string>& CmpsDevueltos,
                                  const std::string& Clave, std::string& CampoBusqueda, std::string& Where,
                                  const std::string& SentenciaOpcional, bool TreeView,
                                  const std::string& ValoresDefault) {
    buscar(SQL, &CmpsDevueltos, Clave, CampoBusqueda, Where, SentenciaOpcional, TreeView, ValoresDefault);
}

void Lib_ClsCons3::ConsultaSearch(const std::string& SQL, std::vector<std::string>& CmpsDevueltos,
                                  const std::string& Clave, const std::string& CampoBusqueda,
                                  const std::string& Where, const std::string& SentenciaOpcional, bool TreeView,
                                  const std::string& ValoresDefault) {
    std::string campo = CampoBusqueda, donde = Where;
    buscar(SQL, &CmpsDevueltos, Clave, campo, donde, SentenciaOpcional, TreeView, ValoresDefault);
}

void Lib_ClsCons3::ConsultaSearch(const std::string& SQL) {
    std::string campo, donde;
    buscar(SQL, nullptr, "", campo, donde, "", false, "");
}

void Lib_ClsCons3::buscar(const std::string& SQL, std::vector<std::string>* Cmps, const std::string& Clave,
                          std::string& CampoBusqueda, std::string& Where, const std::string& SentenciaOpcional,
                          bool TreeView, const std::string& ValoresDefault) {
    bool cancelada = false;
    const std::string sentencia = armaSentencia(SQL, CampoBusqueda, Where, SentenciaOpcional, cancelada);
    // Cancelled only when a mask holds a single column; nothing is shown and, returning before the
    // clearing below, CampoDevuelto and the returned-field list stay as they were.
    if (cancelada) return;
    if (TreeView) muestraArbol(sentencia);
    else muestraLista(sentencia, Cmps, Clave, CampoBusqueda, ValoresDefault);
    // Cleared after every shown lookup, so each caller sets CampoDevuelto again; the answer
    // remains in ValorDevuelto and Valores.
    CampoDevuelto.clear();
    if (Cmps) Cmps->clear();
}

std::string Lib_ClsCons3::armaSentencia(const std::string& SQL, std::string& CampoBusqueda, std::string& Where,
                                        const std::string& SentenciaOpcional, bool& Cancelada) {
    intenta([&] {
        // A condition of more than one non-blank character is put in parentheses unless its
        // untrimmed first character is "(": "a = 1 OR b = 2" becomes " (a = 1 OR b = 2) ".
        if (vbrt::len(vbrt::trim(Where)) > 1 && Where[0] != '(') Where = " (" + Where + ") ";
    });
    int n = 1000;
    intenta([&] { n = limiteFilas(); });
    std::string sentencia = SQL;
    intenta([&] {
        // A text holding SELECT runs as written, apart from the articles view being swapped for
        // VT_MA_ARTICULOS: no row limit, no mask and none of Where.
        if (contiene(SQL, "SELECT")) {
            if (contiene(SQL, "V_MA_ARTICULOS"))
                sentencia = Zentrax2::gUtil().ReemplazaTexto(SQL, "V_MA_ARTICULOS", "VT_MA_ARTICULOS");
            return;
        }
        // A bare name. With the masks file gone, the table's own fields serve
        // as they do with masks off.
        if (gUsarMascarasConsultas && vbrt::fileExists(gRutaMascaraConsultas)) {
            if (sentenciaDeMascara(SQL, n, CampoBusqueda, Where, sentencia, Cancelada)) return;
            if (Cancelada) return;
        }
        sentencia = sentenciaDeCampos(SQL, n, CampoBusqueda, Where, SentenciaOpcional);
    });
    return sentencia;
}

bool Lib_ClsCons3::sentenciaDeMascara(const std::string& S, int n, std::string& CampoBusqueda,
                                      const std::string& Where, std::string& sentencia, bool& cancelada) {
    // The record count drops any partial record at the end of the file; records are read from 1.
    vbrt::RandomFile archivo(vbrt::resolvePath(gRutaMascaraConsultas), RegistroMascaraConsulta::kLongitud);
    const long registros = long(archivo.lof() / int64_t(RegistroMascaraConsulta::kLongitud));
    const std::string buscado = vbrt::trim(S);
    for (long r = 1; r <= registros; ++r) {
        const std::string registro = archivo.get(r);
        std::string T = campoLimpio(registro, 100, 100);
        // The first record whose table name equals the trimmed name, ignoring case, is used; later
        // duplicates are never read.
        if (!vbrt::equalsText(T, buscado)) continue;
        archivo.close();
        auto& util = Zentrax2::gUtil();
        // Columns are stored separated by "|"; with one leading and one trailing comma removed,
        // "|Codigo|Nombre|" gives "Codigo,Nombre".
        std::string C = vbrt::trim(util.Reemplaza(campoLimpio(registro, 200, 500), "|", ","));
        if (!C.empty() && C.front() == ',') C.erase(0, 1);
        if (!C.empty() && C.back() == ',') C.pop_back();
        if (C.empty()) C = "*";
        // With no search field from the caller the first column is used; a single column or "*"
        // has no comma, so the lookup is cancelled with a notice instead.
        if (CampoBusqueda.empty()) {
            const auto coma = C.find(',');
            if (coma == std::string::npos) {
                ui::MsgBox("Debe configurar la consulta para esta tabla", ui::vbOKOnly + ui::vbInformation,
                           "Aviso al operador");
                cancelada = true;
                return false;
            }
            CampoBusqueda = C.substr(0, coma);
        }
        std::string K = campoLimpio(registro, 700, 500);
        // The mask's own condition wins; the caller's Where serves only when the mask has none,
        // and the two views below get a default only when both are blank.
        if (K.empty() && !vbrt::trim(Where).empty()) K = Where;
        if (vbrt::equalsText(T, "VT_PROVEEDORES") || vbrt::equalsText(T, "VT_CLIENTES")) {
            if (K.empty()) K = "Dada_De_Baja = 0";
        } else if (vbrt::equalsText(T, "V_MA_ARTICULOS")) {
            T = "VT_MA_ARTICULOS";
            if (K.empty()) K = "SUSPENDIDO = 0";
        }
        const std::string W = vbrt::trim(K).empty() ? std::string() : " WHERE " + K;
        const std::string tope = "SELECT TOP " + std::to_string(n) + " " + C + " FROM " + T;
        // With n = 1000, columns "Codigo,Nombre", table VT_CLIENTES and no condition: "SELECT TOP
        // 1000 Codigo,Nombre FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY
        // Codigo".
        sentencia = CampoBusqueda.empty() ? tope + " with(nolock) " + W
                                          : tope + "  with(nolock) " + W + " ORDER BY " + CampoBusqueda;
        return true;
    }
    archivo.close();
    return false;
}

std::string Lib_ClsCons3::sentenciaDeCampos(const std::string& N, int n, std::string& CampoBusqueda,
                                            const std::string& Where, const std::string& SentenciaOpcional) {
    // A caller's own statement replaces the built one whole, leaving CampoBusqueda as given.
    if (!SentenciaOpcional.empty()) return SentenciaOpcional;
    std::string columnas;
    if (vbrt::equalsText(N, "V_TA_DEPOSITO")) {
        columnas = "Descripcion,IdDeposito,UnidadNegocio";
        CampoBusqueda = "IDDEPOSITO";
    } else {
        std::string L;
        intenta([&] {
            DB_Dll& db = gDB();
            ado::RecordsetPtr rs;
            db.AbrirRecordset("select top 1 * from " + N, rs);
            if (rs && rs->State() == ado::adStateOpen) {
                const bool mutuales = vbrt::equalsText(N, "v_mv_mutuales");
                // Each kept name goes in front, so the list ends reversed with a trailing comma.
                // ID and the two timestamp columns are left out except in v_mv_mutuales;
                // DESCRIPCION, NOMBRE or DETALLE always becomes the search field, another column
                // only when first kept. Fields ID, CODIGO, DESCRIPCION, PRECIO give
                // "PRECIO,DESCRIPCION,CODIGO," searched by DESCRIPCION.
                for (ado::Field& f : rs->Fields()) {
                    const std::string& nombre = f.Name();
                    if (vbrt::equalsText(nombre, "ID") || vbrt::equalsText(nombre, "FECHAHORA_MODIFICACION") ||
                        vbrt::equalsText(nombre, "FECHAHORA_GRABACION")) {
                        if (mutuales) {
                            L = nombre + "," + L;
                            CampoBusqueda = nombre;
                        }
                    } else if (vbrt::equalsText(nombre, "DESCRIPCION") || vbrt::equalsText(nombre, "NOMBRE") ||
                               vbrt::equalsText(nombre, "DETALLE")) {
                        L = nombre + "," + L;
                        CampoBusqueda = nombre;
                    } else {
                        const bool vacia = vbrt::trim(L).empty();
                        L = nombre + "," + L;
                        if (vacia) CampoBusqueda = nombre;
                    }
                }
            }
            db.CierraRecordset(rs);
        });
        // The trailing comma is cut; with no column kept the list is " * " and the search field
        // stays as the caller gave it.
        columnas = vbrt::trim(L).empty() ? " * " : L.substr(0, L.size() - 1);
    }
    // The leading space lets a blank Where add no WHERE; the example above on table T runs "SELECT
    // TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM T  ORDER BY DESCRIPCION".
    const std::string K = " " + Where;
    return "SELECT TOP " + std::to_string(n) + " " + columnas + " FROM " + N +
           (vbrt::trim(K).empty() ? "" : " WHERE ") + K + " ORDER BY " + CampoBusqueda;
}

void Lib_ClsCons3::muestraLista(const std::string& sentencia, std::vector<std::string>* Cmps,
                                const std::string& Clave, const std::string& CampoBusqueda,
                                const std::string& ValoresDefault) {
    // A fresh form for each lookup, owned here and destroyed when this returns.
    auto forma = std::make_unique<Lib_FrmCons3>();
    Lib_FrmCons3& f = *forma;
    intenta([&] {
        f.StkNivel1 = StkNivel1;
        f.StkNivel2 = StkNivel2;
        f.StkNivel3 = StkNivel3;
        f.StkNivel4 = StkNivel4;
        f.MuestraStock = MuestraStock;
        f.CfgUsaConsultaLIKE = UsaConsultaLike;
    });
    // The form is asked to sort its list only when the statement has no ORDER BY of its own.
    f.OrdenarPorLwv = !contiene(sentencia, "ORDER BY");
    f.FiltroInicial = Clave;
    f.CampoBusqueda = CampoBusqueda;
    if (gConnString.empty()) gConnString = gDB().gConnString;
    f.SQL = sentencia;
    f.gConnString = gConnString;
    f.CampoDevuelto = CampoDevuelto;
    f.CheckBoxes = Checks;
    f.UsaCantidades = UsaCantidades;
    f.ValoresDefault = ValoresDefault;
    Valores.clear();
    Cantidades.clear();
    f.CmpsDevueltos = Cmps ? *Cmps : std::vector<std::string>();
    intenta([&] {
        ui::Load(f);
        // A multiple choice opens with no row ticked, whatever ValoresDefault holds.
        if (Checks) {
            auto& filas = f.ListView1.ListItems();
            for (int i = 1; i <= filas.Count(); ++i) filas(i).setChecked(false);
        }
    });
    intenta([&] { f.Show(ui::vbModal); });
    // Multiple choice lasts for one lookup; a caller wanting it again sets Checks each time.
    Checks = false;
    Valores = f.Valores;
    Cantidades = f.Cantidades;
    ValorDevuelto = f.ValorDevuelto;
    f.CampoDevuelto.clear();
    f.Valores.clear();
    f.Cantidades.clear();
    intenta([&] { ui::Unload(f); });
}

// The tree form gets only the statement, CampoDevuelto and Checks; Cantidades keeps what the last
// list left, and no Load or Unload is called.
void Lib_ClsCons3::muestraArbol(const std::string& sentencia) {
    auto forma = std::make_unique<Lib_FrmCons3Tree>();
    Lib_FrmCons3Tree& f = *forma;
    f.SQL = sentencia;
    f.CampoDevuelto = CampoDevuelto;
    f.CheckBoxes = Checks;
    Valores.clear();
    intenta([&] { f.Show(ui::vbModal); });
    ValorDevuelto = f.ValorDevuelto;
    Valores = f.Valores;
    Checks = false;
}

// Built on first use; after LiberaGConsulta the next call builds a new object, which reads the
// settings again.
Lib_ClsCons3& gConsulta() {
    auto& p = compartido();
    if (!p) p = std::make_unique<Lib_ClsCons3>();
    return *p;
}

// Destroys the shared object; a reference taken from gConsulta before this no longer points to a
// live object.
void LiberaGConsulta() { compartido().reset(); }
